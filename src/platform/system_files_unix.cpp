// The file layer and the causes of errno values on Unix.
#include <QtGlobal>

#ifdef Q_OS_UNIX

#include "platform/file_layer.h"
#include "platform/system_error.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new file gets the permissions of any file the user makes, less the umask.
constexpr mode_t kNewFileMode = 0666;

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// FileLayer over POSIX calls: each method returns 0 on success or the errno value, which kKnown
// below maps to a Cause, and a descriptor is handed out as the Handle.
class UnixFiles : public FileLayer {
public:
    // Zero when the path can be written or replaced: a missing target is no problem, a directory
    // gives EISDIR, otherwise access(W_OK) decides; an existing file the user may not write gives
    // EACCES.
    int targetProblem(const QString &path) override
    {
        const QByteArray name = encoded(path);
        struct stat info {};
        if (::stat(name.constData(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        return ::access(name.constData(), W_OK) == 0 ? 0 : errno;
    }

    // stat follows links, so a dangling link is Missing; anything that exists and is neither a
    // regular file nor a directory (a pipe, a terminal) is a Stream.
    Kind kindOf(const QString &path) override
    {
        struct stat info {};
        if (::stat(encoded(path).constData(), &info) != 0)
            return Kind::Missing;
        if (S_ISREG(info.st_mode))
            return Kind::File;
        return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Stream;
    }

    int openStream(const QString &path, Handle *handle) override
    {
        int fd;
        // Retried only while a signal interrupts open (EINTR). Without O_CREAT the stream has to
        // exist already.
        do {
            fd = ::open(encoded(path).constData(), O_WRONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return errno;
        *handle = fd;
        return 0;
    }

    int createNew(const QString &path, Handle *handle) override
    {
        int fd;
        do {
            // O_EXCL fails with EEXIST when anything already has the name, a dangling symbolic
            // link included.
            fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        kNewFileMode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return errno;
        *handle = fd;
        return 0;
    }

    int openAppend(const QString &path, Handle *handle) override
    {
        int fd;
        do {
            fd = ::open(encoded(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return errno;
        *handle = fd;
        return 0;
    }

    int write(Handle handle, const char *data, qint64 size, qint64 *written) override
    {
        ssize_t n;
        do {
            // One write call: *written may be less than size, and the caller has to write the
            // rest.
            n = ::write(int(handle), data, size_t(size));
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return errno;
        *written = n;
        return 0;
    }

    int truncate(Handle handle, qint64 size) override
    {
        int result;
        do {
            result = ::ftruncate(int(handle), off_t(size));
        } while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }

    int sync(Handle handle) override { return ::fsync(int(handle)) == 0 ? 0 : errno; }

    // Not retried on EINTR: Linux has closed the descriptor by then, and a
    // second close could close another thread's new file.
    int close(Handle handle) override { return ::close(int(handle)) == 0 ? 0 : errno; }

    int replace(const QString &from, const QString &to) override
    {
        // rename replaces an existing `to` in one step, but only within one file system.
        return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
    }

    int remove(const QString &path) override
    {
        return ::unlink(encoded(path).constData()) == 0 ? 0 : errno;
    }

    int size(const QString &path, qint64 *bytes) override
    {
        struct stat info {};
        if (::stat(encoded(path).constData(), &info) != 0)
            return errno;
        *bytes = info.st_size;
        return 0;
    }
};

}  // namespace

FileLayer &FileLayer::system()
{
    // One UnixFiles for the whole program, made on first use.
    static UnixFiles files;
    return files;
}

namespace system_error {

namespace {
// Several errno values share a cause: a full disk and an exceeded quota are both NoSpace.
constexpr Known kKnown[] = {
    {ENOSPC, Cause::NoSpace},    {EDQUOT, Cause::NoSpace},   {EROFS, Cause::ReadOnly},
    {EACCES, Cause::Denied},     {EPERM, Cause::Denied},     {ENAMETOOLONG, Cause::NameTooLong},
    {EEXIST, Cause::Exists},     {EISDIR, Cause::IsFolder},  {ENOTDIR, Cause::NotFolder},
    {ENOENT, Cause::NoSuchFile}, {EPIPE, Cause::BrokenPipe}, {EBUSY, Cause::Busy},
    {ETXTBSY, Cause::Busy},      {EIO, Cause::InputOutput},
};
}  // namespace

// knownBegin and knownEnd give kKnown as a half-open range.
const Known *knownBegin() { return std::begin(kKnown); }
const Known *knownEnd() { return std::end(kKnown); }

}  // namespace system_error

#endif  // Q_OS_UNIX
