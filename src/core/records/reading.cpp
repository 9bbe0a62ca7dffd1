/*
 * Splits a status byte into its unit (high nibble) and decimals (low nibble), tells the marker
 * values apart, and builds a status byte back from a unit and decimals.
 */
#include "core/records/reading.h"

#include "core/records/group_record.h"

namespace reading {

namespace {
constexpr quint8 kUnitMask = 0xF0;
constexpr quint8 kDecimalsMask = 0x0F;
constexpr quint8 kMilliamps = 0x40;
constexpr quint8 kAmps = 0x30;
constexpr quint8 kKiloamps = 0x20;
constexpr int kMostDecimals = 3;
}  // namespace

Unit unitOf(quint8 status)
{
    switch (status & kUnitMask) {
    case kMilliamps: return Unit::Milliamps;
    case kAmps: return Unit::Amps;
    case kKiloamps: return Unit::Kiloamps;
    default: return Unit::None;
    }
}

int decimalsOf(quint8 status)
{
    const int decimals = status & kDecimalsMask;
    // Decimals of 4 to 15 read as 0.
    return decimals <= kMostDecimals ? decimals : 0;
}

Marker markerOf(double value)
{
    if (value == record_store::kOverloadValue)
        return Marker::Overload;
    if (value == record_store::kErrorValue)
        return Marker::Error;
    return Marker::None;
}

quint8 statusOf(Unit unit, int decimals)
{
    quint8 unitNibble = 0;
    switch (unit) {
    case Unit::Milliamps: unitNibble = kMilliamps; break;
    case Unit::Amps: unitNibble = kAmps; break;
    case Unit::Kiloamps: unitNibble = kKiloamps; break;
    case Unit::None: break;
    }
    // Only the low nibble of decimals is kept, and Unit::None leaves the high nibble 0.
    return quint8(unitNibble | (decimals & kDecimalsMask));
}

Decoded decode(quint16 raw, quint8 status)
{
    // The marker is judged on the raw value alone. Unit and decimals are decoded even for a
    // marker, and isCurrent is what sets them aside.
    return {raw, unitOf(status), decimalsOf(status), markerOf(raw)};
}

}  // namespace reading
