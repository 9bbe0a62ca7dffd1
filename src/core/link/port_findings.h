#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// What the device on each port turned out to be the last time it was
// probed, and which devices the search leaves alone.
//
// A device that answered a probe with bytes that cannot be the instrument's
// (another kind of device: a modem, a GPS receiver, a board whose reset
// pin is the line's DTR) is not opened again while the same device stays
// on its port: each open and probe disturbs it. Once it goes away, or
// another device takes its place, it is probed as any other. Never left
// alone: a device that answered as the instrument on its port before (a
// late reply of its own is not another device), and one that was silent
// at its probe before (an instrument being switched on may send noise
// first). A silent device is always probed again: it may be an adapter
// whose instrument is switched off.
class PortFindings {
public:
    enum class Finding { Instrument, NotInstrument, Silent };

    // The device `identity` on `port` answered its probe so; `foreign`: with
    // bytes that cannot be the instrument's.
    void found(qint16 port, const QString &identity, Finding finding, bool foreign = false);
    // The port's device is gone or could not be opened: what it was is forgotten.
    void forget(qint16 port) { devices_.remove(port); }

    // Whether the search passes `port` over: its device was left alone, and
    // what stands there now (`identityNow`, asked only then) is that device.
    bool leavesAlone(qint16 port, const std::function<QString()> &identityNow) const;

    // What the last probe of `port` found; nothing when it was not probed,
    // or its device went away since.
    std::optional<Finding> finding(qint16 port) const;
    bool any() const { return !devices_.isEmpty(); }

private:
    struct Device {
        QString identity;
        Finding last = Finding::Silent;
        bool heardAsInstrument = false;
        bool leftAlone = false;
    };
    QHash<qint16, Device> devices_;
};
