/*
 * Turns the text lines of a recording back into live history entries. layoutOfHeader reads the
 * separator and byte order mark from the first line, and parse then splits each later line with
 * that separator. parse reads the time through timeOf and each channel's text through readingOf. A
 * time with an offset or "Z" is worked out directly with daysFromCivil. A time without one goes
 * through the caller's LocalClock, whose cached hour offset carries over from one line to the
 * next.
 */
#include "core/recording/recording_lines.h"

#include "core/export/csv_form.h"
#include "core/export/csv_rows.h"
#include "core/records/amperes.h"
#include "core/records/reading_format.h"

#include <QDate>

#include <algorithm>

namespace recording_lines {

namespace {

// One time field, then one amperes field per channel, then one reading text per channel; parse
// finds each field by this order.
constexpr int kFields = 1 + 2 * LiveHistory::kChannels;  // time, amperes, texts
constexpr qint64 kMsPerSecond = 1000;
constexpr qint64 kMsPerMinute = 60 * kMsPerSecond;
constexpr qint64 kMsPerHour = 60 * kMsPerMinute;
constexpr qint64 kMsPerDay = 24 * kMsPerHour;
// A fraction is kept to milliseconds: more than three digits are dropped, fewer are padded with
// zeros.
constexpr int kMsDigits = 3;
// "2026-12-11T14:03:07": where each number starts and how long it is.
constexpr int kDateTimeLength = 19;
// A fixed-width number in the date-time text: where it starts, how many digits it has, and the
// least and most values accepted.
struct Number {
    int at;
    int digits;
    int least;
    int most;
};
constexpr Number kYear{0, 4, 1, 9999};
constexpr Number kMonth{5, 2, 1, 12};
constexpr Number kDay{8, 2, 1, 31};
constexpr Number kHour{11, 2, 0, 23};
constexpr Number kMinute{14, 2, 0, 59};
constexpr Number kSecond{17, 2, 0, 59};
// Offset numbers count from the start of what follows the seconds or fraction: in "+08:00" the
// hours are at 1 and the minutes at 4.
constexpr Number kOffsetHours{1, 2, 0, 23};
constexpr Number kOffsetMinutes{4, 2, 0, 59};
constexpr int kOffsetLength = 6;  // "+08:00"

// The number at n.at in `text`, of exactly n.digits digits within its bounds; -1 otherwise.
int numberAt(QByteArrayView text, const Number &n)
{
    if (text.size() < n.at + n.digits)
        return -1;
    int value = 0;
    for (int i = n.at; i < n.at + n.digits; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value >= n.least && value <= n.most ? value : -1;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil).
qint64 daysFromCivil(int year, int month, int day)
{
    // Counting years from March puts the leap day last in the year, so January and February count
    // with the year before.
    year -= month <= 2 ? 1 : 0;
    const int era = year / 400;  // years here are never negative
    const int yearOfEra = year - era * 400;
    // The day of a March-based year: 11 December is month 12, so (153*9+2)/5 + 11 - 1 = 275 + 10 =
    // 285.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

// "2026-12-11T14:03:07.500+08:00", a space for the T, a comma for the point,
// any number of decimals (the first three count), "Z" or no offset at all.
std::optional<qint64> timeOf(QByteArrayView text, LocalClock &clock)
{
    const int year = numberAt(text, kYear), month = numberAt(text, kMonth),
              day = numberAt(text, kDay), hour = numberAt(text, kHour),
              minute = numberAt(text, kMinute), second = numberAt(text, kSecond);
    // The six numbers are checked first, and any -1 may mean the text is shorter than 19
    // characters; the || then stops before the separator positions are read. QDate::isValid
    // rejects days such as 31 April, which the per-number bounds let through.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || text[4] != '-'
        || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') || text[13] != ':'
        || text[16] != ':' || !QDate::isValid(year, month, day))
        return std::nullopt;
    // What follows the seconds: an optional fraction, then nothing, "Z" or an offset.
    QByteArrayView rest = text.sliced(kDateTimeLength);
    int msec = 0;
    if (!rest.isEmpty() && (rest[0] == '.' || rest[0] == ',')) {
        int digits = 0;
        for (rest = rest.sliced(1); !rest.isEmpty() && rest[0] >= '0' && rest[0] <= '9';
             rest = rest.sliced(1)) {
            // ".123456" keeps 123; ".5" gives 5, which the padding below turns into 500.
            if (digits++ < kMsDigits)
                msec = msec * 10 + (rest[0] - '0');
        }
        // A point with no digit after it is no time.
        if (digits == 0)
            return std::nullopt;
        for (; digits < kMsDigits; ++digits)
            msec *= 10;
    }
    // No offset means a local time, so the clock converts it; the clock gives nothing for a local
    // time that does not exist.
    if (rest.isEmpty())
        return clock.msecsSinceEpoch(year, month, day, hour, minute, second, msec);
    qint64 offsetMs = 0;
    if (rest != QByteArrayView("Z")) {
        const int hours = numberAt(rest, kOffsetHours), minutes = numberAt(rest, kOffsetMinutes);
        if (rest.size() != kOffsetLength || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':'
            || hours < 0 || minutes < 0)
            return std::nullopt;
        // "-05:30" gives -19,800,000 ms; subtracting it at the end moves the local time forward to
        // UTC.
        offsetMs = (hours * kMsPerHour + minutes * kMsPerMinute) * (rest[0] == '-' ? -1 : 1);
    }
    // 14:03:07.500+08:00 comes out as 06:03:07.500 UTC of the same day.
    return daysFromCivil(year, month, day) * kMsPerDay + hour * kMsPerHour + minute * kMsPerMinute
           + second * kMsPerSecond + msec - offsetMs;
}

// A reading's text; the spreadsheet form writes a bare number with the
// locale's decimal mark, which may be a comma.
std::optional<reading_format::RawReading> readingOf(QByteArrayView text)
{
    // Only the first comma becomes a point. A text too long for the buffer goes to parseReading
    // unchanged, and there the comma, not being a digit, fails it.
    const qsizetype comma = text.indexOf(',');
    if (comma < 0 || text.size() > reading_format::kMaxReadingLength)
        return reading_format::parseReading(text);
    char pointed[reading_format::kMaxReadingLength];
    std::copy(text.begin(), text.end(), pointed);
    pointed[comma] = '.';
    return reading_format::parseReading(QByteArrayView(pointed, text.size()));
}

}  // namespace

std::optional<Layout> layoutOfHeader(QByteArrayView firstLine)
{
    Layout layout;
    // A header written with the byte order mark starts with it; the mark is stripped and
    // remembered in the layout.
    const QByteArray &mark = csv_form::byteOrderMark();
    if (firstLine.startsWith(mark)) {
        layout.byteOrderMark = true;
        firstLine = firstLine.sliced(mark.size());
    }
    if (firstLine.endsWith('\r'))
        firstLine.chop(1);
    const QByteArrayView word("time");
    // There must be a character after "time", and that character is taken as the separator:
    // "time;i1_a;..." gives ';'.
    if (firstLine.size() <= word.size() || !firstLine.startsWith(word))
        return std::nullopt;
    CsvForm form;
    form.separator = firstLine[word.size()];
    // The header is rebuilt with that separator and must match byte for byte, so a line that
    // merely starts with "time" is not taken.
    if (firstLine != QByteArrayView(csv_rows::liveHeader(form)))
        return std::nullopt;
    layout.separator = form.separator;
    return layout;
}

std::optional<qint64> LocalClock::msecsSinceEpoch(int year, int month, int day, int hour,
                                                  int minute, int second, int msec)
{
    // A count of local hours since 1970: every reading in the same local hour shares it, so the
    // time zone is asked once per hour.
    const qint64 key = daysFromCivil(year, month, day) * 24 + hour;
    if (key != hourKey_) {
        const QDateTime local(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime);
        // A local hour that does not exist gives nothing, and the kept hour and offset stay as
        // they were.
        if (!local.isValid())
            return std::nullopt;
        hourKey_ = key;
        offsetMs_ = local.offsetFromUtc() * kMsPerSecond;
    }
    // With a kept offset of +8 h, 14:03:07 local comes out as 06:03:07 UTC.
    return key * kMsPerHour + minute * kMsPerMinute + second * kMsPerSecond + msec - offsetMs_;
}

bool parse(QByteArrayView line, const Layout &layout, LocalClock &clock, LiveHistory::Entry *entry)
{
    if (line.endsWith('\r'))
        line.chop(1);
    QByteArrayView fields[kFields];
    int count = 0;
    // Splits at each separator, with the last field running to the line's end. A field beyond
    // kFields fails the line before it is stored, so a line with too many fields is rejected and
    // fields holds at most kFields.
    for (qsizetype start = 0;;) {
        const qsizetype end = line.indexOf(layout.separator, start);
        if (count == kFields)
            return false;
        fields[count++] = line.sliced(start, (end < 0 ? line.size() : end) - start);
        if (end < 0)
            break;
        start = end + 1;
    }
    // A line with too few fields fails as well.
    if (count != kFields)
        return false;
    const std::optional<qint64> time = timeOf(fields[0], clock);
    if (!time)
        return false;
    *entry = LiveHistory::Entry{};
    entry->msecsSinceEpoch = *time;
    bool allEmpty = true;
    for (int f = 1; f < kFields; ++f)
        allEmpty = allEmpty && fields[f].isEmpty();
    // Every field after the time being empty marks a gap: the time is kept, and no readings are.
    if (allEmpty) {
        entry->gap = true;
        return true;
    }
    // Only whether the amperes field is empty is checked, not its value; the reading itself is
    // taken from the text.
    for (int c = 0; c < LiveHistory::kChannels; ++c) {
        const std::optional<reading_format::RawReading> reading =
            readingOf(fields[1 + LiveHistory::kChannels + c]);
        // The amperes are the text's current, so they are there exactly when it has one.
        if (!reading
            || reading_amperes::amperes(reading->value, reading->status).has_value()
                   == fields[1 + c].isEmpty())
            return false;
        entry->raw[c] = reading->value;
        entry->status[c] = reading->status;
    }
    return true;
}

}  // namespace recording_lines
