/*
 * Fills a WorkbookWriter from top to bottom. The merged title goes first, then the centred header
 * row, then one row per group from store.recordAt, with the text columns centred and the charge
 * written as a number. ColumnFit collects each data row's cells, and the widths are set once after
 * the last row.
 */
#include "core/export/sheet_writer.h"

#include "core/export/sheet_rows.h"
#include "core/product.h"
#include "platform/workbook_writer.h"

namespace sheet_writer {

void writeSheet(WorkbookWriter &book, qint32 first, qint32 count, quint8 secFlag,
                const RecordStore &store, const std::function<void(qint32)> &rowDone)
{
    using Align = WorkbookWriter::Align;

    book.mergeText(sheet_rows::kTitleRow, 0, sheet_rows::kTitleLastColumn, product::title(),
                   Align::Centre);
    const std::array<QString, sheet_rows::kColumnCount> header = sheet_rows::headers();
    for (int column = 0; column < sheet_rows::kColumnCount; ++column)
        book.writeText(sheet_rows::kHeaderRow, column, header[column], Align::Centre);

    sheet_rows::ColumnFit fit;
    // A count of zero or less skips the loop, leaving the title and header only.
    for (qint32 k = 0; k < count; ++k) {
        // Group first + k lands k rows below the first data row.
        const int row = sheet_rows::kFirstDataRow + k;
        const sheet_rows::RowCells cells =
            sheet_rows::rowCells(first + k, store.recordAt(first + k), secFlag);
        fit.addRow(cells);
        for (int column = 0; column < sheet_rows::kTextColumnCount; ++column)
            book.writeText(row, column, cells.texts[column], Align::Centre);
        book.writeNumber(row, sheet_rows::kChargeColumn, cells.charge, Align::General);
        // Gives the rows done so far: after the third row, 3.
        if (rowDone)
            rowDone(k + 1);
    }
    // Set after the loop, since a width must fit every row before it is known.
    for (int column = 0; column < sheet_rows::kColumnCount; ++column)
        book.setColumnWidth(column, fit.width(column));
}

}  // namespace sheet_writer
