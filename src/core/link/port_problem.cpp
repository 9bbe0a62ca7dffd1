/*
 * Turns the outcome of opening a port into a Note that keeps only the kind of failure and its
 * data, and later puts Notes into the user's words. openFailure builds the Note from SerialIo's
 * error; reason and withReason phrase it; noteLines and searchedText compose messages covering
 * many ports.
 */
#include "core/link/port_problem.h"

#include "platform/port_map.h"
#include "platform/system_error.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace port_problem {

QString portText(int port, const QString &device)
{
    return QStringLiteral("COM%1 = %2").arg(port).arg(device);
}

namespace {
// The group serial devices belong to on Debian and Ubuntu, for a device
// whose mode names no group that may open it.
constexpr char kSerialGroup[] = "dialout";
// What Qt says of an error it has no words for; never worth showing.
constexpr const char *kNoWords[] = {"No error", "Unknown error"};

// Names as much of the holder as is known: the program and its process id, the id alone when the
// program is unnamed, or neither. A pid of zero or below counts as unknown.
QString busyReason(const SerialIo::Holder &holder)
{
    if (holder.pid > 0 && !holder.program.isEmpty())
        return QCoreApplication::translate("port_problem", "设备忙：%1（进程 %2）正在使用")
            .arg(holder.program)
            .arg(holder.pid);
    if (holder.pid > 0)
        return QCoreApplication::translate("port_problem", "设备忙：进程 %1 正在使用")
            .arg(holder.pid);
    return QCoreApplication::translate("port_problem", "设备忙：另一个程序正在使用");
}

// An empty detail, or one of Qt's wordless phrases, gives the bare reason. Any other detail is
// rephrased by inUserWords and shown in parentheses.
QString cannotOpenReason(const QString &detail)
{
    const bool wordless = detail.isEmpty()
                          || std::any_of(std::begin(kNoWords), std::end(kNoWords),
                                         [&](const char *w) { return detail == QLatin1String(w); });
    return wordless ? QCoreApplication::translate("port_problem", "无法打开")
                    : QCoreApplication::translate("port_problem", "无法打开（%1）")
                          .arg(system_error::inUserWords(detail));
}
}  // namespace

std::optional<Note> openFailure(const SerialIo::OpenError &error)
{
    switch (error.kind) {
    case SerialIo::OpenFailure::None: return std::nullopt;
    case SerialIo::OpenFailure::NotFound: return Note{Why::NotFound, {}, {}, {}};
    // When the error names no group, the Debian and Ubuntu serial group is named instead, so the
    // reason always has a group to show.
    case SerialIo::OpenFailure::NoPermission:
        return Note{Why::NoPermission,
                    {},
                    {},
                    error.group.isEmpty() ? QString::fromLatin1(kSerialGroup) : error.group};
    case SerialIo::OpenFailure::Busy: return Note{Why::Busy, {}, error.holder, {}};
    // Other leaves the switch and, like any value not handled here, becomes CannotOpen with the
    // system's detail.
    case SerialIo::OpenFailure::Other: break;
    }
    return Note{Why::CannotOpen, error.detail, {}, {}};
}

Note notInstrument() { return {Why::NotInstrument, {}, {}, {}}; }

QString reason(const Note &note)
{
    switch (note.why) {
    case Why::NotFound: return QCoreApplication::translate("port_problem", "设备不存在");
    case Why::NoPermission:
        return QCoreApplication::translate(
                   "port_problem",
                   "无权限：请把用户加入 %1 组（sudo usermod -aG %1 $USER，然后重新登录）")
            .arg(note.group);
    case Why::Busy: return busyReason(note.holder);
    case Why::NotInstrument: return QCoreApplication::translate("port_problem", "不是本仪器");
    case Why::CannotOpen: break;
    }
    return cannotOpenReason(note.detail);
}

QString withReason(const QString &portText, const QString &reason)
{
    // The separator belongs to the translated pattern. The two-argument arg fills both places in
    // one pass, so a percent sign in either text is not read as a placeholder.
    return QCoreApplication::translate("port_problem", "%1：%2").arg(portText, reason);
}

bool worthReporting(const Note &note) { return note.why != Why::NotFound; }

bool isUnavailable(const Note &note)
{
    return note.why == Why::Busy || note.why == Why::NoPermission;
}

QStringList noteLines(const QHash<qint16, Note> &notes, bool withMissing)
{
    // Sorted because QHash iterates in no fixed order, and the lines must come in port order.
    QList<qint16> ports = notes.keys();
    std::sort(ports.begin(), ports.end());
    QStringList lines;
    for (qint16 port : ports) {
        const Note &note = notes.value(port);
        if (worthReporting(note) || withMissing)
            lines << withReason(portText(port, port_map::deviceFor(port)), reason(note));
    }
    return lines;
}

QString searchedText(const QList<int> &ports)
{
    QStringList runs;
    // Walks runs of consecutive numbers in list order. For {1, 2, 3, 5} the first run ends at 3,
    // giving "COM1 至 COM3", then "COM5" alone, and the runs are joined with the translated
    // separator. An empty list gives an empty text.
    for (qsizetype i = 0; i < ports.size();) {
        qsizetype last = i;
        while (last + 1 < ports.size() && ports[last + 1] == ports[last] + 1)
            ++last;
        const QString first = QStringLiteral("COM%1").arg(ports[i]);
        runs << (last == i ? first
                           : QCoreApplication::translate("port_problem", "%1 至 %2")
                                 .arg(first, QStringLiteral("COM%1").arg(ports[last])));
        i = last + 1;
    }
    return runs.join(QCoreApplication::translate("port_problem", "、"));
}

}  // namespace port_problem
