// Feeds arbitrary bytes to both programs' settings readers as the whole of
// "OVP.ini" and of "Nimbra.ini", then writes them back and reads the result
// again: nothing may crash, every number read must lie in its field's range,
// and what the remote wrote must read back to the same tables (but for
// characters no encoding could carry) and be written the same again.
#include "AppSettings.h"
#include "KeyNames.h"
#include "RemoteSettings.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool Write(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CheckRanges(const AppSettings& s)
{
    Check(s.m_universeCount >= 1 && s.m_universeCount <= 64);
    Check(s.m_panTiltPrecision >= 1 && s.m_panTiltPrecision <= 10);
    Check(s.m_view2DRefresh >= 0 && s.m_view2DRefresh <= 4);
    Check(s.m_recordPeriod >= 40 && s.m_recordPeriod <= 60000);
    Check(s.m_recordStopTime >= 0 && s.m_recordStopTime <= 600);
    Check(s.m_recordStopSteps >= 0 && s.m_recordStopSteps <= 1000);
    for (int mode : {s.m_liveButtonSize, s.m_liveStartMode, s.m_remoteStartMode, s.m_sceneImageMode,
                     s.m_programImageMode})
        Check(mode >= 0 && mode <= 2);
    Check(s.m_lastLiveScene >= -1);
    Check(s.m_routerSecurity <= 2);
    Check(s.m_wepKeyIndex >= 1 && s.m_wepKeyIndex <= 4);
    for (const QPoint& p : s.m_storedPositions)
        Check(p.x() >= 0 && p.x() <= 65535 && p.y() >= 0 && p.y() <= 65535);
}

bool SameTable(const QList<nimbra::RemoteItemInfo>& a, const QList<nimbra::RemoteItemInfo>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].icon != b[i].icon || a[i].color != b[i].color)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    InitKeyNames();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In memory where the machine offers it: every write is synced to disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/settings-fuzz-XXXXXX")
                                                                     : QString());
    // Each input over the size bound leaves a copy beside; past a hundred of
    // them none can be made and the write is rightly refused.
    const QDir folder(dir.path());
    for (const QString& name : folder.entryList({QStringLiteral("*.bak")}, QDir::Files))
        QFile::remove(folder.filePath(name));
    if (!Write(dir.filePath(QStringLiteral("OVP.ini")), data, size)
        || !Write(dir.filePath(QStringLiteral("Nimbra.ini")), data, size))
        return 0;

    AppSettings settings(dir.path());
    settings.Read(QLocale::c());
    CheckRanges(settings);
    Check(settings.Write());
    AppSettings again(dir.path());
    again.Read(QLocale::c());
    CheckRanges(again);

    nimbra::RemoteSettings remote(dir.path());
    remote.Load();
    remote.Save();
    const QByteArray first = Bytes(remote.Path());
    nimbra::RemoteSettings reread(dir.path());
    reread.Load();
    Check(SameTable(remote.Scenes(), reread.Scenes()) || first.contains("\xef\xbf\xbd") || first.contains('?'));
    Check(SameTable(remote.Programs(), reread.Programs()) || first.contains("\xef\xbf\xbd") || first.contains('?'));
    Check(remote.MenuVisible == reread.MenuVisible && remote.SceneParams == reread.SceneParams);
    reread.Save();
    Check(Bytes(reread.Path()) == first);
    return 0;
}
