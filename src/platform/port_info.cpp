#include "platform/port_info.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>

namespace port_info {

#ifdef Q_OS_WIN
namespace {
// How Windows names its ports; the serial control selects up to COM255.
const QRegularExpression kComName(QStringLiteral("^COM(\\d{1,3})$"),
                                  QRegularExpression::CaseInsensitiveOption);
constexpr int kHighestComPort = 255;
}  // namespace
#endif

Listing::Listing() : ports_(QSerialPortInfo::availablePorts()) {}

Description Listing::describe(const QString &device) const
{
    Description d;
#ifdef Q_OS_WIN
    const QString name = device;
#else
    const QFileInfo file(device);
    if (!file.exists()) {
        // A link to an adapter that is not plugged in says which one it waits for.
        if (file.isSymLink())
            d.realPath = file.symLinkTarget();
        return d;
    }
    const QString name = file.canonicalFilePath();
#endif
    for (const QSerialPortInfo &port : ports_) {
        if (port.systemLocation() != name && port.portName() != name)
            continue;
        d.present = true;
        d.isUsb = port.hasVendorIdentifier() && port.hasProductIdentifier();
        if (d.isUsb)
            d.usb.vidPid = QStringLiteral("%1:%2")
                               .arg(port.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                               .arg(port.productIdentifier(), 4, 16, QLatin1Char('0'));
        d.usb.manufacturer = port.manufacturer();
        d.usb.product = port.description();
        d.usb.serialNumber = port.serialNumber();
        break;
    }
#ifndef Q_OS_WIN
    // Pseudo-terminals and devices without a driver QSerialPortInfo knows are
    // present all the same.
    d.present = true;
#endif
    d.realPath = name;
    return d;
}

QList<int> listedComPortsAbove(int number)
{
    QList<int> numbers;
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        const QRegularExpressionMatch m = kComName.match(port.portName());
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (n > number && n <= kHighestComPort && !numbers.contains(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
#else
    Q_UNUSED(number);
#endif
    return numbers;
}

}  // namespace port_info
