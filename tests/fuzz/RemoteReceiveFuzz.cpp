// Feeds a sequence of arbitrary datagrams to Nimbra Remote's receive path:
// single messages of every type, pieces of a full state gathered until their
// braces balance, from the peer and from a stranger, with link ticks and
// clock steps between them; checks after each step that what the window
// holds stays within what its lists show.
//
// Input: records of [control byte][length lo][length hi][length bytes].
// Control bit 0: the sender is a stranger (127.0.0.9) instead of the peer
// (127.0.0.1); bit 1: the piece marker is appended; bit 2: a link tick
// follows; bit 3: the clock steps 3 s first.
#include "Nimbra.h"
#include "RemotePieces.h"
#include "RemoteProtocol.h"
#include "RemoteSeams.h"
#include "SceneList.h"
#include "SceneListWnd.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// Leaks inside the toolkit and the system libraries that its offscreen
// platform and fonts load, once per process, are not ours to mend.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libharfbuzz\n"
           "leak:libqoffscreen\n"
           "leak:libQt5Gui\n"
           "leak:libQt5Core\n";
}

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

qint64 g_now = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // In memory where the machine offers it: the window syncs its settings to disk as it ends.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/remote-fuzz-XXXXXX")
                                                                        : QString());
    nimbra::RemoteSeams& seams = nimbra::Seams();
    seams.settingsFolder = folder.path();
    seams.firstDestination = QStringLiteral("127.0.0.1");
    seams.nowMs = [] { return g_now; };
    seams.localAddresses = [] { return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))}; };
    seams.warn = [](QWidget*, const QString&, const QString&) {};
    seams.openUrl = [](const QUrl&) {};
    // Ports of the system's choosing, never read back by anyone.
    seams.serverLocalPort = 0;
    seams.serverRemotePort = 9;
    seams.fallbackLocalPort = 0;
    seams.fallbackRemotePort = 9;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto remote = std::make_unique<nimbra::Nimbra>();
    if (QTimer* timer = remote->findChild<QTimer*>())
        timer->stop();
    size_t pos = 0;
    while (pos + 3 <= size) {
        const uint8_t control = data[pos];
        const size_t length = std::min<size_t>(data[pos + 1] | size_t(data[pos + 2]) << 8, size - pos - 3);
        QByteArray datagram(reinterpret_cast<const char*>(data + pos + 3), int(length));
        pos += 3 + length;
        if (control & 2)
            datagram += RemoteChunkMarker;
        if (control & 8)
            g_now += 3000;
        remote->HandlePacket(datagram, control & 1 ? QStringLiteral("127.0.0.9") : QStringLiteral("127.0.0.1"));
        if (control & 4)
            remote->OnTimer();
        Check(remote->SceneStates().size() <= nimbra::CSceneList::kMaxEntries + 1);
        Check(remote->ProgramStates().size() <= nimbra::CSceneList::kMaxEntries + 1);
        Check(remote->ScenesPage()->List()->Count() <= nimbra::CSceneList::kMaxEntries);
        Check(remote->ProgramsPage()->List()->Count() <= nimbra::CSceneList::kMaxEntries);
    }
    return 0;
}
