// A recording read back: the texts of readings turned back into readings,
// single lines in either form, and whole files, as Harlune writes them and
// as they come to it otherwise (cut off, edited, someone else's).
#include "core/export/csv_rows.h"
#include "core/recording/recording_file.h"
#include "core/recording/recording_lines.h"
#include "core/recording/span_stats.h"
#include "core/records/amperes.h"
#include "core/records/channel_stats.h"
#include "core/records/reading_format.h"
#include "support/sheet_reader.h"
#include "support/time_zone.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The top raw value these tests use: someEntries draws raws from 0 up to it, readingTextsReadBack
// formats each one, and "25756", one past it, is among the texts that must not parse.
constexpr int kLargestRaw = 25755;
// 2026-12-11 06:03:07.500 UTC.
constexpr qint64 kStartMs = 1796968987500;
const QByteArray kHeader = "time,i1_a,i2_a,i3_a,i1,i2,i3\n";

// Shorthand for the formatter's text, so a reading is compared by what a file would show rather
// than by its raw and status bytes.
QString textOf(quint16 raw, quint8 status) { return csv_rows::readingText(raw, status); }

// Two entries agree when they are the same gap, or the same instant with
// readings that show the same texts and are the same currents.
QString entryMismatch(const LiveHistory::Entry &got, const LiveHistory::Entry &want)
{
    // Times must match to the millisecond and the kind must match, so a gap read back as a
    // reading, or a reading as a gap, fails here before any channel is looked at.
    if (got.msecsSinceEpoch != want.msecsSinceEpoch || got.gap != want.gap)
        return QStringLiteral("time or kind");
    // A gap carries no channel values, so the !want.gap condition skips all three channels for
    // gaps.
    for (int c = 0; !want.gap && c < LiveHistory::kChannels; ++c) {
        // Raw and status are not compared directly: a line holds only the text and amperes, so a
        // read-back may give another raw and status pair as long as its text and current are the
        // same.
        if (textOf(got.raw[c], got.status[c]) != textOf(want.raw[c], want.status[c])
            || got.amperes(c) != want.amperes(c))
            return QStringLiteral("I%1: %2").arg(c + 1).arg(textOf(got.raw[c], got.status[c]));
    }
    // An empty string means the entries agree; writtenFilesReadBack fails on anything else and
    // reports the line.
    return QString();
}

// A random mix of readings, gaps and the markers, a few seconds apart.
std::vector<LiveHistory::Entry> someEntries(int count, quint32 seed)
{
    // Seeded, so each seed gives the same entries on every run and a failing line number can be
    // reproduced.
    QRandomGenerator random(seed);
    std::vector<LiveHistory::Entry> entries;
    qint64 ms = kStartMs;
    for (int i = 0; i < count; ++i) {
        LiveHistory::Entry e{};
        // Each step is 1 to 5000 ms, never 0, so times rise strictly and a file built from these
        // never trips the time-goes-back check.
        ms += 1 + random.bounded(5000);
        e.msecsSinceEpoch = ms;
        // Never two gaps in a row, and none first: the history keeps neither.
        e.gap = i > 0 && !entries.back().gap && random.bounded(10) == 0;
        for (int c = 0; c < LiveHistory::kChannels; ++c) {
            // Pick 0 gives the overload marker and pick 1 the error marker, so each marker shows
            // up on about 1 channel in 20; the other 18 picks draw a raw from 0 to kLargestRaw.
            const quint32 pick = random.bounded(20);
            e.raw[c] = pick == 0   ? record_store::kOverloadValue
                       : pick == 1 ? record_store::kErrorValue
                                   : quint16(random.bounded(kLargestRaw + 1));
            if (e.raw[c] == record_store::kOverloadValue && pick > 1)
                e.raw[c] = 1;  // a drawn value that is the marker is a current here
            // Every status byte from 0 to 255 is drawn, not just the ones the instrument sends.
            e.status[c] = quint8(random.bounded(256));
        }
        entries.push_back(e);
    }
    return entries;
}

// Builds a whole file as the writer would: the form's start, its header and a newline, then each
// entry's line, which liveLine ends with its own newline.
QByteArray fileOf(const std::vector<LiveHistory::Entry> &entries, const CsvForm &form)
{
    QByteArray file = csv_form::fileStart(form) + csv_rows::liveHeader(form) + '\n';
    for (const LiveHistory::Entry &e : entries)
        file += csv_rows::liveLine(e, form);
    return file;
}

// A reading at second s, 12.34 mA, OL, 0.005 mA; or a gap.
QByteArray lineAt(int s, bool gap = false)
{
    LiveHistory::Entry e{};
    // Rows are s whole seconds after kStartMs, so lineAt(5) followed by lineAt(4) runs backwards
    // in time.
    e.msecsSinceEpoch = kStartMs + s * 1000;
    e.gap = gap;
    const quint16 raw[3] = {1234, record_store::kOverloadValue, 5};
    const quint8 status[3] = {0x42, 0x42, 0x43};
    std::copy(raw, raw + 3, e.raw);
    std::copy(status, status + 3, e.status);
    return csv_rows::liveLine(e);
}

}  // namespace

// Each slot ending in _data fills the rows for the slot of the same name, which QtTest then runs
// once per row.
class RecordingFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Every text the formatter writes turns back into a reading with that
    // text and that current.
    void readingTextsReadBack()
    {
        // 16 status bytes times 25756 raws gives 412,096 texts, each of which must come back.
        const quint8 statuses[] = {0x40, 0x41, 0x42, 0x43, 0x47, 0x30, 0x31, 0x32,
                                   0x33, 0x20, 0x21, 0x23, 0x00, 0x02, 0x52, 0xFF};
        for (const quint8 status : statuses) {
            for (int raw = 0; raw <= kLargestRaw; ++raw) {
                const QString text = textOf(quint16(raw), status);
                // The parser takes bytes; the formatter's texts are plain Latin-1.
                const auto back = reading_format::parseReading(text.toLatin1());
                if (!back || textOf(back->value, back->status) != text
                    || reading_amperes::amperes(back->value, back->status)
                           != reading_amperes::amperes(quint16(raw), status))
                    QFAIL(qPrintable(QStringLiteral("raw %1 status 0x%2: '%3'")
                                         .arg(raw)
                                         .arg(status, 0, 16)
                                         .arg(text)));
            }
        }
    }

    void textsTheFormatterNeverWrites_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Each text is near what the formatter writes but never written by it, such as a comma
        // decimal, a lower-case unit, a leading space or a bare unit, and the parser must reject
        // it rather than guess.
        for (const char *text : {"", "mA", "12.3.4mA", "1.2345mA", ".5mA", "5.mA", "-1mA", "25756",
                                 "100.00mA", "20000", "12,34mA", "12.34ma", " 12.34mA", "    OL"})
            QTest::newRow(text) << QByteArray(text);
    }
    void textsTheFormatterNeverWrites()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!reading_format::parseReading(text));
    }

    // One line at a time: what Harlune writes in either form, older lines
    // without an offset, and lines that are none of Harlune's.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("msecsSinceEpoch");  // of a readable line
        QTest::addColumn<bool>("gap");
        // Every readable row names this same instant in a different way: +08:00, Z, local Shanghai
        // time, or the German spreadsheet form.
        const qint64 t = kStartMs;
        const auto row = [](const char *name, const char *line, char separator, bool readable,
                            qint64 ms = 0, bool gap = false) {
            QTest::newRow(name) << QByteArray(line) << separator << readable << ms << gap;
        };
        // 14:03:07.500 at +08:00 is 06:03:07.500 UTC, which is kStartMs.
        row("machine", "2026-12-11T14:03:07.500+08:00,0.01234,,0.000005,12.34mA,OL,0.005mA", ',',
            true, t);
        row("machine, UTC", "2026-12-11T06:03:07.500Z,0.01234,,,12.34mA,OL,err", ',', true, t);
        row("gap", "2026-12-11T14:03:07.500+08:00,,,,,,", ',', true, t, true);
        row("carriage return", "2026-12-11T14:03:07.500+08:00,,,,,,\r", ',', true, t, true);
        // Local time in Shanghai, as the test runs it.
        row("no offset, older live CSV", "2026-12-11T14:03:07.500,0.01234,,,12.34mA,OL,err", ',',
            true, t);
        row("spreadsheet, German", "2026-12-11 14:03:07,500;0,01234;;;12.34mA;OL;12,34", ';', true,
            t);
        // The spreadsheet time ",5" is half a second, the same instant as ".500".
        row("spreadsheet gap", "2026-12-11 14:03:07,5;;;;;;", ';', true, t, true);
        // A line must have exactly seven fields, time plus six; one fewer or one more makes it
        // unreadable.
        row("six fields", "2026-12-11T14:03:07.500+08:00,,,,,", ',', false);
        row("eight fields", "2026-12-11T14:03:07.500+08:00,,,,,,,", ',', false);
        row("other separator", "2026-12-11T14:03:07.500+08:00;;;;;;", ',', false);
        // 2026 is not a leap year, so a February 29 is refused rather than rolled over to March 1.
        row("no such day", "2026-02-29T14:03:07.500+08:00,,,,,,", ',', false);
        row("hour 24", "2026-12-11T24:03:07.500+08:00,,,,,,", ',', false);
        row("bad offset", "2026-12-11T14:03:07.500+8:00,,,,,,", ',', false);
        // A line whose amperes do not match its reading text is refused: here an OL column that
        // has amperes.
        row("amperes for OL", "2026-12-11T14:03:07.500+08:00,1,1,,1.000A,OL,err", ',', false);
        row("no amperes for mA", "2026-12-11T14:03:07.500+08:00,,,,12.34mA,OL,err", ',', false);
        row("a word", "2026-12-11T14:03:07.500+08:00,,,,high,OL,err", ',', false);
        row("header", "time,i1_a,i2_a,i3_a,i1,i2,i3", ',', false);
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(char, separator);
        QFETCH(bool, readable);
        // Held for the whole test, so the row without an offset is read as Shanghai local time and
        // lands on t.
        const TimeZone shanghai("Asia/Shanghai");
        recording_lines::Layout layout;
        layout.separator = separator;
        recording_lines::LocalClock clock;
        LiveHistory::Entry entry{};
        // The entry is checked only when parse says the line is readable.
        QCOMPARE(recording_lines::parse(line, layout, clock, &entry), readable);
        if (readable) {
            QTEST(entry.msecsSinceEpoch, "msecsSinceEpoch");
            QTEST(entry.gap, "gap");
        }
    }

    // What Harlune writes, in either form, reads back entry for entry.
    void writtenFilesReadBack_data()
    {
        QTest::addColumn<CsvForm>("form");
        QTest::newRow("machine") << csv_form::machine();
        QTest::newRow("spreadsheet, German")
            << csv_form::spreadsheet(QLocale(QLocale::German, QLocale::Germany));
        QTest::newRow("spreadsheet, Chinese")
            << csv_form::spreadsheet(QLocale(QLocale::Chinese, QLocale::China));
    }
    void writtenFilesReadBack()
    {
        QFETCH(CsvForm, form);
        // Berlin has daylight saving: the spreadsheet form's local times
        // must come back across its change.
        const TimeZone berlin("Europe/Berlin");
        // 3000 entries at 1 to 5000 ms apart, seed 30.
        const std::vector<LiveHistory::Entry> entries = someEntries(3000, 30);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.csv"));
        QVERIFY(writeFile(path, fileOf(entries, form)));

        const recording_file::Loaded loaded = recording_file::read(path);
        QCOMPARE(loaded.failure, QString());
        QCOMPARE(loaded.end, recording_file::End::Whole);
        QCOMPARE(loaded.note(), QString());
        // Every entry comes back as a line and as a history entry, because someEntries never puts
        // a gap first or two gaps in a row, which the history would drop.
        QCOMPARE(loaded.lines, qint64(entries.size()));
        QCOMPARE(loaded.history->size(), qsizetype(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const QString why = entryMismatch(loaded.history->at(qsizetype(i)), entries[i]);
            if (!why.isEmpty())
                QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(i + 2).arg(why)));
        }
    }

    // A file that is not whole is read as far as it is, and says where it stopped.
    void filesReadAsFarAsTheyAreWhole_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("lines");
        QTest::addColumn<int>("end");
        QTest::addColumn<qint64>("endLine");
        // Readings at seconds 0 and 1, then a gap at second 2, so three lines in time order.
        const QByteArray three = lineAt(0) + lineAt(1) + lineAt(2, true);
        const auto row = [](const char *name, const QByteArray &content, qint64 lines,
                            recording_file::End end, qint64 endLine) {
            QTest::newRow(name) << content << lines << int(end) << endLine;
        };
        // endLine is 0 when the file is whole.
        row("whole", kHeader + three, 3, recording_file::End::Whole, 0);
        row("empty", QByteArray(), 0, recording_file::End::Whole, 0);
        row("cut last line", kHeader + three + lineAt(3).left(20), 3, recording_file::End::CutLine,
            5);
        row("cut header", kHeader.left(10), 0, recording_file::End::CutLine, 1);
        row("a line that is none of ours", kHeader + lineAt(0) + "hello,world\n" + lineAt(2), 1,
            recording_file::End::Unreadable, 3);
        row("no header, our lines", three, 3, recording_file::End::Whole, 0);
        row("someone else's file", "a,b,c\n1,2,3\n", 0, recording_file::End::Unreadable, 1);
        row("time goes back", kHeader + lineAt(5) + lineAt(4), 1, recording_file::End::TimeGoesBack,
            3);
    }
    void filesReadAsFarAsTheyAreWhole()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, end);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.csv"));
        QVERIFY(writeFile(path, content));
        const recording_file::Loaded loaded = recording_file::read(path);
        QCOMPARE(loaded.failure, QString());
        QTEST(loaded.lines, "lines");
        QCOMPARE(int(loaded.end), end);
        QTEST(loaded.endLine, "endLine");
        // The note is empty just when the file is whole; otherwise it names the line where reading
        // stopped.
        QCOMPARE(loaded.note().isEmpty(), end == int(recording_file::End::Whole));
        QVERIFY(loaded.note().isEmpty() || loaded.note().contains(QString::number(loaded.endLine)));
        // Only readings and gaps between readings are kept: a gap row first is nothing to break.
        QVERIFY(loaded.history->size() <= loaded.lines);
    }

    // Any span's numbers from the index are those of its entries gone
    // through one by one, ends and block edges included.
    void spanIndexCountsWhatTheEntriesHold()
    {
        const std::vector<LiveHistory::Entry> entries = someEntries(5000, 31);
        // Sized to hold every entry, so all of them are indexed.
        LiveHistory history(qsizetype(entries.size()));
        for (const LiveHistory::Entry &e : entries) {
            if (e.gap)
                history.markGap(e.msecsSinceEpoch);
            else
                history.appendReading(e.msecsSinceEpoch, e.raw, e.status);
        }
        const SpanIndex index(history);
        QRandomGenerator random(32);
        const qint64 oldest = history.at(0).msecsSinceEpoch;
        const qint64 newest = history.at(history.size() - 1).msecsSinceEpoch;
        for (int span = 0; span < 300; ++span) {
            // Ends on entries' own times half of the time.
            const auto end = [&] {
                return random.bounded(2)
                           ? history.at(random.bounded(int(history.size()))).msecsSinceEpoch
                           : oldest - 1000 + qint64(random.bounded(double(newest - oldest + 2000)));
            };
            qint64 from = end(), to = end();
            if (from > to)
                std::swap(from, to);
            SpanStats scanned;
            // The reference: every entry whose time lies in from..to, both ends included, added
            // one by one.
            for (qsizetype i = 0; i < history.size(); ++i) {
                const LiveHistory::Entry &e = history.at(i);
                if (e.msecsSinceEpoch >= from && e.msecsSinceEpoch <= to)
                    scanned.addEntry(e);
            }
            const SpanStats got = index.over(from, to);
            QCOMPARE(got.readings, scanned.readings);
            for (int c = 0; c < LiveHistory::kChannels; ++c) {
                const ChannelStats &a = got.channels[c], &b = scanned.channels[c];
                QCOMPARE(a.currents(), b.currents());
                QCOMPARE(a.overloads(), b.overloads());
                QCOMPARE(a.errors(), b.errors());
                QCOMPARE(a.withoutUnit(), b.withoutUnit());
                QCOMPARE(a.minimum(), b.minimum());
                QCOMPARE(a.maximum(), b.maximum());
                // Counts, minimum and maximum must match exactly; means are compared within a
                // relative 1e-9, and both sides must agree on whether a mean exists at all.
                QVERIFY(a.mean().has_value() == b.mean().has_value());
                if (a.mean())
                    QVERIFY(std::abs(*a.mean() - *b.mean()) <= 1e-9 * std::abs(*b.mean()));
            }
        }
    }

    // The numbers under the trend, in the prefix that puts them between 1 and 1000.
    void currentTexts_data()
    {
        QTest::addColumn<double>("amperes");
        QTest::addColumn<QString>("text");
        QTest::newRow("the smallest step") << 0.000001 << QString::fromUtf8("1 µA");
        QTest::newRow("mA") << 0.01234 << "12.34 mA";
        // 0.9999996 A is 999.9996 mA; rounded as the five-digit row rounds, it reaches 1000, past
        // the 1 to 1000 range, so the text moves up to 1 A.
        QTest::newRow("rounds up into the next prefix") << 0.9999996 << "1 A";
        QTest::newRow("five digits") << 123.456789 << "123.46 A";
        QTest::newRow("the largest reading") << 25755000.0 << "25.755 MA";
        QTest::newRow("zero") << 0.0 << "0 A";
    }
    void currentTexts()
    {
        QFETCH(double, amperes);
        QTEST(ChannelStats::currentText(amperes), "text");
    }

    void missingFileSaysWhy()
    {
        // A path in a folder that does not exist, so the read fails when it opens the file.
        const recording_file::Loaded loaded =
            recording_file::read(QStringLiteral("/nonexistent/harlune.csv"));
        QVERIFY(loaded.failure.contains(QStringLiteral("/nonexistent/harlune.csv")));
        // Even when the read fails, the history is there and empty, so it can be used without a
        // null check.
        QCOMPARE(loaded.history->size(), 0);
    }
};

QTEST_GUILESS_MAIN(RecordingFilesTest)
#include "test_recording_files.moc"
