/*
 * Shows the live history as three lines against the clock and keeps the X range following it. New
 * readings and gaps both go through takeNewEntries, which lets series_ take in what the history
 * gained, applies the view and redraws. The view has three states: Recent (the newest ten minutes,
 * with the button checked), All (the whole history) and Free (where the user moved it). A user
 * drag switches to Free, a double click to All, and the button back to Recent.
 */
#include "gui/plots/live_trend_window.h"

#include "core/live_history.h"
#include "core/product.h"
#include "gui/plots/channel_plot.h"
#include "gui/plots/trend_view.h"

#include <QPushButton>

namespace {

// How much of the history the scrolling view shows.
constexpr double kRecentSeconds = 10 * 60;
// A view of a single instant still gets an axis around it, this wide each way.
constexpr double kInstantSpanSeconds = 1.0;

}  // namespace

LiveTrendWindow::LiveTrendWindow(const LiveHistory &history, UiSeam &dialogs, QWidget *mainWindow)
    : PlotWindow(dialogs, mainWindow), history_(history), series_(history, plot()->channels()),
      recent_(new QPushButton(tr("最近 10 分钟")))
{
    setWindowTitle(tr("实时曲线") + QStringLiteral(" - ") + product::title());
    recent_->setCheckable(true);
    recent_->setToolTip(tr("显示最近 10 分钟，并随新读数滚动"));
    connect(recent_, &QPushButton::clicked, this, [this] { setView(View::Recent); });
    addControl(tr("视图："), recent_);
    setHint(tr("%1；“%2”回到滚动显示").arg(movingHint(), recent_->text()));

    ChannelPlot *plot = this->plot();
    trend_view::useClockAxis(plot);
    plot->setTipSource([this](double key) { return tipAt(key); });
    connect(plot, &ChannelPlot::viewMovedByUser, this, [this] { setView(View::Free); });
    connect(plot, &ChannelPlot::showAllRequested, this, [this] { setView(View::All); });

    // The series takes in the history before the first view, so setView has keys to frame.
    series_.update();
    setView(View::Recent);
}

QString LiveTrendWindow::pictureName() const { return tr("实时曲线"); }

void LiveTrendWindow::readingAdded() { takeNewEntries(); }

void LiveTrendWindow::gapAdded() { takeNewEntries(); }

void LiveTrendWindow::takeNewEntries()
{
    series_.update();
    applyView();
    plot()->redraw();
}

void LiveTrendWindow::setView(View view)
{
    view_ = view;
    recent_->setChecked(view == View::Recent);
    applyView();
    plot()->redraw();
}

void LiveTrendWindow::applyView()
{
    // Free keeps the range the user chose; an empty history has no entry for keyOf to read.
    if (view_ == View::Free || history_.size() == 0)
        return;
    const double newest = series_.keyOf(history_.size() - 1);
    // With the newest key at 5000 s, Recent spans 4400 to 5000 and All spans from the oldest
    // entry's key.
    const double oldest = view_ == View::Recent ? newest - kRecentSeconds : series_.keyOf(0);
    ChannelPlot *plot = this->plot();
    // Only All can give equal ends, with a single entry or entries at one instant; e.g. a lone
    // entry at 5000 gets 4999 to 5001.
    plot->xAxis->setRange(
        oldest < newest ? QCPRange(oldest, newest)
                        : QCPRange(newest - kInstantSpanSeconds, newest + kInstantSpanSeconds));
    plot->fitValues();
}

QString LiveTrendWindow::tipAt(double key) const
{
    const std::optional<qsizetype> index = series_.nearestEntry(key);
    // No entry gives an empty tip; a gap entry shows its time and this text in place of readings.
    return index ? trend_view::tipOf(history_.at(*index), tr("通信中断")) : QString();
}
