/*
 * A fixed-size ring of live readings and link-loss gaps. push() picks the slot each new entry
 * overwrites, appendReading and markGap fill that slot, and at() maps an oldest-first index back
 * to a slot through oldest_. appended_ keeps counting after old entries are overwritten.
 */
#include "core/live_history.h"

#include "core/records/amperes.h"

#include <type_traits>

static_assert(std::is_trivial_v<LiveHistory::Entry>,
              "the ring is allocated once and written in place; its entries need no construction");
static_assert(sizeof(LiveHistory::Entry) == 24, "a day of entries should stay near 4 MB");

std::optional<double> LiveHistory::Entry::amperes(int channel) const
{
    if (gap)
        return std::nullopt;
    return reading_amperes::amperes(raw[channel], status[channel]);
}

// Default-initialised, not value-initialised: the pages of a ring that never
// fills are never touched, so a short session costs no more than its readings.
LiveHistory::LiveHistory(qsizetype capacity)
    : capacity_(qMax<qsizetype>(capacity, 1)), ring_(new Entry[capacity_])
{
}

LiveHistory::Entry &LiveHistory::push()
{
    ++appended_;
    // While the ring is filling, the new slot is just past the newest entry. Once it is full, the
    // oldest slot is reused and oldest_ moves on. With capacity 3 and oldest_ 0, a fourth push
    // returns slot 0 and sets oldest_ to 1, so at(0) becomes slot 1 and at(2) becomes slot 0.
    if (size_ < capacity_)
        return ring_[(oldest_ + size_++) % capacity_];
    Entry &slot = ring_[oldest_];
    oldest_ = (oldest_ + 1) % capacity_;
    return slot;
}

void LiveHistory::appendReading(qint64 msecsSinceEpoch, const quint16 (&raw)[kChannels],
                                const quint8 (&status)[kChannels])
{
    Entry &entry = push();
    entry.msecsSinceEpoch = msecsSinceEpoch;
    for (int c = 0; c < kChannels; ++c) {
        entry.raw[c] = raw[c];
        entry.status[c] = status[c];
    }
    // Set every time, because a reused slot may hold a gap and a fresh slot is uninitialised.
    entry.gap = false;
}

void LiveHistory::markGap(qint64 msecsSinceEpoch)
{
    if (size_ == 0 || at(size_ - 1).gap)
        return;
    Entry &entry = push();
    // Clears whatever reading the reused slot held, so a gap's raw and status fields read as zero.
    entry = Entry{};
    entry.msecsSinceEpoch = msecsSinceEpoch;
    entry.gap = true;
}

bool LiveHistory::pausedBefore(qsizetype i) const
{
    return i > 0 && pausedBetween(at(i - 1), at(i));
}

bool LiveHistory::pausedBetween(const Entry &before, const Entry &entry)
{
    return !before.gap && !entry.gap
           && entry.msecsSinceEpoch - before.msecsSinceEpoch > kLongestStepMs;
}

const LiveHistory::Entry &LiveHistory::at(qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < size_);
    return ring_[(oldest_ + i) % capacity_];
}
