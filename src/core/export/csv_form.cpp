#include "core/export/csv_form.h"

#include "platform/list_separator.h"

#include <QString>

namespace csv_form {

namespace {
constexpr char kComma = ',';
constexpr char kPoint = '.';
constexpr char kSemicolon = ';';
}  // namespace

const QByteArray &byteOrderMark()
{
    static const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
    return mark;
}

CsvForm machine() { return {}; }

CsvForm spreadsheet(const QLocale &locale)
{
    CsvForm form;
    form.spreadsheet = true;
    // Locales whose mark is neither (Arabic's momayyez) get the point, which
    // every spreadsheet also reads.
    form.decimalMark = locale.decimalPoint() == QLatin1Char(kComma) ? kComma : kPoint;
    form.separator = form.decimalMark == kComma ? kSemicolon : kComma;
    return form;
}

CsvForm spreadsheetHere()
{
    CsvForm form = spreadsheet(QLocale::system());
    // A separator the user chose wins, unless it is the decimal mark, which
    // would run the currents into the next field.
    if (const std::optional<char> chosen = list_separator::userChoice();
        chosen && *chosen != form.decimalMark)
        form.separator = *chosen;
    return form;
}

QByteArray fileStart(const CsvForm &form)
{
    return form.spreadsheet ? byteOrderMark() : QByteArray();
}

QByteArray decimal(const CsvForm &form, const QString &plainDecimal)
{
    QByteArray text = plainDecimal.toLatin1();
    if (form.decimalMark != kPoint)
        text.replace(kPoint, form.decimalMark);
    return text;
}

}  // namespace csv_form
