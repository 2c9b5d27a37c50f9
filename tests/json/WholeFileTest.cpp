// The one writer of both programs' files: what it replaces, what it keeps of
// the file it replaces, and what it says when it cannot write.
#include "FileBytes.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class WholeFileTest : public ::testing::Test
{
protected:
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

    if (geteuid() != 0) {   // the system lets root write anything
        ASSERT_TRUE(QFile::setPermissions(Path("show.dv2"), QFile::ReadOwner));
        QString error;
        EXPECT_FALSE(WriteFileWhole(Path("show.dv2"), "refused", &error));
        EXPECT_EQ(error, QStringLiteral("Permission denied"));
        EXPECT_EQ(FileBytes(Path("show.dv2")), "again");
    }
    EXPECT_EQ(Left(), (QStringList{"link.dv2", "show.dv2"}));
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

} // namespace
