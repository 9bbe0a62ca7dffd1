#include "platform/device_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace device_lock {

#ifdef Q_OS_UNIX

namespace {

// QSerialPort's lock folders, in the order it tries them, before the user's
// temporary folder.
constexpr const char *kLockFolders[] = {
    "/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
    "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock",
};
// A lock file holds a pid and a few words; anything longer is not one.
constexpr qint64 kLongestLock = 4096;
// The kernel keeps a process's name to 15 bytes (/proc/<pid>/comm).
constexpr int kCommLength = 15;

// "ttyUSB0" for /dev/ttyUSB0, "pts_3" for /dev/pts/3: QSerialPort's name.
QString lockName(const QString &device)
{
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("/LCK..") + name;
}

bool processExists(qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// The name the kernel has for process `pid`; empty when it cannot be read.
QString processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.readAll().trimmed());
}

}  // namespace

QString lockFileOf(const QString &device)
{
    const QString name = lockName(device);
    QStringList folders;
    for (const char *folder : kLockFolders)
        folders << QString::fromLatin1(folder);
    folders << QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        const QString path = folder + name;
        if (info.isReadable() && (QFileInfo::exists(path) || info.isWritable()))
            return path;
    }
    return QString();
}

// Two layouts are in use: uucp's, the pid alone in ten columns, and
// QSerialPort's, lines of pid, program, host and ids; some programs put their
// name after the pid on the same line. The pid is the first word either way,
// the program the second when there is one.
std::optional<SerialIo::Holder> liveHolder(const QString &lockFile)
{
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> words = file.read(kLongestLock).simplified().split(' ');
    bool ok = false;
    const qint64 pid = words.value(0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    if (!processExists(pid))
        return std::nullopt;
    const QString named = QString::fromLocal8Bit(words.value(1));
    const QString running = processName(pid);
    // The pid went to another program after the lock's own ended without
    // removing its lock.
    if (!named.isEmpty() && !running.isEmpty() && running != named.left(kCommLength))
        return std::nullopt;
    return SerialIo::Holder{pid, named.isEmpty() ? running : named};
}

#else

QString lockFileOf(const QString &) { return QString(); }
std::optional<SerialIo::Holder> liveHolder(const QString &) { return std::nullopt; }

#endif

}  // namespace device_lock
