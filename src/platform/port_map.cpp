#include "platform/port_map.h"

#include "platform/port_info.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace port_map {

namespace {
struct Range {
    int firstPort;
    int lastPort;
    const char *devicePrefix;
};
constexpr Range kTable[] = {
    {1, 8, "/dev/ttyUSB"},
    {9, 12, "/dev/ttyACM"},
    {13, 16, "/dev/ttyS"},
};
// The numbers every search covers, in the order it steps through them.
constexpr int kFirstPort = 1;
constexpr int kLastFixedPort = 16;
// The serial control selects up to port 255.
constexpr int kHighestPort = 255;

QString &commandLinePortDir()
{
    static QString dir;
    return dir;
}

QString &commandLineDevice()
{
    static QString device;
    return device;
}

#ifndef Q_OS_WIN
const QRegularExpression kEntryName(QStringLiteral("^COM(\\d{1,3})$"));

// HARLUNE_PORT_DIR when it names a directory. The search asks fifty times a
// second: the variable is looked at again only when it changes.
QString environmentPortDir()
{
    static QByteArray checked;
    static bool isDir = false;
    const QByteArray value = qgetenv(kPortDirVariable);
    if (value != checked) {
        checked = value;
        isDir = !value.isEmpty() && QFileInfo(QString::fromLocal8Bit(value)).isDir();
    }
    return isDir ? QString::fromLocal8Bit(value) : QString();
}

QString portDir()
{
    const QString &given = commandLinePortDir();
    return given.isEmpty() ? environmentPortDir() : given;
}

// The directory's entries COMn above COM16, dangling links included: a
// device that is not there now may be plugged in later.
QList<int> entriesAboveFixed(const QString &dir)
{
    QList<int> numbers;
    const QStringList names =
        QDir(dir).entryList({QStringLiteral("COM*")}, QDir::AllEntries | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = kEntryName.match(name);
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (n > kLastFixedPort && n <= kHighestPort && !numbers.contains(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
#endif
}  // namespace

void setPortDir(const QString &dir) { commandLinePortDir() = dir; }

void setDevice(const QString &device) { commandLineDevice() = device; }

QString deviceFor(int port)
{
    if (port < 1)
        return {};
    if (!commandLineDevice().isEmpty())
        return port == kDevicePort ? commandLineDevice() : QString();
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    const QString dir = portDir();
    // Plain joining: the search asks for a device fifty times a second.
    if (!dir.isEmpty())
        return dir + (dir.endsWith(QLatin1Char('/')) ? QLatin1String("COM") : QLatin1String("/COM"))
               + QString::number(port);
    for (const Range &r : kTable) {
        if (port >= r.firstPort && port <= r.lastPort)
            return QString::fromLatin1(r.devicePrefix) + QString::number(port - r.firstPort);
    }
    return {};
#endif
}

QList<int> searchedPorts()
{
    if (!commandLineDevice().isEmpty())
        return {kDevicePort};
    QList<int> ports;
    for (int n = kFirstPort; n <= kLastFixedPort; ++n)
        ports << n;
#ifdef Q_OS_WIN
    ports << port_info::listedComPortsAbove(kLastFixedPort);
#else
    const QString dir = portDir();
    if (!dir.isEmpty())
        ports << entriesAboveFixed(dir);
#endif
    return ports;
}

}  // namespace port_map
