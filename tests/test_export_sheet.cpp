// The export of a range of the record store: the workbook as a spreadsheet
// reader sees it, the file formats and the failures. (The Save command of the
// window around it is in test_save_command.cpp.)
#include "core/export/save_workbook.h"
#include "core/export/sheet_rows.h"
#include "core/language.h"
#include "platform/office_converter.h"
#include "support/read_out.h"
#include "support/sheet_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests exporting a range of record groups to a workbook file by saving it, reading it back
// through an external sheet reader and checking cells, merges, alignment, column widths and file
// format. Each test gets its own empty temporary folder from init(), so the `filesIn` checks see
// only what that export left behind. The three groups stored once in initTestCase() feed most
// tests, always as first group 57 and count 3. The .xls and .xlsm cases run a LibreOffice
// converter found on PATH, which some tests replace with a fake or an empty folder. The constant
// here is compared with the full "head" field the reader reports for an .xls file.
const QString kOle2Head = QStringLiteral("d0cf11e0a1b11ae1");
const QString kZipHead = QStringLiteral("504b0304");
const QString kMacroEnabledMain =
    QStringLiteral("application/vnd.ms-excel.sheet.macroEnabled.main+xml");

// Restores an environment variable when the test ends, pass or fail.
struct EnvGuard {
    // Reads the variable's current value at construction; the tests scope the guard in a block so
    // PATH is back before any assertion runs.
    explicit EnvGuard(const char *name) : name(name), old(qgetenv(name)) {}
    ~EnvGuard() { qputenv(name, old); }
    const char *name;
    QByteArray old;
};

// Exports groups first .. first + count - 1 of `store` as the file `path`
// names it; the failure in the user's words, empty on success.
QString exportRange(
    const RecordStore &store, qint32 first, qint32 count, quint8 secFlag, const QString &path,
    const std::function<void()> &rowsWritten = [] {})
{
    // The target is derived from `path` alone, so the extension picks the format; `rowsWritten` is
    // the only callback given here, and tests count its calls.
    return saveWorkbook(store, first, count, secFlag, export_target::targetFor(path),
                        {{}, rowsWritten});
}

}  // namespace

// Most tests skip when the sheet reader is missing; the rest check only the failure text and the
// folder's contents.
class TestExportSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void writesGroupsCellByCell();
    void englishWorkbookDiffersOnlyInItsHeader();
    void secondsFollowSecFlag_data();
    void secondsFollowSecFlag();
    void emptyRangeGivesTitleAndHeaderOnly_data();
    void emptyRangeGivesTitleAndHeaderOnly();
    void interruptedReadOutSavesWhatArrived();
    void groupOutsideStoreIsReported_data();
    void groupOutsideStoreIsReported();
    void existingFileReplacedByCompleteWorkbook();
    void failedConversionKeepsOldFile_data();
    void failedConversionKeepsOldFile();
    void xlsIsExcel97Workbook();
    void xlsmIsMacroEnabledWorkbook();
    void tooManyRowsForXlsIsReported();
    void xlsWithoutLibreOfficeIsReported();

private:
    // Exports the three groups 57 to 59 into `path` and expects no failure.
    void save(const QString &path, quint8 secFlag = 1);
    // Groups 57 to 59, every other group absent, as start-up and a read-out leave them.
    RecordStore groups;
    // Recreated before every test, which deletes the previous folder and its files.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestExportSheet::initTestCase()
{
    // Fails the whole run early when the reader script is not found, instead of failing each test
    // separately.
    QVERIFY2(QFile::exists(sheetReaderScript()), "HARLUNE_SOURCE_DIR must name the source folder");
    // Cleared first so every group other than 57 to 59 is absent.
    groups.clear();
    // Values, statuses, then year, month, day, hour, minute, second and charge.
    groups.storeRecord(57, {{1234, 10000, 20000}, {0x42, 0x42, 0x31}, 21, 11, 27, 9, 5, 7, 200});
    // Second 59 here is what the seconds test checks: with seconds off, row 4 still starts "
    // 2005/3/7/0:0".
    groups.storeRecord(58, {{25, 1200, 5}, {0x31, 0x42, 0x43}, 5, 3, 7, 0, 0, 59, 0});
    groups.storeRecord(59, {{20000, 25, 10000}, {0x20, 0x20, 0x50}, 10, 12, 31, 23, 59, 0, 255});
}

void TestExportSheet::init()
{
    // A folder that cannot be created fails the test before any export writes into it.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestExportSheet::save(const QString &path, quint8 secFlag)
{
    // An empty string is the success result.
    QCOMPARE(exportRange(groups, 57, 3, secFlag, path), QString());
    QVERIFY(QFile::exists(path));
}

void TestExportSheet::writesGroupsCellByCell()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    const QString path = dir->filePath(QStringLiteral("groups.xlsx"));
    int rowsWritten = 0;
    // The callback runs once for the three groups, not once per row.
    QCOMPARE(exportRange(groups, 57, 3, 1, path, [&] { ++rowsWritten; }), QString());
    QCOMPARE(rowsWritten, 1);  // the window hides its progress bar then

    const Sheet sheet = readSheet(path);
    QCOMPARE(sheet.raw.value(QStringLiteral("head")).toString().left(8), kZipHead);
    QCOMPARE(sheet.raw.value(QStringLiteral("sheets")).toInt(), 1);
    // The title spans columns A to E only, so column F of row 1 stays outside the merge.
    QCOMPARE(sheet.merged(), QStringList{QStringLiteral("A1:E1")});
    // One title row, one header row and one row per group: 2 + 3 = 5.
    QCOMPARE(sheet.rows().size(), 5);

    QCOMPARE(sheet.value(1, 1).toString(), QStringLiteral("Harlune"));
    QCOMPARE(sheet.align(1, 1), QStringLiteral("center"));
    const QStringList headers = {QStringLiteral("组数"),     QStringLiteral("一路电流"),
                                 QStringLiteral("二路电流"), QStringLiteral("三路电流"),
                                 QStringLiteral("时间"),     QStringLiteral("电量")};
    // The header has six cells while the title merge covers five.
    for (int c = 1; c <= 6; ++c) {
        QCOMPARE(sheet.value(2, c).toString(), headers[c - 1]);
        QCOMPARE(sheet.align(2, c), QStringLiteral("center"));
    }

    const QStringList expected[] = {
        {"NO:57", "12.34mA", "    OL", "err", "  2021/11/27/9:5:7"},
        {"NO:58", "2.5A", "12.00mA", "0.005mA", "  2005/3/7/0:0:59"},
        {"NO:59", "err", "25kA", "    OL", "  2010/12/31/23:59:0"},
    };
    const int charges[] = {200, 0, 255};
    for (int k = 0; k < 3; ++k) {
        // Data starts at row 3, so group 57 is row 3 and group 59 is row 5.
        const int row = 3 + k;
        for (int c = 1; c <= 5; ++c) {
            QCOMPARE(sheet.value(row, c).toString(), expected[k][c - 1]);
            QCOMPARE(sheet.type(row, c), QStringLiteral("str"));
            QCOMPARE(sheet.align(row, c), QStringLiteral("center"));
        }
        // Charge is written as a number, unlike the five text columns before it.
        QCOMPARE(sheet.type(row, 6), QStringLiteral("int"));
        QCOMPARE(sheet.value(row, 6).toInt(), charges[k]);
        QVERIFY(sheet.align(row, 6).isEmpty());  // no alignment set
    }

    // Each column fits its widest cell (CJK counting twice), with a small margin.
    const std::pair<QString, int> widest[] = {{"A", 5}, {"B", 8},  {"C", 8},
                                              {"D", 8}, {"E", 20}, {"F", 4}};
    // Worked widths: "NO:57" is 5 characters, "一路电流" is 4 CJK characters counting 8, "
    // 2010/12/31/23:59:0" is 20, and "电量" counts 4.
    for (const auto &[column, cells] : widest) {
        QVERIFY2(sheet.width(column) >= cells && sheet.width(column) <= cells + 3,
                 qPrintable(column));
    }
}

// Saved in English, the header row is English and every other cell, the
// title "Harlune" included, is what the Chinese workbook holds.
void TestExportSheet::englishWorkbookDiffersOnlyInItsHeader()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    const QString chinesePath = dir->filePath(QStringLiteral("zh.xlsx"));
    const QString englishPath = dir->filePath(QStringLiteral("en.xlsx"));
    save(chinesePath);
    {
        // The translators switch the export language only while this object lives, so the block
        // ends it before reading.
        const language::Translators english(language::Language::English);
        save(englishPath);
    }
    QJsonArray chinese = readSheet(chinesePath).rows();
    QJsonArray english = readSheet(englishPath).rows();
    QStringList header;
    for (const QJsonValue &cell : english.at(sheet_rows::kHeaderRow).toArray())
        header << cell.toObject().value(QStringLiteral("v")).toString();
    QCOMPARE(header, (QStringList{"Group", "I1", "I2", "I3", "Time", "Charge"}));
    // With the header row removed from both, every remaining cell must match exactly.
    chinese.removeAt(sheet_rows::kHeaderRow);
    english.removeAt(sheet_rows::kHeaderRow);
    QCOMPARE(english, chinese);
}

void TestExportSheet::secondsFollowSecFlag_data()
{
    QTest::addColumn<int>("secFlag");
    QTest::addColumn<QString>("time");
    // Only flag 1 adds seconds; both 0 and 2 end the time at minutes.
    QTest::newRow("1 adds seconds") << 1 << QStringLiteral("  2021/11/27/9:5:7");
    QTest::newRow("0 ends at minutes") << 0 << QStringLiteral("  2021/11/27/9:5");
    QTest::newRow("2 ends at minutes") << 2 << QStringLiteral("  2021/11/27/9:5");
}

void TestExportSheet::secondsFollowSecFlag()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    QFETCH(int, secFlag);
    QFETCH(QString, time);
    const QString path = dir->filePath(QStringLiteral("seconds.xlsx"));
    save(path, quint8(secFlag));
    const Sheet sheet = readSheet(path);
    QCOMPARE(sheet.value(3, 5).toString(), time);
    // Group 58's seconds are 59, so this prefix holds whether or not seconds are written.
    QCOMPARE(sheet.value(4, 5).toString().startsWith(QStringLiteral("  2005/3/7/0:0")), true);
}

void TestExportSheet::emptyRangeGivesTitleAndHeaderOnly_data()
{
    QTest::addColumn<int>("memnum");
    // A zero or negative count writes no data rows and is not a failure.
    QTest::newRow("none read") << 0;
    QTest::newRow("negative") << -5;
}

void TestExportSheet::emptyRangeGivesTitleAndHeaderOnly()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    QFETCH(int, memnum);
    const QString path = dir->filePath(QStringLiteral("empty.xlsx"));
    QCOMPARE(exportRange(groups, 57, memnum, 1, path), QString());
    const Sheet sheet = readSheet(path);
    // Two rows: the title and the header.
    QCOMPARE(sheet.rows().size(), 2);
    QCOMPARE(sheet.value(1, 1).toString(), QStringLiteral("Harlune"));
    QCOMPARE(sheet.value(2, 6).toString(), QStringLiteral("电量"));
    QCOMPARE(sheet.merged(), QStringList{QStringLiteral("A1:E1")});
}

// The instrument went away after two of three blocks: the range it leaves to
// save is exactly the 2000 groups that arrived, not the empty slots of the
// rest of the range.
void TestExportSheet::interruptedReadOutSavesWhatArrived()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    CoreHarness h;
    startReadOut(h, 1, 3000);
    // Each iteration answers the last command the core wrote with a block built from
    // `sampleRecord`.
    for (int block = 0; block < 2; ++block)
        h.receiveBlock(blockReplyFor(h.takeWrites().last(), sampleRecord));
    // The unplug comes after the second block, so the third never arrives.
    h.io->fail(SerialIo::Failure::Unplugged);
    QCOMPARE(h.interruptions.size(), 1);

    // What the window's Save exports: the instrument's last range.
    const QString path = dir->filePath(QStringLiteral("interrupted.xlsx"));
    // Passes the core's own first group, count and seconds flag, as the window's Save does.
    QCOMPARE(exportRange(h.core->store(), h.core->lssavesum(), h.core->memnum(), h.core->secFlag(),
                         path),
             QString());
    const Sheet sheet = readSheet(path);
    // Rows 3 to 2002 hold groups 1 to 2000, so the core's count is 2000 after the interruption.
    QCOMPARE(sheet.rows().size(), 2 + 2000);
    QCOMPARE(sheet.value(3, 1).toString(), QStringLiteral("NO:1"));
    QCOMPARE(sheet.value(2 + 2000, 1).toString(), QStringLiteral("NO:2000"));
}

void TestExportSheet::groupOutsideStoreIsReported_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    // Last group is 199999 + 3 - 1 = 200001, one past the top of the 0 to 200000 range.
    QTest::newRow("last group 200001") << 199999 << 3;
    QTest::newRow("first group above the store") << 250000 << 1;
    QTest::newRow("negative first group") << -1 << 2;
}

void TestExportSheet::groupOutsideStoreIsReported()
{
    QFETCH(int, first);
    QFETCH(int, count);
    const QString path = dir->filePath(QStringLiteral("range.xlsx"));
    int rowsWritten = 0;
    const QString failure = exportRange(groups, first, count, 1, path, [&] { ++rowsWritten; });
    QVERIFY2(failure.contains(QStringLiteral("超出了 0 到 200000")), qPrintable(failure));
    // The range is checked before anything is written, so no file appears.
    QVERIFY(filesIn(dir->path()).isEmpty());
    QCOMPARE(rowsWritten, 0);  // no data rows were written
}

void TestExportSheet::existingFileReplacedByCompleteWorkbook()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    const QString path = dir->filePath(QStringLiteral("kept.xlsx"));
    QVERIFY(writeFile(path, "the old file"));
    QFile old(path);

    // A failing export leaves the old file as it was.
    QVERIFY(!exportRange(groups, 200000, 2, 1, path).isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old file"));
    old.close();

    // A successful one replaces it with the whole workbook and leaves nothing else.
    save(path);
    // Only the target remains, so the successful save leaves no other file behind.
    QCOMPARE(filesIn(dir->path()), QStringList{QStringLiteral("kept.xlsx")});
    // Row 5 holds the third group, proving the old bytes were replaced by the full workbook.
    QCOMPARE(readSheet(path).value(5, 1).toString(), QStringLiteral("NO:59"));
}

void TestExportSheet::failedConversionKeepsOldFile_data()
{
    QTest::addColumn<QByteArray>("script");
    // A fake converter that exits with status 1 without writing anything.
    QTest::newRow("LibreOffice fails") << QByteArray("#!/bin/sh\nexit 1\n");
    // Exits cleanly, but the file it leaves is not an .xls workbook.
    QTest::newRow("LibreOffice writes something else") << QByteArray(
        "#!/bin/sh\n"
        "for a in \"$@\"; do\n"
        "  if [ \"$prev\" = --outdir ]; then out=\"$a\"; fi; prev=\"$a\"; src=\"$a\"\n"
        "done\n"
        "name=${src##*/}\n"
        "printf 'not a workbook' > \"$out/${name%.*}.xls\"\n");
}

void TestExportSheet::failedConversionKeepsOldFile()
{
    QFETCH(QByteArray, script);
    QTemporaryDir bin;
    // The fake is named soffice so a PATH lookup for LibreOffice finds it first.
    QFile fake(bin.filePath(QStringLiteral("soffice")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write(script);
    fake.close();
    // Without the owner execute bit the fake could not run at all, which would test the
    // missing-converter path instead.
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The target already exists, so a failed conversion must leave its bytes untouched.
    const QString path = dir->filePath(QStringLiteral("old.xls"));
    QVERIFY(writeFile(path, "the old file"));
    QFile old(path);

    QString failure;
    {
        EnvGuard pathGuard("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        failure = exportRange(groups, 57, 3, 1, path);
    }
    QVERIFY2(failure.contains(QStringLiteral("LibreOffice 未能把工作簿转换为 .xls 格式")),
             qPrintable(failure));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old file"));
    // The converter's output and any intermediate file are gone as well, not only the old file
    // kept.
    QCOMPARE(filesIn(dir->path()), QStringList{QStringLiteral("old.xls")});
}

void TestExportSheet::xlsIsExcel97Workbook()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    if (const char *why = missingLibreOffice())
        QSKIP(why);
    const QString path = dir->filePath(QStringLiteral("groups.xls"));
    save(path);
    const Sheet sheet = readSheet(path);
    // Compared in full, unlike the zip check in the .xlsx and .xlsm tests.
    QCOMPARE(sheet.raw.value(QStringLiteral("head")).toString(), kOle2Head);
    QCOMPARE(sheet.merged(), QStringList{QStringLiteral("A1:E1")});
    QCOMPARE(sheet.value(3, 1).toString(), QStringLiteral("NO:57"));
    QCOMPARE(sheet.value(3, 3).toString(), QStringLiteral("    OL"));
    QCOMPARE(sheet.value(5, 5).toString(), QStringLiteral("  2010/12/31/23:59:0"));
    QCOMPARE(sheet.value(3, 6).toInt(), 200);
    // Centering set on the written workbook survives the conversion to .xls.
    QCOMPARE(sheet.align(4, 2), QStringLiteral("center"));
    QCOMPARE(filesIn(dir->path()), QStringList{QStringLiteral("groups.xls")});
}

void TestExportSheet::xlsmIsMacroEnabledWorkbook()
{
    if (const char *why = missingSheetReader())
        QSKIP(why);
    if (const char *why = missingLibreOffice())
        QSKIP(why);
    const QString path = dir->filePath(QStringLiteral("groups.xlsm"));
    save(path);
    const Sheet sheet = readSheet(path);
    QCOMPARE(sheet.raw.value(QStringLiteral("head")).toString().left(8), kZipHead);
    // The zip header alone matches .xlsx too; the main content type tells the macro-enabled
    // workbook apart.
    QCOMPARE(sheet.raw.value(QStringLiteral("mainType")).toString(), kMacroEnabledMain);
    QCOMPARE(sheet.merged(), QStringList{QStringLiteral("A1:E1")});
    QCOMPARE(sheet.value(2, 2).toString(), QStringLiteral("一路电流"));
    QCOMPARE(sheet.value(4, 4).toString(), QStringLiteral("0.005mA"));
    QCOMPARE(sheet.type(5, 6), QStringLiteral("int"));
    QCOMPARE(sheet.value(5, 6).toInt(), 255);
    // As with .xls, the conversion leaves only the requested file.
    QCOMPARE(filesIn(dir->path()), QStringList{QStringLiteral("groups.xlsm")});
}

void TestExportSheet::tooManyRowsForXlsIsReported()
{
    // 65535 groups and two head rows do not fit the 65536 rows of an .xls sheet.
    const QString path = dir->filePath(QStringLiteral("big.xls"));
    // 65535 groups plus title and header make 65537 rows, one more than the sheet holds.
    const QString failure = exportRange(groups, 0, 65535, 1, path);
    QVERIFY2(failure.contains(QStringLiteral("最多只能容纳 65536 行")), qPrintable(failure));
    // The size check fails before any file is written.
    QVERIFY(filesIn(dir->path()).isEmpty());
}

void TestExportSheet::xlsWithoutLibreOfficeIsReported()
{
    QTemporaryDir emptyBin;
    // Both formats need the converter, so both fail the same way.
    for (const QString &name : {QStringLiteral("none.xls"), QStringLiteral("none.xlsm")}) {
        QString failure;
        {
            EnvGuard pathGuard("PATH");
            // An empty folder as PATH hides every converter.
            qputenv("PATH", emptyBin.path().toLocal8Bit());
            failure = exportRange(groups, 57, 3, 1, dir->filePath(name));
        }
        QVERIFY2(failure.contains(QStringLiteral("需要 LibreOffice")), qPrintable(failure));
    }
    // Neither failed export leaves a file in the folder.
    QVERIFY(filesIn(dir->path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestExportSheet)
#include "test_export_sheet.moc"
