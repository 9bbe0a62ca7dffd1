#pragma once

#include "core/export/csv_form.h"
#include "core/export/export_target.h"
#include "core/export/save_workbook.h"
#include "core/records/record_store.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

// A workbook or a CSV file saved on a thread of its own, so that the program that asked
// stays responsive while the rows are written and the file is assembled,
// which takes seconds for 200000 groups. The thread works on a copy of the
// store taken when the save starts: whatever happens to the store meanwhile
// cannot reach the file. What it tells arrives on the thread of this object,
// in the order it happened: progress, the rows written, then the end.
class BackgroundSave : public QObject {
    Q_OBJECT
public:
    explicit BackgroundSave(QObject *parent = nullptr);
    // Waits for a save that is still running: a file the user asked for is
    // finished, whole or not at all, before the program goes.
    ~BackgroundSave() override;

    // Starts saving groups first .. first + count - 1 of `store` to `target`,
    // as saveWorkbook does. False, and nothing started, while a save runs.
    bool start(const RecordStore &store, qint32 first, qint32 count, quint8 secFlag,
               const export_target::Target &target);
    // The same groups as CSV under `path`, in `form`, as save_csv::save does.
    bool startCsv(const RecordStore &store, qint32 first, qint32 count, quint8 secFlag,
                  const QString &path, const CsvForm &form);
    // From start() until finished() has been told.
    bool isRunning() const { return running_; }

signals:
    // The share of the rows written, 0 to 100, each time it grows.
    void progressChanged(int percent);
    // The rows are in the workbook; assembling the file takes a while longer.
    void rowsWritten();
    // The save ended: the failure in the user's words, empty when it worked.
    void finished(const QString &failure);

private:
    // The saving thread's work on its snapshot; returns the failure.
    using Job = std::function<QString(const RecordStore &snapshot, const SaveSteps &steps)>;
    bool run(const RecordStore &store, qint32 count, Job job);
    void end(const QString &failure);

    std::unique_ptr<QThread> thread_;
    bool running_ = false;
    int lastPercent_ = -1;  // the saving thread's: the last share it told
};
