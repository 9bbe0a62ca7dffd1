#pragma once

#include "core/export/csv_form.h"

#include <QString>
#include <QStringList>

#include <optional>

// The CSV choices of a save dialog: the machine form and the spreadsheet
// form, both "*.csv", told apart by the file type the user picked.
namespace csv_target {

// "CSV (*.csv)" and "电子表格用 CSV (*.csv)", as Qt filter texts.
QStringList dialogFilters();

struct Target {
    QString path;
    CsvForm form;
};

// The CSV file a dialog's answer asks for: one of the CSV file types (the
// name gets ".csv" when it has no such extension), or a name ending in
// ".csv" under any other type (the machine form). Nothing when the answer
// asks for no CSV.
std::optional<Target> targetFor(const QString &chosenPath, const QString &chosenFilter);

}  // namespace csv_target
