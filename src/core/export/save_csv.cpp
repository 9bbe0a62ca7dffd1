/*
 * Writes groups as CSV. write sends them straight into a given device. save builds a scratch file
 * and hands it to scratch_save, which brings it to the target. write emits the form's start and
 * the header, then one line per group, passing the text on in pieces of about 64 KiB.
 */
#include "core/export/save_csv.h"

#include "core/export/csv_rows.h"
#include "core/export/scratch_save.h"
#include "platform/system_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace save_csv {

namespace {
// Lines are gathered and handed on in pieces of about this size: few writes,
// little memory, whatever the number of groups.
constexpr qsizetype kChunkBytes = 64 * 1024;
}  // namespace

bool write(QIODevice &out, const RecordStore &store, qint32 first, qint32 count, quint8 secFlag,
           const CsvForm &form)
{
    QByteArray chunk = csv_form::fileStart(form) + csv_rows::groupHeader(form) + '\n';
    // Twice the chunk size is reserved because a chunk grows at most one line past kChunkBytes
    // before it is written.
    chunk.reserve(kChunkBytes * 2);
    for (qint32 k = 0; k < count; ++k) {
        chunk += csv_rows::groupLine(first + k, store.recordAt(first + k), secFlag, form);
        if (chunk.size() >= kChunkBytes) {
            // A short write counts as failure. The caller reads the device's own error.
            if (out.write(chunk) != chunk.size())
                return false;
            chunk.resize(0);  // keeps its capacity
        }
    }
    return out.write(chunk) == chunk.size();
}

QString save(const RecordStore &store, qint32 first, qint32 count, quint8 secFlag,
             const QString &path, const CsvForm &form, FileLayer &files)
{
    return scratch_save::save(path, files, [&](const QString &scratchDir, QString *failure) {
        // The file name returned from this lambda is what scratch_save works with.
        QFile file(QDir(scratchDir).filePath(QStringLiteral("groups.csv")));
        if (!file.open(QIODevice::WriteOnly) || !write(file, store, first, count, secFlag, form)
            || !file.flush()) {
            *failure = QCoreApplication::translate("save_workbook",
                                                   "保存失败：生成 CSV 文件时出错。\n原因：%1")
                           .arg(system_error::inUserWords(file.errorString()));
            // An empty name, with failure set, tells scratch_save that building the file failed.
            return QString();
        }
        return file.fileName();
    });
}

}  // namespace save_csv
