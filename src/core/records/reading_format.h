#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Turns one raw channel reading into its display text: the value scaled by the
// decimals its status byte announces, followed by the unit the status names,
// or one of the markers "    OL" (overload) and "err" (error).
namespace reading_format {

// The longest text formatReading gives for a raw value 0 to 25755 and a status 0 to 255.
constexpr int kMaxReadingLength = 8;

QString formatReading(double value, qint32 status);

// A raw reading: the value hi * 100 + lo and the status byte.
struct RawReading {
    quint16 value;
    quint8 status;
};

// The way back from a text formatReading writes, trimmed ("12.34mA", "OL",
// "err", "12.34" for a status without a unit): a raw reading that formats to
// the same text and is the same current. Several raw readings can make one
// text (1230 with two decimals and 123 with one are both "12.3mA"); this
// gives the one with the fewest decimals. Nothing for any other text.
std::optional<RawReading> parseReading(QByteArrayView text);

}  // namespace reading_format
