// Live recording, each figure beside a baseline from the same run:
//   - what recording adds to each live reading (the line made, written and
//     now and then synced to the disk), against the reading's own work
//     without it, and as a share of a core at two readings a second;
//   - a linked, otherwise idle window with and without a recording, each
//     measured in turn (10 s each by default; the first argument changes it);
//   - a week of readings (1.2 million lines, 3 channels): reading the file,
//     opening it in a trend window up to its first paint, a full replot and
//     the numbers of the span in view, against reading the file's bytes
//     alone, and the peak memory it takes, against the process before it.
// Goals: recording <= 0.1 % of a core; the week opens in <= 2 s, replots in
// <= 50 ms and takes <= 200 MB at its peak.
//
// With `--pictures DIR` it only saves a picture of a day's recording
// reopened into DIR, for the documentation.
#include "core/export/csv_rows.h"
#include "core/recording/recorder.h"
#include "core/recording/recording_file.h"
#include "core/recording/span_stats.h"
#include "gui/plots/channel_plot.h"
#include "gui/plots/recording_window.h"
#include "process_memory.h"
#include "support/core_harness.h"
#include "support/cpu_use.h"
#include "support/recording_ui.h"
#include "support/sim_window.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

namespace {

constexpr int kDefaultWindowSeconds = 10;
constexpr int kReadingsTimed = 20000;
constexpr double kReadingsPerSecond = 2.0;
constexpr qint64 kReadingMs = 500;
constexpr qint64 kWeekOfReadings = 7 * 24 * 60 * 60 * 2;
constexpr qint64 kDayOfReadings = 24 * 60 * 60 * 2;
// The link is lost for ten seconds every hour: a gap in the lines.
constexpr qint64 kHourMs = 60 * 60 * 1000;
constexpr qint64 kLossMs = 10 * 1000;
constexpr int kReplotRuns = 15;
constexpr int kLinkTimeoutMs = 20000;
constexpr int kPaintTimeoutMs = 30000;
constexpr qint64 kChunkBytes = 1 << 20;

double msSince(const QElapsedTimer &clock) { return clock.nsecsElapsed() / 1e6; }

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void printFigure(const char *what, double value, const char *unit, double baseline,
                 const char *baselineName, const char *goal)
{
    std::printf("  %-40s %9.3f %s  (%7.2f x %s: %.3f %s)  %s\n", what, value, unit,
                baseline > 0 ? value / baseline : 0.0, baselineName, baseline, unit, goal);
}

// A current that swings slowly, with noise: a battery discharging over the
// days on I1 (mA), a load switching on I2 (A), a small leak on I3 (mA) that
// now and then overloads the range.
void readingAt(qint64 i, quint16 (&raw)[3], quint8 (&status)[3])
{
    const double day = i / double(kDayOfReadings);
    const int noise = int((quint64(i) * 2654435761u >> 9) % 40);
    raw[0] = quint16(12000 - int(day * 1100) + int(std::sin(i / 900.0) * 300) + noise);
    status[0] = 0x42;  // mA, two decimals
    raw[1] = quint16((i / 7200) % 3 == 0 ? 2500 + noise : 800 + noise);
    status[1] = 0x33;  // A, three decimals
    raw[2] = i % 4999 == 0 ? quint16(10000) : quint16(500 + int(std::sin(i / 60.0) * 80) + noise);
    status[2] = 0x43;  // mA, three decimals
}

// A recording of `readings` half-second steps ending now, as the recorder writes it.
bool writeRecording(const QString &path, qint64 readings)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk = csv_rows::liveHeader() + '\n';
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - readings * kReadingMs;
    for (qint64 i = 0; i < readings; ++i) {
        LiveHistory::Entry entry{};
        entry.msecsSinceEpoch = start + i * kReadingMs;
        entry.gap = entry.msecsSinceEpoch % kHourMs < kLossMs;
        readingAt(i, entry.raw, entry.status);
        chunk += csv_rows::liveLine(entry);
        if (chunk.size() >= kChunkBytes) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.resize(0);
        }
    }
    return file.write(chunk) == chunk.size();
}

// The file's bytes read in pieces and its lines counted: what any reader of
// it must do at least.
qint64 countLines(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    qint64 lines = 0;
    for (qint64 got; (got = file.read(chunk.data(), chunk.size())) > 0;)
        lines += std::count(chunk.constData(), chunk.constData() + got, '\n');
    return lines;
}

bool waitForPaint(QWidget *widget)
{
    struct Spy : QObject {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } spy;
    widget->installEventFilter(&spy);
    QElapsedTimer clock;
    clock.start();
    while (!spy.painted && clock.elapsed() < kPaintTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    widget->removeEventFilter(&spy);
    return spy.painted;
}

// The CPU time of kReadingsTimed live readings, each told by the instrument
// as the receive path tells it, with a recorder on a file or without one;
// the recorder's clock steps half a second a reading, so it syncs as often
// as it does at the real pace.
double readingsCpuMs(bool recording, const QString &path)
{
    CoreHarness h;
    h.link();
    Recorder recorder(*h.core, Recorder::Timing::Manual);
    qint64 clock = 0;
    recorder.setClock([&clock] { return clock; });
    if (recording && !recorder.start(path, {}).isEmpty())
        return -1;
    QByteArray reply = shortReply(0x33);
    const double before = processCpuMs();
    for (int i = 0; i < kReadingsTimed; ++i) {
        quint16 raw[3];
        quint8 status[3];
        readingAt(i, raw, status);
        for (int c = 0; c < 3; ++c) {
            reply[1 + 3 * c] = char(raw[c] / 100);
            reply[2 + 3 * c] = char(raw[c] % 100);
            reply[3 + 3 * c] = char(status[c]);
        }
        testing(h.core).senddat(frames::kLiveReading);
        h.receive(reply);
        clock += kReadingMs;
    }
    const double used = processCpuMs() - before;
    return recording && recorder.readings() != kReadingsTimed ? -1 : used;
}

void perReading(const QString &dir)
{
    const QString path = dir + QStringLiteral("/per-reading.csv");
    const double without = readingsCpuMs(false, path);
    const double with = readingsCpuMs(true, path);
    std::printf("Each live reading, %d of them, the recorder on a file on the disk\n",
                kReadingsTimed);
    const double withoutUs = without * 1000 / kReadingsTimed;
    const double withUs = with * 1000 / kReadingsTimed;
    printFigure("a reading, recorded", withUs, "us", withoutUs, "not recorded", "");
    const double addedShare = (withUs - withoutUs) / 1e6 * kReadingsPerSecond * 100;
    std::printf("  %-40s %9.4f %% of one core at 2 readings/s  (goal <= 0.1 %%)\n",
                "what recording adds", addedShare);
}

double cpuPercentOver(int seconds) { return 100 * cpuShareOver(seconds * 1000); }

void idleWindow(const QString &dir, int seconds)
{
    SimWindow w;
    if (!waitUntil([&] { return w.isLinked(); }, kLinkTimeoutMs)) {
        std::printf("the window did not link\n");
        return;
    }
    Recorder recorder(*w.core);
    std::vector<double> plain, recorded;
    // In turn, twice, so that a change in the machine's load falls on both.
    for (int round = 0; round < 2; ++round) {
        plain.push_back(cpuPercentOver(seconds));
        recorder.start(dir + QStringLiteral("/idle-%1.csv").arg(round), {});
        recorded.push_back(cpuPercentOver(seconds));
        recorder.stop();
    }
    const double without = (plain[0] + plain[1]) / 2;
    const double with = (recorded[0] + recorded[1]) / 2;
    std::printf("\nA linked, idle window, %d s per state, each twice in turn\n", seconds);
    printFigure("recording", with, "% ", without, "not recording", "");
    std::printf("  %-40s %9.3f %% of one core  (the machine's noise is larger; see above)\n",
                "difference", with - without);
}

void week(const QString &dir, UiSeam &ui, QWidget &mainWindow)
{
    const QString path = dir + QStringLiteral("/week.csv");
    if (!writeRecording(path, kWeekOfReadings)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return;
    }
    std::printf("\nA week of readings: %lld lines, %.1f MB\n",
                static_cast<long long>(kWeekOfReadings), QFile(path).size() / 1e6);

    QElapsedTimer clock;
    clock.start();
    const qint64 lines = countLines(path);
    const double bytesMs = msSince(clock);
    if (lines != kWeekOfReadings + 1)
        std::printf("  (counted %lld lines)\n", static_cast<long long>(lines));

    const double rssBefore = process_memory::statusMiB("VmRSS:");
    process_memory::resetPeak();
    clock.restart();
    recording_file::Loaded loaded = recording_file::read(path);
    const double readMs = msSince(clock);
    const qint64 readings = loaded.lines;
    auto *window = new RecordingWindow(std::move(loaded), path, ui, &mainWindow);
    window->openOrRaise();
    waitForPaint(window->plot());
    const double openMs = msSince(clock);
    const double peak = process_memory::statusMiB("VmHWM:");

    printFigure("reading the file into a history", readMs, "ms", bytesMs, "reading its bytes", "");
    printFigure("opened, up to the first paint", openMs, "ms", bytesMs, "reading its bytes",
                "(goal <= 2000 ms)");
    std::vector<double> replots;
    for (int i = 0; i < kReplotRuns; ++i) {
        clock.restart();
        window->plot()->replot(QCustomPlot::rpImmediateRefresh);
        replots.push_back(msSince(clock));
    }
    // The numbers of every span a pan or zoom shows, from a week down to a
    // minute: the index as the window keeps it, against going through the
    // entries of the span.
    const LiveHistory &history = window->history();
    const SpanIndex index(history);
    const qint64 oldestMs = history.at(0).msecsSinceEpoch;
    const qint64 newestMs = history.at(history.size() - 1).msecsSinceEpoch;
    std::vector<double> spans, scans;
    qint64 counted = 0;
    for (qint64 span = newestMs - oldestMs; span >= 60 * 1000; span /= 2) {
        const qint64 from = oldestMs + (newestMs - oldestMs - span) / 3;
        clock.restart();
        const SpanStats stats = index.over(from, from + span);
        spans.push_back(msSince(clock));
        clock.restart();
        SpanStats scanned;
        for (qsizetype i = 0; i < history.size(); ++i) {
            const LiveHistory::Entry &e = history.at(i);
            if (e.msecsSinceEpoch >= from && e.msecsSinceEpoch <= from + span)
                scanned.addEntry(e);
        }
        scans.push_back(msSince(clock));
        counted += stats.readings - scanned.readings;  // 0 when they agree
    }
    // The baseline: the same window showing ten minutes of it.
    const double newest = window->plot()->channel(0)->data()->constEnd()[-1].key;
    window->plot()->xAxis->setRange(newest - 600, newest);
    std::vector<double> small;
    for (int i = 0; i < kReplotRuns; ++i) {
        clock.restart();
        window->plot()->replot(QCustomPlot::rpImmediateRefresh);
        small.push_back(msSince(clock));
    }
    printFigure("full replot, the whole week", median(replots), "ms", median(small),
                "10 minutes of it", "(goal <= 50 ms)");
    printFigure("the numbers of a span in view, median", median(spans), "ms", median(scans),
                "its entries gone through", "");
    if (counted != 0)
        std::printf("  (the index and the entries disagree by %lld readings)\n",
                    static_cast<long long>(counted));
    std::printf("  (%lld lines read)\n", static_cast<long long>(readings));
    std::printf("  %-40s %9.1f MB  (%.1f MB before it; %.1f MB added)  (goal <= 200 MB)\n",
                "peak memory, the process", peak, rssBefore, peak - rssBefore);
    window->close();
    QCoreApplication::processEvents();
}

int pictures(const QString &dir, UiSeam &ui, QWidget &mainWindow)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("harlune-day.csv"));
    if (!writeRecording(path, kDayOfReadings))
        return 1;
    RecordingWindow window(recording_file::read(path), path, ui, &mainWindow);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1100, 760);
    // Logarithmic, as a user would switch it, so that mA and A both show their shape.
    if (auto *yScale = window.findChild<QComboBox *>())
        yScale->setCurrentIndex(1);
    window.openOrRaise();
    waitForPaint(window.plot());
    const QString picture = dir + QStringLiteral("/recording.png");
    if (!window.grab().save(picture)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(picture));
        return 1;
    }
    std::printf("%s\n", qPrintable(picture));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordingUi ui;
    QWidget mainWindow;
    const QStringList args = app.arguments();
    const qsizetype picturesAt = args.indexOf(QStringLiteral("--pictures"));
    if (picturesAt > 0 && picturesAt + 1 < args.size())
        return pictures(args.at(picturesAt + 1), ui, mainWindow);
    const int seconds = argc > 1 ? std::max(1, args.at(1).toInt()) : kDefaultWindowSeconds;
    QTemporaryDir dir;
    // The week first, before other work leaves memory to reuse.
    week(dir.path(), ui, mainWindow);
    std::printf("\n");
    perReading(dir.path());
    idleWindow(dir.path(), seconds);
    return 0;
}
