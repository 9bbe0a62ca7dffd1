#pragma once

#include "core/live_history.h"

#include <QString>

#include <memory>

// A recording read back from its file for the trend: every reading and gap
// in a live history of its own, as far as the file is whole. A file that
// ends in a cut line (the recording was cut off as it wrote, or the disk
// filled) is read up to it; a file that Harlune did not write, or a line in
// it that Harlune would not write, is read up to that line. A week of
// readings (1.2 million lines) takes well under a second.
namespace recording_file {

// Where the reading stopped.
enum class End {
    Whole,         // every line was read
    CutLine,       // the last line has no line end: it was cut off
    Unreadable,    // a line is not one Harlune writes; the file is read up to it
    TimeGoesBack,  // a line's time is before the line above it
};

struct Loaded {
    // The readings and gaps read, oldest first; never null once read() returned.
    std::unique_ptr<LiveHistory> history;
    // The lines after the header that were read, gap rows included.
    qint64 lines = 0;
    End end = End::Whole;
    qint64 endLine = 0;  // the line, from 1, where reading stopped; 0 when whole
    // Why the file could not be read at all; empty when it could.
    QString failure;

    // What the trend says under it when the file was not whole; empty when it was.
    QString note() const;
};

Loaded read(const QString &path);

}  // namespace recording_file
