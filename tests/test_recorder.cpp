// The recorder over the instrument with the manual clock: one line per
// reading and one gap row per break (a lost link, a lost port, a paused
// poll), each line handed to the system in one write as it comes, the file
// ending at its last whole line however a write or a sync fails, and a
// recording that goes on in an existing file after its last whole line.
#include "core/recording/recorder.h"

#include "core/export/csv_rows.h"
#include "core/recording/recording_file.h"
#include "support/core_harness.h"
#include "support/recording_check.h"
#include "support/sheet_reader.h"
#include "support/system_files_through.h"
#include "support/tmpfs.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

const QString kNoSpace = QStringLiteral("磁盘空间不足");
// 50 KiB of recording after the 8 KiB tmpfs is full: far more than fits.
constexpr int kReadingsBeyondFull = 700;

// The system's files, counting every write and sync; the Nth write can fill
// the disk (half its bytes go, then every write finds it full) or take
// nothing, and the Nth sync can find the disk full.
class FaultyFiles : public SystemFilesThrough {
public:
    int fullAtWrite = 0;  // counted from 1; 0 never
    bool writeTakesNothing = false;
    int fullAtSync = 0;
    int writes = 0;
    int syncs = 0;

    int write(Handle handle, const char *data, qint64 size, qint64 *written) override
    {
        ++writes;
        if (fullAtWrite == 0 || writes < fullAtWrite)
            return real().write(handle, data, size, written);
        if (writes > fullAtWrite)
            return ENOSPC;
        if (writeTakesNothing) {
            *written = 0;
            return 0;
        }
        return real().write(handle, data, size / 2, written);
    }
    int sync(Handle handle) override
    {
        ++syncs;
        return fullAtSync != 0 && syncs >= fullAtSync ? ENOSPC : real().sync(handle);
    }
};

QByteArray liveReply(quint8 hi)
{
    QByteArray r = shortReply(0x33);
    r.replace(1, 9, bytes({hi, 0x22, 0x42, 100, 0x00, 0x31, 0x00, 0x05, 0x43}));
    return r;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> linesOf(const QString &path)
{
    QList<QByteArray> lines = contentOf(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A linked instrument, a recorder on it with manual timing, and a folder.
struct Bench {
    explicit Bench(FileLayer &files = FileLayer::system())
        : recorder(*h.core, Recorder::Timing::Manual, files)
    {
        h.link();
        recorder.setClock([this] { return clockMs; });
    }

    QString path(const char *name = "rec.csv") const { return dir.filePath(QLatin1String(name)); }
    // The instrument's answer to a poll, as the live poll asks for it.
    void reading(quint8 hi = 12)
    {
        testing(h.core).Timer3_Timer();
        h.receive(liveReply(hi));
        clockMs += 500;
    }
    // The instrument goes quiet until the link is lost, then answers again.
    void linkLost()
    {
        for (int tick = 0; tick <= 30; ++tick)
            testing(h.core).Timer2_Timer();
        h.link();
    }
    // The port goes away (unplugged), and the instrument is found on it again.
    void portLost()
    {
        h.io->fail(SerialIo::Failure::Unplugged);
        testing(h.core).openPort();
        h.link();
    }
    QString kinds(const QString &file) const { return recordingKinds(file); }

    CoreHarness h;
    Recorder recorder;
    QTemporaryDir dir;
    qint64 clockMs = 1796968987500;
};

}  // namespace

class RecorderTest : public QObject {
    Q_OBJECT
private slots:
    // r: a reading; p: the pause timer runs out; l: the link is lost and
    // found again; u: the port goes and the instrument is found again.
    void readingsAndGaps_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("lines");
        QTest::newRow("readings") << "rrr"
                                  << "rrr";
        QTest::newRow("a paused poll, once") << "rrpprr"
                                             << "rrgrr";
        QTest::newRow("link lost after a pause") << "rrplr"
                                                 << "rrgr";
        QTest::newRow("link lost") << "rrlrr"
                                   << "rrgrr";
        QTest::newRow("port lost") << "rrur"
                                   << "rrgr";
        QTest::newRow("no gap before the first reading") << "lupr"
                                                         << "r";
        QTest::newRow("every break") << "rprlrurp"
                                     << "rgrgrgrg";
    }
    void readingsAndGaps()
    {
        QFETCH(QString, events);
        Bench b;
        QCOMPARE(b.recorder.start(b.path(), {}), QString());
        QSignalSpy recorded(&b.recorder, &Recorder::readingRecorded);
        for (const QChar event : events) {
            switch (event.toLatin1()) {
            case 'r': b.reading(); break;
            case 'p': b.recorder.pauseTimeout(); break;
            case 'l': b.linkLost(); break;
            case 'u': b.portLost(); break;
            }
        }
        const qint64 readings = events.count(QLatin1Char('r'));
        QCOMPARE(b.recorder.readings(), readings);
        QCOMPARE(recorded.size(), int(readings));
        QCOMPARE(b.recorder.stop(), QString());
        QTEST(b.kinds(b.path()), "lines");
        // Each reading as the live CSV writes the history's entry.
        const LiveHistory &history = b.h.core->liveHistory();
        const QList<QByteArray> lines = linesOf(b.path());
        QCOMPARE(lines.value(0), csv_rows::liveHeader());
        QCOMPARE(lines.value(1) + '\n', csv_rows::liveLine(history.at(0)));
    }

    // Nothing waits in the program: after each reading the file on the disk
    // holds it, written in one call.
    void everyLineReachesTheSystemAsItComes()
    {
        FaultyFiles files;
        Bench b(files);
        QCOMPARE(b.recorder.start(b.path(), {}), QString());
        const int headerWrites = files.writes;
        for (int i = 1; i <= 5; ++i) {
            b.reading(quint8(i));
            QCOMPARE(files.writes, headerWrites + i);
            QCOMPARE(linesOf(b.path()).size(), 1 + i);
            // The readings of the history's newest entry; its time may have
            // been moved on a millisecond past the line before.
            const LiveHistory &history = b.h.core->liveHistory();
            const QByteArray line = linesOf(b.path()).last() + '\n';
            const QByteArray expected = csv_rows::liveLine(history.at(history.size() - 1));
            QCOMPARE(line.mid(line.indexOf(',')), expected.mid(expected.indexOf(',')));
        }
    }

    // However the disk fails, the recording stops, says why, and leaves the
    // readings it counts, each line whole.
    void failureEndsAtTheLastWholeLine_data()
    {
        QTest::addColumn<int>("fullAtWrite");
        QTest::addColumn<bool>("writeTakesNothing");
        QTest::addColumn<int>("fullAtSync");
        QTest::addColumn<qint64>("kept");
        QTest::addColumn<QString>("reason");
        // The header is the first write; a sync follows it.
        QTest::newRow("the 5th reading fills the disk") << 6 << false << 0 << qint64(4) << kNoSpace;
        QTest::newRow("a write that takes nothing")
            << 4 << true << 0 << qint64(2) << QStringLiteral("系统没有写入任何数据");
        // One reading a second: a sync after the header, then every five seconds.
        // The third comes at the 11th reading; the file keeps the six the second one saw.
        QTest::newRow("the third sync finds the disk full")
            << 0 << false << 3 << qint64(6) << kNoSpace;
    }
    void failureEndsAtTheLastWholeLine()
    {
        QFETCH(int, fullAtWrite);
        QFETCH(bool, writeTakesNothing);
        QFETCH(int, fullAtSync);
        QFETCH(qint64, kept);
        QFETCH(QString, reason);
        FaultyFiles files;
        Bench b(files);
        QCOMPARE(b.recorder.start(b.path(), {}), QString());
        files.fullAtWrite = fullAtWrite;
        files.writeTakesNothing = writeTakesNothing;
        files.fullAtSync = fullAtSync;
        QSignalSpy stopped(&b.recorder, &Recorder::stopped);
        for (int i = 0; i < 30 && b.recorder.isRecording(); ++i) {
            b.reading();
            b.clockMs += 500;
        }
        QCOMPARE(stopped.size(), 1);
        const QString message = stopped.at(0).at(0).toString();
        QVERIFY2(message.contains(reason) && message.contains(QString::number(kept)),
                 qPrintable(message));
        QVERIFY(!b.recorder.isRecording());
        QCOMPARE(b.recorder.readings(), kept);
        QCOMPARE(b.kinds(b.path()), QString(int(kept), QLatin1Char('r')));
        b.reading();  // nothing more is written
        QCOMPARE(b.kinds(b.path()), QString(int(kept), QLatin1Char('r')));
    }

    // A real full disk: a tmpfs of 8 KiB.
    void fullTmpfs()
    {
        QTemporaryDir base;
        Tmpfs tmpfs(base.path(), "size=8k");
        if (!tmpfs.mounted())
            QSKIP(tmpfs.refusal());
        Bench b;
        const QString path = base.filePath(QStringLiteral("rec.csv"));
        QCOMPARE(b.recorder.start(path, {}), QString());
        QSignalSpy stopped(&b.recorder, &Recorder::stopped);
        for (int i = 0; i < kReadingsBeyondFull && b.recorder.isRecording(); ++i)
            b.reading(quint8(i % 100));
        QCOMPARE(stopped.size(), 1);
        QVERIFY2(stopped.at(0).at(0).toString().contains(kNoSpace),
                 qPrintable(stopped.at(0).at(0).toString()));
        const QString kinds = b.kinds(path);
        QCOMPARE(kinds, QString(int(b.recorder.readings()), QLatin1Char('r')));
        QVERIFY(b.recorder.readings() > 10);
    }

    // Appending goes on after the last whole line of a recording of the same
    // form, a gap between the two; anything else is refused and left alone.
    void appendGoesOnAfterTheLastWholeLine()
    {
        Bench b;
        QCOMPARE(b.recorder.start(b.path(), {}), QString());
        b.reading();
        b.reading();
        QCOMPARE(b.recorder.stop(), QString());
        QFile cut(b.path());
        QVERIFY(cut.open(QIODevice::Append));
        cut.write("2026-12-11T14:03:09.500+08:00,0.01");  // a crash in mid-line
        cut.close();
        QCOMPARE(b.recorder.start(b.path(), {csv_form::machine(), Recorder::Existing::Append}),
                 QString());
        b.reading();
        QCOMPARE(b.recorder.stop(), QString());
        QCOMPARE(b.kinds(b.path()), QStringLiteral("rrgr"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<int>("how");
        QTest::addColumn<CsvForm>("form");
        QTest::addColumn<QString>("says");
        const QByteArray machine = "time,i1_a,i2_a,i3_a,i1,i2,i3\n";
        const CsvForm german = csv_form::spreadsheet(QLocale(QLocale::German, QLocale::Germany));
        QTest::newRow("a file of the name")
            << machine << int(Recorder::Existing::Refuse) << csv_form::machine() << "已存在";
        QTest::newRow("append in another form")
            << machine << int(Recorder::Existing::Append) << german << "不是同样格式";
        QTest::newRow("append to someone else's file")
            << QByteArray("name,age\nAda,36\n") << int(Recorder::Existing::Append)
            << csv_form::machine() << "不是同样格式";
        QTest::newRow("append after a line that is none of ours")
            << machine + "hello\n"
            << int(Recorder::Existing::Append) << csv_form::machine() << "不是同样格式";
    }
    void refusals()
    {
        QFETCH(QByteArray, existing);
        QFETCH(int, how);
        QFETCH(CsvForm, form);
        QFETCH(QString, says);
        Bench b;
        QVERIFY(writeFile(b.path(), existing));
        const QString failure = b.recorder.start(b.path(), {form, Recorder::Existing(how)});
        QVERIFY2(failure.contains(says) && failure.contains(b.path()), qPrintable(failure));
        QVERIFY(!b.recorder.isRecording());
        b.reading();
        QCOMPARE(contentOf(b.path()), existing);
    }

    // A named pipe is refused at once, however the recorder is asked: opened
    // for going on after, it would wait for a writer, and replaced, the
    // reader at its other end would lose it. A folder is refused as one.
    void onlyRegularFilesAreRecordedInto_data()
    {
        QTest::addColumn<bool>("pipe");  // else a folder
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("says");
        const std::pair<const char *, Recorder::Existing> ways[] = {
            {"refuse", Recorder::Existing::Refuse},
            {"append", Recorder::Existing::Append},
            {"replace", Recorder::Existing::Replace},
        };
        for (const auto &[name, how] : ways) {
            QTest::addRow("a named pipe, %s", name) << true << int(how) << "管道或设备";
            QTest::addRow("a folder, %s", name) << false << int(how) << "这是一个文件夹";
        }
    }
    void onlyRegularFilesAreRecordedInto()
    {
        QFETCH(bool, pipe);
        QFETCH(int, how);
        QFETCH(QString, says);
        Bench b;
        const QByteArray name = QFile::encodeName(b.path());
        QCOMPARE(pipe ? ::mkfifo(name.constData(), 0600) : ::mkdir(name.constData(), 0700), 0);
        const QString failure =
            b.recorder.start(b.path(), {csv_form::machine(), Recorder::Existing(how)});
        QVERIFY2(failure.contains(says) && failure.contains(b.path()), qPrintable(failure));
        QVERIFY(!b.recorder.isRecording());
        struct stat info {};
        QCOMPARE(::stat(name.constData(), &info), 0);
        QVERIFY(pipe ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
    }

    void replaceStartsAnew()
    {
        Bench b;
        QVERIFY(writeFile(b.path(), "the old file\n"));
        QCOMPARE(b.recorder.start(b.path(), {csv_form::machine(), Recorder::Existing::Replace}),
                 QString());
        b.reading();
        QCOMPARE(b.kinds(b.path()), QStringLiteral("r"));
    }

    // A clock set back does not reorder the file.
    void timesRiseWhenTheClockGoesBack()
    {
        Bench b;
        QCOMPARE(b.recorder.start(b.path(), {}), QString());
        b.reading();
        b.clockMs = 0;  // 1970: far before the reading
        b.recorder.pauseTimeout();
        QCOMPARE(b.kinds(b.path()), QStringLiteral("rg"));
    }
};

QTEST_GUILESS_MAIN(RecorderTest)
#include "test_recorder.moc"
