#pragma once

#include "platform/serial_io.h"

#include <QString>

#include <optional>

// The lock files of serial devices on Unix: LCK..ttyUSB0 for /dev/ttyUSB0 in
// the system's lock folder (/var/lock, which is /run/lock on Debian),
// holding the pid of the program that has the device open and its name.
// uucp, cu, minicom, picocom and QSerialPort all keep them, so a lock made
// for the device's real path keeps every one of them off it, whichever name
// each reaches it by.
//
// QSerialPort makes and removes the lock itself for the path it opens. Here
// is what it does not do: say who holds a device, and refuse a lock whose
// holder is alive, which QSerialPort takes for stale when it was written by
// a program that does not name itself in it, or was made more than 30 s ago
// by one that keeps no file lock on it.
namespace device_lock {

// Where the lock of `device` (a real path, links resolved) is, found as
// QSerialPort finds it: in the first lock folder that can be read and
// either holds the lock or can be written. Empty where there are no lock
// files (Windows) or no usable folder.
QString lockFileOf(const QString &device);

// The live holder of the lock at `lockFile`; nothing when there is no lock
// or its holder is gone: its process ended, or its pid now belongs to
// another program. Such a stale lock is left to QSerialPort, which takes it
// over when it opens the device.
std::optional<SerialIo::Holder> liveHolder(const QString &lockFile);

}  // namespace device_lock
