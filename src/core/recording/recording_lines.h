#pragma once

#include "core/live_history.h"

#include <QByteArrayView>
#include <QDateTime>

#include <optional>

// The lines of a recording read back: its header, which says the form it was
// written in, and each line after it, a reading or a gap, as a live history
// entry. What the recorder writes through csv_rows reads back exactly; so do
// the live CSV of the command line and lines with a time that has no UTC
// offset (local time), as older versions wrote them.
namespace recording_lines {

// How the lines are laid out: the separator between fields, and whether the
// file starts with the spreadsheet form's byte order mark.
struct Layout {
    char separator = ',';
    bool byteOrderMark = false;
};

// The layout that a first line, the header "time,i1_a,i2_a,i3_a,i1,i2,i3"
// with any one separator, names; nothing when the line is no such header.
std::optional<Layout> layoutOfHeader(QByteArrayView firstLine);

// Turns local times into UTC ones, remembering the offset of the hour last
// asked for: a recording's lines come hour after hour, and asking the time
// zone for each would take most of the reading time.
class LocalClock {
public:
    // Milliseconds since 1970 of a valid local time; nothing for a date
    // that does not exist.
    std::optional<qint64> msecsSinceEpoch(int year, int month, int day, int hour, int minute,
                                          int second, int msec);

private:
    qint64 hourKey_ = -1;  // the local hour whose offset is kept
    qint64 offsetMs_ = 0;
};

// One line (no line feed; a carriage return before it is allowed) as an
// entry, with its time in milliseconds since 1970; false when it is not a
// line of a recording in `layout`.
bool parse(QByteArrayView line, const Layout &layout, LocalClock &clock, LiveHistory::Entry *entry);

}  // namespace recording_lines
