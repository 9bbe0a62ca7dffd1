#include "core/recording/span_stats.h"

SpanStats spanStats(const LiveHistory &history, qint64 fromMs, qint64 toMs)
{
    // The first entry at or after the span's start.
    qsizetype low = 0;
    qsizetype high = history.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (history.at(middle).msecsSinceEpoch < fromMs)
            low = middle + 1;
        else
            high = middle;
    }
    SpanStats stats;
    for (qsizetype i = low; i < history.size(); ++i) {
        const LiveHistory::Entry &entry = history.at(i);
        if (entry.msecsSinceEpoch > toMs)
            break;
        if (entry.gap)
            continue;
        ++stats.readings;
        for (int c = 0; c < LiveHistory::kChannels; ++c)
            stats.channels[c].addReading(entry.raw[c], entry.status[c]);
    }
    return stats;
}
