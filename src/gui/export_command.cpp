#include "gui/form1.h"

#include "core/export/background_save.h"
#include "core/export/csv_target.h"
#include "core/export/export_target.h"
#include "core/product.h"
#include "gui/panel_status_bar.h"
#include "gui/save_folder.h"
#include "platform/ui_seam.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

#include <utility>

namespace {

// How long the status bar tells that a workbook was saved.
constexpr int kSavedNoticeMs = 5000;

}  // namespace

// Asks for a file name and exports the last read range under it. Cancel
// writes nothing and starts nothing. Before any read-out, and after Clear
// data, the range holds no group that was read: that is said, and neither a
// name is asked for nor a file written.
void Form1::Command3_Click()
{
    if (putOffWhileSaving({}, tr("正在保存 %1，请等它结束。").arg(savingName_)))
        return;
    if (!core_->store().anyPresent(core_->lssavesum(), core_->memnum())) {
        dialogs_->message(this, product::title(), tr("没有可保存的数据：请先读取数据组。"),
                          UiSeam::Icon::Information);
        return;
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString startFolder =
        save_folder::startFolder(lastSaveFolder_, programFolder,
                                 QFileInfo(programFolder).isWritable(), save_folder::documents());
    QString filter;
    const std::optional<QString> chosen = dialogs_->saveFileName(
        this, startFolder, export_target::dialogFilters() + csv_target::dialogFilters(), &filter);
    if (!chosen)
        return;
    lastSaveFolder_ = QFileInfo(*chosen).absolutePath();
    if (const std::optional<csv_target::Target> csv = csv_target::targetFor(*chosen, filter)) {
        const QFileInfo target(csv->path);
        if (csv->path != *chosen && target.exists()
            && !dialogs_->question(this, product::title(),
                                   export_target::replaceQuestion(target.fileName())))
            return;
        exportCsv(csv->path, csv->form);
        return;
    }
    // The dialog asked before replacing the file it showed; a name that gets
    // ".xlsx" only now names another file, so the question is asked here.
    if (export_target::addsSuffix(*chosen)) {
        const QFileInfo target(export_target::targetFor(*chosen).path);
        if (target.exists()
            && !dialogs_->question(this, product::title(),
                                   export_target::replaceQuestion(target.fileName())))
            return;
    }
    exportSheet(*chosen);
}

// Writes the groups lssavesum .. lssavesum + memnum - 1 into a one-sheet
// workbook: the merged title "Harlune", the header row, one row per group.
// The rows are written on a thread of their own from a copy of the store, so
// the window keeps painting and answering; ProgressBar1 follows the rows and
// the status bar names the file until the save has ended.
void Form1::exportSheet(const QString &fileName)
{
    if (isSaving())
        return;  // Save waits for the running save's end (Command3_Click)
    const export_target::Target target = export_target::targetFor(fileName);
    save_->start(core_->store(), core_->lssavesum(), core_->memnum(), core_->secFlag(), target);
    showSaving(target.path);
}

// The same groups as CSV, in the form the dialog's file type asked for, on
// the same thread as a workbook.
void Form1::exportCsv(const QString &path, const CsvForm &form)
{
    if (isSaving())
        return;
    save_->startCsv(core_->store(), core_->lssavesum(), core_->memnum(), core_->secFlag(), path,
                    form);
    showSaving(path);
}

void Form1::showSaving(const QString &path)
{
    savingName_ = QFileInfo(path).fileName();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    StatusBar1->showNotice(1, tr("正在保存 %1……").arg(savingName_), 0);
}

bool Form1::isSaving() const { return save_->isRunning(); }

void Form1::connectSave()
{
    save_ = new BackgroundSave(this);
    connect(save_, &BackgroundSave::progressChanged, this, [this](int percent) {
        ProgressBar1->setValue(percent);
        ProgressBar1->setVisible(true);
    });
    connect(save_, &BackgroundSave::rowsWritten, this, [this] { ProgressBar1->setVisible(false); });
    connect(save_, &BackgroundSave::finished, this, &Form1::showSaveEnd);
}

// Any failure is reported to the user and leaves no file behind; a save that
// worked is told for a few seconds in the status bar's first panel. The
// message comes after the busy cursor is gone, so its box shows a normal one,
// and a command that waited for the save runs only after it.
void Form1::showSaveEnd(const QString &failure)
{
    QApplication::restoreOverrideCursor();
    StatusBar1->endNotice();
    if (!failure.isEmpty())
        dialogs_->message(this, product::title(), failure, UiSeam::Icon::Warning);
    else
        StatusBar1->showNotice(1, tr("已保存：%1").arg(savingName_), kSavedNoticeMs);
    if (const std::function<void()> waiting = std::exchange(afterSave_, {}))
        waiting();
}

// Read and Clear data would change the store the user sees while the file is
// still being written, and Exit would leave without telling how the save
// went: each waits for the save's end instead, and the status bar says so.
bool Form1::putOffWhileSaving(std::function<void()> command, const QString &waiting)
{
    if (!isSaving())
        return false;
    if (command)
        afterSave_ = std::move(command);
    StatusBar1->showNotice(1, waiting, 0);
    return true;
}
