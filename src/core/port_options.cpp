/*
 * Declares the three port options on a parser and checks what the user gave against each other,
 * the file system and the search's port range. It then hands the result to the port map and the
 * instrument. The Declared options returned by declare() are the handles that read() queries, so
 * declare() must run before parsing and read() after it. apply() then takes the Ports that read()
 * filled.
 */
#include "core/port_options.h"

#include "core/instrument.h"
#include "core/link/port_number.h"
#include "platform/port_map.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace port_options {

Declared declare(QCommandLineParser &parser)
{
    Declared declared{
        QCommandLineOption(
            QStringLiteral("port-dir"),
            QCoreApplication::translate("command_line",
                                        "把端口 n 当作 <dir> 中的条目 COMn（Windows 上没有）；"
                                        "优先于 HARLUNE_PORT_DIR。"),
            QStringLiteral("dir")),
        QCommandLineOption(
            QStringLiteral("device"),
            QCoreApplication::translate("command_line",
                                        "只查找设备 <path>（例如 /dev/serial/by-id/ 中的链接），"
                                        "它就是 COM1；不能与 --port-dir 或 --port 同用。"),
            QStringLiteral("path")),
        QCommandLineOption(
            QStringLiteral("port"),
            QCoreApplication::translate("command_line", "查找仪器时先探测端口 <n>（%1 到 %2）。")
                .arg(port_number::kFirstSearched)
                .arg(port_number::kHighestSearched),
            QStringLiteral("n")),
    };
    parser.addOption(declared.portDir);
    parser.addOption(declared.device);
    parser.addOption(declared.firstPort);
    return declared;
}

QString read(const QCommandLineParser &parser, const Declared &declared,
             const QProcessEnvironment &environment, Ports *ports)
{
    if (parser.isSet(declared.device)) {
        // --device excludes both other options; the first one found set, in this order, is named
        // in the error by its long name.
        for (const QCommandLineOption *other : {&declared.portDir, &declared.firstPort}) {
            if (parser.isSet(*other))
                return QCoreApplication::translate("command_line", "--device 不能与 --%1 同用")
                    .arg(other->names().constFirst());
        }
        // A device that is not there yet is looked for until it is plugged in.
        const QFileInfo device(parser.value(declared.device));
        // Only a directory is refused; a path that does not exist passes.
        if (device.isDir())
            return QCoreApplication::translate("command_line", "--device：'%1' 是目录，不是设备")
                .arg(device.filePath());
        ports->device = device.absoluteFilePath();
        return QString();
    }
    // The environment variable is consulted only when --port-dir is absent. A bad value there is a
    // warning that falls back to the system's ports, not an error, and an empty value is ignored.
    if (!parser.isSet(declared.portDir)) {
        const QString fromEnvironment =
            environment.value(QLatin1String(port_map::kPortDirVariable));
        if (!fromEnvironment.isEmpty() && !QFileInfo(fromEnvironment).isDir())
            ports->portDirWarning =
                QCoreApplication::translate("command_line", "%1：'%2' 不是目录，使用系统的串口")
                    .arg(QLatin1String(port_map::kPortDirVariable), fromEnvironment);
    }
    if (parser.isSet(declared.portDir)) {
        const QFileInfo dir(parser.value(declared.portDir));
        if (!dir.isDir())
            return QCoreApplication::translate("command_line", "--port-dir：'%1' 不是目录")
                .arg(dir.filePath());
        ports->portDir = dir.absoluteFilePath();
    }
    if (parser.isSet(declared.firstPort)) {
        bool ok = false;
        const QString given = parser.value(declared.firstPort);
        const int n = given.toInt(&ok);
        // toInt fails on empty or non-numeric text, which then gets the same message as an
        // out-of-range number.
        if (!ok || n < port_number::kFirstSearched || n > port_number::kHighestSearched)
            return QCoreApplication::translate("command_line",
                                               "--port 需要 %1 到 %2 的端口号，不是 '%3'")
                .arg(port_number::kFirstSearched)
                .arg(port_number::kHighestSearched)
                .arg(given);
        ports->firstPort = n;
    }
    return QString();
}

qint16 portBefore(int firstPort)
{
    // The search steps on from this port before probing. kFirstSearched wraps back to
    // kHighestSearched, and any other port steps down one, so --port 5 gives 4 and --port 1 gives
    // the highest.
    return qint16(firstPort == port_number::kFirstSearched ? port_number::kHighestSearched
                                                           : firstPort - 1);
}

void apply(const Ports &ports, Instrument &core)
{
    // Both values are passed on even when they are empty.
    port_map::setPortDir(ports.portDir);
    port_map::setDevice(ports.device);
    // 0 means --port was not given, so the instrument keeps the port it already has.
    if (ports.firstPort != 0)
        core.setPort(portBefore(ports.firstPort));
}

}  // namespace port_options
