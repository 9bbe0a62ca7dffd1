#pragma once

#include "core/live_history.h"
#include "core/records/channel_stats.h"

#include <array>
#include <vector>

// The numbers under a trend: per channel, over the readings of a history
// whose time lies in a span, as ChannelStats counts them.
struct SpanStats {
    std::array<ChannelStats, LiveHistory::kChannels> channels;
    qint64 readings = 0;  // the readings in the span; gaps are none

    void addEntry(const LiveHistory::Entry &entry);
    void add(const SpanStats &other);
};

// The numbers of any span of a history that no longer changes (a recording
// read back), without going through every entry in it: the history is cut
// into blocks whose numbers are counted once, and a span takes whole blocks
// as they are and goes through the entries of at most two blocks. A week of
// readings takes about 1 ms to count, at most a few microseconds a span,
// and 0.2 MB.
class SpanIndex {
public:
    // `history` is in time order and must outlive the index unchanged.
    explicit SpanIndex(const LiveHistory &history);

    // The entries from `fromMs` to `toMs`, both ends included.
    SpanStats over(qint64 fromMs, qint64 toMs) const;

private:
    // The index of the first entry at or after `ms`.
    qsizetype firstFrom(qint64 ms) const;
    void addEntries(SpanStats &stats, qsizetype from, qsizetype to) const;

    const LiveHistory &history_;
    std::vector<SpanStats> blocks_;
};
