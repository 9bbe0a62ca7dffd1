#pragma once

#include "core/records/record_store.h"

#include <functional>

class WorkbookWriter;

// Writes the export sheet into a workbook: the merged title, the header row
// and one row per group.
namespace sheet_writer {

// Writes groups first .. first + count - 1 (none when count <= 0) in one pass
// from top to bottom, fitting the column widths to the cells on the way.
// `rowDone`, if given, hears the number of data rows written after each one.
void writeSheet(WorkbookWriter &book, qint32 first, qint32 count, quint8 secFlag,
                const RecordStore &store, const std::function<void(qint32)> &rowDone = {});

}  // namespace sheet_writer
