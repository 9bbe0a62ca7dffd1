#pragma once

#include <QString>

// A recording file as a test sees it: the kind of each line after the
// header, 'r' for a reading and 'g' for a gap row, in order. The file must be
// whole, and every line in the machine form with its time, UTC offset
// included, later than the line's before; otherwise the text says what is
// wrong (and holds neither letter alone).
QString recordingKinds(const QString &path);
