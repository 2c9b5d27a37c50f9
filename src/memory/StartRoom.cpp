#include "StartRoom.h"

#include <new>

namespace StartRoom {

bool ForToolkit()
{
    return MemoryRoom::Probe(kToolkit);
}

int Refuse(const QString& text, const std::function<void(const QString&)>& box, std::FILE* err)
{
    // Said in English where even the text's bytes find no room.
    try {
        std::fprintf(err, "%s\n", text.toUtf8().constData());
    } catch (const std::bad_alloc&) {
        std::fputs("Not enough memory to start.\n", err);
    }
    std::fflush(err);
    if (box && MemoryRoom::Probe(kBox)) {
        try {
            box(text);
        } catch (const std::bad_alloc&) {
        }
    }
    return 1;
}

} // namespace StartRoom
