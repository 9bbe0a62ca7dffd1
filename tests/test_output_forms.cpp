// The forms Harlune writes readings in besides the workbook: the CSV for
// spreadsheets under a German and a Chinese locale (separator, decimal mark,
// byte order mark, and what LibreOffice makes of it), the live time with its
// UTC offset in time zones with and without daylight saving, and the JSON
// objects of the command line.
#include "core/export/csv_form.h"
#include "core/export/csv_rows.h"
#include "core/export/json_rows.h"
#include "core/export/save_csv.h"
#include "core/recording/recording_lines.h"
#include "core/records/amperes.h"
#include "core/records/channel_stats.h"
#include "core/records/reading_format.h"
#include "support/sheet_reader.h"
#include "support/time_zone.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Readings worked by hand: 12.34 mA, overload, 0.005 mA; 563.2 A, error, a
// status without a unit; 617.7 kA twice.
struct Readings {
    quint16 raw[3];
    quint8 status[3];
};
constexpr Readings kReadings[] = {
    {{1234, record_store::kOverloadValue, 5}, {0x42, 0x42, 0x43}},
    {{5632, record_store::kErrorValue, 1234}, {0x31, 0x31, 0x52}},
    {{6177, 6177, 6177}, {0x21, 0x21, 0x21}},
};
// 2026-12-11 06:03:07.500 UTC, 14:03:07.500 in Shanghai.
constexpr qint64 kFirstReadingMs = 1796968987500;
constexpr qint64 kReadingStepMs = 500;

LiveHistory::Entry entryOf(const Readings &r, qint64 ms)
{
    LiveHistory::Entry entry{};
    entry.msecsSinceEpoch = ms;
    for (int c = 0; c < 3; ++c) {
        entry.raw[c] = r.raw[c];
        entry.status[c] = r.status[c];
    }
    return entry;
}

// The three readings as groups 1 to 3 of a store, stamped 2001-11-15 14:20:41.
RecordStore storeOfReadings()
{
    RecordStore store;
    store.clear();
    for (int g = 1; g <= 3; ++g) {
        GroupRecord record;
        for (int c = 0; c < 3; ++c) {
            record.val[c] = kReadings[g - 1].raw[c];
            record.stat[c] = kReadings[g - 1].status[c];
        }
        record.year = 1;
        record.month = 11;
        record.day = 15;
        record.hour = 14;
        record.minute = 20;
        record.second = 41;
        record.charge = quint8(g);
        store.storeRecord(g, record);
    }
    return store;
}

QByteArray liveFile(const CsvForm &form)
{
    QByteArray file = csv_form::fileStart(form) + csv_rows::liveHeader(form) + '\n';
    qint64 ms = kFirstReadingMs;
    for (const Readings &r : kReadings) {
        file += csv_rows::liveLine(entryOf(r, ms), form);
        ms += kReadingStepMs;
    }
    return file;
}

QByteArray groupFile(const CsvForm &form)
{
    const RecordStore store = storeOfReadings();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    save_csv::write(out, store, 1, 3, record_store::kWithSeconds, form);
    return out.data();
}

// Where the amperes fields `first` .. first + 2 of a line differ from the
// readings, read back as numbers in `locale`; empty when they agree.
QString amperesMismatch(const QList<QByteArray> &fields, int first, const Readings &r,
                        const QLocale &locale)
{
    for (int c = 0; c < 3; ++c) {
        const QString field = QString::fromLatin1(fields.value(first + c));
        const std::optional<double> expected = reading_amperes::amperes(r.raw[c], r.status[c]);
        bool ok = false;
        const double read = locale.toDouble(field, &ok);
        if (expected ? !ok || read != *expected : !field.isEmpty())
            return QStringLiteral("I%1 '%2'").arg(c + 1).arg(field);
    }
    return QString();
}

}  // namespace

class OutputFormsTest : public QObject {
    Q_OBJECT
private slots:
    // Every field a spreadsheet splits out of a line is the one meant, and its
    // currents are numbers in the locale's own notation.
    void spreadsheetFormFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::addColumn<char>("decimalMark");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ';' << ',';
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << ',' << '.';
    }
    void spreadsheetFormFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QFETCH(char, decimalMark);
        const TimeZone shanghai("Asia/Shanghai");
        const CsvForm form = csv_form::spreadsheet(locale);
        const QByteArray mark = csv_form::byteOrderMark();

        const QList<QByteArray> live = liveFile(form).split('\n');
        QVERIFY(live[0].startsWith(mark));
        QCOMPARE(live[0].mid(mark.size()).split(separator),
                 QByteArray("time,i1_a,i2_a,i3_a,i1,i2,i3").split(','));
        const QByteArray time = QByteArray("2026-12-11 14:03:07") + decimalMark + "500";
        for (int line = 1; line <= 3; ++line) {
            const QList<QByteArray> fields = live[line].split(separator);
            QCOMPARE(fields.size(), 7);
            QCOMPARE(fields[0], line == 1 ? time : fields[0]);
            QCOMPARE(amperesMismatch(fields, 1, kReadings[line - 1], locale), QString());
        }

        const QList<QByteArray> groups = groupFile(form).split('\n');
        QVERIFY(groups[0].startsWith(mark));
        QCOMPARE(groups[0].mid(mark.size()).split(separator),
                 QByteArray("group,time,i1_a,i2_a,i3_a,i1,i2,i3,charge").split(','));
        for (int g = 1; g <= 3; ++g) {
            const QList<QByteArray> fields = groups[g].split(separator);
            QCOMPARE(fields.size(), 9);
            QCOMPARE(fields[1], QByteArray("2001-11-15 14:20:41"));
            QCOMPARE(amperesMismatch(fields, 2, kReadings[g - 1], locale), QString());
        }
    }

    // LibreOffice, told the locale as a user's system would tell it, reads
    // the times as dates with their milliseconds and the currents as numbers.
    void spreadsheetReadsTheSpreadsheetForm_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("import");
        // Separator, text delimiter '"', UTF-8, from line 1, no column
        // formats, the language, quotes not as text, dates detected.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << "59,34,76,1,,1031,false,true";
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                 << "44,34,76,1,,2052,false,true";
    }
    void spreadsheetReadsTheSpreadsheetForm()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, import);
        if (const char *missing = missingSheetReader())
            QSKIP(missing);
        if (const char *missing = missingLibreOffice())
            QSKIP(missing);
        const TimeZone shanghai("Asia/Shanghai");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("live.csv"));
        QVERIFY(writeFile(path, liveFile(csv_form::spreadsheet(locale))));

        const Sheet sheet = readSheet(path, import);
        QCOMPARE(sheet.rows().size(), 4);
        QCOMPARE(sheet.value(1, 1).toString(), QStringLiteral("time"));  // the mark is no text
        QCOMPARE(sheet.type(2, 1), QStringLiteral("datetime"));
        QCOMPARE(sheet.value(2, 1).toString(), QStringLiteral("2026-12-11 14:03:07.500000"));
        QCOMPARE(sheet.value(3, 1).toString(), QStringLiteral("2026-12-11 14:03:08"));
        for (int row = 2; row <= 4; ++row) {
            const Readings &r = kReadings[row - 2];
            for (int c = 0; c < 3; ++c) {
                const std::optional<double> amperes =
                    reading_amperes::amperes(r.raw[c], r.status[c]);
                QCOMPARE(sheet.value(row, 2 + c).isDouble(), amperes.has_value());
                QCOMPARE(sheet.value(row, 2 + c).toDouble(), amperes.value_or(0.0));
                // A text with a unit stays text; a bare number is a number.
                const QString text = csv_rows::readingText(r.raw[c], r.status[c]);
                const QJsonValue cell = sheet.value(row, 5 + c);
                if (ChannelStats::kindOf(r.raw[c], r.status[c]) == ChannelStats::Kind::WithoutUnit)
                    QCOMPARE(cell.toDouble(), text.toDouble());
                else
                    QCOMPARE(cell.toString(), text);
            }
        }
    }

    // The machine form's time says which instant it was, also where a local
    // time comes twice (New York at the end of daylight saving), and reads
    // back as that instant.
    void liveTimeCarriesItsOffset_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("msecsSinceEpoch");
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QByteArray>("spreadsheet");
        QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai") << kFirstReadingMs
                                  << QByteArray("2026-12-11T14:03:07.500+08:00")
                                  << QByteArray("2026-12-11 14:03:07.500");
        QTest::newRow("Kolkata, half an hour")
            << QByteArray("Asia/Kolkata") << kFirstReadingMs
            << QByteArray("2026-12-11T11:33:07.500+05:30") << QByteArray("2026-12-11 11:33:07.500");
        QTest::newRow("UTC") << QByteArray("UTC") << kFirstReadingMs
                             << QByteArray("2026-12-11T06:03:07.500+00:00")
                             << QByteArray("2026-12-11 06:03:07.500");
        // 2026-11-01 05:30 UTC and 06:30 UTC are both 01:30 in New York.
        QTest::newRow("New York, daylight time")
            << QByteArray("America/New_York") << qint64(1793511000000)
            << QByteArray("2026-11-01T01:30:00.000-04:00") << QByteArray("2026-11-01 01:30:00.000");
        QTest::newRow("New York, an hour later")
            << QByteArray("America/New_York") << qint64(1793514600000)
            << QByteArray("2026-11-01T01:30:00.000-05:00") << QByteArray("2026-11-01 01:30:00.000");
    }
    void liveTimeCarriesItsOffset()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, msecsSinceEpoch);
        QFETCH(QByteArray, machine);
        QFETCH(QByteArray, spreadsheet);
        const TimeZone local(zone.constData());
        QCOMPARE(csv_rows::liveTime(msecsSinceEpoch), machine);
        QCOMPARE(csv_rows::liveTime(msecsSinceEpoch, csv_form::spreadsheet(QLocale::c())),
                 spreadsheet);

        const LiveHistory::Entry entry = entryOf(kReadings[0], msecsSinceEpoch);
        recording_lines::LocalClock clock;
        LiveHistory::Entry back{};
        QVERIFY(recording_lines::parse(csv_rows::liveLine(entry).chopped(1), {}, clock, &back));
        QCOMPARE(back.msecsSinceEpoch, msecsSinceEpoch);
    }

    // Each object parses as JSON, with the CSV's fields and null for no current.
    void jsonObjects()
    {
        const TimeZone shanghai("Asia/Shanghai");
        for (const Readings &r : kReadings) {
            const QByteArray line = json_rows::liveObject(entryOf(r, kFirstReadingMs));
            QVERIFY(line.endsWith('\n') && line.count('\n') == 1);
            QJsonParseError error;
            const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(o.size(), 7);
            QCOMPARE(o.value("time").toString(), QStringLiteral("2026-12-11T14:03:07.500+08:00"));
            for (int c = 0; c < 3; ++c) {
                const std::optional<double> amperes =
                    reading_amperes::amperes(r.raw[c], r.status[c]);
                const QJsonValue value = o.value(QStringLiteral("i%1_a").arg(c + 1));
                QCOMPARE(value.isNull(), !amperes);
                QCOMPARE(value.toDouble(), amperes.value_or(0.0));
                QCOMPARE(o.value(QStringLiteral("i%1").arg(c + 1)).toString(),
                         csv_rows::readingText(r.raw[c], r.status[c]));
            }
        }
        const QString device = QStringLiteral("C:\\ports\\\"COM3\"");
        const QJsonObject found =
            QJsonDocument::fromJson(json_rows::foundObject(3, device)).object();
        QCOMPARE(found.value("port").toInt(), 3);
        QCOMPARE(found.value("device").toString(), device);
        QCOMPARE(QJsonDocument::fromJson(json_rows::countObject(200000)).object().value("groups"),
                 QJsonValue(200000));
    }
};

QTEST_GUILESS_MAIN(OutputFormsTest)
#include "test_output_forms.moc"
