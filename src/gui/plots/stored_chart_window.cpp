/*
 * Draws groups read from the record store against their group number or the instrument's time.
 * setRange clamps the groups to the store's slots and rebuilds the series; showRange draws them at
 * once, while startReadOut starts empty and addBlock appends each block as it arrives. userView_
 * keeps a view the user moved while blocks come in; a new range, a new axis, clearing or a double
 * click gives the whole range again. Switching the axis reads the drawn groups from the store
 * again at their new keys.
 */
#include "gui/plots/stored_chart_window.h"

#include "core/export/sheet_rows.h"
#include "core/product.h"
#include "core/records/reading_format.h"
#include "core/records/record_store.h"
#include "gui/plots/channel_plot.h"

#include "gui/named_combo_box.h"

#include <QComboBox>

#include <algorithm>

namespace {

// The X axis switch's items, in this order.
constexpr int kGroupItem = 0;
constexpr int kTimeItem = 1;
// Group numbers are whole: ticks at whole multiples of one.
constexpr double kGroupTickStep = 1.0;

}  // namespace

StoredChartWindow::StoredChartWindow(const RecordStore &store, UiSeam &dialogs, QWidget *mainWindow)
    : PlotWindow(dialogs, mainWindow), store_(store), series_(store, plot()->channels()),
      xAxisChoice_(new NamedComboBox)
{
    setWindowTitle(tr("曲线图") + QStringLiteral(" - ") + product::title());
    xAxisChoice_->setObjectName(QStringLiteral("xAxisChoice"));
    xAxisChoice_->insertItem(kGroupItem, tr("组号"));
    xAxisChoice_->insertItem(kTimeItem, tr("时间"));
    connect(xAxisChoice_, &QComboBox::currentIndexChanged, this, [this](int item) {
        // Any item other than time means group numbers.
        setAxis(item == kTimeItem ? StoredSeries::Axis::Time : StoredSeries::Axis::Group);
    });
    addControl(tr("横轴："), xAxisChoice_);

    ChannelPlot *plot = this->plot();
    plot->setTipSource([this](double key) { return tipAt(key); });
    // Stops addBlock from refitting the view while a read-out goes on.
    connect(plot, &ChannelPlot::viewMovedByUser, this, [this] { userView_ = true; });
    connect(plot, &ChannelPlot::showAllRequested, this, [this] {
        userView_ = false;
        showAll();
        this->plot()->redraw();
    });
    labelAxis();
}

QString StoredChartWindow::pictureName() const { return tr("曲线图"); }

void StoredChartWindow::setRange(qint32 first, qint32 count, quint8 secFlag, bool drawn)
{
    // Only groups with a slot in the store; 64-bit, so a huge count cannot wrap.
    first_ = std::max(first, record_store::kFirstGroup);
    // last_ is counted from the unclamped first; a count of 0 gives last_ = first - 1, an empty
    // range.
    last_ = qint32(std::min<qint64>(qint64(first) + count - 1, record_store::kLastGroup));
    // During a read-out the series starts with a last group before its first, so it holds nothing
    // until blocks arrive.
    series_.rebuild(first_, drawn ? last_ : first_ - 1, secFlag, series_.axis());
    labelAxis();
    userView_ = false;
    showAll();
    plot()->redraw();
}

void StoredChartWindow::showRange(qint32 first, qint32 count, quint8 secFlag)
{
    setRange(first, count, secFlag, true);
}

void StoredChartWindow::startReadOut(qint32 first, qint32 count, quint8 secFlag)
{
    setRange(first, count, secFlag, false);
    // Room for every group of the range, which addBlock then fills.
    series_.reserve(last_ - first_ + 1);
}

void StoredChartWindow::addBlock(qint32 first, qint32 last)
{
    // Block ends outside the store's slots are cut to them.
    series_.append(std::max(first, record_store::kFirstGroup),
                   std::min(last, record_store::kLastGroup));
    if (!userView_)
        showAll();
    plot()->redraw();
}

void StoredChartWindow::clearGroups()
{
    // A last before the first marks no range, so showAll adds no group span.
    first_ = 0;
    last_ = -1;
    series_.clear();
    userView_ = false;
    showAll();
    plot()->redraw();
}

void StoredChartWindow::setAxis(StoredSeries::Axis axis)
{
    // The groups drawn so far, read from the store again at their new keys.
    series_.rebuild(first_, series_.lastGroup(), series_.secFlag(), axis);
    labelAxis();
    userView_ = false;
    showAll();
    plot()->redraw();
}

void StoredChartWindow::labelAxis()
{
    QCPAxis *x = plot()->xAxis;
    if (series_.axis() == StoredSeries::Axis::Time) {
        QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
        // The keys are the instrument's own clock, counted as UTC.
        ticker->setDateTimeSpec(Qt::UTC);
        // A secFlag of 1 shows seconds on the ticks; any other value shows minutes.
        ticker->setDateTimeFormat(series_.secFlag() == 1 ? QStringLiteral("HH:mm:ss\nyyyy-MM-dd")
                                                         : QStringLiteral("HH:mm\nyyyy-MM-dd"));
        x->setTicker(ticker);
        x->setLabel(tr("时间"));
    } else {
        QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
        ticker->setTickStep(kGroupTickStep);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
        x->setTicker(ticker);
        x->setLabel(tr("组号"));
    }
}

void StoredChartWindow::showAll()
{
    ChannelPlot *plot = this->plot();
    bool found = false;
    // found stays false while the first graph has no points.
    QCPRange keys = plot->channel(0)->getKeyRange(found);
    // On group keys the planned range is joined with the data: groups 1 to 100 with ten read so
    // far still show 1 to 100.
    if (series_.axis() == StoredSeries::Axis::Group && last_ >= first_) {
        // The whole range, so that a read-out fills it from the left.
        const QCPRange range(first_, last_);
        if (found)
            keys.expand(range);
        else
            keys = range;
        found = true;
    }
    // On the time axis with no points the range is left as it was.
    if (found) {
        // A single point still gets an axis around it.
        plot->xAxis->setRange(keys.size() > 0 ? keys : QCPRange(keys.lower - 1, keys.upper + 1));
    }
    plot->fitValues();
}

QString StoredChartWindow::tipAt(double key) const
{
    const std::optional<qint32> group = series_.nearestGroup(key);
    // A group with no record in the store gives no tip.
    if (!group || !store_.isPresent(*group))
        return QString();
    const GroupRecord record = store_.recordAt(*group);
    std::array<QString, ChannelPlot::kChannels> values;
    for (int c = 0; c < ChannelPlot::kChannels; ++c)
        values[c] = reading_format::formatReading(record.val[c], record.stat[c]);
    // The tip heads the readings with the group number and its time as the sheet writes it.
    return ChannelPlot::tipText(QStringLiteral("NO:%1  %2")
                                    .arg(*group)
                                    .arg(sheet_rows::timeText(record, series_.secFlag()).trimmed()),
                                values);
}
