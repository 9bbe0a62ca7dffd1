#pragma once

#include <QByteArray>
#include <QLocale>
#include <QMetaType>

// The two forms of every CSV Harlune writes (a read-out's groups, live
// readings, a recording).
//
// The machine form, the default, is for scripts and is the same on every
// computer: commas, decimal points, ISO 8601 times (live readings with their
// UTC offset), UTF-8 without a byte order mark.
//
// The spreadsheet form is for a spreadsheet program opened on this computer:
// a UTF-8 byte order mark, so the program takes the file as UTF-8; the list
// separator and decimal mark of the user's locale, so a German system, whose
// separator is ';' and whose decimal mark is ',', splits the fields and reads
// the currents as numbers; and times written "2026-12-11 14:03:07.500" in
// local time, with the locale's decimal mark before the milliseconds, which
// spreadsheets read as a date and time (they read no UTC offset).
struct CsvForm {
    char separator = ',';
    char decimalMark = '.';
    bool spreadsheet = false;

    bool operator==(const CsvForm &other) const
    {
        return separator == other.separator && decimalMark == other.decimalMark
               && spreadsheet == other.spreadsheet;
    }
    bool operator!=(const CsvForm &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(CsvForm)

namespace csv_form {

// UTF-8's byte order mark, which starts a file in the spreadsheet form.
const QByteArray &byteOrderMark();

CsvForm machine();
// The form for spreadsheets in `locale`: its decimal mark when that is ',' or
// '.', and ';' as the separator where the decimal mark is ','. Spreadsheet
// programs take the list separator from the system, which follows this rule
// wherever the user has not changed it.
CsvForm spreadsheet(const QLocale &locale);
// The form for spreadsheets on this computer: the system locale, and on
// Windows the list separator the user set, which Excel uses.
CsvForm spreadsheetHere();

// What starts a file in the form, before the header: the byte order mark of
// the spreadsheet form, nothing in the machine form.
QByteArray fileStart(const CsvForm &form);

// A plain decimal ("0.01234") with the form's decimal mark.
QByteArray decimal(const CsvForm &form, const QString &plainDecimal);

}  // namespace csv_form
