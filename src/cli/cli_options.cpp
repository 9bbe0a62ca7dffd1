/*
 * Turns the headless program's arguments into Options and an outcome: help, version, run, or a
 * failure worded with the program's name. parse registers one Declared set of options and reads
 * the language first, so every outcome carries it. It answers help or version before anything else
 * is checked. Otherwise a chain of readers runs in a fixed order: language error, command name,
 * port options, --timeout, whether each given option belongs to the command, then the live or read
 * options. The first non-empty message stops the chain and becomes the failure.
 */
#include "cli/cli_options.h"

#include "app/version.h"
#include "cli/output_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace cli_options {

namespace {

constexpr char kProgramName[] = "harlune-cli";
// Converts the seconds typed for --timeout and --duration into the milliseconds that Options
// holds, and back again for the range shown in the help.
constexpr double kMsPerSecond = 1000.0;

// The texts are made when the command line is read, after the translators
// are installed.
QString usage()
{
    return QCoreApplication::translate(
        "cli_options",
        "用法：harlune-cli [--port-dir DIR | --device PATH] [--port N] [--timeout S] "
        "[--language zh|en] 命令 [选项]");
}

QString description()
{
    return QCoreApplication::translate(
        "cli_options",
        "不用窗口读取串口上的三通道电流仪器：找到仪器应答的端口，输出实时电流，\n"
        "把存储的数据组读入文件。消息为中文（--language en 为英文）；标准输出上\n"
        "只有数据。\n"
        "\n"
        "命令：\n"
        "  find [--json]               像窗口一样查找 COM1..COM16，输出\n"
        "                              \"COM<n> <设备>\" 后退出\n"
        "  live [--count N] [--duration S] [--csv | --json] [-o FILE [--append]]\n"
        "                              每个实时读数（每 500 毫秒）输出一行，\n"
        "                              共 N 行或 S 秒，或直到 Ctrl+C；有 -o 时\n"
        "                              把每个读数记录到 CSV 文件 FILE，标准输出上\n"
        "                              只有 --csv 或 --json 要求的行\n"
        "  read [--range A-B | --all] -o FILE [--seconds | --no-seconds] [--quiet]\n"
        "                              读取第 A..B 组（两端顺序不限，从第 1 组起）或所有存储的\n"
        "                              数据组并写入 FILE；格式由扩展名决定：\n"
        "                              .xlsx .xls .xlsm 与窗口的保存相同，.csv，\n"
        "                              或用 \"-\" 把 CSV 写到标准输出；进度显示在\n"
        "                              标准错误上\n"
        "  count [--json]              输出存储的数据组数\n"
        "  ports [--json]              探测查找覆盖的每个端口一次，列出端口号、设备、\n"
        "                              USB 标识、探测结果（本仪器、不是本仪器、无应答）\n"
        "                              以及能否打开（设备忙时写明谁在用，无权限时写明\n"
        "                              怎样获得权限）；--json 输出 JSON");
}

QString epilogue()
{
    return QCoreApplication::translate(
        "cli_options",
        "\n"
        "read 的 CSV：首行是 group,time,i1_a,i2_a,i3_a,i1,i2,i3,charge，之后每个\n"
        "读到的数据组一行。time 为 ISO 8601（2001-11-15T14:20:41，不带秒时为\n"
        "2001-11-15T14:20）；i1_a 到 i3_a 是以安培为单位的电流，写成普通小数，\n"
        "OL、err 和没有单位的读数为空；i1 到 i3 是表格显示的文字（28mA、OL、err）。\n"
        "live --csv 和 live -o 的记录都是 time,i1_a,i2_a,i3_a,i1,i2,i3，时间为计算机\n"
        "的本地时间，ISO 8601 格式，精确到毫秒，带 UTC 偏移\n"
        "（2026-12-11T14:03:07.500+08:00）。记录中，断线和暂停的轮询是只有时间、\n"
        "其余为空的一行；每行写入时即交给系统，每 5 秒同步到磁盘。记录只写入普通文件，\n"
        "不覆盖已有的文件：--append 接着同样格式的记录写下去。--json 每个读数输出一个\n"
        "对象，字段与 CSV 相同，没有的电流为 null；find 和 count 输出一个对象。\n"
        "--spreadsheet 把 CSV 写成给电子表格程序的格式：带 UTF-8 BOM，用本机区域\n"
        "设置的列表分隔符和小数点（例如德语为 ; 和 ,），时间写成电子表格能识别的\n"
        "2026-12-11 14:03:07.500（本地时间）。\n"
        "\n"
        "退出码：\n"
        "  0  成功；标准输出的读取端提前关闭（| head）也是 0，不显示消息；没有\n"
        "     --count 和 --duration 的 live 由 Ctrl+C、SIGTERM 或 SIGHUP 结束\n"
        "  2  用法错误：未知的选项、错误的范围、未知的扩展名\n"
        "  3  --timeout 之内没有仪器应答\n"
        "  4  仪器断开或不再应答、数据连续出错，或在完成之前收到了 Ctrl+C、\n"
        "     SIGTERM 或 SIGHUP；read 仍写出读到的数据组（见下），消息会写明是哪些组\n"
        "  5  无法写入 FILE 或标准输出（如磁盘已满）；同名的原有文件保持不变\n"
        "     （live -o：记录停止，文件到最后一行完整的读数为止）\n"
        "  6  --timeout 之内没有仪器应答，而找到的端口都忙（另一个程序在用）或\n"
        "     无权限打开；消息写明谁在用、怎样获得权限\n"
        "\n"
        "read 的 FILE：已有的文件只会被完整的结果替换。没有读到数据组时它保持原样；\n"
        "读取中断时，读到的数据组写入旁边的 NAME.partial.EXT（已被占用时为\n"
        "NAME.partial-2.EXT 等），消息会写明文件名。原来没有的文件写入读到的数据组。\n"
        "命名管道和设备（如 /dev/stdout）直接写入；没有上述扩展名时写 CSV。\n"
        "\n"
        "在 Windows 上，端口 n 就是 COMn。在其他系统上，它是端口目录（--port-dir，\n"
        "否则为环境变量 HARLUNE_PORT_DIR）中的条目 COMn；没有端口目录时：\n"
        "COM1-COM8 为 /dev/ttyUSB0-7，COM9-COM12 为 /dev/ttyACM0-3，\n"
        "COM13-COM16 为 /dev/ttyS0-3；端口目录中 COM16 以上的条目和 Windows 列出的\n"
        "COM16 以上的端口排在 COM16 之后。--device PATH 只查找这一个设备，它就是 COM1。\n"
        "打开的设备按它的真实路径加锁（/var/lock/LCK..ttyUSB0，内有进程号和程序名），\n"
        "所以另一个程序经任何链接都打不开它。\n");
}

// The commands by name, as typed.
struct CommandName {
    const char *name;
    Command command;
};
// Looked up by exact, case-sensitive match, so FIND or an abbreviation such as rea is an unknown
// command.
constexpr CommandName kCommands[] = {
    {"find", Command::Find},   {"live", Command::Live},   {"read", Command::Read},
    {"count", Command::Count}, {"ports", Command::Ports},
};

// Two whole numbers, the ends of a range either way round.
const QRegularExpression kRange(QStringLiteral("^(\\d+)-(\\d+)$"));

// Passes the options read so far, so the message can be worded in the language already chosen.
Parsed failure(const Options &sofar, const QString &what)
{
    return parsed_command_line::failure(kProgramName, what, sofar);
}

// A whole number of at least 1, or nothing.
std::optional<int> positiveWhole(const QString &text)
{
    bool ok = false;
    // toInt fails on text that is not a whole number or does not fit in int; 0 and negatives parse
    // but fail n >= 1, so --count 0 is refused.
    const int n = text.toInt(&ok);
    return ok && n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// Seconds as milliseconds, within the range a timer can wait (--timeout,
// --duration).
std::optional<int> secondsAsMs(const QString &text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    const double ms = seconds * kMsPerSecond;
    // Written as negations so that NaN, for which every comparison is false, is refused as well.
    // The lower bound is tested on milliseconds and the upper bound on seconds.
    if (!ok || !(ms >= kShortestTimeoutMs) || !(seconds <= kLongestTimeoutS))
        return std::nullopt;
    // Rounded to the nearest millisecond, halves away from zero: 2.5 gives 2500 and 2.0004 gives
    // 2000.
    return int(std::lround(ms));
}

// The range of --timeout and --duration as the help and a wrong value name
// it: "0.001 至 2147483".
QString secondsRange()
{
    // The shortest bound is divided as a double, so a shortest of 1 ms shows as 0.001 rather than
    // 0.
    return QCoreApplication::translate("cli_options", "%1 至 %2")
        .arg(QString::number(kShortestTimeoutMs / kMsPerSecond))
        .arg(kLongestTimeoutS);
}

// Every option, as the parser knows it. Not copied: commandOptions points
// into it.
struct Declared {
    // Copying is deleted so the compiler refuses any copy, which would leave commandOptions
    // pointing at the original's members.
    Declared() = default;
    Declared(const Declared &) = delete;
    Declared &operator=(const Declared &) = delete;

    // Translated in the command_line context, so these are the same strings as the window
    // program's --help and --version.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QCoreApplication::translate("command_line", "显示本帮助并退出。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QCoreApplication::translate("command_line", "显示版本并退出。")};
    // The default is shown in whole seconds by integer division, so a default of 2500 ms would
    // read as 2.
    QCommandLineOption timeout{
        QStringLiteral("timeout"),
        QCoreApplication::translate(
            "cli_options", "查找仪器或等待它的组数时，<s> 秒内没有仪器就放弃（%1 秒，默认 %2）。")
            .arg(secondsRange())
            .arg(kDefaultTimeoutMs / int(kMsPerSecond)),
        QStringLiteral("s")};
    QCommandLineOption count{
        QStringLiteral("count"),
        QCoreApplication::translate("cli_options", "live：输出 <n> 个读数后停止。"),
        QStringLiteral("n")};
    QCommandLineOption csv{
        QStringLiteral("csv"),
        QCoreApplication::translate("cli_options", "live：输出 CSV 行而不是文字。")};
    QCommandLineOption range{
        QStringLiteral("range"),
        QCoreApplication::translate("cli_options", "read：第 <a> 到 <b> 组，两端顺序不限。"),
        QStringLiteral("a-b")};
    QCommandLineOption all{
        QStringLiteral("all"),
        QCoreApplication::translate("cli_options", "read：所有存储的数据组（默认）。")};
    QCommandLineOption output{
        {QStringLiteral("o"), QStringLiteral("output")},
        QCoreApplication::translate("cli_options",
                                    "read：把数据组写入 <file>；live：把读数记录到 <file>。"),
        QStringLiteral("file")};
    QCommandLineOption duration{
        QStringLiteral("duration"),
        QCoreApplication::translate("cli_options", "live：<s> 秒后停止（%1 秒）。")
            .arg(secondsRange()),
        QStringLiteral("s")};
    QCommandLineOption append{
        QStringLiteral("append"),
        QCoreApplication::translate("cli_options", "live -o：接着已有的记录写下去，而不是拒绝。")};
    QCommandLineOption json{
        QStringLiteral("json"),
        QCoreApplication::translate("cli_options",
                                    "live：每个读数输出一个 JSON "
                                    "对象；find、count：输出一个对象；ports：JSON 而不是表格。")};
    QCommandLineOption spreadsheet{
        QStringLiteral("spreadsheet"),
        QCoreApplication::translate("cli_options",
                                    "CSV 给电子表格用：BOM、本机的列表分隔符和小数点、电子表格"
                                    "能识别的时间。")};
    QCommandLineOption withSeconds{
        QStringLiteral("seconds"),
        QCoreApplication::translate("cli_options", "read：时间带秒，不论仪器怎样设置。")};
    QCommandLineOption withoutSeconds{
        QStringLiteral("no-seconds"),
        QCoreApplication::translate("cli_options", "read：时间不带秒，不论仪器怎样设置。")};
    QCommandLineOption quiet{
        QStringLiteral("quiet"),
        QCoreApplication::translate("cli_options", "read：不在标准错误上显示进度。")};

    // The commands' own options, each with the commands it belongs to.
    struct CommandOption {
        const QCommandLineOption *option;
        // The commands this option may be given with; giving it with any other command is refused.
        std::vector<Command> commands;
    };
    // parse registers these in this order and checks each one given against its list. Options not
    // listed here (help, version, timeout, ports, language) belong to every command.
    const std::vector<CommandOption> commandOptions{
        {&count, {Command::Live}},
        {&csv, {Command::Live}},
        {&duration, {Command::Live}},
        {&append, {Command::Live}},
        {&json, {Command::Live, Command::Find, Command::Count, Command::Ports}},
        {&spreadsheet, {Command::Live, Command::Read}},
        {&output, {Command::Live, Command::Read}},
        {&range, {Command::Read}},
        {&all, {Command::Read}},
        {&withSeconds, {Command::Read}},
        {&withoutSeconds, {Command::Read}},
        {&quiet, {Command::Read}},
    };
};

// The options of live; what is wrong, or empty.
QString readLive(const QCommandLineParser &parser, const Declared &d, Options *options)
{
    // Checks run in a fixed order and the first problem is returned; --count and --duration may
    // both be given.
    if (parser.isSet(d.count)) {
        const std::optional<int> n = positiveWhole(parser.value(d.count));
        if (!n)
            return QCoreApplication::translate("cli_options",
                                               "--count 需要从 1 起的整数，不是 '%1'")
                .arg(parser.value(d.count));
        options->count = *n;
    }
    if (parser.isSet(d.duration)) {
        // Same bounds as --timeout.
        const std::optional<int> ms = secondsAsMs(parser.value(d.duration));
        if (!ms)
            return QCoreApplication::translate("cli_options",
                                               "--duration 需要 %1 之间的秒数，不是 '%2'")
                .arg(secondsRange(), parser.value(d.duration));
        options->durationMs = *ms;
    }
    options->csv = parser.isSet(d.csv);
    options->json = parser.isSet(d.json);
    // Both set the format of standard output, so giving them together is refused.
    if (options->csv && options->json)
        return QCoreApplication::translate("cli_options", "--csv 和 --json 不能同时使用");
    // The value is empty when -o is absent, and the later checks read that as no log file.
    options->output = parser.value(d.output);
    // For read, - means standard output, but live's -o is a log file; lines to standard output
    // come from --csv or --json instead.
    if (options->output == QLatin1String("-"))
        return QCoreApplication::translate("cli_options",
                                           "live -o 需要一个文件名；标准输出用 --csv 或 --json");
    options->append = parser.isSet(d.append);
    // --append only continues a log, so it needs -o.
    if (options->append && options->output.isEmpty())
        return QCoreApplication::translate("cli_options", "--append 需要 -o FILE");
    options->spreadsheet = parser.isSet(d.spreadsheet);
    // --spreadsheet needs a CSV to shape, either --csv lines or a log file, so --json alone with
    // it is refused.
    if (options->spreadsheet && !options->csv && options->output.isEmpty())
        return QCoreApplication::translate("cli_options", "--spreadsheet 只用于 --csv 或 -o FILE");
    return QString();
}

// The options of read; what is wrong, or empty.
QString readRead(const QCommandLineParser &parser, const Declared &d, Options *options)
{
    // Refused before the range is parsed, so --range 5-x --all reports the conflict, not the bad
    // range.
    if (parser.isSet(d.range) && parser.isSet(d.all))
        return QCoreApplication::translate("cli_options", "--range 和 --all 不能同时使用");
    if (parser.isSet(d.range)) {
        // Digits only, so signs, spaces and a single number are refused; the ends stay text in
        // either order, e.g. 40-10, and are not range-checked here.
        const QRegularExpressionMatch m = kRange.match(parser.value(d.range));
        if (!m.hasMatch())
            return QCoreApplication::translate("cli_options",
                                               "--range 需要写成 A-B 的两个组号，不是 '%1'")
                .arg(parser.value(d.range));
        // all changes only when --range is given; otherwise Options keeps its own value.
        options->all = false;
        options->rangeFrom = m.captured(1);
        options->rangeTo = m.captured(2);
    }
    // read has no default destination: -o is required, with - for standard output.
    if (!parser.isSet(d.output))
        return QCoreApplication::translate(
            "cli_options", "read 需要 -o FILE（.xlsx、.xls、.xlsm、.csv，或用 - 表示标准输出）");
    options->output = parser.value(d.output);
    // forPath yields nothing for an unknown extension; its result is used again below, where it is
    // then known to exist.
    if (!OutputFile::forPath(options->output))
        return QCoreApplication::translate(
                   "cli_options",
                   "-o：'%1' 的扩展名未知（可用 .xlsx、.xls、.xlsm、.csv，或用 - 表示标准输出）")
            .arg(options->output);
    // Both flags together are refused; with neither, seconds keeps the value Options starts with.
    if (parser.isSet(d.withSeconds) && parser.isSet(d.withoutSeconds))
        return QCoreApplication::translate("cli_options", "--seconds 和 --no-seconds 不能同时使用");
    if (parser.isSet(d.withSeconds))
        options->seconds = Seconds::With;
    if (parser.isSet(d.withoutSeconds))
        options->seconds = Seconds::Without;
    options->quiet = parser.isSet(d.quiet);
    options->spreadsheet = parser.isSet(d.spreadsheet);
    // isCsv decides: .csv or - passes, and a workbook extension is refused.
    if (options->spreadsheet && !OutputFile::forPath(options->output)->isCsv())
        return QCoreApplication::translate("cli_options", "--spreadsheet 只用于 CSV（.csv 或 -）");
    return QString();
}

// The options every command takes; what is wrong, or empty.
QString readCommon(const QCommandLineParser &parser, const Declared &d, Options *options)
{
    // Read for every command; without --timeout, timeoutMs keeps its value from Options.
    if (parser.isSet(d.timeout)) {
        const std::optional<int> ms = secondsAsMs(parser.value(d.timeout));
        if (!ms)
            return QCoreApplication::translate("cli_options",
                                               "--timeout 需要 %1 之间的秒数，不是 '%2'")
                .arg(secondsRange(), parser.value(d.timeout));
        options->timeoutMs = *ms;
    }
    return QString();
}

// The command named by the one positional argument; what is wrong, or empty.
QString readCommand(const QStringList &positional, Options *options)
{
    // Exactly one positional argument, the command. A second one is reported by name, with the
    // same message the window program uses.
    if (positional.isEmpty())
        return QCoreApplication::translate(
            "cli_options", "没有给出命令（find、live、read、count 或 ports）；见 --help");
    if (positional.size() > 1)
        return QCoreApplication::translate("command_line", "多余的参数 '%1'").arg(positional.at(1));
    const auto named =
        std::find_if(std::begin(kCommands), std::end(kCommands), [&](const CommandName &c) {
            return positional.first() == QLatin1String(c.name);
        });
    if (named == std::end(kCommands))
        return QCoreApplication::translate(
                   "cli_options", "未知的命令 '%1'（可用 find、live、read、count 或 ports）")
            .arg(positional.first());
    options->command = named->command;
    return QString();
}

}  // namespace

Parsed parse(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    // Every option is made on each call to parse, so its description uses the translators
    // installed by then.
    const Declared d;
    parser.addOption(d.help);
    parser.addOption(d.version);
    const port_options::Declared ports = port_options::declare(parser);
    parser.addOption(d.timeout);
    const QCommandLineOption language = language::declare(parser);
    // Every command's options are registered whatever the command, so the parser accepts them
    // anywhere; whether they belong is checked once the command is known.
    for (const Declared::CommandOption &o : d.commandOptions)
        parser.addOption(*o.option);

    const bool parsed = parser.parse(arguments);
    Parsed result;
    Options &options = result.options;
    const language::Choice chosen = language::read(parser, language, environment);
    options.language = chosen.language;
    options.languageWarning = chosen.warning;
    // Parser errors come before help, so --help together with an unknown option fails instead of
    // showing help.
    if (!parsed)
        return failure(options, parsed_command_line::parserError(parser, arguments));
    if (parser.isSet(d.help)) {
        result.outcome = Parsed::Outcome::ShowHelp;
        // The epilogue, with output formats, exit codes and port naming, is appended after the
        // parser's help.
        result.text = parsed_command_line::helpText(parser, usage()) + epilogue();
        return result;
    }
    if (parser.isSet(d.version)) {
        result.outcome = Parsed::Outcome::ShowVersion;
        // The version line names this program, unlike the window program, which uses the product
        // title.
        result.text = QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName),
                                                    QLatin1String(version::kText));
        return result;
    }

    // A language error is seen only here, after help and version, so those still work with a wrong
    // --language value.
    QString wrong = chosen.error;
    if (wrong.isEmpty())
        wrong = readCommand(parser.positionalArguments(), &options);
    if (wrong.isEmpty())
        wrong = port_options::read(parser, ports, environment, &options);
    if (wrong.isEmpty())
        wrong = readCommon(parser, d, &options);
    // The first option given that is not the command's own is reported by its last name, which is
    // the long one for -o: read --csv gives '--csv 不是 read 的选项'. positionalArguments().first() is
    // safe here because wrong is still empty only when readCommand found exactly one argument.
    for (const Declared::CommandOption &o : d.commandOptions) {
        if (wrong.isEmpty() && parser.isSet(*o.option)
            && std::find(o.commands.begin(), o.commands.end(), options.command) == o.commands.end())
            wrong = QCoreApplication::translate("cli_options", "--%1 不是 %2 的选项")
                        .arg(o.option->names().constLast(), parser.positionalArguments().first());
    }
    // Set for every command, since find, count and ports use --json too; readLive sets it again.
    options.json = parser.isSet(d.json);
    // Only live and read have option checks of their own.
    if (wrong.isEmpty() && options.command == Command::Live)
        wrong = readLive(parser, d, &options);
    if (wrong.isEmpty() && options.command == Command::Read)
        wrong = readRead(parser, d, &options);
    // A failure returns the options as far as they got, with the language kept.
    if (!wrong.isEmpty())
        return failure(options, wrong);
    result.outcome = Parsed::Outcome::Run;
    return result;
}

}  // namespace cli_options
