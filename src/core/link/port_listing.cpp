/*
 * Describes each searched port for the user. rows() gathers the mapped device, what the system
 * reports of it, the search's note and the last probe finding. table() lays the rows out as
 * aligned terminal text, json() as an indented JSON array, and itemText gives one line per port.
 * stateText and stateKey build the state column and the JSON state from the note, the port's
 * presence and whether it was opened.
 */
#include "core/link/port_listing.h"

#include "platform/port_map.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace port_listing {

namespace {

// Fills a text cell that has nothing to show; JSON uses null instead.
constexpr char kNone[] = "-";
constexpr char kColumnGap[] = "  ";

// Columns a text takes on a terminal: Chinese characters and the full-width
// forms take two.
int columns(const QString &text)
{
    // Counts per UTF-16 unit: "COM3" takes 4 columns, and two Chinese characters also take 4.
    int n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF)
                          || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
                          || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
                          || (u >= 0xFFE0 && u <= 0xFFE6);
        n += wide ? 2 : 1;
    }
    return n;
}

QString portName(const Row &row) { return QStringLiteral("COM%1").arg(row.port); }

// The device, and where its link leads when that is elsewhere.
QString deviceText(const Row &row)
{
    // A device whose real path is empty or itself is shown bare; otherwise the shown text is
    // "device → real path".
    if (row.system.realPath.isEmpty() || row.system.realPath == row.device)
        return row.device;
    return QStringLiteral("%1 → %2").arg(row.device, row.system.realPath);
}

QString usbText(const Row &row)
{
    if (!row.system.isUsb)
        return QString::fromLatin1(kNone);
    const port_info::Usb &usb = row.system.usb;
    // vidPid is always first; product and serial number follow only when non-empty, all joined by
    // spaces.
    QStringList parts{usb.vidPid};
    for (const QString &part : {usb.product, usb.serialNumber}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QString findingText(const std::optional<PortFindings::Finding> &finding)
{
    if (!finding)
        return QString::fromLatin1(kNone);
    switch (*finding) {
    case PortFindings::Finding::Instrument:
        return QCoreApplication::translate("port_listing", "本仪器");
    case PortFindings::Finding::NotInstrument:
        return QCoreApplication::translate("port_listing", "不是本仪器");
    case PortFindings::Finding::Silent:
        return QCoreApplication::translate("port_listing", "无应答");
    }
    // Reached only by a value outside the enum.
    return QString::fromLatin1(kNone);
}

// A device that answered, whatever it said, was opened.
bool opened(const Row &row)
{
    // Any probe finding means the port was opened, and so does a NotInstrument note.
    return row.finding.has_value()
           || (row.note && row.note->why == port_problem::Why::NotInstrument);
}

QString stateText(const Row &row)
{
    // A problem note wins over presence; a NotInstrument note is left to the checks below.
    if (row.note && row.note->why != port_problem::Why::NotInstrument)
        return port_problem::reason(*row.note);
    // Builds a NotFound note with its other fields empty, just to reuse its reason text.
    if (!isPresent(row))
        return port_problem::reason({port_problem::Why::NotFound, {}, {}, {}});
    return opened(row) ? QCoreApplication::translate("port_listing", "可以打开")
                       : QString::fromLatin1(kNone);
}

const char *stateKey(const Row &row)
{
    if (row.note) {
        switch (row.note->why) {
        case port_problem::Why::NotFound: return "missing";
        case port_problem::Why::NoPermission: return "no_permission";
        case port_problem::Why::Busy: return "busy";
        case port_problem::Why::CannotOpen: return "cannot_open";
        // A device found not to be the instrument was opened to learn that.
        case port_problem::Why::NotInstrument: return "open";
        }
    }
    if (!isPresent(row))
        return "missing";
    // A present port that was neither noted nor probed has an unknown state.
    return opened(row) ? "open" : "unknown";
}

QJsonValue findingKey(const std::optional<PortFindings::Finding> &finding)
{
    if (!finding)
        return QJsonValue::Null;
    switch (*finding) {
    case PortFindings::Finding::Instrument: return QStringLiteral("instrument");
    case PortFindings::Finding::NotInstrument: return QStringLiteral("not_instrument");
    case PortFindings::Finding::Silent: return QStringLiteral("silent");
    }
    return QJsonValue::Null;
}

QJsonValue orNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue::Null : QJsonValue(text);
}

}  // namespace

QList<Row> rows(const QHash<qint16, port_problem::Note> &notes, const PortFindings &findings)
{
    // Made once and asked for every port's device.
    const port_info::Listing system;
    QList<Row> out;
    // Rows follow the order of searchedPorts, one per port.
    for (const int port : port_map::searchedPorts()) {
        Row row;
        row.port = port;
        row.device = port_map::deviceFor(port);
        row.system = system.describe(row.device);
        // The notes and findings are keyed by qint16, hence the casts.
        if (const auto note = notes.constFind(qint16(port)); note != notes.cend())
            row.note = *note;
        row.finding = findings.finding(qint16(port));
        out << row;
    }
    return out;
}

bool isPresent(const Row &row)
{
    // A NotFound note overrides what the system reports.
    return row.system.present && !(row.note && row.note->why == port_problem::Why::NotFound);
}

QString itemText(const Row &row)
{
    QString text = QStringLiteral("%1  %2").arg(portName(row), deviceText(row));
    if (row.system.isUsb && !row.system.usb.product.isEmpty())
        text += QLatin1String(kColumnGap) + row.system.usb.product;
    // A note's reason is preferred over the probe finding.
    if (row.note)
        return port_problem::withReason(text, port_problem::reason(*row.note));
    if (row.finding)
        return port_problem::withReason(text, findingText(row.finding));
    return text;
}

QString table(const QList<Row> &rows)
{
    // The header row is part of the lines, so the widths cover it too.
    QList<QStringList> lines{{QCoreApplication::translate("port_listing", "端口"),
                              QCoreApplication::translate("port_listing", "设备"),
                              QStringLiteral("USB"),
                              QCoreApplication::translate("port_listing", "探测"),
                              QCoreApplication::translate("port_listing", "状态")}};
    for (const Row &row : rows)
        lines << QStringList{portName(row), deviceText(row), usbText(row), findingText(row.finding),
                             stateText(row)};
    // Five columns leave four to pad.
    const int padded = int(lines.front().size()) - 1;  // the last column is not padded
    QList<int> widths(padded, 0);
    for (const QStringList &line : lines) {
        for (int c = 0; c < padded; ++c)
            widths[c] = std::max(widths[c], columns(line[c]));
    }
    QString out;
    for (const QStringList &line : lines) {
        for (int c = 0; c < padded; ++c)
            out += line[c] + QString(widths[c] - columns(line[c]), QLatin1Char(' '))
                   + QLatin1String(kColumnGap);
        out += line.back() + QLatin1Char('\n');
    }
    return out;
}

QByteArray json(const QList<Row> &rows)
{
    QJsonArray ports;
    for (const Row &row : rows) {
        QJsonObject o;
        o.insert(QStringLiteral("port"), row.port);
        o.insert(QStringLiteral("name"), portName(row));
        o.insert(QStringLiteral("device"), row.device);
        o.insert(QStringLiteral("path"), orNull(row.system.realPath));
        o.insert(QStringLiteral("present"), isPresent(row));
        o.insert(QStringLiteral("state"), QLatin1String(stateKey(row)));
        // Only notes that are real problems give a reason; NotInstrument gives null.
        const bool problem = row.note && row.note->why != port_problem::Why::NotInstrument;
        o.insert(QStringLiteral("reason"),
                 problem ? QJsonValue(port_problem::reason(*row.note)) : QJsonValue::Null);
        // A pid of 0 or less is written as null.
        if (row.note && row.note->why == port_problem::Why::Busy) {
            const SerialIo::Holder &h = row.note->holder;
            o.insert(QStringLiteral("holder"),
                     QJsonObject{
                         {QStringLiteral("pid"), h.pid > 0 ? QJsonValue(h.pid) : QJsonValue::Null},
                         {QStringLiteral("program"), orNull(h.program)}});
        }
        if (row.system.isUsb) {
            const port_info::Usb &usb = row.system.usb;
            o.insert(QStringLiteral("usb"),
                     QJsonObject{{QStringLiteral("vid_pid"), usb.vidPid},
                                 {QStringLiteral("manufacturer"), orNull(usb.manufacturer)},
                                 {QStringLiteral("product"), orNull(usb.product)},
                                 {QStringLiteral("serial_number"), orNull(usb.serialNumber)}});
        } else {
            // Non-USB ports carry an explicit null, so every object has the key.
            o.insert(QStringLiteral("usb"), QJsonValue::Null);
        }
        o.insert(QStringLiteral("probe"), findingKey(row.finding));
        ports.append(o);
    }
    // Each row becomes one object of the array, keyed as above.
    return QJsonDocument(ports).toJson(QJsonDocument::Indented);
}

}  // namespace port_listing
