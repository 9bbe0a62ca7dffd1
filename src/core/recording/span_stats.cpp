/*
 * Counts ChannelStats over time spans of a history that no longer changes. The constructor sums
 * each run of kBlockEntries entries into one SpanStats. over finds the span's entry range by
 * binary search and adds the whole blocks inside it. It goes entry by entry only through the
 * partial blocks at the span's two ends.
 */
#include "core/recording/span_stats.h"

#include <limits>

namespace {
// Entries a block: few enough that a span's two partial blocks are gone
// through in microseconds, many enough that a week is a thousand blocks.
constexpr qsizetype kBlockEntries = 1024;
}  // namespace

void SpanStats::addEntry(const LiveHistory::Entry &entry)
{
    // Gaps count toward neither the readings nor any channel.
    if (entry.gap)
        return;
    ++readings;
    for (int c = 0; c < LiveHistory::kChannels; ++c)
        channels[c].addReading(entry.raw[c], entry.status[c]);
}

void SpanStats::add(const SpanStats &other)
{
    readings += other.readings;
    for (int c = 0; c < LiveHistory::kChannels; ++c)
        channels[c].add(other.channels[c]);
}

SpanIndex::SpanIndex(const LiveHistory &history) : history_(history)
{
    // Rounded up: 2500 entries make three blocks, the last holding 452.
    blocks_.resize((history.size() + kBlockEntries - 1) / kBlockEntries);
    for (qsizetype i = 0; i < history.size(); ++i)
        blocks_[i / kBlockEntries].addEntry(history.at(i));
}

qsizetype SpanIndex::firstFrom(qint64 ms) const
{
    qsizetype low = 0;
    qsizetype high = history_.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        // A lower bound, which holds only if the history is in time order.
        if (history_.at(middle).msecsSinceEpoch < ms)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void SpanIndex::addEntries(SpanStats &stats, qsizetype from, qsizetype to) const
{
    for (qsizetype i = from; i < to; ++i)
        stats.addEntry(history_.at(i));
}

SpanStats SpanIndex::over(qint64 fromMs, qint64 toMs) const
{
    SpanStats stats;
    const qsizetype first = firstFrom(fromMs);
    // The first entry past toMs ends the span, so toMs itself is included. The largest toMs means
    // the end of the history, since toMs + 1 would overflow.
    const qsizetype end =
        toMs == std::numeric_limits<qint64>::max() ? history_.size() : firstFrom(toMs + 1);
    if (first >= end)
        return stats;
    // With first 1000 and end 5000, entries 1000–1023 are added one by one, then blocks 1 to 3
    // whole, then entries 4096–4999.
    const qsizetype firstWhole = (first + kBlockEntries - 1) / kBlockEntries;
    const qsizetype endWhole = end / kBlockEntries;
    if (firstWhole >= endWhole) {
        addEntries(stats, first, end);
        return stats;
    }
    addEntries(stats, first, firstWhole * kBlockEntries);
    for (qsizetype b = firstWhole; b < endWhole; ++b)
        stats.add(blocks_[b]);
    addEntries(stats, endWhole * kBlockEntries, end);
    return stats;
}
