// End to end through pseudo-terminals: the ports as the system sees them.
// One program per device, whatever link each reaches it by, with the holder
// named; a device the user may not open told with the fix; `ports` in both
// forms; another kind of device left alone while it stays; a port directory
// in the environment that does not exist told about.
#include "sim/pty_instrument.h"
#include "support/cli_process.h"
#include "support/lock_files.h"
#include "support/sim_core.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr int kFindWithinMs = 10000;
constexpr int kCliEndsWithinMs = 15000;
// Longer than a few whole search cycles.
constexpr int kSeveralCyclesMs = 3000;
const QStringList kShortSearch{QStringLiteral("--timeout"), QStringLiteral("1")};

// A second port directory whose COM5 leads to the same device as `device`.
struct OtherLink {
    explicit OtherLink(const QString &device)
    {
        QFile::link(QFileInfo(device).canonicalFilePath(), dir.filePath(QStringLiteral("COM5")));
    }
    QTemporaryDir dir;
};

QString busyBy(const QString &program, qint64 pid)
{
    return QStringLiteral("设备忙：%1（进程 %2）正在使用").arg(program).arg(pid);
}

// The window program, holding whatever it finds in `portDir`.
struct WindowProgram {
    explicit WindowProgram(const QString &portDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HARLUNE_PORT_DIR"), portDir);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/harlune"));
    }
    ~WindowProgram()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(kFindWithinMs);
    }
    QProcess process;
};

QJsonObject portIn(const QJsonArray &ports, int port)
{
    for (const QJsonValue &p : ports) {
        if (p.toObject().value(QStringLiteral("port")).toInt() == port)
            return p.toObject();
    }
    return {};
}

}  // namespace

class EndToEndPortsTest : public QObject {
    Q_OBJECT
private slots:
    // The device is held through one link; harlune-cli, reaching it through
    // another, is refused as busy and told who holds it: exit 6.
    void aSecondProgramIsRefusedAsBusy_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("the window holds it") << true;
        QTest::newRow("another harlune-cli holds it") << false;
    }
    void aSecondProgramIsRefusedAsBusy()
    {
        QFETCH(bool, window);
        QTemporaryDir ports;
        sim::PtyInstrument instrument(ports.path(), 3);
        const QString device = ports.filePath(QStringLiteral("COM3"));
        std::unique_ptr<WindowProgram> program;
        std::unique_ptr<CliProcess> cli;
        qint64 holder = 0;
        if (window) {
            program = std::make_unique<WindowProgram>(ports.path());
            holder = program->process.processId();
        } else {
            cli = std::make_unique<CliProcess>(ports.path());
            cli->start({QStringLiteral("live")});
            holder = cli->processId();
        }
        // The holder ends as a user ends it, and takes its lock with it.
        const auto endHolder = qScopeGuard([&] {
            if (cli) {
                cli->signal(SIGTERM);
                cli->finish(kCliEndsWithinMs);
            }
        });
        QVERIFY(waitUntil([&] { return !lockFilesOf(device).isEmpty(); }, kFindWithinMs));
        QFile lock(lockFilesOf(device).constFirst());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const QString program_ = window ? QStringLiteral("harlune") : QStringLiteral("harlune-cli");
        QCOMPARE(lock.readAll().split('\n').mid(0, 2),
                 (QList<QByteArray>{QByteArray::number(holder), program_.toUtf8()}));

        OtherLink other(device);
        CliProcess second(other.dir.path());
        QVERIFY(second.run(kShortSearch + QStringList{QStringLiteral("count")}, kCliEndsWithinMs));
        QCOMPARE(second.exitCode(), 6);
        QVERIFY2(second.err().contains(busyBy(program_, holder)), qPrintable(second.err()));
        QVERIFY(!second.err().contains(QStringLiteral("No error")));
        QCOMPARE(second.out(), QString());
    }

    // A lock that another program left is respected while that program
    // lives, whatever it wrote in it, and taken over once it is gone.
    void lockFilesOfOtherPrograms_data()
    {
        QTest::addColumn<bool>("alive");
        QTest::addColumn<bool>(
            "uucp");  // the pid alone in ten columns, as uucp and minicom write it
        QTest::newRow("uucp's, its program running") << true << true;
        QTest::newRow("QSerialPort's, its program running") << true << false;
        QTest::newRow("uucp's, its program gone") << false << true;
        QTest::newRow("QSerialPort's, its program gone") << false << false;
    }
    void lockFilesOfOtherPrograms()
    {
        QFETCH(bool, alive);
        QFETCH(bool, uucp);
        QTemporaryDir ports;
        sim::PtyInstrument instrument(ports.path(), 3);
        QProcess other;
        other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(other.waitForStarted());
        const qint64 pid = other.processId();
        if (!alive) {
            other.kill();
            other.waitForFinished();
        }
        const QString device = ports.filePath(QStringLiteral("COM3"));
        const QString lockPath = QStringLiteral("/var/lock/LCK..")
                                 + QFileInfo(device).canonicalFilePath().mid(5).replace('/', '_');
        QFile lock(lockPath);
        QVERIFY2(lock.open(QIODevice::WriteOnly | QIODevice::NewOnly),
                 qPrintable(lockPath + QLatin1Char(' ') + lock.errorString()));
        lock.write(uucp ? QByteArray::number(pid).rightJustified(10) + '\n'
                        : QByteArray::number(pid) + "\nsleep\n"
                              + QSysInfo::machineHostName().toUtf8() + '\n');
        lock.close();

        CliProcess cli(ports.path());
        QVERIFY(cli.run(kShortSearch + QStringList{QStringLiteral("find")}, kCliEndsWithinMs));
        if (alive) {
            QCOMPARE(cli.exitCode(), 6);
            QVERIFY2(cli.err().contains(busyBy(QStringLiteral("sleep"), pid)),
                     qPrintable(cli.err()));
            QVERIFY(QFile::exists(lockPath));
            QFile::remove(lockPath);
        } else {
            QCOMPARE(cli.exitCode(), 0);
            QCOMPARE(cli.out(), QStringLiteral("COM3 %1\n").arg(device));
            QVERIFY(!QFile::exists(lockPath));  // taken over, and removed on the way out
        }
    }

    // A device the user may not open is told so, with the fix, and not as
    // "No error"; only such ports: exit 6.
    void aDeviceTheUserMayNotOpen()
    {
        QTemporaryDir ports;
        QVERIFY(QFile::setPermissions(ports.path(), QFile::ReadOwner | QFile::WriteOwner
                                                        | QFile::ExeOwner | QFile::ReadOther
                                                        | QFile::ExeOther));
        sim::SimOptions forbidden;
        forbidden.deviceMode = 0;
        sim::PtyInstrument instrument(ports.path(), 4, forbidden);
        QVERIFY(instrument.isLinked());
        CliProcess cli(ports.path());
        cli.runUnprivileged();
        QVERIFY(cli.run(kShortSearch + QStringList{QStringLiteral("find")}, kCliEndsWithinMs));
        QCOMPARE(cli.exitCode(), 6);
        QVERIFY2(
            cli.err().contains(QStringLiteral("COM4 = %1：无权限：请把用户加入 dialout 组"
                                              "（sudo usermod -aG dialout $USER，然后重新登录）")
                                   .arg(ports.filePath(QStringLiteral("COM4")))),
            qPrintable(cli.err()));
        QCOMPARE(instrument.instrument().requestCount(sim::Command::Probe), 0);
    }

    // `ports` probes each port once and tells what each is: the instrument,
    // another kind of device, a silent one, and a link to a device that is
    // not plugged in; as a table, and as JSON.
    void portsTellsWhatEachPortIs()
    {
        QTemporaryDir ports;
        sim::PtyInstrument instrument(ports.path(), 3);
        sim::SimOptions talks;
        talks.instrument.talker = sim::Talker::Random;
        sim::PtyInstrument talker(ports.path(), 2, talks);
        sim::PtyInstrument silent(ports.path(), 4);
        silent.setSilent(true);
        const QString unplugged = QStringLiteral("/dev/serial/by-id/usb-harlune-test-unplugged");
        QVERIFY(QFile::link(unplugged, ports.filePath(QStringLiteral("COM5"))));

        CliProcess json(ports.path());
        QVERIFY(json.run({QStringLiteral("ports"), QStringLiteral("--json")}, kCliEndsWithinMs));
        QCOMPARE(json.exitCode(), 0);
        const QJsonArray list = QJsonDocument::fromJson(json.out().toUtf8()).array();
        QCOMPARE(list.size(), 16);
        struct Expected {
            int port;
            const char *state;
            QJsonValue probe;
            QJsonValue path;
        };
        const Expected expected[] = {
            {2, "open", QStringLiteral("not_instrument"), talker.devicePath()},
            {3, "open", QStringLiteral("instrument"), instrument.devicePath()},
            {4, "open", QStringLiteral("silent"), silent.devicePath()},
            {5, "missing", QJsonValue::Null, unplugged},
            {6, "missing", QJsonValue::Null, QJsonValue::Null},
        };
        for (const Expected &e : expected) {
            const QJsonObject p = portIn(list, e.port);
            QCOMPARE(p.value(QStringLiteral("state")).toString(), QLatin1String(e.state));
            QCOMPARE(p.value(QStringLiteral("probe")), e.probe);
            QCOMPARE(p.value(QStringLiteral("path")), e.path);
            QCOMPARE(p.value(QStringLiteral("device")).toString(),
                     ports.filePath(QStringLiteral("COM%1").arg(e.port)));
            QCOMPARE(p.value(QStringLiteral("present")).toBool(), e.path.isString() && e.port != 5);
        }
        QCOMPARE(talker.instrument().requestCount(sim::Command::Probe), 1);

        CliProcess table(ports.path());
        QVERIFY(table.run({QStringLiteral("ports")}, kCliEndsWithinMs));
        QCOMPARE(table.exitCode(), 0);
        const QStringList lines = table.out().split('\n');
        QCOMPARE(lines.size(), 1 + 16 + 1);  // header, the ports, the last line's end
        const auto line = [&](int port) { return lines.value(port).simplified(); };
        QCOMPARE(line(2), QStringLiteral("COM2 %1 → %2 - 不是本仪器 可以打开")
                              .arg(ports.filePath("COM2"), talker.devicePath()));
        QCOMPARE(line(3), QStringLiteral("COM3 %1 → %2 - 本仪器 可以打开")
                              .arg(ports.filePath("COM3"), instrument.devicePath()));
        QCOMPARE(line(4), QStringLiteral("COM4 %1 → %2 - 无应答 可以打开")
                              .arg(ports.filePath("COM4"), silent.devicePath()));
        QCOMPARE(
            line(5),
            QStringLiteral("COM5 %1 → %2 - - 设备不存在").arg(ports.filePath("COM5"), unplugged));
        // The columns line up.
        const qsizetype probeColumn = lines[2].indexOf(QStringLiteral("不是本仪器"));
        QCOMPARE(lines[3].indexOf(QStringLiteral("本仪器")), probeColumn);
        QCOMPARE(lines[4].indexOf(QStringLiteral("无应答")), probeColumn);
    }

    // A device of another kind on COM2 gets one probe while it stays, not
    // one a cycle; the instrument in its place is probed and found.
    void aTalkerIsLeftAloneUntilReplaced()
    {
        SimCore s({}, 3, false);
        s.killInstrument();
        sim::SimOptions talks;
        talks.instrument.talker = sim::Talker::Random;
        auto talker = std::make_unique<sim::PtyInstrument>(s.portDir.path(), 2, talks);
        // An echo is shorter than any reply: to the search, a silent device.
        sim::SimOptions echoes;
        echoes.instrument.talker = sim::Talker::Echo;
        sim::PtyInstrument silent(s.portDir.path(), 4, echoes);
        s.core->load();
        waitUntil([] { return false; }, kSeveralCyclesMs);
        QCOMPARE(talker->instrument().requestCount(sim::Command::Probe), 1);
        QVERIFY(silent.instrument().requestCount(sim::Command::Probe) >= 3);

        talker.reset();
        sim::PtyInstrument instrument(s.portDir.path(), 2);
        QVERIFY(waitUntil([&] { return s.isLinked(); }, kFindWithinMs));
        QCOMPARE(s.core->serial().CommPort(), qint16(2));
    }

    // --device searches that one device, under any name, as COM1.
    void aDeviceByItsLink()
    {
        QTemporaryDir ports;
        sim::PtyInstrument instrument(ports.path(), 7);
        QTemporaryDir byId;
        const QString link = byId.filePath(QStringLiteral("usb-harlune-instrument-if00"));
        QVERIFY(QFile::link(instrument.devicePath(), link));
        CliProcess cli(QStringLiteral("/nonexistent"));
        QVERIFY(
            cli.run({QStringLiteral("--device"), link, QStringLiteral("find")}, kCliEndsWithinMs));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(cli.out(), QStringLiteral("COM1 %1\n").arg(link));
    }

    // A port directory in the environment that does not exist is told on
    // standard error, and the system's ports are searched instead.
    void aMissingPortDirectoryIsWarnedAbout_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("harlune-cli") << false;
        QTest::newRow("the window") << true;
    }
    void aMissingPortDirectoryIsWarnedAbout()
    {
        QFETCH(bool, window);
        const QString missing = QStringLiteral("/nonexistent/harlune-ports");
        const QString warning =
            QStringLiteral("HARLUNE_PORT_DIR：'%1' 不是目录，使用系统的串口").arg(missing);
        if (window) {
            WindowProgram program(missing);
            QByteArray err;
            QVERIFY(waitUntil(
                [&] {
                    err += program.process.readAllStandardError();
                    return err.contains(warning.toUtf8());
                },
                kFindWithinMs));
            return;
        }
        CliProcess cli(missing);
        QVERIFY(cli.run({QStringLiteral("ports"), QStringLiteral("--json")}, kCliEndsWithinMs));
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY2(cli.err().startsWith(warning), qPrintable(cli.err()));
        const QJsonArray list = QJsonDocument::fromJson(cli.out().toUtf8()).array();
        QCOMPARE(portIn(list, 1).value(QStringLiteral("device")).toString(),
                 QStringLiteral("/dev/ttyUSB0"));
    }
};

QTEST_GUILESS_MAIN(EndToEndPortsTest)
#include "test_e2e_ports.moc"
