#include "core/export/json_rows.h"

#include "core/export/csv_rows.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace json_rows {

namespace {

const char *const kAmperesKeys[LiveHistory::kChannels] = {"i1_a", "i2_a", "i3_a"};
const char *const kTextKeys[LiveHistory::kChannels] = {"i1", "i2", "i3"};

QByteArray line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

// Written by hand rather than through QJsonObject, which sorts the keys and
// writes small currents with an exponent: this keeps the CSV's order and
// its plain decimals, which are valid JSON numbers as they stand. The texts
// are the formatter's (digits, a point, a unit, "OL", "err"), which need no
// escaping.
QByteArray liveObject(const LiveHistory::Entry &entry)
{
    QByteArray object = "{\"time\":\"" + csv_rows::liveTime(entry.msecsSinceEpoch) + '"';
    for (int c = 0; c < LiveHistory::kChannels; ++c) {
        const QString amperes = csv_rows::amperesText(entry.raw[c], entry.status[c]);
        object += QByteArray(",\"") + kAmperesKeys[c]
                  + "\":" + (amperes.isEmpty() ? QByteArray("null") : amperes.toLatin1());
    }
    for (int c = 0; c < LiveHistory::kChannels; ++c) {
        object += QByteArray(",\"") + kTextKeys[c] + "\":\""
                  + csv_rows::readingText(entry.raw[c], entry.status[c]).toLatin1() + '"';
    }
    return object + "}\n";
}

QByteArray foundObject(int port, const QString &device)
{
    return line({{QStringLiteral("port"), port}, {QStringLiteral("device"), device}});
}

QByteArray countObject(qint32 groups) { return line({{QStringLiteral("groups"), groups}}); }

}  // namespace json_rows
