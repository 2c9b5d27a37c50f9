// The remote's settings when "Nimbra.ini" cannot be written at exit, its
// folder read-only or full: the user is told which file and why, on the
// screen and on standard error, and the earlier file stays as it was.
#include "FileBytes.h"
#include "LinkTestUtil.h"
#include "OwnMounts.h"
#include "ParamsCtrl.h"
#include "PopupMenu.h"
#include "RemoteSettings.h"
#include "RemoteTestUtil.h"
#include "SwitchIconCtrl.h"

#include <QDir>

using namespace nimbra;
using namespace remotetest;

namespace {

// Set in the inner run: the folder that holds its mounts.
constexpr char kInside[] = "NIMBRA_SETTINGS_MOUNTS";

// Runs the case below where its folders can be read-only and full.
TEST(NimbraSettingsAtExit, ReadOnlyAndFullFolders)
{
    if (!qEnvironmentVariableIsEmpty(kInside))
        GTEST_SKIP() << "already inside";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    {
        // The settings of an earlier run, as the remote wrote them.
        RemoteSettings earlier(base.path());
        earlier.StoreSceneInfo(3, QStringLiteral("Opening"), QString(), QColor());
        ASSERT_TRUE(earlier.Save());
    }
    ExpectPassedInside(RunWithUnwritableFolders(base.path(), QStringLiteral("Nimbra.ini"),
                                                QStringLiteral("NimbraSettingsAtExitInside.*"), QLatin1String(kInside)));
}

class NimbraSettingsAtExitInside : public LinkFixture
{
protected:
    LoopbackPeer m_peer;
};

// A switch turned on the settings page, then the close button: the save at
// exit fails, and the user hears of it once, over the window.
TEST_F(NimbraSettingsAtExitInside, TheUserIsToldAndTheEarlierFileStays)
{
    const QString base = qEnvironmentVariable(kInside);
    if (base.isEmpty())
        GTEST_SKIP() << "runs inside NimbraSettingsAtExit.ReadOnlyAndFullFolders";
    for (const UnwritableFolder& c : kUnwritableFolders) {
        SCOPED_TRACE(c.name);
        const QString folder = QDir(base).filePath(QLatin1String(c.name));
        const QString file = QDir(folder).filePath(QStringLiteral("Nimbra.ini"));
        const QByteArray earlier = FileBytes(file);
        Seams().settingsFolder = folder;
        UseOwnPorts(m_peer.Port());
        Nimbra& remote = Start();
        EXPECT_EQ(remote.Settings().Scenes().size(), 1) << "the earlier settings were read";
        remote.OnMenuChanged(CPopupMenu::kSettings);
        CSwitchIconCtrl* programs = remote.SettingsPage()->MenuSwitch(1);
        Click(programs, programs->SwitchRect().center());
        ASSERT_FALSE(remote.Settings().MenuVisible[1]);
        m_warnings.clear();

        CapturedStderr standardError;
        Click(&remote, QPoint(remote.width() - 40, 35));   // the close button
        EXPECT_FALSE(remote.isVisible());
        m_remote.reset();   // the program's end destroys the window
        const QByteArray printed = standardError.Text();

        const QString told = QStringLiteral("The settings file %1 could not be written: %2. This session's settings "
                                            "are not saved.")
                                 .arg(file, QLatin1String(c.reason));
        EXPECT_EQ(m_warnings, QStringList{QStringLiteral("Nimbra.ini: ") + told});
        EXPECT_TRUE(printed.contains(told.toLocal8Bit() + '\n')) << printed.toStdString();
        EXPECT_EQ(FileBytes(file), earlier);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList{"Nimbra.ini"} + c.files);
    }
}

} // namespace
