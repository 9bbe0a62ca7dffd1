/*
 * Turns the name chosen in the save dialog into the file actually written and its format. An
 * extension that names a known kind, in any case, keeps the name as it is. Otherwise the dialog's
 * file type, by its index in kKinds, picks the kind, and its extension is appended. dialogFilters
 * lists the same table in the same order, so a filter's index matches its kind.
 */
#include "gui/plots/picture_target.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <iterator>

namespace picture_target {

namespace {

struct Kind {
    Format format;
    const char *suffix;
    const char *filter;
};
// The dialog offers them in this order; the first is what a bare name becomes.
constexpr Kind kKinds[] = {
    {Format::Png, "png", QT_TRANSLATE_NOOP("picture_target", "PNG 图片 (*.png)")},
    {Format::Pdf, "pdf", QT_TRANSLATE_NOOP("picture_target", "PDF 文档 (*.pdf)")},
};

}  // namespace

QStringList dialogFilters()
{
    QStringList filters;
    for (const Kind &kind : kKinds)
        filters << QCoreApplication::translate("picture_target", kind.filter);
    return filters;
}

Target targetFor(const QString &chosenPath, int filter)
{
    const QString given = QFileInfo(chosenPath).suffix();
    for (const Kind &kind : kKinds) {
        // "Plot.PDF" matches "pdf" and is kept unchanged as a PDF.
        if (given.compare(QLatin1String(kind.suffix), Qt::CaseInsensitive) == 0)
            return {chosenPath, kind.format};
    }
    // An index from indexOf that found nothing is -1 and falls back to PNG; "plot" with filter 1
    // becomes "plot.pdf".
    const Kind &chosen =
        filter >= 0 && filter < int(std::size(kKinds)) ? kKinds[filter] : kKinds[0];
    return {chosenPath + QLatin1Char('.') + QLatin1String(chosen.suffix), chosen.format};
}

// True exactly when the name has neither known extension, whatever the filter.
bool addsSuffix(const QString &chosenPath) { return targetFor(chosenPath).path != chosenPath; }

}  // namespace picture_target
