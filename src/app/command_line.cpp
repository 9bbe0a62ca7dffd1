/*
 * Turns the window program's arguments into a Parsed result: show help, show version, run with
 * options, or fail with a message. parse reads the language before any check, so every outcome
 * carries it. It then fails on a parser error or a stray argument, returns help or version, and
 * only after that fails on a language or port-option error. Qt's own options are declared hidden
 * so they pass through. namesDisplay and noDisplayMessage let the caller find out, before a window
 * is made, that no display is named.
 */
#include "app/command_line.h"

#include "app/version.h"
#include "core/product.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace command_line {

namespace {

constexpr char kProgramName[] = "harlune";

// Translated at each call, so the text follows the translators installed by then.
QString description()
{
    return QCoreApplication::translate(
        "command_line",
        "读取串口上的三通道电流仪器：找到仪器应答的端口，显示实时电流，\n"
        "读取仪器中存储的数据组并保存为工作簿。\n"
        "\n"
        "在 Windows 上，端口 n 就是 COMn。在其他系统上，它是端口目录（--port-dir，\n"
        "否则为环境变量 HARLUNE_PORT_DIR）中的条目 COMn；没有端口目录时：\n"
        "COM1-COM8 为 /dev/ttyUSB0-7，COM9-COM12 为 /dev/ttyACM0-3，\n"
        "COM13-COM16 为 /dev/ttyS0-3。");
}

// Qt's own options, which QApplication takes out of the command line when it
// is created. They are known here so they pass through; the help leaves them out.
struct QtOption {
    const char *name;
    bool takesValue;
};
// takesValue makes the parser consume the next argument, so in -platform xcb the word xcb does not
// become a stray positional argument and fail the check below.
constexpr QtOption kQtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},       {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"reverse", false},           {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},
    {"stylesheet", true},   {"widgetcount", false},
};

void addQtOptions(QCommandLineParser &parser)
{
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// What is wrong, on one line after the program's name, in the language
// already read.
Parsed failure(const Parsed &sofar, const QString &what)
{
    return parsed_command_line::failure(kProgramName, what, sofar.options);
}

}  // namespace

Parsed parse(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QCommandLineParser parser;
    // Qt's options are written with one dash (-platform xcb), as are -h and -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description());
    // Not addHelpOption(): its --help-all would list Qt's options as the
    // application object knows them, and there is none yet.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("command_line", "显示本帮助并退出。"));
    parser.addOption(help);
    const QCommandLineOption showVersion(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("command_line", "显示版本并退出。"));
    parser.addOption(showVersion);
    const port_options::Declared ports = port_options::declare(parser);
    const QCommandLineOption language = language::declare(parser);
    addQtOptions(parser);

    // parse rather than process: a bad argument comes back as false instead of ending the program,
    // so the failure can still be worded and returned.
    const bool parsed = parser.parse(arguments);
    Parsed result;
    // Read before the parse result is checked, so even a parser failure carries the chosen
    // language and its warning.
    const language::Choice chosen = language::read(parser, language, environment);
    result.options.language = chosen.language;
    result.options.languageWarning = chosen.warning;
    if (!parsed)
        return failure(result, parsed_command_line::parserError(parser, arguments));
    if (!parser.positionalArguments().isEmpty())
        return failure(result, QCoreApplication::translate("command_line", "多余的参数 '%1'")
                                   .arg(parser.positionalArguments().constFirst()));

    // Help and version are answered before a bad language value or port option is looked at, so
    // --help works with either; a parser error or an extra argument still fails first.
    if (parser.isSet(help)) {
        result.outcome = Parsed::Outcome::ShowHelp;
        result.text = parsed_command_line::helpText(
            parser, QCoreApplication::translate("command_line", "用法：%1 [选项]")
                        .arg(QLatin1String(kProgramName)));
        return result;
    }
    if (parser.isSet(showVersion)) {
        result.outcome = Parsed::Outcome::ShowVersion;
        result.text =
            QStringLiteral("%1 %2\n").arg(product::title(), QLatin1String(version::kText));
        return result;
    }

    if (!chosen.error.isEmpty())
        return failure(result, chosen.error);
    // Fills the port settings into result.options and returns what is wrong, or empty when nothing
    // is.
    const QString wrongPort = port_options::read(parser, ports, environment, &result.options);
    if (!wrongPort.isEmpty())
        return failure(result, wrongPort);
    // A display named here is enough for namesDisplay, which then skips the environment.
    result.options.qtDisplayOption =
        parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));
    result.outcome = Parsed::Outcome::Run;
    return result;
}

bool namesDisplay(const Options &options, const QProcessEnvironment &environment)
{
    if (options.qtDisplayOption)
        return true;
    // Any one of the three set to a non-empty value counts; a variable that is set but empty
    // counts as unset.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment.value(QString::fromLatin1(name)).isEmpty())
            return true;
    }
    return false;
}

QString noDisplayMessage()
{
    return QStringLiteral("%1: %2").arg(
        QLatin1String(kProgramName),
        QCoreApplication::translate("command_line",
                                    "没有可以打开窗口的显示器（DISPLAY 和 WAYLAND_DISPLAY "
                                    "都没有设置）；请在桌面会话中启动它"));
}

}  // namespace command_line
