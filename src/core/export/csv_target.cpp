/*
 * Maps a save dialog's chosen path and filter to a CSV target and its form. targetFor compares the
 * chosen filter with the same translated texts that dialogFilters offers.
 */
#include "core/export/csv_target.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace csv_target {

namespace {

const QString kSuffix = QStringLiteral("csv");

QString machineFilter() { return QStringLiteral("CSV (*.csv)"); }

QString spreadsheetFilter()
{
    return QCoreApplication::translate("csv_target", "电子表格用 CSV (*.csv)");
}

}  // namespace

QStringList dialogFilters() { return {machineFilter(), spreadsheetFilter()}; }

std::optional<Target> targetFor(const QString &chosenPath, const QString &chosenFilter)
{
    const bool named = QFileInfo(chosenPath).suffix().compare(kSuffix, Qt::CaseInsensitive) == 0;
    const bool spreadsheet = chosenFilter == spreadsheetFilter();
    // For example, "data.txt" under the machine filter becomes "data.txt.csv". "data.csv" under a
    // workbook filter stays CSV in the machine form.
    if (!named && !spreadsheet && chosenFilter != machineFilter())
        return std::nullopt;
    Target target;
    target.path = named ? chosenPath : chosenPath + QLatin1Char('.') + kSuffix;
    target.form = spreadsheet ? csv_form::spreadsheetHere() : csv_form::machine();
    return target;
}

}  // namespace csv_target
