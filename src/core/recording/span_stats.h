#pragma once

#include "core/live_history.h"
#include "core/records/channel_stats.h"

#include <array>

// The numbers under a trend: per channel, over the readings of a history
// whose time lies in a span, as ChannelStats counts them.
struct SpanStats {
    std::array<ChannelStats, LiveHistory::kChannels> channels;
    qint64 readings = 0;  // the readings in the span; gaps are none
};

// The entries of `history` (which is in time order) from `fromMs` to `toMs`,
// both ends included.
SpanStats spanStats(const LiveHistory &history, qint64 fromMs, qint64 toMs);
