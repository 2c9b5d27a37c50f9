// Nimbra Remote: the network remote of the lighting controller. A start short
// of memory is decided before the toolkit or a box works, and ends with a word
// and a status, never a signal or a wait without end; once started, memory
// running short is met as Orvane meets it (RemoteRoom.h).
#include "RemoteRoom.h"
#include "RoomApplication.h"

int main(int argc, char* argv[])
{
    return nimbra::Start(argc, argv, [](CRoomApplication& app, nimbra::Nimbra&) { return app.Run(); });
}
