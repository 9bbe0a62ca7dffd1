/*
 * Keeps each channel's counts and a running minimum, maximum and sum of its currents, and formats
 * a current with an SI prefix. addReading classifies one raw reading through reading_amperes and
 * reading::decode. add(other) merges two tallies as though all their readings had been added to
 * one.
 */
#include "core/records/channel_stats.h"

#include "core/records/amperes.h"
#include "core/records/reading.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kSignificantDigits = 5;  // a reading has at most five
constexpr double kPrefixStep = 1000.0;

// The SI prefixes from micro (the instrument's smallest step, 0.001 mA) to
// mega (its largest reading, 25755 kA), each a thousand times the one before.
constexpr const char16_t *kPrefixes[] = {u"µ", u"m", u"", u"k", u"M"};
constexpr int kUnprefixed = 2;
constexpr int kLastPrefix = int(std::size(kPrefixes)) - 1;

}  // namespace

ChannelStats::Kind ChannelStats::kindOf(quint16 raw, quint8 status)
{
    const reading::Decoded decoded = reading::decode(raw, status);
    switch (decoded.marker) {
    case reading::Marker::Overload: return Kind::Overload;
    case reading::Marker::Error: return Kind::Error;
    case reading::Marker::None: break;
    }
    return decoded.isCurrent() ? Kind::Current : Kind::WithoutUnit;
}

void ChannelStats::add(Kind kind, double amperes)
{
    switch (kind) {
    case Kind::Overload: ++overloads_; return;
    case Kind::Error: ++errors_; return;
    case Kind::WithoutUnit: ++withoutUnit_; return;
    case Kind::Current: break;
    }
    // The first current sets both bounds, since the stored 0.0 is not yet a reading.
    if (currents_ == 0 || amperes < minimum_)
        minimum_ = amperes;
    if (currents_ == 0 || amperes > maximum_)
        maximum_ = amperes;
    sum_ += amperes;
    ++currents_;
}

void ChannelStats::addReading(quint16 raw, quint8 status)
{
    const std::optional<double> amperes = reading_amperes::amperes(raw, status);
    // A reading that has amperes is a Current; only one without amperes goes to kindOf, which
    // tells a marker from a reading without a unit.
    add(amperes ? Kind::Current : kindOf(raw, status), amperes.value_or(0.0));
}

void ChannelStats::add(const ChannelStats &other)
{
    // Bounds are taken only from a side that has currents. currents_ is tested before it is summed
    // below, so an empty side takes the other's bounds.
    if (other.currents_ > 0) {
        minimum_ = currents_ == 0 ? other.minimum_ : std::min(minimum_, other.minimum_);
        maximum_ = currents_ == 0 ? other.maximum_ : std::max(maximum_, other.maximum_);
    }
    currents_ += other.currents_;
    overloads_ += other.overloads_;
    errors_ += other.errors_;
    withoutUnit_ += other.withoutUnit_;
    sum_ += other.sum_;
}

std::optional<double> ChannelStats::minimum() const
{
    return currents_ > 0 ? std::optional<double>(minimum_) : std::nullopt;
}

std::optional<double> ChannelStats::maximum() const
{
    return currents_ > 0 ? std::optional<double>(maximum_) : std::nullopt;
}

std::optional<double> ChannelStats::mean() const
{
    return currents_ > 0 ? std::optional<double>(sum_ / double(currents_)) : std::nullopt;
}

QString ChannelStats::currentText(double amperes)
{
    int prefix = kUnprefixed;
    if (amperes != 0.0) {
        // The thousands of the magnitude: 0.01234 A gives log10 -1.91, then /3 -0.64, then floor
        // -1, so the prefix is m and the text "12.34 mA". Clamping keeps values past either end in
        // µ or M.
        const int thousands = int(std::floor(std::log10(std::fabs(amperes)) / 3.0));
        prefix = std::clamp(kUnprefixed + thousands, 0, kLastPrefix);
    }
    const auto shown = [amperes](int p) {
        return QString::number(amperes / std::pow(kPrefixStep, p - kUnprefixed), 'g',
                               kSignificantDigits);
    };
    QString digits = shown(prefix);
    // Rounded to five digits, 999.996 mA would be "1000 mA": it is "1 A".
    if (std::fabs(digits.toDouble()) >= kPrefixStep && prefix < kLastPrefix)
        digits = shown(++prefix);
    return digits + QLatin1Char(' ') + QString::fromUtf16(kPrefixes[prefix]) + QLatin1Char('A');
}
