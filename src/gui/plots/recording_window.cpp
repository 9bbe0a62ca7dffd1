/*
 * Reopens a recording in a window that owns its history, draws it as the live trend does, and
 * shows statistics for the span in view. Each change of the X range asks statsLater for one pass,
 * which runs showStats once the event loop is free. showStats rounds the range to milliseconds,
 * asks SpanIndex for that span and fills the label and the table, one row per channel. Closing the
 * window deletes it.
 */
#include "gui/plots/recording_window.h"

#include "core/product.h"
#include "gui/plots/channel_plot.h"
#include "gui/plots/trend_view.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

namespace {

// Plot keys are seconds since 1970; SpanIndex and the clock texts take milliseconds.
constexpr double kMsPerSecond = 1000.0;
// A recording of a single instant still gets an axis around it, this wide each way.
constexpr double kInstantSpanSeconds = 1.0;
// The table's columns, in this order.
enum Column { kMinimum, kMaximum, kMean, kOverloads, kErrors, kColumns };
// Shown for a channel with no value in the span.
const QString kNothing = QStringLiteral("–");

QString optionalCurrent(const std::optional<double> &amperes)
{
    return amperes ? ChannelStats::currentText(*amperes) : kNothing;
}

QString clockText(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

// history_ is moved in first; series_ and spans_ refer to *history_, which the member order in the
// class makes valid when they are built.
RecordingWindow::RecordingWindow(recording_file::Loaded loaded, const QString &path,
                                 UiSeam &dialogs, QWidget *mainWindow)
    : PlotWindow(dialogs, mainWindow), history_(std::move(loaded.history)),
      series_(*history_, plot()->channels()), spans_(*history_),
      name_(QFileInfo(path).completeBaseName()), span_(new QLabel),
      stats_(new QTableWidget(LiveHistory::kChannels, kColumns))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + product::title());
    setHint(movingHint() + tr("；下表是可见范围的统计"));
    ChannelPlot *plot = this->plot();
    trend_view::useClockAxis(plot);
    plot->setTipSource([this](double key) { return tipAt(key); });
    connect(plot, &ChannelPlot::showAllRequested, this, &RecordingWindow::showAll);
    // showAll in the constructor moves the range too, so it queues a stats pass of its own.
    connect(plot->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            &RecordingWindow::statsLater);

    const QString note = loaded.note();
    if (!note.isEmpty()) {
        auto *noteLabel = new QLabel(note);
        noteLabel->setObjectName(QStringLiteral("recordingNote"));
        noteLabel->setWordWrap(true);
        addBelow(noteLabel);
    }
    span_->setObjectName(QStringLiteral("statsSpan"));
    addBelow(span_);
    stats_->setObjectName(QStringLiteral("statsTable"));
    stats_->setHorizontalHeaderLabels(
        {tr("最小"), tr("最大"), tr("平均"), QStringLiteral("OL"), QStringLiteral("err")});
    stats_->setVerticalHeaderLabels(
        {QStringLiteral("I1"), QStringLiteral("I2"), QStringLiteral("I3")});
    stats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stats_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    stats_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    stats_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stats_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < LiveHistory::kChannels; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            stats_->setItem(row, column, item);
        }
    }
    // Three rows and the header, no more.
    int height = stats_->horizontalHeader()->sizeHint().height() + 2 * stats_->frameWidth();
    for (int row = 0; row < LiveHistory::kChannels; ++row)
        height += stats_->verticalHeader()->sectionSizeHint(row);
    stats_->setFixedHeight(height);
    addBelow(stats_);

    series_.update();
    showAll();
    // Fills the table at once instead of waiting for the queued pass.
    showStats();
}

QString RecordingWindow::pictureName() const { return name_; }

QString RecordingWindow::tipAt(double key) const
{
    const std::optional<qsizetype> index = series_.nearestEntry(key);
    return index ? trend_view::tipOf(history_->at(*index), tr("无读数（断线或轮询暂停）"))
                 : QString();
}

void RecordingWindow::showAll()
{
    // Relies on the recording holding at least one entry.
    const double oldest = series_.keyOf(0);
    const double newest = series_.keyOf(history_->size() - 1);
    ChannelPlot *plot = this->plot();
    // Equal ends, from one entry or one instant, become a two-second axis around it.
    plot->xAxis->setRange(
        oldest < newest ? QCPRange(oldest, newest)
                        : QCPRange(oldest - kInstantSpanSeconds, newest + kInstantSpanSeconds));
    plot->fitValues();
    plot->redraw();
}

// A wheel turn or a drag moves the range many times over; the numbers are
// counted once it has come to rest for this pass of the event loop.
void RecordingWindow::statsLater()
{
    // Later changes in the same pass of the event loop are covered by the call already queued.
    if (statsPending_)
        return;
    statsPending_ = true;
    // Tied to this window, so the queued call is dropped if the window goes first.
    QTimer::singleShot(0, this, [this] {
        statsPending_ = false;
        showStats();
    });
}

void RecordingWindow::showStats()
{
    const QCPRange range = plot()->xAxis->range();
    // To the nearest millisecond, the step of the entries' times: an entry
    // at an end of the view is in it.
    const qint64 fromMs = std::llround(range.lower * kMsPerSecond);
    const qint64 toMs = std::llround(range.upper * kMsPerSecond);
    const SpanStats stats = spans_.over(fromMs, toMs);
    // The times are the rounded ends of the view, not the first and last entries inside it.
    span_->setText(tr("可见范围：%1 至 %2，%3 个读数")
                       .arg(clockText(fromMs), clockText(toMs))
                       .arg(stats.readings));
    for (int row = 0; row < LiveHistory::kChannels; ++row) {
        const ChannelStats &c = stats.channels[row];
        stats_->item(row, kMinimum)->setText(optionalCurrent(c.minimum()));
        stats_->item(row, kMaximum)->setText(optionalCurrent(c.maximum()));
        stats_->item(row, kMean)->setText(optionalCurrent(c.mean()));
        stats_->item(row, kOverloads)->setText(QString::number(c.overloads()));
        stats_->item(row, kErrors)->setText(QString::number(c.errors()));
    }
}
