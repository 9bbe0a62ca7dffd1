/*
 * Turns a name from the command line into one of three output kinds and writes a range of groups
 * to it. forPath fixes the kind once, problem can be asked before reading, and write does the work
 * afterwards. Standard output gets CSV straight onto stdout. Every other kind first asks
 * kept_file::destinationFor where the result may go, then writes through writeTo.
 */
#include "cli/output_file.h"

#include "core/export/kept_file.h"
#include "core/export/save_csv.h"
#include "core/export/save_workbook.h"
#include "core/export/scratch_save.h"
#include "platform/console_output.h"
#include "platform/system_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
const QString kStandardOutputName = QStringLiteral("-");
const QString kCsvSuffix = QStringLiteral("csv");

bool isStreamPath(const QString &path)
{
    return FileLayer::system().kindOf(path) == FileLayer::Kind::Stream;
}
}  // namespace

std::optional<OutputFile> OutputFile::forPath(const QString &path)
{
    // "-" is checked before any extension, so it always means standard output.
    if (path == kStandardOutputName)
        return OutputFile(Kind::CsvStandardOutput, path, {});
    // The suffix check ignores case, so "out.CSV" is CSV too.
    if (QFileInfo(path).suffix().compare(kCsvSuffix, Qt::CaseInsensitive) == 0)
        return OutputFile(Kind::CsvFile, path, {});
    if (const std::optional<export_target::SheetFormat> format = export_target::formatOf(path))
        return OutputFile(Kind::Workbook, path, *format);
    // /dev/stdout, a pipe made with mkfifo: CSV, as on standard output.
    if (isStreamPath(path))
        return OutputFile(Kind::CsvFile, path, {});
    return std::nullopt;
}

QString OutputFile::problem(qint32 first, qint32 count) const
{
    switch (kind_) {
    case Kind::Workbook: {
        // The workbook's own limits are reported first. The target's writability is checked only
        // when the workbook has no such problem.
        const QString problem = workbookProblem({path_, format_}, first, count);
        return problem.isEmpty() ? scratch_save::targetProblem(path_) : problem;
    }
    case Kind::CsvFile: return scratch_save::targetProblem(path_);
    // Standard output has nothing to check ahead, so its failures only show while writing.
    case Kind::CsvStandardOutput: break;
    }
    return QString();
}

QString OutputFile::writeTo(const QString &path, const RecordStore &store, qint32 first,
                            qint32 count, quint8 secFlag, const CsvForm &form) const
{
    if (kind_ == Kind::Workbook)
        return saveWorkbook(store, first, count, secFlag, {path, format_});
    return save_csv::save(store, first, count, secFlag, path, form);
}

OutputFile::Outcome OutputFile::write(const RecordStore &store, qint32 first, qint32 count,
                                      quint8 secFlag, bool whole, const CsvForm &form) const
{
    Outcome outcome;
    // Standard output skips kept_file, since there is no user file to keep. A failed write is told
    // apart by its system error.
    if (kind_ == Kind::CsvStandardOutput) {
        console_output::StreamDevice out(stdout);
        outcome.path = shownName();
        if (save_csv::write(out, store, first, count, secFlag, form))
            return outcome;
        const int error = out.systemError();
        // A broken pipe means the reader closed early, which is ReaderGone rather than Failed.
        outcome.kind = system_error::causeOf(error) == system_error::Cause::BrokenPipe
                           ? Outcome::Kind::ReaderGone
                           : Outcome::Kind::Failed;
        outcome.failure = standardOutputFailure(error);
        return outcome;
    }
    const kept_file::Destination to = kept_file::destinationFor(path_, count, whole);
    switch (to.kind) {
    // With nothing to write, the outcome is Kept and its path stays empty.
    case kept_file::Destination::Kind::Nothing: outcome.kind = Outcome::Kind::Kept; return outcome;
    case kept_file::Destination::Kind::Beside:
        outcome.beside = true;
        // An empty path beside the file means no partial name was free. The user's file is left
        // untouched.
        if (to.path.isEmpty()) {
            outcome.kind = Outcome::Kind::Failed;
            outcome.failure =
                QCoreApplication::translate("harlune-cli",
                                            "没有写入：读取没有完成，而“%"
                                            "1”旁边部分结果的文件名都已被占用。原有文件保持不变。")
                    .arg(shownName());
            return outcome;
        }
        break;
    case kept_file::Destination::Kind::Target: break;
    }
    // The path told to the user is the one actually written, which for Beside is not path_.
    outcome.path = QDir::toNativeSeparators(to.path);
    // writeTo returns an empty string on success, which leaves the kind at Written.
    outcome.failure = writeTo(to.path, store, first, count, secFlag, form);
    if (!outcome.failure.isEmpty())
        outcome.kind = Outcome::Kind::Failed;
    return outcome;
}

QString OutputFile::shownName() const
{
    return kind_ == Kind::CsvStandardOutput ? QCoreApplication::translate("harlune-cli", "标准输出")
                                            : QDir::toNativeSeparators(path_);
}

bool OutputFile::isStream() const
{
    // A CsvFile path can still be a pipe or device, so the file layer is asked again.
    return kind_ == Kind::CsvStandardOutput || isStreamPath(path_);
}

QString OutputFile::standardOutputFailure(int code)
{
    return QCoreApplication::translate("harlune-cli", "写入标准输出时出错：%1")
        .arg(system_error::inUserWords(code));
}
