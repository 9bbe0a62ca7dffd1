/*
 * Checks a recording in two passes. recording_file::read must find it whole and without failure.
 * Then each line after the header must match the machine time form, parse, and be later than the
 * line before. The result is the line kinds, or the first problem found.
 */
#include "support/recording_check.h"

#include "core/recording/recording_file.h"
#include "core/recording/recording_lines.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>

QString recordingKinds(const QString &path)
{
    const recording_file::Loaded loaded = recording_file::read(path);
    if (!loaded.failure.isEmpty())
        return QStringLiteral("failure: ") + loaded.failure;
    if (loaded.end != recording_file::End::Whole)
        return QStringLiteral("not whole: ") + loaded.note();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray content = file.readAll();
    QList<QByteArray> lines = content.split('\n');
    lines.removeLast();  // after the last line feed
    const QRegularExpression machineTime(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,"));
    QString kinds;
    // Starting at the smallest qint64 lets the first line pass, while a line with the same time as
    // the one before fails.
    qint64 last = std::numeric_limits<qint64>::min();
    // mid(1) skips the header line.
    for (const QByteArray &line : lines.mid(1)) {
        recording_lines::LocalClock clock;
        LiveHistory::Entry entry;
        if (!machineTime.match(QString::fromLatin1(line)).hasMatch()
            || !recording_lines::parse(line, {}, clock, &entry) || entry.msecsSinceEpoch <= last)
            return QStringLiteral("bad line: ") + QString::fromLatin1(line);
        last = entry.msecsSinceEpoch;
        kinds += entry.gap ? QLatin1Char('g') : QLatin1Char('r');
    }
    return kinds;
}
