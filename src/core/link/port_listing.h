#pragma once

#include "core/link/port_findings.h"
#include "core/link/port_problem.h"
#include "platform/port_info.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The ports as the system and the search see them, for the user to read:
// `harlune-cli ports` prints them as a table or as JSON, and the window's
// port box lists those that are there.
namespace port_listing {

struct Row {
    int port = 0;
    QString device;                 // what the number stands for
    port_info::Description system;  // whether it is there, where it leads, its USB identity
    std::optional<port_problem::Note> note;        // why it could not be used
    std::optional<PortFindings::Finding> finding;  // what its last probe found
};

// Every port the search covers, in its order, with what the search noted
// and found of each.
QList<Row> rows(const QHash<qint16, port_problem::Note> &notes, const PortFindings &findings);

// Whether the row's device is there.
bool isPresent(const Row &row);

// "COM3  /tmp/ports/COM3 → /dev/pts/4  FT232R USB UART：不是本仪器": a line for
// the port box's list.
QString itemText(const Row &row);

// A table with a line for each port: the number, the device and where it
// leads, its USB identity, what the probe found and whether it could be
// opened (busy, with its holder; not permitted, with the fix).
QString table(const QList<Row> &rows);

// The same for scripts, as a JSON array of objects whose keys and values
// are the same in every language but the words of "reason".
QByteArray json(const QList<Row> &rows);

}  // namespace port_listing
