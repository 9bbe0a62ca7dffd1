#pragma once

#include <QList>
#include <QString>

// Which device a port number stands for, and which numbers the search covers.
//
// - With a device (the --device option): port 1 is that device, and the only one.
// - Windows: port n is COMn.
// - Elsewhere, with a port directory (the --port-dir option, otherwise
//   HARLUNE_PORT_DIR when it names a directory): port n is the entry COMn in
//   that directory (usually a symbolic link to /dev/ttyUSB0 or a pseudo-terminal).
// - Otherwise a fixed table, so that a USB-serial adapter is found without set-up:
//   COM1-COM8 are /dev/ttyUSB0-7, COM9-COM12 /dev/ttyACM0-3, COM13-COM16 /dev/ttyS0-3.
//   A fixed table keeps a number meaning the same device when others are unplugged.
namespace port_map {

constexpr char kPortDirVariable[] = "HARLUNE_PORT_DIR";
constexpr int kDevicePort = 1;  // the number --device's device goes by

// Device path for port n, or an empty text when the number stands for nothing.
QString deviceFor(int port);

// The port directory the command line names; it wins over HARLUNE_PORT_DIR.
// An empty text leaves the choice to the environment again.
void setPortDir(const QString &dir);
// The one device to search (--device); it wins over any port directory. An
// empty text gives the other ports back.
void setDevice(const QString &device);

// The numbers the search covers, in its order: 1 to 16, then the ports above
// 16 that the system lists (Windows' COM ports, a port directory's entries
// COM17 and up). With a device, its one number.
QList<int> searchedPorts();

}  // namespace port_map
