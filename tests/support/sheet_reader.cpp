/*
 * Reads workbooks back for tests. readSheet runs the Python reader on a file and wraps the JSON
 * object it prints in a Sheet, whose accessors look up cells, merged ranges and widths. The
 * missing… functions give a reason to skip, or null when the tool is there.
 */
#include "support/sheet_reader.h"

#include "platform/office_converter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace {

// openpyxl takes a while for the largest sheets.
constexpr int kReaderTimeoutMs = 120000;

}  // namespace

QString sheetReaderScript()
{
    // With the variable unset, the path starts at /tests.
    return qEnvironmentVariable("HARLUNE_SOURCE_DIR")
           + QStringLiteral("/tests/export_read_sheet.py");
}

QStringList Sheet::merged() const
{
    QStringList out;
    // Entries that are not strings become empty strings.
    for (const QJsonValue &v : raw.value(QStringLiteral("merged")).toArray())
        out << v.toString();
    return out;
}

Sheet readSheet(const QString &path, const QString &csvImport)
{
    QProcess reader;
    QStringList arguments{sheetReaderScript(), path};
    if (!csvImport.isEmpty())
        arguments << csvImport;
    reader.start(QStringLiteral("/usr/bin/python3"), arguments);
    // Whether it timed out is not checked; whatever output came is parsed as it stands.
    reader.waitForFinished(kReaderTimeoutMs);
    const QByteArray out = reader.readAllStandardOutput();
    // On a non-zero exit the script's error text goes to the test log. Output that is not a JSON
    // object gives an empty Sheet.
    if (reader.exitCode() != 0)
        qWarning() << reader.readAllStandardError();
    return {QJsonDocument::fromJson(out).object()};
}

const char *missingSheetReader()
{
    // The static runs the probe once per test process and keeps its answer.
    static const bool available = [] {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        return probe.waitForFinished(kReaderTimeoutMs) && probe.exitStatus() == QProcess::NormalExit
               && probe.exitCode() == 0;
    }();
    return available ? nullptr : "needs /usr/bin/python3 with openpyxl (Debian: python3-openpyxl)";
}

const char *missingLibreOffice()
{
    return OfficeConverter::findProgram().isEmpty()
               ? "needs LibreOffice (Debian: libreoffice-calc-nogui)"
               : nullptr;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as a failure, as does a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
