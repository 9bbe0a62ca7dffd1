#pragma once

#include "core/live_history.h"

#include <QString>

class ChannelPlot;

// What the two trends of live readings share, the live one and a reopened
// recording: an X axis of the computer's clock and the hover tip of an entry.
namespace trend_view {

// The computer's clock in its own time zone, "HH:mm:ss" over "MM-dd", titled "时间".
void useClockAxis(ChannelPlot *plot);

// The entry's time and its three readings as the window shows them; for a
// gap, the time and `gapText`.
QString tipOf(const LiveHistory::Entry &entry, const QString &gapText);

}  // namespace trend_view
