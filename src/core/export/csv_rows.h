#pragma once

#include "core/export/csv_form.h"
#include "core/live_history.h"
#include "core/records/group_record.h"

#include <QByteArray>
#include <QString>

// Harlune's CSV: one line per group or live reading, the currents both as
// decimal amperes and as the texts the table shows, in the machine form or
// the spreadsheet form (csv_form.h). No quoting is needed: no field ever
// holds a separator, a quote or a line break.
namespace csv_rows {

// "group,time,i1_a,i2_a,i3_a,i1,i2,i3,charge", with the form's separator.
QByteArray groupHeader(const CsvForm &form = csv_form::machine());
// "time,i1_a,i2_a,i3_a,i1,i2,i3", with the form's separator.
QByteArray liveHeader(const CsvForm &form = csv_form::machine());

// The time stamp in ISO 8601, "2001-11-15T14:20:41", or "2001-11-15T14:20"
// when the instrument's time stamps carry no seconds (secFlag other than 1).
QString isoTime(const GroupRecord &record, quint8 secFlag);

// The current in amperes as a plain decimal number, no exponent, with exactly
// the digits the instrument's text means ("0.000005", "25755000", "2.5755");
// empty for OL, err and a reading without a unit.
QString amperesText(quint16 raw, quint8 status);

// The reading as the table shows it, without the padding: "28mA", "OL", "err".
QString readingText(quint16 raw, quint8 status);

// One group's line, ended by a line feed. The spreadsheet form writes the
// time stamp "2001-11-15 14:20:41".
QByteArray groupLine(qint32 group, const GroupRecord &record, quint8 secFlag,
                     const CsvForm &form = csv_form::machine());

// The computer's local time at `msecsSinceEpoch`: in the machine form ISO
// 8601 with milliseconds and the UTC offset, "2026-12-11T14:03:07.500+08:00";
// in the spreadsheet form "2026-12-11 14:03:07.500" with the form's decimal mark.
QByteArray liveTime(qint64 msecsSinceEpoch, const CsvForm &form = csv_form::machine());

// One live reading's line, ended by a line feed, at the time it came; or,
// for a gap, the time and empty fields.
QByteArray liveLine(const LiveHistory::Entry &entry, const CsvForm &form = csv_form::machine());

}  // namespace csv_rows
