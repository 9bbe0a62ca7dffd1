#include "gui/form1.h"

#include "core/export/csv_target.h"
#include "core/export/export_target.h"
#include "core/product.h"
#include "core/recording/recorder.h"
#include "core/recording/recording_file.h"
#include "gui/panel_status_bar.h"
#include "gui/plots/recording_window.h"
#include "gui/save_folder.h"
#include "platform/ui_seam.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>

// The menu "文件"'s recording: every live reading into a file, and a
// recording opened again in a trend of its own.

namespace {

// How long the status bar tells that a recording ended.
constexpr int kEndedNoticeMs = 5000;

QString defaultRecordingName()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("'harlune-'yyyyMMdd-HHmmss'.csv'"));
}

}  // namespace

// The dialog suggests harlune-YYYYMMDD-HHMMSS.csv in the documents folder,
// or where the last recording went; its file type picks the form.
void Form1::mnuStartRecording_Click()
{
    const QString folder =
        lastRecordingFolder_.isEmpty() ? save_folder::documents() : lastRecordingFolder_;
    QString filter;
    const std::optional<QString> chosen = dialogs_->saveFileName(
        this, QDir(folder).filePath(defaultRecordingName()), csv_target::dialogFilters(), &filter);
    if (!chosen)
        return;
    const std::optional<csv_target::Target> target = csv_target::targetFor(*chosen, filter);
    const QString path = target ? target->path : *chosen;
    lastRecordingFolder_ = QFileInfo(path).absolutePath();
    // The dialog asked before replacing the file it showed; one that gets
    // ".csv" only now is asked about here.
    if (path != *chosen && QFileInfo::exists(path)
        && !dialogs_->question(this, product::title(),
                               export_target::replaceQuestion(QFileInfo(path).fileName())))
        return;
    const CsvForm form = target ? target->form : csv_form::machine();
    const QString failure = recorder_->start(path, {form, Recorder::Existing::Replace});
    if (!failure.isEmpty()) {
        dialogs_->message(this, product::title(), failure, UiSeam::Icon::Warning);
        return;
    }
    showRecording();
}

void Form1::mnuStopRecording_Click() { recorder_->stop(); }

void Form1::showRecording()
{
    const bool recording = recorder_->isRecording();
    mnuStartRecording->setEnabled(!recording);
    mnuStopRecording->setEnabled(recording);
    recordingStatus_->setVisible(recording);
    if (recording)
        recordingStatus_->setText(tr("● 正在记录：%1（%2 个读数）")
                                      .arg(QFileInfo(recorder_->path()).fileName())
                                      .arg(recorder_->readings()));
}

// Asked to stop, the status bar says so for a while; a recording the disk
// stopped says why in a message.
void Form1::recordingStopped(const QString &failure)
{
    showRecording();
    if (!failure.isEmpty()) {
        dialogs_->message(this, product::title(), failure, UiSeam::Icon::Warning);
        return;
    }
    StatusBar1->showNotice(1,
                           tr("记录已结束：%1（%2 个读数）")
                               .arg(QFileInfo(recorder_->path()).fileName())
                               .arg(recorder_->readings()),
                           kEndedNoticeMs);
}

void Form1::mnuOpenRecording_Click()
{
    const QString folder =
        lastRecordingFolder_.isEmpty() ? save_folder::documents() : lastRecordingFolder_;
    const std::optional<QString> chosen =
        dialogs_->openFileName(this, folder, {QStringLiteral("CSV (*.csv)"), tr("所有文件 (*)")});
    if (!chosen)
        return;
    lastRecordingFolder_ = QFileInfo(*chosen).absolutePath();
    recording_file::Loaded loaded;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        loaded = recording_file::read(*chosen);
    }
    if (!loaded.failure.isEmpty()) {
        dialogs_->message(this, product::title(), loaded.failure, UiSeam::Icon::Warning);
        return;
    }
    if (loaded.history->size() == 0) {
        QString text = tr("“%1”中没有可以显示的读数。").arg(QDir::toNativeSeparators(*chosen));
        if (!loaded.note().isEmpty())
            text += QLatin1Char('\n') + loaded.note();
        dialogs_->message(this, product::title(), text, UiSeam::Icon::Warning);
        return;
    }
    auto *window = new RecordingWindow(std::move(loaded), *chosen, *dialogs_, this);
    recordings_.removeAll(nullptr);
    recordings_.append(window);
    window->openOrRaise();
}
