#pragma once

#include "core/export/csv_form.h"
#include "core/link_timer.h"
#include "platform/file_layer.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <limits>

class Instrument;

// Keeps every live reading on disk as it comes: one CSV line per reading,
// with the columns of the live CSV (csv_rows::liveLine), in a file of the
// user's. A lost link, and a poll that pauses (a read-out, the read-range
// dialog), are gap rows: the time and empty fields.
//
// Crash-safe by construction. Each line reaches the operating system in one
// write as soon as it is made, with nothing held back in the program, so a
// crash or kill -9 loses no line that was taken. The file is synced to the
// disk at most kSyncIntervalMs after a line was written, and at every gap
// and at the end, so a power cut loses at most the last few seconds. A write
// or sync that fails (a full disk, a medium pulled out) stops the recording
// with the reason, and the file is cut back to its last whole line.
//
// The times are the live history's; they rise strictly from line to line,
// so that a clock set back a little cannot reorder the file.
class Recorder : public QObject {
    Q_OBJECT
public:
    using Timing = LinkTimer::Timing;

    // A sync this often bounds what a power cut can take. Five seconds, ten
    // readings: as often as ext4 commits its journal by default, so on the
    // usual Linux disk a sync adds little writing of its own; rare enough
    // that a flash card is not worn by a sync for every line.
    static constexpr qint64 kSyncIntervalMs = 5000;
    // No reading for this long is a pause: two poll intervals, and a quarter
    // of one for a reply that is late on a busy computer. Shorter than the
    // link's own loss (more than 30 silent ticks of 70 ms), so that a
    // read-out, which stops the poll but keeps the link, is a gap as well.
    static constexpr int kPauseMs = 1250;

    // What to do with a file already under the name.
    enum class Existing {
        Refuse,   // a recording never overwrites a file unasked
        Replace,  // the user agreed to replace it
        Append,   // go on after its last whole line; it must be a recording of the same form
    };
    struct Options {
        CsvForm form = csv_form::machine();
        Existing existing = Existing::Refuse;
    };

    // `instrument` and `files` must outlive the recorder. With manual timing
    // no pause timer runs; a test calls pauseTimeout() itself.
    explicit Recorder(const Instrument &instrument, Timing timing = Timing::Real,
                      FileLayer &files = FileLayer::system(), QObject *parent = nullptr);
    // Ends a running recording as stop() does.
    ~Recorder() override;

    // Begins recording into `path` (a recording that runs is stopped first).
    // Returns why it could not, in the user's words; empty when it runs.
    QString start(const QString &path, const Options &options);
    // Ends the recording: the file is synced and closed. Returns, and
    // stopped() tells, why that failed; empty when it went well or when no
    // recording ran.
    QString stop();

    bool isRecording() const { return open_; }
    QString path() const { return path_; }
    // The readings this recording wrote that the file holds.
    qint64 readings() const { return readings_; }

    // The clock of the gap rows and of the syncs, in milliseconds since 1970.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // No reading came for kPauseMs: a gap row, unless there is one already.
    // The pause timer calls it; with manual timing, a test.
    void pauseTimeout();

signals:
    // A reading was written; `readings` is how many this recording holds.
    void readingRecorded(qint64 readings);
    // The recording ended: `failure` says why it had to, empty after stop()
    // went well.
    void stopped(const QString &failure);

private:
    QString open(const QString &path, const Options &options);
    QString prepareAppend(const QString &path);
    void takeReading();
    void writeGap();
    // Writes one whole line; false, and the recording stopped, when it failed.
    bool writeLine(const QByteArray &line, qint64 msecsSinceEpoch);
    bool syncIfDue(bool now);
    // Ends after a failed write or sync: the file is cut back to `keep`
    // bytes. Returns the failure it tells.
    QString fail(int systemError, qint64 keep, qint64 readingsKept);
    void close();

    const Instrument &instrument_;
    FileLayer &files_;
    Timing timing_;
    QTimer pauseTimer_;
    std::function<qint64()> clock_;

    QString path_;
    CsvForm form_;
    FileLayer::Handle handle_ = 0;
    bool open_ = false;
    qint64 bytes_ = 0;        // the file's size: whole lines only
    qint64 syncedBytes_ = 0;  // its size at the last sync that worked
    qint64 readings_ = 0;
    qint64 syncedReadings_ = 0;
    qint64 lastSyncMs_ = 0;
    qint64 lastTimeMs_ = std::numeric_limits<qint64>::min();  // of the last line
    bool lastWasGap_ = true;                                  // a gap row now would break no line
};
