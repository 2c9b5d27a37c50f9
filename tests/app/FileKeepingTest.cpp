// Every save keeps the file the user has, tried as users keep their files:
// through links whose targets climb with ".." past a folder link, owned by
// another user or a group, read-only, with a second name, beside what a
// killed save left, and in a folder that takes no new file. Each way to
// save a file goes through the program as the user saves it (Ctrl+S and
// Save As of a show, the profile editor's save and the profile import, the
// patch as text, the two settings files at exit), and the disk is checked afterwards: bytes,
// link texts, inodes and link counts, owner, group and mode. The cases a
// user other than root meets run again as such a user.
#include "FileBytes.h"
#include "LoopbackPort.h"
#include "OutputTestSupport.h"

#include "AddFixturesDlg.h"
#include "AppSettings.h"
#include "ControlSeams.h"
#include "FixturesWnd.h"
#include "Nimbra.h"
#include "ParamsCtrl.h"
#include "PatchTab.h"
#include "PopupMenu.h"
#include "Profile.h"
#include "AddFixturesSteps.h"
#include "RemoteSeams.h"
#include "RemoteSettings.h"
#include "SwitchIconCtrl.h"
#include "TextList.h"
#include "WholeFile.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <iterator>
#include <tuple>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace output_test;

namespace {

// Set in the run as another user: what to save, where, and where to tell.
constexpr char kInside[] = "ORVANE_KEEPING_SAVE";

// The user other than root the group and folder cases run as, and the
// group of the files that user shares with root.
constexpr uid_t kUser = 4242;
constexpr gid_t kUserGroup = 4242;
constexpr gid_t kTeam = 4243;
// Another user's file, for root to save.
constexpr uid_t kOtherUser = 4244;

// The ways a user saves a file, one per file kind and road.
enum Road { kCtrlS, kSaveAs, kProfileSave, kProfileImport, kSavePatch, kSettingsAtExit, kNimbraAtExit };
struct RoadInfo
{
    Road road;
    const char* id;     // in the case's name
    const char* what;
    const char* name;   // the file's name
};
const RoadInfo kRoads[] = {
    {kCtrlS, "CtrlS", "show, Ctrl+S", "Gala.dv2"},
    {kSaveAs, "SaveAs", "show, Save As", "Gala.dv2"},
    {kProfileSave, "ProfileSave", "profile, saved from the profile editor", "Spot.dvp"},
    {kProfileImport, "ProfileImport", "profile, imported into the library", "Spot.dvp"},
    {kSavePatch, "SavePatch", "patch text, Save patch", "GalaPatch.txt"},
    {kSettingsAtExit, "SettingsAtExit", "OVP.ini at exit", "OVP.ini"},
    {kNimbraAtExit, "NimbraAtExit", "Nimbra.ini at exit", "Nimbra.ini"},
};

// What the disk shows of a name: its link text, and of the file it reaches
// the bytes, inode, link count, owner, group and mode.
struct OnDisk
{
    QString link;   // empty: not a link
    QByteArray bytes;
    ino_t inode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;

    static OnDisk Of(const QString& path)
    {
        OnDisk disk;
        const QByteArray name = QFile::encodeName(path);
        char text[4096];
        const ssize_t size = ::readlink(name.constData(), text, sizeof text);
        if (size > 0)
            disk.link = QFile::decodeName(QByteArray(text, int(size)));
        struct stat info {};
        if (::stat(name.constData(), &info) != 0)
            return disk;
        disk.bytes = FileBytes(path);
        disk.inode = info.st_ino;
        disk.links = info.st_nlink;
        disk.owner = info.st_uid;
        disk.group = info.st_gid;
        disk.mode = info.st_mode & 07777;
        return disk;
    }
};

std::ostream& operator<<(std::ostream& out, const OnDisk& d)
{
    return out << "link '" << d.link.toStdString() << "' " << d.bytes.size() << " bytes, inode " << d.inode << " x"
               << d.links << ", " << d.owner << ':' << d.group << ' ' << std::oct << d.mode << std::dec;
}

bool operator==(const OnDisk& a, const OnDisk& b)
{
    return a.link == b.link && a.bytes == b.bytes && a.inode == b.inode && a.links == b.links && a.owner == b.owner
           && a.group == b.group && a.mode == b.mode;
}

// Answers Save as with the name the user names and every question Yes;
// keeps what the window said (QuietDialogs::warnings).
class TellingDialogs : public QuietDialogs
{
public:
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveAs; }
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
    QString saveAs;
};

// Answers the add-fixtures dialog's file dialogs with the next file and its
// questions Yes; keeps the texts of its other boxes.
class TellingControls : public CControlSeams
{
public:
    int Exec(QDialog* dialog) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (box->standardButtons() & QMessageBox::Yes)
                return QMessageBox::Yes;
            told << box->text();
            return QMessageBox::Ok;
        }
        if (auto* fileDialog = qobject_cast<QFileDialog*>(dialog)) {
            if (files.isEmpty())
                return QDialog::Rejected;
            fileDialog->selectFile(files.takeFirst());
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
    QStringList files;   // the files the file dialogs pick, in turn
    QStringList told;
};

class FileKeeping : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_tells = std::make_shared<TellingDialogs>();
        m_environment.m_dialogs = m_tells;
        m_dialogs = m_tells;
        SetControlSeams(m_controls);
    }
    void TearDown() override
    {
        SetControlSeams(nullptr);
        nimbra::ResetSeams();
        WindowTest::TearDown();
    }

    // The file the user has before the save, as the program's own writers
    // write it, made in a scratch folder.
    QByteArray OldBytes(Road road)
    {
        const QString scratch = Path(QStringLiteral("scratch"));
        QDir().mkpath(scratch);
        const QString file = QDir(scratch).filePath(QStringLiteral("old"));
        switch (road) {
        case kCtrlS:
        case kSaveAs: {
            CProject show;
            show.InitUniverses(kDefaultUniverseCount);
            show.NewScene(0, QStringLiteral("Old"));
            EXPECT_TRUE(show.Save(file + QStringLiteral(".dv2")));
            return FileBytes(file + QStringLiteral(".dv2"));
        }
        case kProfileSave:
        case kProfileImport:
            return ProfileBytes(1);
        case kSavePatch:
            return QByteArrayLiteral("PATCH (Earlier.dv2)\n\n\n");
        case kSettingsAtExit: {
            AppSettings earlier(scratch);
            earlier.m_universeCount = 9;
            earlier.m_lastShowPath = QStringLiteral("Earlier.dv2");
            EXPECT_TRUE(earlier.Write());
            return FileBytes(QDir(scratch).filePath(QStringLiteral("OVP.ini")));
        }
        case kNimbraAtExit: {
            nimbra::RemoteSettings earlier(scratch);
            earlier.StoreSceneInfo(3, QStringLiteral("Opening"), QString(), QColor());
            EXPECT_TRUE(earlier.Save());
            return FileBytes(QDir(scratch).filePath(QStringLiteral("Nimbra.ini")));
        }
        }
        return QByteArray();
    }

    // A profile of `channels` dimmers as the profile writer writes it.
    QByteArray ProfileBytes(int channels)
    {
        QDir().mkpath(Path(QStringLiteral("scratch")));
        const QString file = Path(QStringLiteral("scratch/profile%1.dvp").arg(channels));
        CProfile profile;
        for (int i = 0; i < channels; ++i) {
            auto channel = std::make_unique<CChannel>();
            channel->m_type = ChannelType::Dimmer;
            profile.m_modes.front()->m_channels.push_back(std::move(channel));
        }
        EXPECT_TRUE(profile.Save(file));
        return FileBytes(file);
    }

    // Whether the file at path holds what the save on this road writes.
    bool IsNew(Road road, const QString& path, const QByteArray& old)
    {
        const QByteArray bytes = FileBytes(path);
        if (bytes == old)
            return false;
        switch (road) {
        case kCtrlS:
        case kSaveAs: {
            // A new main window opens it.
            Orvane* window = Start(path);
            QStringList names;
            for (const CScene* scene : window->Project().m_scenes)
                names << scene->m_name;
            delete m_window.data();
            // Ctrl+S saves the opened show; Save As a new one.
            return names == (road == kCtrlS ? QStringList{"Old", "Added"} : QStringList{"Added"});
        }
        case kProfileSave:
        case kProfileImport: {
            // The one made in the editor, or the one imported.
            CProfile profile;
            return profile.Load(path, false) && profile.GetChannelCount() == (road == kProfileSave ? 2 : 3);
        }
        case kSavePatch:
            return bytes.startsWith("PATCH (project") && bytes.contains("Id - Name : Start address");
        case kSettingsAtExit:
            return bytes.contains("NbUniverses=9") && !bytes.contains("Earlier.dv2");
        case kNimbraAtExit: {
            nimbra::RemoteSettings settings(QFileInfo(path).path());
            settings.Load();
            return settings.Scenes().size() == 1 && !settings.MenuVisible[1];
        }
        }
        return false;
    }

    // The program folder of a road's window: where the settings file is
    // for the settings road, the one whose library takes the import, else
    // the case's own.
    static QString ProgramFolder(Road road, const QString& site)
    {
        if (road == kSettingsAtExit)
            return site;
        if (road == kProfileImport)
            return QFileInfo(site).path();
        return QFileInfo(site).path() + QStringLiteral("/program");
    }

    // The folder the road's file lives in, below base.
    static QString SiteFolder(Road road, const QString& base)
    {
        return road == kProfileImport ? QDir(base).filePath(QStringLiteral("program/Profiles"))
                                      : QDir(base).filePath(QStringLiteral("site"));
    }

    // Saves on the road the file the user names `named`, in the site
    // folder, as the user does; returns what the user was told.
    QStringList Save(Road road, const QString& named, const QString& site)
    {
        m_tells->warnings.clear();
        m_controls->told.clear();
        m_environment.m_programDir = ProgramFolder(road, site);
        QDir().mkpath(m_environment.m_programDir);
        switch (road) {
        case kCtrlS: {
            Orvane* window = Start(named);
            window->show();
            QApplication::setActiveWindow(window);
            window->Project().NewScene(1, QStringLiteral("Added"));
            window->SetModified();
            QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
            break;
        }
        case kSaveAs: {
            Orvane* window = Start();
            window->show();
            QApplication::setActiveWindow(window);
            window->Project().NewScene(0, QStringLiteral("Added"));
            m_tells->saveAs = named;
            // File > Save as.
            int found = 0;
            for (QAction* action : window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (action->text() == GetText(8)) {   // "Save as"
                    ++found;
                    action->trigger();
                }
            }
            EXPECT_EQ(found, 1);
            break;
        }
        case kSavePatch: {
            Start();
            m_tells->saveAs = named;
            QAction* savePatch = Action(QStringLiteral("Save the Patch in a text document"));
            if (!savePatch) {
                ADD_FAILURE() << "no Save patch";
                break;
            }
            savePatch->trigger();
            break;
        }
        case kProfileSave:
        case kProfileImport: {
            Orvane* window = Start();
            auto* plan = window->findChild<CFixturesWnd*>();
            auto* add = plan ? plan->findChild<QAction*>(QStringLiteral("addAction")) : nullptr;
            if (!add) {
                ADD_FAILURE() << "no Add on the plan";
                break;
            }
            add->trigger();
            auto* dialog = window->findChild<CAddFixturesDlg*>();
            if (!dialog) {
                ADD_FAILURE() << "no add-fixtures dialog";
                break;
            }
            if (road == kProfileImport) {
                const QString source = Path(QStringLiteral("elsewhere/") + QFileInfo(named).fileName());
                QDir().mkpath(QFileInfo(source).path());
                WriteFileBytes(source, ProfileBytes(3));
                m_controls->files = QStringList{source};
                QTest::mouseClick(dialog->GetPatchTab()->GetImportButton(), Qt::LeftButton);
            } else {
                MakeProfileInTab(dialog, {ChannelType::Dimmer, ChannelType::Shutter}, QStringLiteral("Bar"));
                m_controls->files = QStringList{named};
                dialog->GetSaveAction()->trigger();
            }
            break;
        }
        case kSettingsAtExit:
            Start();
            break;
        case kNimbraAtExit: {
            nimbra::ResetSeams();
            nimbra::RemoteSeams& seams = nimbra::Seams();
            seams.settingsFolder = site;
            seams.firstDestination = QStringLiteral("127.0.0.1");
            seams.localAddresses = [] { return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))}; };
            seams.serverRemotePort = FreeLoopbackPort();
            seams.serverLocalPort = FreeLoopbackPort();
            seams.fallbackLocalPort = FreeLoopbackPort();
            seams.fallbackRemotePort = FreeLoopbackPort();
            seams.warn = [this](QWidget*, const QString& title, const QString& text) {
                m_tells->warnings << title + QStringLiteral(": ") + text;
            };
            auto remote = std::make_unique<nimbra::Nimbra>();
            remote->show();
            // The user hides the programs page on the settings page.
            remote->OnMenuChanged(nimbra::CPopupMenu::kSettings);
            nimbra::CSwitchIconCtrl* programs = remote->SettingsPage()->MenuSwitch(1);
            const QPoint at = programs->SwitchRect().center();
            QMouseEvent press(QEvent::MouseButtonPress, at, programs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, programs->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(programs, &press);
            QApplication::sendEvent(programs, &release);
            EXPECT_FALSE(remote->Settings().MenuVisible[1]);
            remote.reset();   // the program's end
            break;
        }
        }
        delete m_window.data();   // the settings are written at exit
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_tells->warnings + m_controls->told;
    }

    std::shared_ptr<TellingDialogs> m_tells;
    std::shared_ptr<TellingControls> m_controls = std::make_shared<TellingControls>();
};

// The temporaries beside a file, of this writer's names.
QStringList Temporaries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".ov*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

// A save of the file at path killed by the system after half of it was
// written, in a process of its own, as a power cut or kill -9 ends one.
void KilledSave(const QString& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        WriteFileWhole(path, QByteArray(64 * 1024, 'k'), nullptr, [](int step) {
            if (step == 1)
                ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

// How the user keeps the file: what the case lays out around the file that
// holds the old content, what the user names, what else must stay as it is,
// and what the save does.
enum Outcome {
    kSaved,          // the new content, owner, group and mode kept, nothing told
    kSavedAndTold,   // the new content, and the user told what could not be kept
    kRefused,        // everything as it was, and the user told why
};
struct Layout
{
    QString real;            // the file that holds the user's content
    QString named;           // what the user opens or names
    QStringList untouched;   // files that must stay byte for byte
    QStringList links;       // links that must keep their text, besides named
};
struct Case
{
    const char* id;     // in the case's name
    const char* what;
    bool asUser;   // run as kUser, a member of kTeam, not as root
    std::function<Layout(const QString& site, const QString& name, const QByteArray& old)> layOut;
    Outcome outcome;
    QString told;       // a part of the one text the user is told; %1: the site folder
    uid_t newOwner;     // the owner after a save; -1: the old one
};

QString In(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

const Case kCases[] = {
    {"LinkClimbingPastAFolderLink", "a link whose target climbs with .. through a folder link", false,
     [](const QString& site, const QString& name, const QByteArray& old) {
         // d/cfg -> store/a, d/store/a/<name> -> ../<name>: the system reaches
         // d/store/<name>; read as text the same name is d/<name>.
         QDir(site).mkpath(QStringLiteral("d/store/a"));
         WriteFileBytes(In(site, "d/store/" + name), old);
         WriteFileBytes(In(site, "d/" + name), "other");
         QFile::link("../" + name, In(site, "d/store/a/" + name));
         QFile::link(QStringLiteral("store/a"), In(site, "d/cfg"));
         QFile::link(In(site, "d/cfg/" + name), In(site, name));
         return Layout{In(site, "d/store/" + name), In(site, name), {In(site, "d/" + name)},
                       {In(site, "d/cfg"), In(site, "d/store/a/" + name)}};
     },
     kSaved, QString(), uid_t(-1)},
    {"OtherUsersTeamFile", "another user's file in the team's group, saved by root", false,
     [](const QString& site, const QString& name, const QByteArray& old) {
         WriteFileBytes(In(site, name), old);
         EXPECT_EQ(::chown(QFile::encodeName(In(site, name)).constData(), kOtherUser, kTeam), 0);
         EXPECT_EQ(::chmod(QFile::encodeName(In(site, name)).constData(), 0640), 0);
         return Layout{In(site, name), In(site, name), {}, {}};
     },
     kSaved, QString(), uid_t(-1)},
    {"ReadOnlyFile", "a read-only file (0444), saved by root", false,
     [](const QString& site, const QString& name, const QByteArray& old) {
         WriteFileBytes(In(site, name), old);
         EXPECT_EQ(::chmod(QFile::encodeName(In(site, name)).constData(), 0444), 0);
         return Layout{In(site, name), In(site, name), {}, {}};
     },
     kRefused, QStringLiteral("Permission denied"), uid_t(-1)},
    {"HardLinkedFile", "a file with a second name (a hard link)", false,
     [](const QString& site, const QString& name, const QByteArray& old) {
         WriteFileBytes(In(site, name), old);
         QDir(site).mkpath(QStringLiteral("backup"));
         EXPECT_EQ(::link(QFile::encodeName(In(site, name)).constData(),
                          QFile::encodeName(In(site, "backup/" + name)).constData()),
                   0);
         return Layout{In(site, name), In(site, name), {}, {}};
     },
     kSavedAndTold, QStringLiteral("had another name (a hard link): that name keeps the earlier content."), uid_t(-1)},
    {"AfterAKilledSave", "a save killed before its rename, then a save", false,
     [](const QString& site, const QString& name, const QByteArray& old) {
         WriteFileBytes(In(site, name), old);
         KilledSave(In(site, name));
         EXPECT_EQ(Temporaries(site).size(), 1) << "the killed save left its temporary";
         EXPECT_EQ(FileBytes(In(site, name)), old);
         return Layout{In(site, name), In(site, name), {}, {}};
     },
     kSaved, QString(), uid_t(-1)},
    {"TeamFileSavedByAMember", "a team file (root:team 0664) saved by a member of the team", true,
     [](const QString& site, const QString& name, const QByteArray& old) {
         WriteFileBytes(In(site, name), old);
         EXPECT_EQ(::chown(QFile::encodeName(In(site, name)).constData(), 0, kTeam), 0);
         EXPECT_EQ(::chmod(QFile::encodeName(In(site, name)).constData(), 0664), 0);
         EXPECT_EQ(::chown(QFile::encodeName(site).constData(), 0, kTeam), 0);
         EXPECT_EQ(::chmod(QFile::encodeName(site).constData(), 0775), 0);
         return Layout{In(site, name), In(site, name), {}, {}};
     },
     kSavedAndTold, QStringLiteral("now belongs to 4242: its owner root could not be kept."), kUser},
    {"FolderTakingNoNewFile", "the user's writable file in a folder that takes no new file", true,
     [](const QString& site, const QString& name, const QByteArray& old) {
         WriteFileBytes(In(site, name), old);
         EXPECT_EQ(::chown(QFile::encodeName(In(site, name)).constData(), kUser, kUserGroup), 0);
         EXPECT_EQ(::chmod(QFile::encodeName(site).constData(), 0555), 0);
         return Layout{In(site, name), In(site, name), {}, {}};
     },
     kRefused, QStringLiteral("Permission denied (the folder %1 takes no new file)"), uid_t(-1)},
};

// What a case's save did on one road, as the disk and the user show it.
struct Done
{
    QStringList told;
    bool available = true;   // false: the save could not run as the user; why
    QString why;
};

// The sanitizer options compiled into this program name their suppression
// files in the source tree, which the user a save runs as may not reach (a
// clone in a private folder); the runtime then fails the run at exit. That
// user gets copies in its home.
extern "C" const char* __lsan_default_options() __attribute__((weak));
extern "C" const char* __ubsan_default_options() __attribute__((weak));

void GiveSuppressions(QProcessEnvironment& environment, const QString& home)
{
    const struct
    {
        const char* (*options)();
        const char* variable;
        const char* copy;
    } runtimes[] = {{__lsan_default_options, "LSAN_OPTIONS", "lsan.supp"},
                    {__ubsan_default_options, "UBSAN_OPTIONS", "ubsan.supp"}};
    for (const auto& runtime : runtimes) {
        if (!runtime.options)
            continue;
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("suppressions=([^:]+)")).match(QString::fromLocal8Bit(runtime.options()));
        if (!named.hasMatch())
            continue;
        const QString copy = QDir(home).filePath(QLatin1String(runtime.copy));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(named.captured(1), copy)) << named.captured(1).toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0644), 0);
        const QString variable = QLatin1String(runtime.variable);
        const QString given = environment.value(variable);
        environment.insert(variable, (given.isEmpty() ? QString() : given + QLatin1Char(':')) +
                                         QStringLiteral("suppressions=") + copy);
    }
}

// Runs the save of one road in this program as kUser, a member of kTeam;
// what it was told comes back through a file.
Done SaveAsUser(Road road, const QString& named, const QString& site, const QString& base)
{
    Done done;
    const QString home = QDir(base).filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    EXPECT_EQ(::chown(QFile::encodeName(home).constData(), kUser, kUserGroup), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
    const QString toldFile = QDir(home).filePath(QStringLiteral("told"));
    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    environment.insert(QLatin1String(kInside), QStringLiteral("%1|%2|%3|%4").arg(int(road)).arg(named, site, toldFile));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("TMPDIR"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    GiveSuppressions(environment, home);
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(kUser), QStringLiteral("--regid=%1").arg(kUserGroup),
                 QStringLiteral("--groups=%1").arg(kTeam), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=FileKeeping.SaveAsAnotherUser")});
    if (!inner.waitForStarted(kEventWaitMs)) {
        done.available = false;
        done.why = QStringLiteral("setpriv cannot start");
        return done;
    }
    const bool finished = inner.waitForFinished(4 * kEventWaitMs);
    const QByteArray output = inner.readAll();
    if (!finished || inner.exitCode() != 0 || !output.contains("[  PASSED  ] 1 test.")) {
        done.available = output.contains("[ RUN");
        done.why = QString::fromLocal8Bit(output);
        if (done.available)
            ADD_FAILURE() << "the save as another user failed:\n" << output.toStdString();
        return done;
    }
    const QByteArray told = FileBytes(toldFile);
    if (!told.isEmpty())
        done.told = QString::fromUtf8(told).split(QChar(0x1e));
    return done;
}

// The save as another user: the outer case below prepares the files as root
// and checks them; this runs the save itself.
TEST_F(FileKeeping, SaveAsAnotherUser)
{
    const QStringList asked = qEnvironmentVariable(kInside).split(QLatin1Char('|'));
    if (asked.size() != 4)
        GTEST_SKIP() << "runs inside FileKeeping.EverySaveKeepsTheUsersFile";
    ASSERT_EQ(::geteuid(), kUser);
    const QStringList told = Save(Road(asked[0].toInt()), asked[1], asked[2]);
    QFile file(asked[3]);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(told.join(QChar(0x1e)).toUtf8());
}

// One layout of the user's file, saved on one road: each its own case, so
// that CTest's entries share the saves out.
class FileKeepingOnRoad : public FileKeeping, public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(FileKeepingOnRoad, EverySaveKeepsTheUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "prepares files of other users and groups: runs as root";
    if (!qEnvironmentVariableIsEmpty(kInside))
        GTEST_SKIP() << "already inside";
    const Case& c = kCases[std::get<0>(GetParam())];
    const RoadInfo& r = kRoads[std::get<1>(GetParam())];
    SCOPED_TRACE(QStringLiteral("%1; %2").arg(QLatin1String(c.what), QLatin1String(r.what)).toStdString());
    // The other user walks to the files.
    EXPECT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const QString base = Path(QStringLiteral("case"));
    const QString site = SiteFolder(r.road, base);
    ASSERT_TRUE(QDir().mkpath(site));
    EXPECT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
    const QString program = QDir(base).filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    EXPECT_EQ(::chown(QFile::encodeName(program).constData(), kUser, kUserGroup), 0);
    const QString name = QLatin1String(r.name);
    const QByteArray old = OldBytes(r.road);
    const Layout layout = c.layOut(site, name, old);
    const OnDisk before = OnDisk::Of(layout.real);
    const OnDisk namedBefore = OnDisk::Of(layout.named);
    QList<OnDisk> othersBefore;
    for (const QString& other : layout.untouched)
        othersBefore << OnDisk::Of(other);
    QStringList linksBefore;
    for (const QString& link : layout.links)
        linksBefore << OnDisk::Of(link).link;
    const QString otherName = In(site, "backup/" + name);
    const OnDisk secondBefore = OnDisk::Of(otherName);

    QStringList told;
    if (c.asUser) {
        const Done done = SaveAsUser(r.road, layout.named, site, base);
        if (!done.available)
            GTEST_SKIP() << "the case of a user other than root could not run here: " << done.why.toStdString();
        told = done.told;
    } else {
        told = Save(r.road, layout.named, site);
    }

    // What the boxes look like, for a person to read.
    const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    for (int i = 0; !shots.isEmpty() && i < told.size(); ++i) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillon 512"), told[i], QMessageBox::Ok);
        box.show();
        QTest::qWait(20);
        box.grab().save(QDir(shots).filePath(QStringLiteral("SaveTold_%1_%2_%3.png")
                                                 .arg(QLatin1String(c.id), QLatin1String(r.id))
                                                 .arg(i)));
    }

    const OnDisk after = OnDisk::Of(layout.real);
    EXPECT_EQ(OnDisk::Of(layout.named).link, namedBefore.link) << "the link the user named stays";
    for (int i = 0; i < layout.untouched.size(); ++i)
        EXPECT_EQ(OnDisk::Of(layout.untouched[i]), othersBefore[i]) << layout.untouched[i].toStdString();
    for (int i = 0; i < layout.links.size(); ++i)
        EXPECT_EQ(OnDisk::Of(layout.links[i]).link, linksBefore[i]) << layout.links[i].toStdString();
    EXPECT_EQ(Temporaries(site), QStringList()) << "nothing left beside the file";
    if (c.outcome == kRefused) {
        EXPECT_EQ(after, before) << "the file stays as it was";
        ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
        EXPECT_TRUE(told[0].contains(name)) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(c.told.contains(QLatin1String("%1")) ? c.told.arg(site) : c.told))
            << told[0].toStdString();
        return;
    }
    EXPECT_TRUE(IsNew(r.road, layout.real, old)) << after;
    EXPECT_EQ(after.owner, c.newOwner == uid_t(-1) ? before.owner : c.newOwner);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.links, nlink_t(1));
    if (c.outcome == kSaved) {
        EXPECT_EQ(told, QStringList()) << told.join('\n').toStdString();
    } else {
        ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
        EXPECT_TRUE(told[0].contains(layout.real)) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(c.told)) << told[0].toStdString();
    }
    if (secondBefore.links > 0) {
        // The second name keeps the earlier content, now alone.
        const OnDisk second = OnDisk::Of(otherName);
        EXPECT_EQ(second.bytes, old);
        EXPECT_EQ(second.inode, before.inode);
        EXPECT_EQ(second.links, nlink_t(1));
        EXPECT_NE(after.inode, before.inode);
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndRoads, FileKeepingOnRoad,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCases))),
                                            ::testing::Range(0, int(std::size(kRoads)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(kCases[std::get<0>(info.param)].id) + '_'
                                    + kRoads[std::get<1>(info.param)].id;
                         });

} // namespace
