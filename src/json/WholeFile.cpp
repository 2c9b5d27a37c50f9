#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Names tried before giving up: only temporaries that killed saves of an
// earlier process with the same id left behind can be in the way.
constexpr int kTemporaryNameTries = 100;
// Links followed to the file they name, as the system itself follows them.
constexpr int kMaxLinkDepth = 40;

// Hidden, and some twenty bytes whatever the target's name.
QString TemporaryName()
{
    static std::atomic<int> s_count{0};
    return QStringLiteral(".ov%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(++s_count);
}

// The system may take part of a write and refuse the rest: the next call
// then reports the reason.
bool WriteAll(QFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error,
                    const std::function<void(int step)>& step)
{
    // A link keeps pointing at the file it names: that file is replaced.
    QFileInfo target(path);
    for (int depth = 0; depth < kMaxLinkDepth && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    if (target.isSymLink())
        target.setFile(path);   // a loop: the link itself is replaced
    const QString destination = target.filePath();
    const QDir folder = target.absoluteDir();
    // A file the user made read-only stays, although its folder would let a
    // new one take its name.
    if (target.exists() && !target.isDir() && !target.isWritable()) {
        if (error) {
#ifdef Q_OS_UNIX
            // The system's own reason: the file's mode, or a read-only disk.
            *error = ::access(QFile::encodeName(destination).constData(), W_OK) != 0 ? qt_error_string(errno)
                                                                                   : qt_error_string(EACCES);
#else
            *error = qt_error_string(EACCES);
#endif
        }
        return false;
    }
    // Unbuffered, because a buffered flush takes a short write on a full
    // disk as success.
    QFile temporary;
    bool opened = false;
    for (int i = 0; i < kTemporaryNameTries && !opened; ++i) {
        temporary.setFileName(folder.filePath(TemporaryName()));
        opened = temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
        if (!opened && !temporary.exists())
            break;   // the folder refuses, not the name
    }
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        if (temporary.isOpen()) {
            temporary.close();
            temporary.remove();
        }
        return false;
    };
    if (!opened)
        return fail(temporary.errorString());
    if (step)
        step(0);
    // A file replaced keeps who may read it.
    if (target.exists())
        temporary.setPermissions(target.permissions());

    const qint64 half = bytes.size() / 2;
    const qint64 rest = bytes.size() - half;
    if (!WriteAll(temporary, bytes.constData(), half))
        return fail(temporary.errorString());
    if (step)
        step(1);
    if (!WriteAll(temporary, bytes.constData() + half, rest))
        return fail(temporary.errorString());
    if (step)
        step(2);
#ifdef Q_OS_UNIX
    // On disk before the name moves, so a power cut leaves one file or the other.
    if (::fsync(temporary.handle()) != 0)
        return fail(qt_error_string(errno));
#endif
    // A rename replaces the old file in one step; QFile::rename would refuse
    // an existing target.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(destination).constData()) != 0)
        return fail(qt_error_string(errno));
    temporary.close();
    if (step)
        step(3);
    return true;
}
