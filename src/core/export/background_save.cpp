/*
 * Runs one save at a time on a QThread, over a private copy of the store. start and startCsv only
 * wrap the format's writer in a Job. run copies the store, builds the progress callbacks and
 * starts the thread. Every report is queued back onto this object's thread, in order. running_ is
 * cleared only in end, on that thread, after which another save may begin.
 */
#include "core/export/background_save.h"

#include "core/export/save_csv.h"

#include <QMetaObject>
#include <QThread>

BackgroundSave::BackgroundSave(QObject *parent) : QObject(parent) {}

BackgroundSave::~BackgroundSave()
{
    // The thread's queued calls point at this object, so it is joined before the object goes.
    if (thread_)
        thread_->wait();
}

bool BackgroundSave::start(const RecordStore &store, qint32 first, qint32 count, quint8 secFlag,
                           const export_target::Target &target)
{
    return run(
        store, count,
        [first, count, secFlag, target](const RecordStore &snapshot, const SaveSteps &steps) {
            return saveWorkbook(snapshot, first, count, secFlag, target, steps);
        });
}

bool BackgroundSave::startCsv(const RecordStore &store, qint32 first, qint32 count, quint8 secFlag,
                              const QString &path, const CsvForm &form)
{
    // CSV is written line by line straight to the file: no progress to tell.
    return run(store, count,
               [first, count, secFlag, path, form](const RecordStore &snapshot, const SaveSteps &) {
                   return save_csv::save(snapshot, first, count, secFlag, path, form);
               });
}

bool BackgroundSave::run(const RecordStore &store, qint32 count, Job job)
{
    // A second save while one runs is refused, not queued.
    if (running_)
        return false;
    // After end() the thread may still be leaving its lambda. Waiting joins it before reset
    // destroys the QThread.
    if (thread_)
        thread_->wait();  // it told its end already and is only returning
    running_ = true;
    lastPercent_ = -1;
    // 3.2 MB, copied in about a millisecond: the thread owns its snapshot.
    auto snapshot = std::make_shared<const RecordStore>(store);
    thread_.reset(QThread::create([this, snapshot, count, job = std::move(job)] {
        SaveSteps steps;
        steps.rowDone = [this, count](qint32 done) {
            // qint64 keeps done * 100 from overflowing. For example, 1234 of 5000 gives 24.
            const int percent = int(qint64(done) * 100 / count);
            // Only changes are posted: one queued signal per percent, not per row.
            if (percent == lastPercent_)
                return;
            lastPercent_ = percent;
            QMetaObject::invokeMethod(
                this, [this, percent] { emit progressChanged(percent); }, Qt::QueuedConnection);
        };
        steps.rowsWritten = [this] {
            QMetaObject::invokeMethod(this, &BackgroundSave::rowsWritten, Qt::QueuedConnection);
        };
        const QString failure = job(*snapshot, steps);
        // failure is captured by value because the lambda's locals are gone when the queued call
        // runs.
        QMetaObject::invokeMethod(
            this, [this, failure] { end(failure); }, Qt::QueuedConnection);
    }));
    thread_->start();
    return true;
}

void BackgroundSave::end(const QString &failure)
{
    // running_ is cleared before finished is emitted, so a slot for finished may start the next
    // save.
    running_ = false;
    emit finished(failure);
}
