// Nimbra Remote: the network remote of the lighting controller. A start short
// of memory is decided before the toolkit or a box works, and ends with a word
// and a status, never a signal or a wait without end.
#include "Nimbra.h"
#include "QtTranslation.h"
#include "RemoteSeams.h"
#include "StartRoom.h"
#include "TextList.h"

#include <QApplication>

namespace {

// The window and the threads the toolkit starts beside it (the session bus's
// for accessibility, the network's), some 8 MB of stack each; its pictures,
// at most the screen's, come on top.
constexpr size_t kWindowRoom = 40 * MemoryRoom::kMB;

} // namespace

int main(int argc, char* argv[])
{
    StartRoom::PrepareProcess();
    // Its few texts are English.
    const QString refused = GetText(kTextNoMemoryToStartRemote);
    if (!StartRoom::ForToolkit())
        return StartRoom::Refuse(refused, nullptr);
    QApplication app(argc, argv);
    if (!StartRoom::PrepareThreadPool() || !MemoryRoom::Probe(kWindowRoom + 2 * MemoryRoom::ScreenPictureBytes()))
        return StartRoom::Refuse(refused, [](const QString& text) {
            nimbra::Seams().warn(nullptr, QStringLiteral("Nimbra Remote"), text);
        });
    // Qt's dialogs speak the system's language.
    InstallQtTranslation(QLocale::system());
    nimbra::Nimbra window;
    window.show();
    return app.exec();
}
