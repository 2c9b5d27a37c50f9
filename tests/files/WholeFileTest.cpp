// The one writer of both programs' files: what it replaces, what it keeps of
// the file it replaces, and what it says when it cannot write.
#include "FileBytes.h"
#include "TextList.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class WholeFileTest : public ::testing::Test
{
protected:
    // The texts are process-wide: the next test reads English again.
    void TearDown() override { SetLanguage(0); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QStringList Left() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

    QTemporaryDir m_dir;
};

// A link still names the file it named, now with the new bytes; a file
// replaced keeps who may read it; a file the user made read-only stays.
TEST_F(WholeFileTest, TheFileReplacedKeepsWhatTheUserMadeOfIt)
{
    WriteFileBytes(Path("show.dv2"), "old");
    ASSERT_TRUE(QFile::link(Path("show.dv2"), Path("link.dv2")));
    ASSERT_TRUE(WriteFileWhole(Path("link.dv2"), "through the link"));
    EXPECT_TRUE(QFileInfo(Path("link.dv2")).isSymLink());
    EXPECT_EQ(FileBytes(Path("show.dv2")), "through the link");

    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(Path("show.dv2"), shared));
    ASSERT_TRUE(WriteFileWhole(Path("show.dv2"), "again"));
    EXPECT_EQ(QFile::permissions(Path("show.dv2")) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), shared);

    // Refused for root too, whom the system would let write it.
    ASSERT_TRUE(QFile::setPermissions(Path("show.dv2"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString error;
    EXPECT_FALSE(WriteFileWhole(Path("show.dv2"), "refused", &error));
    EXPECT_EQ(error, QStringLiteral("Permission denied"));
    EXPECT_EQ(FileBytes(Path("show.dv2")), "again");
    EXPECT_EQ(QFile::permissions(Path("show.dv2")) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(Left(), (QStringList{"link.dv2", "show.dv2"}));
}

// A name reaches the file the system reaches: ".." climbs from the folder a
// link really leads to, in a link's text as in the name given; a link to a
// file not made yet makes it; a loop is refused and left.
TEST_F(WholeFileTest, NamesReachTheFileTheSystemReaches)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("d/store/a"));
    WriteFileBytes(Path("d/store/x.ini"), "real");
    WriteFileBytes(Path("d/x.ini"), "other");
    ASSERT_TRUE(QFile::link("store/a", Path("d/cfg")));
    ASSERT_TRUE(QFile::link("../x.ini", Path("d/store/a/x.ini")));
    ASSERT_TRUE(QFile::link("missing.ini", Path("dangling.ini")));
    ASSERT_TRUE(QFile::link("loop2", Path("loop1")));
    ASSERT_TRUE(QFile::link("loop1", Path("loop2")));
    const QString oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    struct Case { const char* what; QString path; QString reached; QString error; };
    const Case cases[] = {
        {"a link's .. through a folder link", Path("d/cfg/x.ini"), Path("d/store/x.ini"), ""},
        {"a relative name's .. through a folder link", "d/cfg/../x.ini", Path("d/store/x.ini"), ""},
        {"a link to a file not made yet", Path("dangling.ini"), Path("missing.ini"), ""},
        {"a loop", Path("loop1"), "", "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_EQ(WriteFileWhole(c.path, c.what, &error), c.error.isEmpty());
        EXPECT_EQ(error, c.error);
        if (!c.reached.isEmpty()) {
            EXPECT_EQ(FileBytes(c.reached), c.what);
        }
    }
    QDir::setCurrent(oldDir);
    EXPECT_EQ(FileBytes(Path("d/x.ini")), "other");
    for (const char* link : {"d/cfg", "d/store/a/x.ini", "dangling.ini", "loop1", "loop2"})
        EXPECT_TRUE(QFileInfo(Path(link)).isSymLink()) << link;
}

// A write removes what writes killed before their rename left beside its
// file, and nothing else: not the temporaries of processes still running
// (its own included), not other names, not folders.
TEST_F(WholeFileTest, OnlyTemporariesOfEndedWritesAreRemoved)
{
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const QString gone = QStringLiteral(".ov%1-3.tmp").arg(ended);
    const QStringList kept = {QStringLiteral(".ov%1-1.tmp").arg(getppid()), QStringLiteral(".ov%1-2.tmp").arg(getpid()),
                              QStringLiteral(".ov%1-4.tmp.keep").arg(ended), QStringLiteral("ov%1-5.tmp").arg(ended),
                              QStringLiteral(".ovx-6.tmp")};
    for (const QString& name : kept + QStringList{gone})
        WriteFileBytes(Path(name), "left");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral(".ov%1-7.tmp").arg(ended)));
    ASSERT_TRUE(WriteFileWhole(Path("show.dv2"), "saved"));
    QStringList expected = kept + QStringList{"show.dv2"};
    expected.sort();
    EXPECT_EQ(Left(), expected);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral(".ov%1-7.tmp").arg(ended))).isDir());
}

// Every failure leaves the old file and nothing beside it, and says why in
// the system's words.
TEST_F(WholeFileTest, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    WriteFileBytes(Path("kept.ini"), "earlier");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.dv2"));
    struct Case { const char* what; QString path; QString reason; int sizeLimit; };
    const Case cases[] = {
        {"no such folder", Path("missing/x.ini"), "No such file or directory", 0},
        {"a folder by that name", Path("folder.dv2"), "Is a directory", 0},
        {"the disk refuses the rest", Path("kept.ini"), "File too large", 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rlimit saved {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit > 0) {
            rlimit small = saved;
            small.rlim_cur = rlim_t(c.sizeLimit);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        QString error;
        const bool written = WriteFileWhole(c.path, QByteArray(3 * 4096, 'n'), &error);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(FileBytes(Path("kept.ini")), "earlier");
        EXPECT_EQ(Left(), QStringList{"kept.ini"});
    }
}

// What the writer tells the user reads in the user's language, the file's
// name where that language puts it; the system's reason stays in its words.
TEST_F(WholeFileTest, WhatItTellsReadsInTheUsersLanguage)
{
    struct Case { const char* what; int language; int names; const char* told; };
    const Case cases[] = {
        {"French, one other name", 1, 2,
         "%1 avait un autre nom (un lien physique)\u00A0: ce nom garde l'ancien contenu."},
        {"Japanese, two other names", 11, 3,
         "%1 には別の名前 (ハードリンク) が 2 個ありました。それらには以前の内容が残ります。"},
        {"English, two other names", 0, 3, "%1 had 2 other names (hard links): they keep the earlier content."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Path(QStringLiteral("show%1.dv2").arg(++n));
        WriteFileBytes(file, "old");
        for (int i = 1; i < c.names; ++i)
            ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                             QFile::encodeName(Path(QStringLiteral("name%1-%2").arg(n).arg(i))).constData()),
                      0);
        SetLanguage(c.language);
        QString notice;
        ASSERT_TRUE(WriteFileWhole(file, "new", nullptr, {}, &notice));
        EXPECT_EQ(notice, QString::fromUtf8(c.told).arg(QFileInfo(file).canonicalFilePath()));
    }

    SetLanguage(2);
    const QString missing = Path("missing/x.ini");
    QString error;
    ASSERT_FALSE(WriteFileWhole(missing, "new", &error));
    EXPECT_EQ(WriteFailureText(missing, error),
              QStringLiteral("Die Datei %1 kann nicht geschrieben werden: No such file or directory.").arg(missing));
}

} // namespace
