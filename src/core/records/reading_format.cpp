#include "core/records/reading_format.h"

#include "core/numeric_text.h"
#include "core/records/group_record.h"
#include "core/records/reading.h"

#include <cmath>

namespace reading_format {

namespace {

const QString kOverloadMarker = QStringLiteral("    OL");
const QString kErrorMarker = QStringLiteral("err");

QLatin1String unitText(reading::Unit unit)
{
    switch (unit) {
    case reading::Unit::Milliamps: return QLatin1String("mA");
    case reading::Unit::Amps: return QLatin1String("A");
    case reading::Unit::Kiloamps: return QLatin1String("kA");
    case reading::Unit::None: break;
    }
    return QLatin1String("");
}

struct Scaling {
    double divisor;
    int decimals;
    QLatin1String wholeTail;  // written after a whole quotient: as many zeros as decimals
};

Scaling scalingOf(int decimals)
{
    switch (decimals) {
    case 1: return {10.0, 1, QLatin1String(".0")};
    case 2: return {100.0, 2, QLatin1String(".00")};
    case 3: return {1000.0, 3, QLatin1String(".000")};
    default: return {1.0, 0, QLatin1String("")};
    }
}

// Raw values are whole numbers far below this; their quotients have an exact
// decimal form of well under 15 significant digits.
constexpr double kExactRawLimit = 1e12;

// The shortest decimal text of raw / 10^decimals for a whole raw value 0 or
// more, from its digits. It is the text decimalText gives for the quotient,
// without the costly double-to-text conversion.
QString scaledDigits(qint64 raw, int decimals)
{
    QString text = QString::number(raw);
    if (decimals == 0)
        return text;
    // Enough leading zeros for a digit before the point.
    if (text.size() <= decimals)
        text.prepend(QString(decimals + 1 - text.size(), QLatin1Char('0')));
    text.insert(text.size() - decimals, QLatin1Char('.'));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The largest raw value two bytes make: hi and lo up to 255 each.
constexpr qint32 kLargestRaw = 255 * 100 + 255;
// What the formatter scales by: one to three decimals.
constexpr int kMostDecimals = 3;

// The unit a text ends in.
struct Suffix {
    QByteArrayView text;
    reading::Unit unit;
};
// The longer suffixes first: "mA" and "kA" also end in "A".
constexpr Suffix kSuffixes[] = {
    {"kA", reading::Unit::Kiloamps}, {"mA", reading::Unit::Milliamps}, {"A", reading::Unit::Amps}};

}  // namespace

std::optional<RawReading> parseReading(QByteArrayView text)
{
    // The markers as they stand trimmed: kOverloadMarker and kErrorMarker.
    if (text == QByteArrayView("OL"))
        return RawReading{record_store::kOverloadValue, 0};
    if (text == QByteArrayView("err"))
        return RawReading{record_store::kErrorValue, 0};
    reading::Unit unit = reading::Unit::None;  // the bare number
    for (const Suffix &suffix : kSuffixes) {
        if (text.endsWith(suffix.text)) {
            unit = suffix.unit;
            text.chop(suffix.text.size());
            break;
        }
    }
    qint32 raw = 0;
    int digits = 0;
    int decimals = -1;  // none until the point
    for (const char c : text) {
        if (c == '.' && decimals < 0 && digits > 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        raw = raw * 10 + (c - '0');
        ++digits;
        if (decimals >= 0)
            ++decimals;
        if (raw > kLargestRaw)
            return std::nullopt;
    }
    if (digits == 0 || decimals == 0 || decimals > kMostDecimals)
        return std::nullopt;
    // The markers are never shown as numbers.
    if (reading::markerOf(raw) != reading::Marker::None)
        return std::nullopt;
    return RawReading{quint16(raw), reading::statusOf(unit, qMax(decimals, 0))};
}

QString formatReading(double value, qint32 status)
{
    // The markers win over unit and decimals.
    switch (reading::markerOf(value)) {
    case reading::Marker::Overload: return kOverloadMarker;
    case reading::Marker::Error: return kErrorMarker;
    case reading::Marker::None: break;
    }
    // Only the status byte's own bits name its unit and decimals.
    const auto statusByte = quint8(status);
    const Scaling scaling = scalingOf(reading::decimalsOf(statusByte));
    const double quotient = value / scaling.divisor;
    // Both forms write no trailing zeros and always a digit before the point.
    const bool wholeRaw = value >= 0.0 && value < kExactRawLimit && value == std::floor(value);
    QString text = wholeRaw ? scaledDigits(qint64(value), scaling.decimals)
                            : numeric_text::decimalText(quotient);

    // A whole quotient shows exactly as many zeros as the status announces
    // decimals; a fractional one keeps only its significant decimals.
    const std::optional<qint32> whole = numeric_text::roundToInt32(quotient);
    if (whole && double(*whole) * scaling.divisor == value)
        text += scaling.wholeTail;

    text += unitText(reading::unitOf(statusByte));
    return text;
}

}  // namespace reading_format
