// harlune-cli live recording end to end, against the simulated instrument on
// a pseudo-terminal: a recording killed with SIGKILL keeps every line, one
// ends by itself after --duration, an unplugged instrument leaves a gap, a
// full disk stops it with a message and a whole file, and what is already
// there is refused; JSON lines for other tools; and the spreadsheet form
// under a German and a Chinese locale.
#include "core/export/csv_rows.h"
#include "support/cli_process.h"
#include "support/recording_check.h"
#include "support/sheet_reader.h"
#include "support/sim_process.h"
#include "support/tmpfs.h"
#include "support/wait.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

constexpr int kPort = 3;
constexpr int kRunMs = 60000;  // far longer than any run here takes
constexpr int kKillAfterMs = 5000;
constexpr double kLeastLinesPerSecond = 1.8;
constexpr int kDurationS = 5;
constexpr qint64 kLatestEndMs = 7000;
// Room for this much more recording when the disk fills: a second of readings.
constexpr int kRoomLeftBytes = 150;
constexpr int kTmpfsBytes = 4096;

struct Bench {
    QTemporaryDir ports;
    QTemporaryDir files;
    SimProcess simulator;
    CliProcess cli{ports.path()};

    bool startSimulator(const QStringList &args = {})
    {
        return simulator.start(ports.path(), kPort, args);
    }
    QString file(const char *name = "rec.csv") const { return files.filePath(QLatin1String(name)); }
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A recording of readings at 500 ms steps from now, `bytes` long or just under.
QByteArray recordingOf(int bytes)
{
    QByteArray content = csv_rows::liveHeader() + '\n';
    LiveHistory::Entry entry{};
    entry.msecsSinceEpoch = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    for (int c = 0; c < 3; ++c) {
        entry.raw[c] = 1234;
        entry.status[c] = 0x42;
    }
    for (;;) {
        const QByteArray line = csv_rows::liveLine(entry);
        if (content.size() + line.size() > bytes)
            return content;
        content += line;
        entry.msecsSinceEpoch += 500;
    }
}

}  // namespace

class EndToEndRecordingTest : public QObject {
    Q_OBJECT
private slots:
    // SIGKILL gives the program no chance to finish anything: every line it
    // had taken must already be in the file, whole.
    void killedRecordingKeepsEveryLine()
    {
        Bench b;
        QVERIFY(b.startSimulator());
        b.cli.start({"live", "-o", b.file()});
        QVERIFY(waitUntil([&] { return contentOf(b.file()).count('\n') >= 2; }, kRunMs));
        QElapsedTimer since;
        since.start();
        waitUntil([] { return false; }, kKillAfterMs);
        b.cli.signal(SIGKILL);
        const double seconds = since.elapsed() / 1000.0;
        QVERIFY(b.cli.finish(kRunMs));
        QVERIFY(b.cli.crashed());
        const QString kinds = recordingKinds(b.file());
        QVERIFY2(!kinds.isEmpty() && kinds.count(QLatin1Char('r')) == kinds.size(),
                 qPrintable(kinds));
        // The first reading came when the clock started.
        QVERIFY2(kinds.size() >= kLeastLinesPerSecond * seconds,
                 qPrintable(QStringLiteral("%1 readings in %2 s").arg(kinds.size()).arg(seconds)));
    }

    void durationEndsItByItself()
    {
        Bench b;
        QVERIFY(b.startSimulator());
        QVERIFY(
            b.cli.run({"live", "-o", b.file(), "--duration", QString::number(kDurationS)}, kRunMs));
        QCOMPARE(b.cli.exitCode(), 0);
        QVERIFY2(b.cli.elapsedMs() >= kDurationS * 1000 && b.cli.elapsedMs() <= kLatestEndMs,
                 qPrintable(QString::number(b.cli.elapsedMs())));
        QCOMPARE(b.cli.out(), QString());  // a recording prints nothing unasked
        const QString kinds = recordingKinds(b.file());
        QVERIFY2(kinds.size() >= 2 * (kDurationS - 1) && !kinds.contains(QLatin1Char('g')),
                 qPrintable(kinds));
        QVERIFY2(b.cli.err().contains(QStringLiteral("已记录 %1 个读数").arg(kinds.size())),
                 qPrintable(b.cli.err()));
    }

    // Other tools read one object a line; the readings are the instrument's.
    void jsonLines()
    {
        Bench b;
        QVERIFY(b.startSimulator());
        QVERIFY(b.cli.run({"live", "--count", "3", "--json"}, kRunMs));
        QCOMPARE(b.cli.exitCode(), 0);
        const QStringList lines = b.cli.out().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines) {
            QJsonParseError error;
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8(), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(o.keys(), (QStringList{"i1", "i1_a", "i2", "i2_a", "i3", "i3_a", "time"}));
        }
        // The first reading the simulator gives: 12.34 mA, overload, 0.005 mA.
        const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
        QCOMPARE(first.value("i1_a").toDouble(), 0.01234);
        QVERIFY(first.value("i2_a").isNull());
        QCOMPARE(first.value("i2").toString(), QStringLiteral("OL"));
        QCOMPARE(first.value("i3").toString(), QStringLiteral("0.005mA"));
    }

    // The simulator's terminal goes away for 2 s and comes back: the
    // recording has a gap between readings, and goes on.
    void unplugAndReplugLeaveAGap()
    {
        Bench b;
        QVERIFY(b.startSimulator({"--reopen-after", "2", "--reopen-pause", "2"}));
        QVERIFY(b.cli.run({"live", "-o", b.file(), "--duration", "9"}, kRunMs));
        QCOMPARE(b.cli.exitCode(), 0);
        const QString kinds = recordingKinds(b.file());
        QVERIFY2(QRegularExpression(QStringLiteral("^r{2,}gr{2,}$")).match(kinds).hasMatch(),
                 qPrintable(kinds));
    }

    // The disk fills while recording: exit 5, the reason, and the file ends
    // at its last whole line. The tmpfs is one page, most of it a recording
    // this one goes on with (--append), so it fills within a second or two.
    void fullDiskStopsTheRecording()
    {
        Bench b;
        Tmpfs tmpfs(b.files.path(), "size=4k");
        if (!tmpfs.mounted())
            QSKIP(tmpfs.refusal());
        const QByteArray before = recordingOf(kTmpfsBytes - kRoomLeftBytes);
        QVERIFY(writeFile(b.file(), before));
        QVERIFY(b.startSimulator());
        QVERIFY(b.cli.run({"live", "-o", b.file(), "--append"}, kRunMs));
        QCOMPARE(b.cli.exitCode(), 5);
        QVERIFY2(b.cli.err().contains(QStringLiteral("磁盘空间不足")), qPrintable(b.cli.err()));
        const QByteArray after = contentOf(b.file());
        QVERIFY(after.startsWith(before));
        QVERIFY(after.endsWith('\n'));
        const QString kinds = recordingKinds(b.file());
        QVERIFY2(kinds.startsWith(QString(before.count('\n') - 1, QLatin1Char('r')) + 'g'),
                 qPrintable(kinds));
    }

    // A recording never replaces what is there, nor waits at a pipe: each
    // is refused before the search, with exit 5, and left as it was.
    void recordingRefusesWhatIsThere_data()
    {
        QTest::addColumn<bool>("pipe");  // else a file
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("says");
        QTest::newRow("a file") << false << QStringList{} << "--append";
        QTest::newRow("a named pipe") << true << QStringList{} << "管道或设备";
        QTest::newRow("a named pipe, --append") << true << QStringList{"--append"} << "管道或设备";
    }
    void recordingRefusesWhatIsThere()
    {
        QFETCH(bool, pipe);
        QFETCH(QStringList, more);
        QFETCH(QString, says);
        Bench b;
        const QByteArray name = QFile::encodeName(b.file());
        if (pipe)
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else
            QVERIFY(writeFile(b.file(), "the user's file\n"));
        QVERIFY(b.cli.run(QStringList{"--timeout", "60", "live", "-o", b.file()} + more, kRunMs));
        QCOMPARE(b.cli.exitCode(), 5);
        QVERIFY2(b.cli.err().contains(says) && b.cli.err().contains(b.file()),
                 qPrintable(b.cli.err()));
        struct stat info {};
        QCOMPARE(::stat(name.constData(), &info), 0);
        QVERIFY(pipe ? S_ISFIFO(info.st_mode) : S_ISREG(info.st_mode));
        if (!pipe)
            QCOMPARE(contentOf(b.file()), QByteArray("the user's file\n"));
    }

    // The spreadsheet form follows the locale the program runs in.
    void spreadsheetFormUnderTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("amperes");  // group 1's I1, 0.016 mA
        QTest::newRow("German") << "de_DE.UTF-8"
                                << ";"
                                << "0,000016";
        QTest::newRow("Chinese") << "zh_CN.UTF-8"
                                 << ","
                                 << "0.000016";
    }
    void spreadsheetFormUnderTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        QFETCH(QString, amperes);
        Bench b;
        QVERIFY(b.startSimulator());
        b.cli.environment().insert(QStringLiteral("LC_ALL"), locale);
        QVERIFY(b.cli.run({"read", "--range", "1-3", "-o", b.file("groups.csv"), "--spreadsheet"},
                          kRunMs));
        QCOMPARE(b.cli.exitCode(), 0);
        const QByteArray content = contentOf(b.file("groups.csv"));
        QVERIFY(content.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(content.mid(3)).split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("group,time,i1_a,i2_a,i3_a,i1,i2,i3,charge")
                               .replace(QLatin1Char(','), separator));
        const QStringList group1 = lines[1].split(separator);
        QCOMPARE(group1.size(), 9);
        QCOMPARE(group1[2], amperes);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                     .match(group1[1])
                     .hasMatch(),
                 qPrintable(group1[1]));
    }
};

QTEST_MAIN(EndToEndRecordingTest)
#include "test_e2e_recording.moc"
