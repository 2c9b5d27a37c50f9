#include "WholeFile.h"

#include "TextList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <new>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried before giving up: only temporaries that killed saves of an
// earlier process with the same id left behind can be in the way.
constexpr int kTemporaryNameTries = 100;
// Links followed to the file they name: the system's own limit.
constexpr int kMaxLinkDepth = 40;
// The mode bits a file keeps: permissions, set-id and sticky.
constexpr mode_t kKeptModeBits = 07777;
// Anyone's write permission.
constexpr mode_t kAnyWriteBits = 0222;

constexpr int kTextCannotWrite = 410;          // "Cannot write the file %1: %2."
constexpr int kTextOwnerNotKept = 413;         // "%1 now belongs to %2: its owner %3 could not be kept."
constexpr int kTextGroupNotKept = 414;         // "%1 is now in the group %2: its group %3 could not be kept."
constexpr int kTextOtherName = 415;            // "%1 had another name (a hard link): ..."
constexpr int kTextOtherNames = 416;           // "%1 had %2 other names (hard links): ..."
constexpr int kTextFolderTakesNoFile = 417;    // "%1 (the folder %2 takes no new file)"

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Hidden, and some twenty bytes whatever the target's name.
QString TemporaryName()
{
    static std::atomic<int> s_count{0};
    return QStringLiteral(".ov%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(++s_count);
}

// The folder part and the name part of an absolute path, cut at the last
// slash and nothing else: cleaning ".." here would climb from the name as
// typed, not from the folder the system is in.
QString FolderOf(const QString& path)
{
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

QString NameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The file a write to path reaches, as the system resolves it: each link's
// text is read against the real path of the folder that holds the link, so
// ".." climbs from where the link really is. Empty, with errno set, when a
// folder is missing or the links loop.
QString RealTarget(const QString& path)
{
    QString current = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    for (int depth = 0;; ++depth) {
        char* folder = ::realpath(Encoded(FolderOf(current)).constData(), nullptr);
        if (!folder)
            return QString();
        const QString realFolder = QFile::decodeName(folder);
        std::free(folder);
        const QString name = NameOf(current);
        const QString real = realFolder == QLatin1String("/") ? realFolder + name
                                                              : realFolder + QLatin1Char('/') + name;
        struct stat info {};
        if (name.isEmpty() || ::lstat(Encoded(real).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return real;   // the file itself, or a name not taken yet
        if (depth == kMaxLinkDepth) {
            errno = ELOOP;
            return QString();
        }
        QByteArray text(PATH_MAX, '\0');
        const ssize_t size = ::readlink(Encoded(real).constData(), text.data(), size_t(text.size()));
        if (size < 0)
            return QString();
        const QString target = QFile::decodeName(text.left(int(size)));
        current = QDir::isAbsolutePath(target) ? target : realFolder + QLatin1Char('/') + target;
    }
}

// Temporaries that writes killed before their rename left in folder: only
// this writer's names, and only those of processes that no longer run (a
// live one may be writing its own right now).
void RemoveStaleTemporaries(const QString& folder)
{
    static const QRegularExpression ours(QStringLiteral("^\\.ov(\\d+)-\\d+\\.tmp$"));
    const qint64 own = QCoreApplication::applicationPid();
    const QStringList names = QDir(folder).entryList({QStringLiteral(".ov*.tmp")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        bool number = false;
        const qint64 pid = match.hasMatch() ? match.captured(1).toLongLong(&number) : 0;
        if (!number || pid <= 0 || pid == own || pid > INT_MAX)
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;   // running, or another user's running process
        const QByteArray file = Encoded(folder + QLatin1Char('/') + name);
        struct stat info {};
        if (::lstat(file.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(file.constData());
    }
}

// The system may take part of a write and refuse the rest: the next call
// then reports the reason.
bool WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QString UserName(uid_t uid)
{
    const passwd* user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString GroupName(gid_t gid)
{
    const group* found = ::getgrgid(gid);
    return found ? QString::fromLocal8Bit(found->gr_name) : QString::number(gid);
}

// What the new file could not keep of the old one, for the user.
QString Changes(const QString& file, const struct stat& old, const struct stat& now)
{
    const QString shown = QDir::toNativeSeparators(file);
    QStringList said;
    if (now.st_uid != old.st_uid)
        said << GetText(kTextOwnerNotKept).arg(shown, UserName(now.st_uid), UserName(old.st_uid));
    if (now.st_gid != old.st_gid)
        said << GetText(kTextGroupNotKept).arg(shown, GroupName(now.st_gid), GroupName(old.st_gid));
    if (old.st_nlink == 2)
        said << GetText(kTextOtherName).arg(shown);
    else if (old.st_nlink > 2)
        said << GetText(kTextOtherNames).arg(shown, QString::number(old.st_nlink - 1));
    return said.join(QLatin1Char('\n'));
}

} // namespace

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error,
                    const std::function<void(int step)>& step, QString* notice)
{
    if (notice)
        notice->clear();
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString destination = RealTarget(path);
    if (destination.isEmpty())
        return refuse(qt_error_string(errno));
    const QByteArray target = Encoded(destination);
    const QString folder = FolderOf(destination);

    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode))
            return refuse(qt_error_string(EISDIR));
        // A file the user made read-only stays, although its folder would let
        // a new one take its name; root, whom the system lets write anything,
        // included. access() gives the system's reason: the mode, or a
        // read-only disk.
        if (::access(target.constData(), W_OK) != 0)
            return refuse(qt_error_string(errno));
        if ((old.st_mode & kAnyWriteBits) == 0)
            return refuse(qt_error_string(EACCES));
    }

    RemoveStaleTemporaries(folder);
    // Private until it holds the old file's owner, group and mode.
    const mode_t created = replacing ? 0600 : 0666;
    const QByteArray folderName = Encoded(folder);
    QByteArray temporary;
    int fd = -1;
    for (int i = 0; i < kTemporaryNameTries && fd < 0; ++i) {
        temporary = Encoded(folder + QLatin1Char('/') + TemporaryName());
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
        if (fd < 0 && errno != EEXIST)
            break;   // the folder refuses, not the name
    }
    if (fd < 0) {
        const int code = errno;
        if (code == EACCES || code == EPERM)
            return refuse(GetText(kTextFolderTakesNoFile).arg(qt_error_string(code), QDir::toNativeSeparators(folder)));
        return refuse(qt_error_string(code));
    }
    // From here on the temporary goes with whatever ends the write early,
    // memory running out among the rest; only the rename keeps it.
    struct Temporary
    {
        int fd;
        const QByteArray& name;
        bool renamed = false;
        ~Temporary()
        {
            ::close(fd);
            if (!renamed)
                ::unlink(name.constData());
        }
    } written{fd, temporary};
    const auto fail = [&](int code) { return refuse(qt_error_string(code)); };
    if (step)
        step(0);

    struct stat now {};
    if (replacing) {
        // Owner and group first: a change of owner clears the set-id bits.
        // Only root may give a file away; a member of the file's group may
        // still keep the group.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // What this keeps is read back below, and what it does not is told.
            [[maybe_unused]] const int groupKept = ::fchown(fd, uid_t(-1), old.st_gid);
        }
        if (::fchmod(fd, old.st_mode & kKeptModeBits) != 0 || ::fstat(fd, &now) != 0)
            return fail(errno);
    }

    const qint64 half = bytes.size() / 2;
    const qint64 rest = bytes.size() - half;
    if (!WriteAll(fd, bytes.constData(), half))
        return fail(errno);
    if (step)
        step(1);
    if (!WriteAll(fd, bytes.constData() + half, rest))
        return fail(errno);
    if (step)
        step(2);
    // On disk before the name moves, so a power cut leaves one file or the other.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno);
    written.renamed = true;
    // The new name on disk too.
    const int folderFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    if (step)
        step(3);
    // The file is in place: a notice that finds no memory is only not told.
    if (replacing && notice) {
        try {
            *notice = Changes(destination, old, now);
        } catch (const std::bad_alloc&) {
            notice->clear();
        }
    }
    return true;
}

QString WriteFailureText(const QString& path, const QString& reason)
{
    return GetText(kTextCannotWrite).arg(QDir::toNativeSeparators(path), reason);
}
