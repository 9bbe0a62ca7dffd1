/*
 * Helpers that the live trend and the recording window share: an X axis that reads plot keys as
 * clock time, and the hover text for one history entry.
 */
#include "gui/plots/trend_view.h"

#include "core/records/reading_format.h"
#include "gui/plots/channel_plot.h"

#include <QCoreApplication>
#include <QDateTime>

namespace trend_view {

void useClockAxis(ChannelPlot *plot)
{
    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    // The date-time ticker reads keys as seconds since 1970.
    ticker->setDateTimeFormat(QStringLiteral("HH:mm:ss\nMM-dd"));
    plot->xAxis->setTicker(ticker);
    // Translated in LiveTrendWindow's context, so both windows share one translation.
    plot->xAxis->setLabel(QCoreApplication::translate("LiveTrendWindow", "时间"));
}

QString tipOf(const LiveHistory::Entry &entry, const QString &gapText)
{
    QString tip = QDateTime::fromMSecsSinceEpoch(entry.msecsSinceEpoch)
                      .toString(QStringLiteral("yyyy/MM/dd/HH:mm:ss"));
    // A gap entry has no readings, only its time and the caller's text.
    if (entry.gap)
        return tip + QLatin1Char('\n') + gapText;
    for (int c = 0; c < LiveHistory::kChannels; ++c) {
        tip += QStringLiteral("\nI%1  %2")
                   .arg(c + 1)
                   .arg(reading_format::formatReading(entry.raw[c], entry.status[c]).trimmed());
    }
    return tip;
}

}  // namespace trend_view
