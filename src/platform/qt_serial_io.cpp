#include "platform/qt_serial_io.h"

#include "platform/device_identity.h"
#include "platform/device_lock.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {
// A frame is 8 bytes: at 115200 baud it is on the line well within this.
constexpr int kDrainTimeoutMs = 100;

QSerialPort::Parity toParity(char p)
{
    switch (p) {
    case 'e': return QSerialPort::EvenParity;
    case 'o': return QSerialPort::OddParity;
    case 'm': return QSerialPort::MarkParity;
    case 's': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}
#ifdef Q_OS_UNIX
// The group whose members may read and write `device`; empty when its mode
// lets no group do so.
QString permittedGroup(const QByteArray &path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && (info.st_mode & S_IRGRP)
        && (info.st_mode & S_IWGRP)) {
        if (const struct group *g = ::getgrgid(info.st_gid))
            return QString::fromLocal8Bit(g->gr_name);
    }
    return QString();
}
#endif

// QSerialPort reports alike a device we may not open, one whose lock
// another program holds and one the driver keeps for another program
// (TIOCEXCL), as PermissionError. The lock names its holder; the file's own
// access rights tell a refusal; what is left is a device in use. On Windows
// a port that is refused is one in use.
SerialIo::OpenError permissionFailure(const QString &device, const QString &lockFile,
                                      const QString &detail)
{
    if (const std::optional<SerialIo::Holder> holder = device_lock::liveHolder(lockFile))
        return {SerialIo::OpenFailure::Busy, detail, *holder, {}};
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES)
        return {SerialIo::OpenFailure::NoPermission, detail, {}, permittedGroup(path)};
#else
    Q_UNUSED(device);
#endif
    return {SerialIo::OpenFailure::Busy, detail, {}, {}};
}

SerialIo::OpenError openFailure(QSerialPort::SerialPortError error, const QString &detail,
                                const QString &device, const QString &lockFile)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError: return {SerialIo::OpenFailure::NotFound, detail, {}, {}};
    case QSerialPort::PermissionError: return permissionFailure(device, lockFile, detail);
    default: return {SerialIo::OpenFailure::Other, detail, {}, {}};
    }
}
}  // namespace

QtSerialIo::QtSerialIo(QObject *parent) : SerialIo(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialIo::bytesArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialIo::onError);
}

bool QtSerialIo::open(const QString &device, const LineSettings &s)
{
    close();
#ifdef Q_OS_UNIX
    // QSerialPort writes and syncs a lock file before it tries the device. The
    // search tries sixteen numbers, most of which stand for no device, fifty
    // times a second: a missing device is found missing without touching the disk.
    if (::access(QFile::encodeName(device).constData(), F_OK) != 0 && errno == ENOENT) {
        openError_ = {OpenFailure::NotFound, QStringLiteral("No such file or directory"), {}, {}};
        return false;
    }
    // The device is opened, and so locked, by its real path: LCK..ttyUSB0
    // keeps out every program that reaches /dev/ttyUSB0, by whatever link.
    const QString real = QFileInfo(device).canonicalFilePath();
    const QString lockFile = device_lock::lockFileOf(real);
    if (const std::optional<Holder> holder = device_lock::liveHolder(lockFile)) {
        openError_ = {OpenFailure::Busy,
                      QStringLiteral("locked by process %1").arg(holder->pid),
                      *holder,
                      {}};
        return false;
    }
#else
    const QString real = device;
    const QString lockFile;
#endif
    port_.setPortName(real);
    port_.setBaudRate(s.baud);
    port_.setParity(toParity(s.parity));
    port_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits));
    port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    opening_ = true;
    const bool ok = port_.open(QIODevice::ReadWrite);
    opening_ = false;
    openError_ = ok ? OpenError{} : openFailure(port_.error(), port_.errorString(), real, lockFile);
#ifdef Q_OS_UNIX
    if (ok) {
        // Programs that keep no lock files are kept off by the driver.
        // QSerialPort 6.4 asks for this too; it is what we rely on, so it is
        // asked for here in so many words.
        ::ioctl(port_.handle(), TIOCEXCL);
        lowLatency_.apply(port_.handle(), device);
    }
#endif
    port_.clearError();
    return ok;
}

void QtSerialIo::close()
{
    if (port_.isOpen()) {
#ifdef Q_OS_UNIX
        lowLatency_.restore(port_.handle());
#endif
        port_.close();
    }
    if (port_.error() != QSerialPort::NoError)
        port_.clearError();
}

bool QtSerialIo::isOpen() const { return port_.isOpen(); }

void QtSerialIo::write(const QByteArray &bytes)
{
    if (port_.isOpen())
        port_.write(bytes);
}

void QtSerialIo::drainOutput()
{
    if (port_.isOpen() && port_.bytesToWrite() > 0)
        port_.waitForBytesWritten(kDrainTimeoutMs);
}

QByteArray QtSerialIo::readAvailable() { return port_.isOpen() ? port_.readAll() : QByteArray(); }

qint64 QtSerialIo::waitingInDriver() const
{
    if (!port_.isOpen())
        return 0;
#if defined(Q_OS_UNIX)
    int n = 0;
    return ::ioctl(port_.handle(), FIONREAD, &n) == 0 ? n : 0;
#elif defined(Q_OS_WIN)
    COMSTAT status{};
    DWORD errors = 0;
    return ::ClearCommError(port_.handle(), &errors, &status) ? qint64(status.cbInQue) : 0;
#else
    return 0;
#endif
}

void QtSerialIo::discardInput()
{
    if (!port_.isOpen())
        return;
    port_.clear(QSerialPort::Input);  // the driver's buffer
    port_.readAll();                  // and whatever QSerialPort already holds
}

void QtSerialIo::onError(QSerialPort::SerialPortError error)
{
    // An open failure is open()'s to tell: clearing it here would leave
    // "No error" behind.
    if (opening_)
        return;
    switch (error) {
    case QSerialPort::NoError: return;
    case QSerialPort::ResourceError:
        // Unplugged: close at once so we neither loop on errors nor write into a dead handle.
        port_.clearError();
        emit failed(Failure::Unplugged);
        return;
    case QSerialPort::ReadError:
        port_.clearError();
        emit failed(Failure::ReadFailed);
        return;
    default:
        // Modem-line operations are unsupported on pseudo-terminals, and the
        // rest is transient.
        port_.clearError();
        return;
    }
}

QString QtSerialIo::identityOf(const QString &device) const { return device_identity::of(device); }
