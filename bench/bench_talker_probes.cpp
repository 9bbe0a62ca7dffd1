// How often the search probes a device that is not the instrument: a talker
// (random bytes to every request) on COM2, beside a silent device on COM4
// and nothing else, while `harlune-cli find` searches for a minute. Each
// probe opens the port (raising DTR, which resets many boards) and writes to
// the device. The silent device is probed every cycle, as every device was
// before; its count is the baseline from the same run.
//
//   bench_talker_probes [OTHER_HARLUNE_CLI]
//
// With another build's harlune-cli (the one before a change), both are run
// one after the other. HARLUNE_BENCH_SECONDS sets the time (default 60).
#include "sim/pty_instrument.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kDefaultSeconds = 60;
constexpr int kMsPerSecond = 1000;
constexpr int kEndWithinMs = 5000;

struct Counts {
    int talker = 0;
    int silent = 0;
};

Counts probesDuring(const QString &program, int seconds)
{
    QTemporaryDir ports;
    sim::SimOptions talks;
    talks.instrument.talker = sim::Talker::Random;
    sim::PtyInstrument talker(ports.path(), 2, talks);
    // An echo is shorter than any reply: to the search, a silent device.
    sim::SimOptions echoes;
    echoes.instrument.talker = sim::Talker::Echo;
    sim::PtyInstrument silent(ports.path(), 4, echoes);

    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HARLUNE_PORT_DIR"), ports.path());
    cli.setProcessEnvironment(env);
    cli.start(program,
              {QStringLiteral("--timeout"), QString::number(seconds), QStringLiteral("find")});
    cli.waitForStarted();
    waitUntil([&] { return cli.state() == QProcess::NotRunning; },
              seconds * kMsPerSecond + kEndWithinMs);
    cli.kill();
    cli.waitForFinished();
    return {talker.instrument().requestCount(sim::Command::Probe),
            silent.instrument().requestCount(sim::Command::Probe)};
}

void report(const char *which, const Counts &c, int seconds)
{
    const double perMinute = 60.0 / seconds;
    std::printf("%-8s talker on COM2: %6.1f probes/min   silent device on COM4: %6.1f probes/min"
                "   (talker %.3f x silent)\n",
                which, c.talker * perMinute, c.silent * perMinute,
                c.silent > 0 ? double(c.talker) / c.silent : 0.0);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("HARLUNE_BENCH_SECONDS", &ok);
    const int seconds = ok && wanted > 0 ? wanted : kDefaultSeconds;
    std::printf("probes over %d s of harlune-cli find\n", seconds);
    if (argc > 1)
        report("before", probesDuring(QString::fromLocal8Bit(argv[1]), seconds), seconds);
    report("now",
           probesDuring(QCoreApplication::applicationDirPath() + QStringLiteral("/harlune-cli"),
                        seconds),
           seconds);
    return 0;
}
