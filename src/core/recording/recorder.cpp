#include "core/recording/recorder.h"

#include "core/export/csv_rows.h"
#include "core/instrument.h"
#include "core/recording/recording_lines.h"
#include "platform/system_error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The end of a file in which its last whole line is found: far more than
// the longest line.
constexpr qint64 kTailBytes = 4096;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QString why(int systemError)
{
    return systemError != 0 ? system_error::inUserWords(systemError)
                            : QCoreApplication::translate("recorder", "系统没有写入任何数据");
}

QString cannotStart(const QString &path, int systemError)
{
    return QCoreApplication::translate("recorder", "无法开始记录到文件“%1”。\n原因：%2")
        .arg(shown(path), why(systemError));
}

}  // namespace

Recorder::Recorder(const Instrument &instrument, Timing timing, FileLayer &files, QObject *parent)
    : QObject(parent), instrument_(instrument), files_(files), timing_(timing),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    pauseTimer_.setSingleShot(true);
    pauseTimer_.setInterval(kPauseMs);
    connect(&pauseTimer_, &QTimer::timeout, this, &Recorder::pauseTimeout);
    connect(&instrument, &Instrument::liveReading, this, &Recorder::takeReading);
    connect(&instrument, &Instrument::linkChanged, this, [this](bool linked) {
        if (!linked)
            writeGap();
    });
    connect(&instrument, &Instrument::portLost, this, &Recorder::writeGap);
}

// Whoever listens may be going away with the recorder: the file is closed
// whole, and nobody is told.
Recorder::~Recorder()
{
    const QSignalBlocker quiet(this);
    stop();
}

QString Recorder::start(const QString &path, const Options &options)
{
    stop();
    const QString failure = open(path, options);
    if (!failure.isEmpty())
        return failure;
    // After an earlier recording in the same file: its last reading and the
    // next one are not joined.
    writeGap();
    return QString();
}

QString Recorder::open(const QString &path, const Options &options)
{
    path_ = path;
    form_ = options.form;
    bytes_ = 0;
    readings_ = 0;
    syncedReadings_ = 0;
    lastTimeMs_ = std::numeric_limits<qint64>::min();
    lastWasGap_ = true;

    // A recording is kept in a regular file. A pipe or a device can be
    // neither synced nor gone on after, a pipe would hold the start back
    // until its reader came, and neither may be replaced by a file.
    if (files_.kindOf(path) == FileLayer::Kind::Stream)
        return QCoreApplication::translate("recorder",
                                           "无法开始记录：“%1”是管道或设备；记录只写入普通文件。")
            .arg(shown(path));
    // A folder, or a file that may not be written.
    int error = files_.targetProblem(path);
    if (error != 0)
        return cannotStart(path, error);
    const bool exists = QFileInfo::exists(path);
    if (exists && options.existing == Existing::Append) {
        const QString refusal = prepareAppend(path);
        if (!refusal.isEmpty())
            return refusal;
        qint64 size = 0;
        error = files_.size(path, &size);
        if (error == 0)
            error = files_.openAppend(path, &handle_);
        // The cut line an interrupted write left goes; the file ends whole again.
        if (error == 0 && size > bytes_ && (error = files_.truncate(handle_, bytes_)) != 0)
            files_.close(handle_);
        if (error != 0)
            return cannotStart(path, error);
    } else {
        if (exists && options.existing == Existing::Replace && (error = files_.remove(path)) != 0)
            return cannotStart(path, error);
        if ((error = files_.createNew(path, &handle_)) != 0) {
            if (system_error::causeOf(error) == system_error::Cause::Exists)
                return QCoreApplication::translate("recorder", "无法开始记录：文件“%1”已存在。")
                    .arg(shown(path));
            return cannotStart(path, error);
        }
    }
    open_ = true;
    if (bytes_ == 0) {
        const QByteArray header = csv_form::fileStart(form_) + csv_rows::liveHeader(form_) + '\n';
        qint64 written = 0;
        error = files_.write(handle_, header.constData(), header.size(), &written);
        if (error == 0 && written != header.size())
            error = files_.truncate(handle_, 0);
        if (error == 0)
            bytes_ = written == header.size() ? header.size() : 0;
    }
    if (error == 0)
        error = files_.sync(handle_);
    if (error != 0 || bytes_ == 0) {
        close();
        if (!exists || options.existing != Existing::Append)
            files_.remove(path);  // the file this made, and nothing of the user's
        return cannotStart(path, error);
    }
    syncedBytes_ = bytes_;
    lastSyncMs_ = clock_();
    return QString();
}

// Finds where the file's last whole line ends (bytes_), and its time and
// kind; a file that is not a recording of the same form is refused.
QString Recorder::prepareAppend(const QString &path)
{
    const QString notSame = QCoreApplication::translate(
                                "recorder", "无法接着记录：文件“%1”不是同样格式的 Harlune 记录。")
                                .arg(shown(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("recorder", "无法接着记录到文件“%1”。\n原因：%2")
            .arg(shown(path), file.errorString());
    const qint64 size = file.size();
    if (size == 0)
        return QString();  // the header is written as into a new file
    const QByteArray header = csv_form::fileStart(form_) + csv_rows::liveHeader(form_) + '\n';
    if (file.read(header.size()) != header)
        return notSame;
    const qint64 tailStart = std::max<qint64>(header.size() - 1, size - kTailBytes);
    if (!file.seek(tailStart))
        return notSame;
    const QByteArray tail = file.readAll();
    const qsizetype lastFeed = tail.lastIndexOf('\n');
    if (lastFeed < 0)
        return notSame;
    bytes_ = tailStart + lastFeed + 1;
    if (bytes_ == header.size())
        return QString();  // no line yet
    // The header's own line feed is in the tail unless the last line is
    // longer than any Harlune writes.
    const qsizetype previousFeed = lastFeed > 0 ? tail.lastIndexOf('\n', lastFeed - 1) : -1;
    if (previousFeed < 0)
        return notSame;
    const qsizetype lineStart = previousFeed + 1;
    recording_lines::Layout layout;
    layout.separator = form_.separator;
    layout.byteOrderMark = form_.spreadsheet;
    recording_lines::LocalClock clock;
    LiveHistory::Entry last;
    if (!recording_lines::parse(QByteArrayView(tail).sliced(lineStart, lastFeed - lineStart),
                                layout, clock, &last))
        return notSame;
    lastTimeMs_ = last.msecsSinceEpoch;
    lastWasGap_ = last.gap;
    return QString();
}

QString Recorder::stop()
{
    if (!open_)
        return QString();
    if (const int error = files_.sync(handle_))
        return fail(error, syncedBytes_, syncedReadings_);
    close();
    emit stopped(QString());
    return QString();
}

void Recorder::pauseTimeout() { writeGap(); }

void Recorder::takeReading()
{
    const LiveHistory &history = instrument_.liveHistory();
    if (!open_ || history.size() == 0)
        return;
    // The reading just told is the history's newest entry, with its time.
    LiveHistory::Entry entry = history.at(history.size() - 1);
    entry.msecsSinceEpoch = std::max(entry.msecsSinceEpoch, lastTimeMs_ + 1);
    if (!writeLine(csv_rows::liveLine(entry, form_), entry.msecsSinceEpoch))
        return;
    ++readings_;
    lastWasGap_ = false;
    if (timing_ == Timing::Real)
        pauseTimer_.start();
    if (syncIfDue(false))
        emit readingRecorded(readings_);
}

void Recorder::writeGap()
{
    if (!open_ || lastWasGap_)
        return;
    pauseTimer_.stop();
    LiveHistory::Entry gap{};
    gap.gap = true;
    gap.msecsSinceEpoch = std::max(clock_(), lastTimeMs_ + 1);
    if (!writeLine(csv_rows::liveLine(gap, form_), gap.msecsSinceEpoch))
        return;
    lastWasGap_ = true;
    // The readings stop here, maybe for long: what came is put on the disk.
    syncIfDue(true);
}

bool Recorder::writeLine(const QByteArray &line, qint64 msecsSinceEpoch)
{
    for (qint64 done = 0; done < line.size();) {
        qint64 written = 0;
        const int error =
            files_.write(handle_, line.constData() + done, line.size() - done, &written);
        if (error != 0 || written <= 0) {
            fail(error, bytes_, readings_);
            return false;
        }
        done += written;
    }
    bytes_ += line.size();
    lastTimeMs_ = msecsSinceEpoch;
    return true;
}

bool Recorder::syncIfDue(bool now)
{
    const qint64 at = clock_();
    // A clock set back counts as due, or it would put off the sync by as much.
    if (!now && at >= lastSyncMs_ && at - lastSyncMs_ < kSyncIntervalMs)
        return true;
    if (const int error = files_.sync(handle_)) {
        // What the failed sync held may never reach the disk; the file is
        // cut back to what the last good one put there, whole lines all.
        fail(error, syncedBytes_, syncedReadings_);
        return false;
    }
    lastSyncMs_ = at;
    syncedBytes_ = bytes_;
    syncedReadings_ = readings_;
    return true;
}

QString Recorder::fail(int systemError, qint64 keep, qint64 readingsKept)
{
    // Best effort: the disk that failed may fail these too, and the reader
    // of the file then stops at the cut line.
    files_.truncate(handle_, keep);
    files_.sync(handle_);
    close();
    readings_ = readingsKept;
    const QString failure =
        QCoreApplication::translate("recorder",
                                    "记录已停止：写入文件“%1”时出错。\n原因：%2\n文件中保留了 %3 "
                                    "个完整的读数。")
            .arg(shown(path_), why(systemError))
            .arg(readings_);
    emit stopped(failure);
    return failure;
}

void Recorder::close()
{
    pauseTimer_.stop();
    if (open_)
        files_.close(handle_);
    open_ = false;
}
