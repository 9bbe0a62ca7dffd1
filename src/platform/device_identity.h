#pragma once

#include <QString>

// What tells one serial device from another that takes its place under the
// same name, without opening it: a device that was left alone is probed
// again only once it is another one.
//
// - Unix: the real path (links resolved), the device number and the device
//   node's inode and change time. A device node is made anew whenever its
//   device appears (an adapter plugged in, a pseudo-terminal opened), so
//   another adapter on /dev/ttyUSB0, or a new pseudo-terminal that reuses
//   /dev/pts/3 and its inode number, tells apart.
// - Windows: the port's name with the USB adapter's serial number, vendor
//   and product, as the system lists them.
//
// Empty when the device is not there.
namespace device_identity {

QString of(const QString &device);

}  // namespace device_identity
