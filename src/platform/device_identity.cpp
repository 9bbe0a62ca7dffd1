/*
 * Builds, without opening the device, a text that changes when another serial device takes a
 * name's place: stat data of the device node on Unix, the system's port listing elsewhere; callers
 * compare two such texts.
 */
#include "platform/device_identity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QSerialPortInfo>
#endif

namespace device_identity {

QString of(const QString &device)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    // stat follows links, so a dangling link or absent node gives the empty text.
    if (::stat(QFile::encodeName(device).constData(), &info) != 0)
        return QString();
    return QStringLiteral("%1 %2:%3 %4.%5")
        .arg(QFileInfo(device).canonicalFilePath())
        .arg(quint64(info.st_rdev))
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_ctim.tv_sec))
        .arg(qint64(info.st_ctim.tv_nsec));
#else
    const QSerialPortInfo port(device);
    // A name the system does not list gives a null info, hence the empty text.
    if (port.isNull())
        return QString();
    return QStringLiteral("%1 %2 %3:%4 %5")
        .arg(port.portName(), port.serialNumber())
        .arg(port.vendorIdentifier())
        .arg(port.productIdentifier())
        .arg(port.description());
#endif
}

}  // namespace device_identity
