/*
 * Reads fields out of the instrument's reply frames by fixed byte positions, so callers must pass
 * replies long enough for the positions read. The search uses isShortReply and mayBeTheInstruments
 * to tell the probe reply from other devices' answers. The other functions decode live readings,
 * record counts and block records.
 */
#include "core/link/replies.h"

#include "core/link/frames.h"
#include "core/records/group_record.h"

namespace replies {

namespace {
constexpr int kSecondsFlagByte = 15;
constexpr quint8 kSecondsFlagOn = 0xFF;
constexpr int kCountByte = 15;
constexpr int kCodeByte = 19;
constexpr int kValueScale = 100;

// Where the three channel readings (hi, lo, status) stand, in a live-reading
// reply and in each record of a block reply alike.
constexpr int kChannelOffset[3] = {1, 4, 7};
// The time stamp and the charge of a block record.
constexpr int kRecordYear = 10;
constexpr int kRecordMonth = 11;
constexpr int kRecordDay = 12;
constexpr int kRecordHour = 13;
constexpr int kRecordMinute = 14;
constexpr int kRecordSecond = 15;
constexpr int kRecordCharge = 18;

// Read unsigned, so bytes from 128 to 255 do not turn negative.
quint8 at(const QByteArray &rx, int i) { return static_cast<quint8>(rx[i]); }

// A reading spans three bytes: two base-100 digits and a status. Bytes 12 and 34 give the value
// 1234.
Reading readingAt(const char *p)
{
    const auto b = reinterpret_cast<const quint8 *>(p);
    return {static_cast<quint16>(b[0] * kValueScale + b[1]), b[2]};
}
}  // namespace

// Needs at least a full reply length, the header first and the code at kCodeByte. Trailing bytes
// do not disqualify it here.
bool isShortReply(const QByteArray &rx, quint8 code)
{
    return rx.size() >= frames::kReplyLength && at(rx, 0) == frames::kHeader
           && at(rx, kCodeByte) == code;
}

// A header byte anywhere, not only at the start, keeps the reply possibly the instrument's.
bool mayBeTheInstruments(const QByteArray &rx) { return rx.contains(char(frames::kHeader)); }

quint8 secondsFlag(const QByteArray &rx)
{
    // Only exactly 0xFF means the records carry seconds; any other value means they do not.
    return at(rx, kSecondsFlagByte) == kSecondsFlagOn ? record_store::kWithSeconds
                                                      : record_store::kWithoutSeconds;
}

qint32 groupCount(const QByteArray &rx)
{
    return frames::fromBase100(at(rx, kCountByte), at(rx, kCountByte + 1), at(rx, kCountByte + 2));
}

std::array<Reading, 3> liveReadings(const QByteArray &rx)
{
    const char *p = rx.constData();
    return {readingAt(p + kChannelOffset[0]), readingAt(p + kChannelOffset[1]),
            readingAt(p + kChannelOffset[2])};
}

GroupRecord blockRecord(const QByteArray &rx, int k)
{
    // Record k starts k record lengths into rx, and every offset below lies within that record, so
    // rx must hold at least k + 1 whole records.
    const char *p = rx.constData() + k * frames::kRecordLength;
    const auto b = reinterpret_cast<const quint8 *>(p);
    GroupRecord r;
    for (int c = 0; c < 3; ++c) {
        const Reading rd = readingAt(p + kChannelOffset[c]);
        r.val[c] = rd.value;
        r.stat[c] = rd.status;
    }
    r.year = b[kRecordYear];
    r.month = b[kRecordMonth];
    r.day = b[kRecordDay];
    r.hour = b[kRecordHour];
    r.minute = b[kRecordMinute];
    r.second = b[kRecordSecond];
    r.charge = b[kRecordCharge];
    return r;
}

}  // namespace replies
