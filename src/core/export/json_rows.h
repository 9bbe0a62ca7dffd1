#pragma once

#include "core/live_history.h"

#include <QByteArray>
#include <QString>

// JSON for other tools: one object per line. A live reading has the fields of
// the live CSV's machine form, the amperes as numbers, null where the CSV
// leaves them empty:
//   {"time":"2026-12-11T14:03:07.500+08:00","i1_a":0.01234,"i2_a":null,
//    "i3_a":0.000005,"i1":"12.34mA","i2":"OL","i3":"0.005mA"}
namespace json_rows {

// A reading's object and a line feed; `entry` is a reading, not a gap.
QByteArray liveObject(const LiveHistory::Entry &entry);
// {"port":3,"device":"/dev/ttyUSB2"} and a line feed: where the instrument answers.
QByteArray foundObject(int port, const QString &device);
// {"groups":5000} and a line feed: the groups the instrument holds.
QByteArray countObject(qint32 groups);

}  // namespace json_rows
