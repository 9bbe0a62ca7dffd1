#pragma once

#include <QList>
#include <QSerialPortInfo>
#include <QString>

// What the system says about a serial device, for lists the user reads: where
// a link leads, and for a USB adapter its identity, as QSerialPortInfo has it.
namespace port_info {

struct Usb {
    QString vidPid;  // "0403:6001"
    QString manufacturer;
    QString product;
    QString serialNumber;
};

struct Description {
    bool present = false;
    QString realPath;  // links resolved (a dangling link's target); on Windows the name itself
    bool isUsb = false;
    Usb usb;
};

// The serial ports the system lists, read once, for describing many devices.
class Listing {
public:
    Listing();
    // What the system knows of `device`, without opening it.
    Description describe(const QString &device) const;

private:
    QList<QSerialPortInfo> ports_;
};

// The numbers of the COM ports the system lists above `number`, in order:
// Windows names its ports COMn, and a USB adapter often gets a number above
// 16 once a few have been plugged in.
QList<int> listedComPortsAbove(int number);

}  // namespace port_info
