#include "core/export/csv_rows.h"

#include "core/records/amperes.h"
#include "core/records/channel_stats.h"
#include "core/records/group_record.h"
#include "core/records/reading_format.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>

namespace csv_rows {

namespace {

constexpr char kLineEnd = '\n';
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
// "2026-12-11T14:03:07.500+08:00" and its terminating zero, with room to spare.
constexpr int kTimeBufferBytes = 48;
// A line is a few dozen characters; room for the longest saves reallocating.
constexpr qsizetype kLineReserve = 128;

// Two digits, as ISO 8601 writes months, days, hours, minutes and seconds.
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The three channels' amperes, then their texts, each after a separator.
void appendReadings(QByteArray &line, const quint16 (&raw)[LiveHistory::kChannels],
                    const quint8 (&status)[LiveHistory::kChannels], const CsvForm &form)
{
    for (int c = 0; c < LiveHistory::kChannels; ++c)
        line += form.separator + csv_form::decimal(form, amperesText(raw[c], status[c]));
    for (int c = 0; c < LiveHistory::kChannels; ++c) {
        const QString text = readingText(raw[c], status[c]);
        // A reading without a unit is a bare number: the spreadsheet form
        // writes it as the spreadsheet reads numbers, which a German one
        // would otherwise keep as text, and another take for a date.
        const bool bareNumber =
            ChannelStats::kindOf(raw[c], status[c]) == ChannelStats::Kind::WithoutUnit;
        line += form.separator
                + (form.spreadsheet && bareNumber ? csv_form::decimal(form, text) : text.toUtf8());
    }
}

QByteArray withSeparator(const char *commaSeparated, const CsvForm &form)
{
    QByteArray header(commaSeparated);
    return header.replace(',', form.separator);
}

}  // namespace

QByteArray groupHeader(const CsvForm &form)
{
    return withSeparator("group,time,i1_a,i2_a,i3_a,i1,i2,i3,charge", form);
}

QByteArray liveHeader(const CsvForm &form)
{
    return withSeparator("time,i1_a,i2_a,i3_a,i1,i2,i3", form);
}

// Written field by field, not through QDateTime: the instrument's time stamp
// need not be a valid date (month 0 after Clear data, day 31 of a short
// month), and its text must still say what the instrument holds.
QString isoTime(const GroupRecord &record, quint8 secFlag)
{
    QString text = QStringLiteral("%1-%2-%3T%4:%5")
                       .arg(record_store::kCentury + record.year)
                       .arg(twoDigits(record.month), twoDigits(record.day), twoDigits(record.hour),
                            twoDigits(record.minute));
    if (secFlag == record_store::kWithSeconds)
        text += QLatin1Char(':') + twoDigits(record.second);
    return text;
}

// amperes() gives the double nearest to the true current, and the shortest
// text that reads back as that double is the instrument's own decimal
// (it has at most five significant digits); 'f' keeps it free of exponents.
QString amperesText(quint16 raw, quint8 status)
{
    const std::optional<double> value = reading_amperes::amperes(raw, status);
    return value ? QString::number(*value, 'f', QLocale::FloatingPointShortest) : QString();
}

QString readingText(quint16 raw, quint8 status)
{
    return reading_format::formatReading(raw, status).trimmed();
}

QByteArray groupLine(qint32 group, const GroupRecord &record, quint8 secFlag, const CsvForm &form)
{
    QByteArray line;
    line.reserve(kLineReserve);
    QByteArray time = isoTime(record, secFlag).toLatin1();
    if (form.spreadsheet)
        time.replace('T', ' ');
    line += QByteArray::number(group) + form.separator + time;
    appendReadings(line, record.val, record.stat, form);
    line += form.separator + QByteArray::number(record.charge) + kLineEnd;
    return line;
}

// Written with snprintf: a recording of a week is made of a million of these.
QByteArray liveTime(qint64 msecsSinceEpoch, const CsvForm &form)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    const QDate date = local.date();
    const QTime time = local.time();
    char text[kTimeBufferBytes];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d%c%03d",
                               date.year(), date.month(), date.day(), form.spreadsheet ? ' ' : 'T',
                               time.hour(), time.minute(), time.second(),
                               form.spreadsheet ? form.decimalMark : '.', time.msec());
    if (!form.spreadsheet) {
        const int offset = local.offsetFromUtc();
        const int ahead = offset < 0 ? -offset : offset;
        length += std::snprintf(text + length, sizeof text - size_t(length), "%c%02d:%02d",
                                offset < 0 ? '-' : '+', ahead / kSecondsPerHour,
                                ahead % kSecondsPerHour / kSecondsPerMinute);
    }
    return QByteArray(text, length);
}

QByteArray liveLine(const LiveHistory::Entry &entry, const CsvForm &form)
{
    QByteArray line;
    line.reserve(kLineReserve);
    line += liveTime(entry.msecsSinceEpoch, form);
    if (entry.gap)
        line += QByteArray(2 * LiveHistory::kChannels, form.separator);
    else
        appendReadings(line, entry.raw, entry.status, form);
    line += kLineEnd;
    return line;
}

}  // namespace csv_rows
