#include "core/export/background_save.h"

#include "core/export/save_workbook.h"

#include <QMetaObject>
#include <QThread>

BackgroundSave::BackgroundSave(QObject *parent) : QObject(parent) {}

BackgroundSave::~BackgroundSave()
{
    if (thread_)
        thread_->wait();
}

bool BackgroundSave::start(const RecordStore &store, qint32 first, qint32 count, quint8 secFlag,
                           const export_target::Target &target)
{
    if (running_)
        return false;
    if (thread_)
        thread_->wait();  // it told its end already and is only returning
    running_ = true;
    lastPercent_ = -1;
    // 3.2 MB, copied in about a millisecond: the thread owns its snapshot.
    auto snapshot = std::make_shared<const RecordStore>(store);
    thread_.reset(QThread::create([this, snapshot, first, count, secFlag, target] {
        SaveSteps steps;
        steps.rowDone = [this, count](qint32 done) {
            const int percent = int(qint64(done) * 100 / count);
            if (percent == lastPercent_)
                return;
            lastPercent_ = percent;
            QMetaObject::invokeMethod(
                this, [this, percent] { emit progressChanged(percent); }, Qt::QueuedConnection);
        };
        steps.rowsWritten = [this] {
            QMetaObject::invokeMethod(this, &BackgroundSave::rowsWritten, Qt::QueuedConnection);
        };
        const QString failure = saveWorkbook(*snapshot, first, count, secFlag, target, steps);
        QMetaObject::invokeMethod(
            this, [this, failure] { end(failure); }, Qt::QueuedConnection);
    }));
    thread_->start();
    return true;
}

void BackgroundSave::end(const QString &failure)
{
    running_ = false;
    emit finished(failure);
}
