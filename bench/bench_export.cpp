// Save of a full record store (200000 groups) to .xlsx: our time and peak
// memory, against Debian's python3-xlsxwriter writing the same cells in the
// same run.
#include "core/export/sheet_rows.h"
#include "support/form1_harness.h"
#include "support/wait.h"

#include "full_store.h"
#include "process_memory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

using full_store::kFirstGroup;
using full_store::kGroups;
// Ten minutes for the Python process to end; a timeout or a non-zero exit skips the baseline with
// whatever Python wrote to stderr.
constexpr int kPythonTimeoutMs = 10 * 60 * 1000;
constexpr int kSaveTimeoutMs = 10 * 60 * 1000;

// The same cells written by python3-xlsxwriter in its constant-memory mode.
// The texts come ready-made from a file that is read before the clock starts,
// so the baseline does no formatting at all.
constexpr char kPythonWriter[] = R"PY(
import sys, time, xlsxwriter
with open(sys.argv[1], encoding="utf-8") as f:
    lines = [line.rstrip("\n").split("\t") for line in f]
widths, headers, rows = [float(w) for w in lines[0]], lines[1], lines[2:]
start = time.perf_counter()
book = xlsxwriter.Workbook(sys.argv[2], {"constant_memory": True, "tmpdir": sys.argv[3]})
sheet = book.add_worksheet()
centre = book.add_format({"align": "center"})
for column, width in enumerate(widths):
    sheet.set_column(column, column, width)
sheet.merge_range(0, 0, 0, 4, "Harlune", centre)
for column, header in enumerate(headers):
    sheet.write_string(1, column, header, centre)
for r, row in enumerate(rows, start=2):
    for column in range(5):
        sheet.write_string(r, column, row[column], centre)
    sheet.write_number(r, 5, int(row[5]))
book.close()
print(time.perf_counter() - start)
)PY";

// Fills the window's record store once, in its constructor, so both benchmarks save the same
// groups; dir holds ours.xlsx, cells.tsv, writer.py and python.xlsx.
struct Fixture {
    Fixture() { full_store::fill(window); }

    Form1Harness window;
    QTemporaryDir dir;
};

// Stays null until main points it at a Fixture on its stack, which must happen before the
// benchmarks run, since they dereference it.
Fixture *fixture = nullptr;
// Zero means no successful save yet; otherwise it holds the fastest of the iterations, for main's
// summary.
double ourBestSeconds = 0;
double pythonSeconds = 0;
// The largest rise over all iterations of the peak (VmHWM) above the resident size (VmRSS)
// measured just before the save.
double peakAddedMiB = 0;
double peakTotalMiB = 0;

void BM_ExportXlsx(benchmark::State &state)
{
    const QString path = fixture->dir.filePath(QStringLiteral("ours.xlsx"));
    for (auto _ : state) {
        const double before = process_memory::statusMiB("VmRSS:");
        // When the peak cannot be reset, VmHWM may still hold an earlier high, so peakAddedMiB is
        // left unchanged for that iteration.
        const bool peakReset = process_memory::resetPeak();
        QElapsedTimer clock;
        clock.start();
        // The save goes on after exportSheet returns, so the clock only stops once isSaving turns
        // false.
        fixture->window.form->exportSheet(path);
        if (!waitUntil([] { return !fixture->window.form->isSaving(); }, kSaveTimeoutMs)) {
            state.SkipWithError("the export did not end");
            return;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        // Any message the window showed counts as a failure, as does a missing file.
        if (!fixture->window.dialogs.messages.isEmpty() || !QFileInfo(path).isFile()) {
            state.SkipWithError("the export failed");
            return;
        }
        if (ourBestSeconds == 0 || seconds < ourBestSeconds)
            ourBestSeconds = seconds;
        peakTotalMiB = process_memory::statusMiB("VmHWM:");
        if (peakReset)
            peakAddedMiB = std::max(peakAddedMiB, peakTotalMiB - before);
    }
    // The size of the file from the last iteration, in bytes divided twice by kKiBPerMiB.
    state.counters["file_MB"] =
        QFileInfo(path).size() / (process_memory::kKiBPerMiB * process_memory::kKiBPerMiB);
    state.counters["peak_added_MiB"] = peakAddedMiB;
}

// Writes the cell texts for the Python writer: widths, headers, then one line per group.
bool writeCells(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    const Instrument &core = *fixture->window.core;
    // Builds the same cells the export writes for group g; it is called twice per group, because
    // every row must be fitted before the widths line can be written first.
    auto rowOf = [&core](qint32 g) {
        return sheet_rows::rowCells(g, core.store().recordAt(g), core.secFlag());
    };
    sheet_rows::ColumnFit fit;
    for (qint32 g = kFirstGroup; g < kFirstGroup + kGroups; ++g)
        fit.addRow(rowOf(g));
    QStringList widths;
    for (int column = 0; column < sheet_rows::kColumnCount; ++column)
        widths << QString::number(fit.width(column));
    out << widths.join(QLatin1Char('\t')) << '\n';
    const std::array<QString, sheet_rows::kColumnCount> header = sheet_rows::headers();
    out << QStringList(header.begin(), header.end()).join(QLatin1Char('\t')) << '\n';
    for (qint32 g = kFirstGroup; g < kFirstGroup + kGroups; ++g) {
        const sheet_rows::RowCells row = rowOf(g);
        for (const QString &text : row.texts)
            out << text << '\t';
        // The count goes last, so the script finds it at index 5 and writes it as a number rather
        // than as text.
        out << row.charge << '\n';
    }
    // Write errors stay in the stream's status, so they are checked once, after every line.
    return out.status() == QTextStream::Ok;
}

void BM_PythonXlsxwriter(benchmark::State &state)
{
    const QString cells = fixture->dir.filePath(QStringLiteral("cells.tsv"));
    const QString script = fixture->dir.filePath(QStringLiteral("writer.py"));
    QFile scriptFile(script);
    if (!writeCells(cells) || !scriptFile.open(QIODevice::WriteOnly)
        || scriptFile.write(kPythonWriter) < 0) {
        state.SkipWithError("cannot prepare the Python baseline");
        return;
    }
    scriptFile.close();
    for (auto _ : state) {
        QProcess python;
        // The last argument is the temporary directory that constant-memory mode writes its part
        // files to.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {script, cells, fixture->dir.filePath(QStringLiteral("python.xlsx")),
                      fixture->dir.path()});
        if (!python.waitForFinished(kPythonTimeoutMs) || python.exitCode() != 0) {
            state.SkipWithError(python.readAllStandardError().constData());
            return;
        }
        // The script prints only the time it measured after reading the cells, so Python's
        // start-up and parsing are not counted; that figure becomes the manual iteration time.
        pythonSeconds = python.readAllStandardOutput().trimmed().toDouble();
        state.SetIterationTime(pythonSeconds);
    }
}

// Real time, because the save runs off the benchmark's thread while this thread waits.
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PythonXlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char **argv)
{
    // Without a display, Qt falls back to the offscreen platform unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Built after QApplication, because the harness holds widgets; it lives until main returns,
    // past the summary.
    Fixture shared;
    fixture = &shared;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nSave of %d groups to .xlsx\n", kGroups);
    std::printf("  ours (best of 3):        %8.0f ms   (goal <= 3000 ms)\n", ourBestSeconds * 1e3);
    std::printf("  python3-xlsxwriter:      %8.0f ms   (same cells, texts prepared in advance)\n",
                pythonSeconds * 1e3);
    // The ratio is printed only when both saves produced a time.
    if (ourBestSeconds > 0 && pythonSeconds > 0)
        std::printf("  ratio python / ours:     %8.1f x   (goal >= 3)\n",
                    pythonSeconds / ourBestSeconds);
    std::printf("  peak RSS added by export:%8.1f MiB (goal <= 100 MiB)\n", peakAddedMiB);
    std::printf("  peak RSS of the process: %8.1f MiB (record store and Qt included)\n",
                peakTotalMiB);
    return 0;
}
