// The longest time the window's thread stays away from its event loop while
// 200000 groups are saved to .xlsx: the window's Save now, which writes on a
// thread of its own, against the same save run on the window's thread, as
// Save ran it before, in the same run.
#include "core/export/save_workbook.h"
#include "support/wait.h"

#include "full_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 3;
// The loop is asked to come back every millisecond; a pause is the time
// between two of its visits.
constexpr int kTickMs = 1;
constexpr int kSaveTimeoutMs = 10 * 60 * 1000;
constexpr double kGoalMs = 50;

struct Pause {
    double longestMs = 0;
    double saveMs = 0;
};

// Runs `save` from the event loop and measures the loop's visits until `ended`.
Pause measure(const std::function<void()> &save, const std::function<bool()> &ended)
{
    QElapsedTimer clock;
    qint64 lastVisit = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastVisit);
        lastVisit = now;
    });
    bool started = false;
    QTimer::singleShot(0, [&] {
        clock.start();
        ticker.start(kTickMs);
        save();
        started = true;
    });
    waitUntil([&] { return started && ended(); }, kSaveTimeoutMs);
    const qint64 end = clock.nsecsElapsed();
    longest = std::max(longest, end - lastVisit);
    return {longest / 1e6, end / 1e6};
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Form1Harness window;
    full_store::fill(window);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.xlsx"));
    const Instrument &core = *window.core;

    Pause before, after;
    bool failed = false;
    for (int run = 0; run < kRuns; ++run) {
        const Pause onWindowThread = measure(
            [&] {
                const QString failure = saveWorkbook(core.store(), core.lssavesum(), core.memnum(),
                                                     core.secFlag(), {path, {}});
                failed |= !failure.isEmpty();
            },
            [] { return true; });
        const Pause offWindowThread = measure([&] { window.form->exportSheet(path); },
                                              [&] { return !window.form->isSaving(); });
        failed |= !window.dialogs.messages.isEmpty() || !QFileInfo(path).isFile();
        before.longestMs = std::max(before.longestMs, onWindowThread.longestMs);
        before.saveMs = std::max(before.saveMs, onWindowThread.saveMs);
        after.longestMs = std::max(after.longestMs, offWindowThread.longestMs);
        after.saveMs = std::max(after.saveMs, offWindowThread.saveMs);
    }
    if (failed) {
        std::fprintf(stderr, "bench_save_pause: a save failed\n");
        return 1;
    }
    std::printf("Save of %d groups to .xlsx: the window thread's longest pause (worst of %d)\n",
                full_store::kGroups, kRuns);
    std::printf("  on the window's thread (before): %8.1f ms   save %6.0f ms\n", before.longestMs,
                before.saveMs);
    std::printf("  on a thread of its own (now):    %8.1f ms   save %6.0f ms   (goal < %.0f ms)\n",
                after.longestMs, after.saveMs, kGoalMs);
    std::printf("  ratio before / now:              %8.1f x\n", before.longestMs / after.longestMs);
    return 0;
}
