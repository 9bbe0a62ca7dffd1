#include "gui/plots/engineering_ticks.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engineering_ticks {

namespace {

// The prefixes from 10^-15 to 10^12, a power of a thousand apart.
constexpr const char16_t *kPrefixes[] = {u"f", u"p", u"n", u"µ", u"m", u"", u"k", u"M", u"G", u"T"};
constexpr int kUnprefixed = 5;  // the index of the prefix of 10^0
constexpr int kSignificantDigits = 4;
// Ticks smaller than this share of the largest on the axis are zero.
constexpr double kZeroShare = 1e-9;

}  // namespace

QString text(double value, const QString &unit)
{
    const QString space = QStringLiteral(" ");
    if (value == 0 || !std::isfinite(value))
        return (std::isfinite(value) ? QStringLiteral("0") : QString::number(value)) + space + unit;
    const double magnitude = std::abs(value);
    int group = int(std::floor(std::log10(magnitude) / 3));
    group = std::clamp(group, -kUnprefixed, int(std::size(kPrefixes)) - 1 - kUnprefixed);
    double mantissa = value / std::pow(1000.0, group);
    // Rounded to its digits, 999.95 becomes 1000: one prefix up.
    const double rounded = QString::number(mantissa, 'g', kSignificantDigits).toDouble();
    if (std::abs(rounded) >= 1000 && group + kUnprefixed + 1 < int(std::size(kPrefixes))) {
        ++group;
        mantissa = value / std::pow(1000.0, group);
    }
    return QString::number(mantissa, 'g', kSignificantDigits) + space
           + QString::fromUtf16(kPrefixes[group + kUnprefixed]) + unit;
}

QVector<QString> Linear::createLabelVector(const QVector<double> &ticks, const QLocale &, QChar,
                                           int)
{
    double largest = 0;
    for (double tick : ticks)
        largest = std::max(largest, std::abs(tick));
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (double tick : ticks)
        labels << text(std::abs(tick) < largest * kZeroShare ? 0 : tick, unit_);
    return labels;
}

QString Logarithmic::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return text(tick, unit_);
}

}  // namespace engineering_ticks
