#pragma once

#include "core/recording/recording_file.h"
#include "core/recording/span_stats.h"
#include "gui/plots/plot_window.h"
#include "gui/plots/trend_series.h"

#include <memory>

class QLabel;
class QTableWidget;

// "<file> - Harlune": a recording reopened, as the live trend draws: I1, I2
// and I3 against the computer's clock, with its gaps. It opens on the whole
// recording; zoom, pan and a double click move around as in the other
// plots. Under the plot, for the span in view, each channel's least,
// greatest and mean current and its OL and err counts; and, when the file
// was not whole, a note saying where it stopped. Closing it frees it.
class RecordingWindow : public PlotWindow {
    Q_OBJECT
public:
    // `loaded` holds at least one entry; `dialogs` and `mainWindow` must
    // outlive the window.
    RecordingWindow(recording_file::Loaded loaded, const QString &path, UiSeam &dialogs,
                    QWidget *mainWindow);

    const LiveHistory &history() const { return *history_; }
    // The hover tip at an X coordinate: the nearest entry's time and readings.
    QString tipAt(double key) const;
    // The whole recording in view.
    void showAll();

protected:
    QString pictureName() const override;

private:
    // The numbers of the span in view, once the view stops moving for now.
    void statsLater();
    void showStats();

    std::unique_ptr<LiveHistory> history_;
    TrendSeries series_;
    SpanIndex spans_;
    QString name_;  // the file's name without its folder and extension
    QLabel *span_;
    QTableWidget *stats_;
    bool statsPending_ = false;
};
