// The window's recording: started and stopped through the menu "文件" (or
// ended by closing the window) against the simulated instrument, with a
// read-out's pause as a gap in the file; a recording reopened in a trend of
// its own, its points and gaps read back from the plot and its numbers
// against values worked by hand; and Save's two CSV file types.
#include "core/export/csv_target.h"
#include "core/export/save_csv.h"
#include "core/recording/recorder.h"
#include "gui/form2.h"
#include "gui/panel_status_bar.h"
#include "gui/plots/channel_plot.h"
#include "gui/plots/recording_window.h"
#include "support/form1_harness.h"
#include "support/recording_check.h"
#include "support/sheet_reader.h"
#include "support/sim_window.h"
#include "support/time_zone.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kWaitMs = 15000;
// A pause longer than the recorder's, with the read-range dialog open.
constexpr int kDialogOpenMs = 2500;

// Five lines worked by hand, a gap among them: OL, err and a reading
// without a unit in each channel somewhere.
const QByteArray kRecording = "time,i1_a,i2_a,i3_a,i1,i2,i3\n"
                              "2026-12-11T14:00:00.000+08:00,0.001,,2,1.000mA,OL,2A\n"
                              "2026-12-11T14:00:01.000+08:00,0.003,5.5,,3.000mA,5.5A,err\n"
                              "2026-12-11T14:00:02.000+08:00,,,,,,\n"
                              "2026-12-11T14:00:03.000+08:00,,1.5,4,OL,1.5A,4A\n"
                              "2026-12-11T14:00:04.000+08:00,0.008,,,8.000mA,err,12.34\n";
// 2026-12-11 14:00:00 in Shanghai, in seconds since 1970.
constexpr double kFirstKey = 1796968800.0;

QAction *action(Form1 *form, const char *name)
{
    return form->findChild<QAction *>(QLatin1String(name));
}

RecordingWindow *openRecordingWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *recording = qobject_cast<RecordingWindow *>(w);
            recording && recording->isVisible())
            return recording;
    return nullptr;
}

// The statistics table as rows of texts: min, max, mean, OL, err per channel.
QList<QStringList> statsOf(RecordingWindow *w)
{
    const auto *table = w->findChild<QTableWidget *>(QStringLiteral("statsTable"));
    QList<QStringList> rows;
    for (int r = 0; table && r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << table->item(r, c)->text();
        rows << row;
    }
    return rows;
}

GroupRecord groupOf(qint32 g)
{
    GroupRecord r;
    for (int c = 0; c < 3; ++c) {
        r.val[c] = quint16(g * 1000 + c);
        r.stat[c] = 0x42;
    }
    r.month = 1;
    r.day = 2;
    return r;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class RecordingWindowTest : public QObject {
    Q_OBJECT
private slots:
    // "开始记录…" records into the file chosen, a read-out's pause is a gap,
    // and the recording ends with "停止记录" or with the window, its file
    // whole; the status bar shows it meanwhile.
    void recordingThroughTheMenu_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("停止记录") << false;
        QTest::newRow("closing the window") << true;
    }
    void recordingThroughTheMenu()
    {
        QFETCH(bool, byClosing);
        SimWindow w;
        QTemporaryDir dir;
        QVERIFY(waitUntil([&] { return w.isLinked(); }, kWaitMs));
        Form1 *form = w.form.get();
        const Recorder &recorder = form->recorder();
        const auto *status = form->findChild<QLabel *>(QStringLiteral("recordingStatus"));
        QVERIFY(status && status->isHidden());

        w.dialogs.saveAnswer = dir.filePath(QStringLiteral("rec"));  // no extension
        w.dialogs.saveFilterAnswer = csv_target::dialogFilters().first();
        action(form, "mnuStartRecording")->trigger();
        QVERIFY(w.dialogs.lastSaveStartPath.contains(
            QRegularExpression(QStringLiteral("/harlune-\\d{8}-\\d{6}\\.csv$"))));
        const QString path = dir.filePath(QStringLiteral("rec.csv"));
        QCOMPARE(recorder.path(), path);
        QVERIFY(!action(form, "mnuStartRecording")->isEnabled());
        QVERIFY(waitUntil([&] { return recorder.readings() >= 3; }, kWaitMs));
        QVERIFY(!status->isHidden());
        QVERIFY2(status->text().contains(QStringLiteral("rec.csv"))
                     && status->text().contains(QString::number(recorder.readings())),
                 qPrintable(status->text()));

        // Read, and the read-range dialog left open: the poll pauses.
        form->Command2_Click();
        QVERIFY(waitUntil([&] { return form->readRangeDialog() != nullptr; }, kWaitMs));
        waitUntil([] { return false; }, kDialogOpenMs);
        form->readRangeDialog()->Command2_Click();  // Cancel
        const qint64 before = recorder.readings();
        QVERIFY(waitUntil([&] { return recorder.readings() >= before + 2; }, kWaitMs));

        if (byClosing)
            form->close();
        else
            action(form, "mnuStopRecording")->trigger();
        QVERIFY(!recorder.isRecording());
        QVERIFY(status->isHidden());
        const QString kinds = recordingKinds(path);
        QVERIFY2(QRegularExpression(QStringLiteral("^r{3,}gr{2,}$")).match(kinds).hasMatch(),
                 qPrintable(kinds));
        QCOMPARE(qint64(kinds.count(QLatin1Char('r'))), recorder.readings());
        if (!byClosing)
            QVERIFY(w.StatusBar1->panelText(1).contains(QStringLiteral("记录已结束")));
    }

    // "打开记录…" draws every line, gaps as points without a value, and
    // counts the numbers of the span in view.
    void reopenedRecording_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("note");
        QTest::newRow("whole") << kRecording << false;
        QTest::newRow("cut off") << kRecording + "2026-12-11T14:00:05.000+08:00,0.0" << true;
    }
    void reopenedRecording()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, note);
        const TimeZone shanghai("Asia/Shanghai");
        Form1Harness h;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("day.csv"));
        QVERIFY(writeFile(path, content));
        h.dialogs.openAnswer = path;
        h.form->mnuOpenRecording_Click();
        RecordingWindow *w = openRecordingWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("day.csv - Harlune"));
        const auto *noteLabel = w->findChild<QLabel *>(QStringLiteral("recordingNote"));
        QCOMPARE(noteLabel != nullptr, note);
        if (note)
            QVERIFY2(noteLabel->text().contains(QStringLiteral("第 7 行")),
                     qPrintable(noteLabel->text()));

        // I1 as drawn: 1 mA, 3 mA, the gap, OL, 8 mA.
        const QCPGraphDataContainer &i1 = *w->plot()->channel(0)->data();
        QCOMPARE(i1.size(), 5);
        const double values[] = {0.001, 0.003, NAN, NAN, 0.008};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(i1.at(i)->key, kFirstKey + i);
            QCOMPARE(std::isnan(i1.at(i)->value), std::isnan(values[i]));
            if (!std::isnan(values[i]))
                QCOMPARE(i1.at(i)->value, values[i]);
        }
        QVERIFY(w->tipAt(kFirstKey + 2).contains(QStringLiteral("无读数")));

        // All of it: worked by hand from the five lines.
        QCOMPARE(statsOf(w), (QList<QStringList>{{"1 mA", "8 mA", "4 mA", "1", "0"},
                                                 {"1.5 A", "5.5 A", "3.5 A", "1", "1"},
                                                 {"2 A", "4 A", "3 A", "0", "1"}}));
        const auto *span = w->findChild<QLabel *>(QStringLiteral("statsSpan"));
        QVERIFY2(span->text().contains(QStringLiteral("4 个读数")), qPrintable(span->text()));
        // Seconds 1 to 3 in view: the reading at 1, the gap, the reading at 3.
        w->plot()->xAxis->setRange(kFirstKey + 0.5, kFirstKey + 3.5);
        QVERIFY(waitUntil([&] { return span->text().contains(QStringLiteral("2 个读数")); }, 1000));
        QCOMPARE(statsOf(w), (QList<QStringList>{{"3 mA", "3 mA", "3 mA", "1", "0"},
                                                 {"1.5 A", "5.5 A", "3.5 A", "0", "0"},
                                                 {"4 A", "4 A", "4 A", "0", "1"}}));
        w->close();
    }

    void nothingToShowIsSaid()
    {
        Form1Harness h;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.csv"));
        QVERIFY(writeFile(path, "name,age\nAda,36\n"));
        h.dialogs.openAnswer = path;
        h.form->mnuOpenRecording_Click();
        QCOMPARE(openRecordingWindow(), nullptr);
        QCOMPARE(h.dialogs.messages.size(), 1);
        QVERIFY(h.dialogs.messages[0].text.contains(QStringLiteral("第 1 行")));
    }

    // Save's CSV file types write the read range in their form, under the
    // name given with ".csv" added.
    void saveWritesCsvInTheChosenForm_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<CsvForm>("form");
        QTest::newRow("CSV") << 0 << csv_form::machine();
        QTest::newRow("CSV for spreadsheets") << 1 << csv_form::spreadsheetHere();
    }
    void saveWritesCsvInTheChosenForm()
    {
        QFETCH(int, type);
        QFETCH(CsvForm, form);
        Form1Harness h;
        QTemporaryDir dir;
        h.storeGroups(1, 20, groupOf);
        h.dialogs.messages.clear();
        h.dialogs.saveAnswer = dir.filePath(QStringLiteral("groups"));
        h.dialogs.saveFilterAnswer = csv_target::dialogFilters().at(type);
        h.form->Command3_Click();
        QVERIFY(QTest::qWaitFor([&] { return !h.form->isSaving(); }));
        QCOMPARE(h.dialogs.messages.size(), 0);
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        QVERIFY(save_csv::write(expected, h.core->store(), 1, 20, h.core->secFlag(), form));
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("groups.csv"))), expected.data());
    }
};

QTEST_MAIN(RecordingWindowTest)
#include "test_recording_window.moc"
