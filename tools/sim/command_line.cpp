/*
 * Turns the simulator's arguments into a SimConfig and writes its help text, both driven by one
 * table of option specs. parseCommandLine registers every table row with QCommandLineParser, then
 * settles parse errors, help and stray positional arguments before reading any values. Each value
 * then goes through a Reader, which checks its range, writes the matching config field only when
 * the option is given, and keeps only the first error. usageText walks the same table, so the help
 * lists exactly the options the parser accepts, in table order.
 */
#include "sim/command_line.h"

#include <QCommandLineParser>

#include <cmath>
#include <limits>

namespace sim {

namespace {

// Used by Reader::seconds to turn seconds into the milliseconds the config holds.
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int kUsageColumn = 30;  // where option descriptions start
// The help wraps so that no line reaches this width: lines are at most 79 characters.
constexpr int kUsageWidth = 80;
constexpr int kMostModeBits = 0777;  // read, write and execute for owner, group and others

// One row of the option table, read both by toOption and by usageText. A switch has an empty
// string here, not nullptr, because usageText dereferences it.
struct OptionSpec {
    const char *name;
    const char *valueName;  // empty for a switch
    const char *description;
    const char *alias = nullptr;  // a one-letter name besides the long one
};

// Row order is the order of the help text. Each name must match the string parseCommandLine reads
// it under.
const OptionSpec kOptions[] = {
    {"port-dir", "DIR",
     "directory for the COM<N> link (required); Harlune finds it "
     "through HARLUNE_PORT_DIR"},
    {"port", "N", "link the terminal as COM<N> (default 3)"},
    {"groups", "N", "number of stored groups reported, 0 to 200000 (default 2500)"},
    {"no-seconds", "", "tell the host to show time stamps without seconds"},
    {"line-rate", "", "send at the real line rate of 11520 bytes/s instead of full speed"},
    {"turnaround", "MS", "delay before each answer, in milliseconds (default 5)"},
    {"reply-delay", "MS",
     "answer every short request (probe, count, live) this much later, as a slow "
     "USB-serial adapter delivers"},
    {"talker", "MODE",
     "be a device that is not the instrument: 'random' answers 20 random bytes, "
     "'long' the instrument's reply with one byte more, 'echo' the request itself"},
    {"silent-after", "SECONDS", "stop answering after this many seconds ..."},
    {"silent-for", "SECONDS", "... for this many seconds (both needed)"},
    {"silent-on-count", "",
     "give no answer to the group-count request, as an instrument that hangs "
     "after it was found; everything else is answered"},
    {"silent-on-block", "K",
     "give no answer to the K-th block request (a re-sent one is "
     "answered); block requests count from 1, re-sends included"},
    {"silent-from-block", "K", "give no answer to any block request from the K-th on"},
    {"stray-before-block", "K", "send 3 stray bytes in front of the K-th block reply"},
    {"insert-in-block", "K", "insert one stray byte in the middle of the K-th block reply"},
    {"drop-from-block", "K", "drop one byte from the middle of the K-th block reply"},
    {"slow-block", "K",
     "answer the K-th block request only after --slow-ms, and the "
     "requests that came meanwhile after it (a reply slower than the "
     "host's watchdog)"},
    {"late-twice-block", "K",
     "hold back the K-th block reply until the next block request "
     "comes, then send it twice, 150 ms apart (a late reply "
     "delivered twice)"},
    {"slow-ms", "MS", "how late --slow-block answers, in milliseconds (default 33000)"},
    {"garbage-every", "SECONDS", "send a few stray bytes every so many seconds"},
    {"packet-bytes", "N",
     "deliver every reply in packets of N bytes, as a USB-serial adapter does (an FTDI "
     "chip's are 62)"},
    {"packet-gap", "MS", "between the packets of a reply, on top of their line time"},
    {"latency", "MS",
     "send the last, partial packet of a reply this much after the one before, as an "
     "adapter's latency timer does (16 by default on FTDI)"},
    {"late-tail-bytes", "N", "hold back the last N bytes of every reply ..."},
    {"late-tail-ms", "MS", "... by this many milliseconds (both needed)"},
    {"say-requests", "", "print a line for every command frame heard"},
    {"mode", "OCTAL",
     "give the terminal device these permissions, as chmod takes them: 000 makes a "
     "device that a program of another user (or of this one) may not open"},
    {"reopen-after", "SECONDS", "close the terminal after this many seconds ..."},
    {"reopen-pause", "SECONDS", "... and come back on a new one after this pause (both needed)"},
    {"help", "", "show this text", "h"},
};

// The one-letter alias goes in front of the long name, so help becomes {"h", "help"}. The Qt
// description stays empty because usageText writes its own help.
QCommandLineOption toOption(const OptionSpec &spec)
{
    QStringList names{QString::fromLatin1(spec.name)};
    if (spec.alias)
        names.prepend(QString::fromLatin1(spec.alias));
    const QString valueName = QString::fromLatin1(spec.valueName);
    // With no value name, Qt treats the option as a switch that takes no value.
    if (valueName.isEmpty())
        return QCommandLineOption(names);
    return QCommandLineOption(names, QString(), valueName);
}

// Each reading method returns at once when its option is absent and leaves *out untouched, so the
// default already in the config stays. A bad value also leaves *out untouched and records an
// error. Reading goes on either way, but only the first error is kept.
class Reader {
public:
    explicit Reader(const QCommandLineParser &parser) : parser_(parser) {}

    bool isSet(const char *name) const { return parser_.isSet(QString::fromLatin1(name)); }

    // A whole number in [lowest, highest] into *out, when the option is given.
    void integer(const char *name, int lowest, int highest, int *out)
    {
        if (!isSet(name))
            return;
        bool ok = false;
        // Base 10; text that is not a number, or is too large for int, clears ok. For example,
        // "--port 0" fails because port's lowest value is 1.
        const int value = value_(name).toInt(&ok);
        if (!ok || value < lowest || value > highest) {
            fail(QStringLiteral("--%1 takes a whole number from %2 to %3")
                     .arg(QLatin1String(name))
                     .arg(lowest)
                     .arg(highest));
            return;
        }
        *out = value;
    }

    // A time in seconds (fractions allowed, not negative) into *out as milliseconds.
    void seconds(const char *name, int *outMs)
    {
        if (!isSet(name))
            return;
        bool ok = false;
        const double value = value_(name).toDouble(&ok);
        // For example, "1.5" becomes 1500 ms, and lround rounds to the nearest millisecond, so
        // "0.0004" gives 0.
        const double ms = value * kMillisecondsPerSecond;
        // Written as !(value >= 0) so that NaN, which compares false, is rejected too. An infinite
        // value fails the upper bound instead.
        if (!ok || !(value >= 0) || ms > std::numeric_limits<int>::max()) {
            fail(QStringLiteral("--%1 takes a number of seconds").arg(QLatin1String(name)));
            return;
        }
        *outMs = static_cast<int>(std::lround(ms));
    }

    // Permission bits given in octal, as chmod takes them, into *out.
    void mode(const char *name, int *out)
    {
        if (!isSet(name))
            return;
        bool ok = false;
        // Base 8: "755" gives 493. "8" or "9" fails, and so does "1777", because the bound allows
        // only the nine permission bits.
        const int value = value_(name).toInt(&ok, 8);
        if (!ok || value < 0 || value > kMostModeBits) {
            fail(QStringLiteral("--%1 takes permission bits in octal, 000 to 777")
                     .arg(QLatin1String(name)));
            return;
        }
        *out = value;
    }

    // One of the talker modes into *out, when the option is given.
    void talker(const char *name, Talker *out)
    {
        if (!isSet(name))
            return;
        const QString mode = value_(name);
        // Matching is exact and case-sensitive, so "Echo" is rejected.
        const std::pair<const char *, Talker> modes[] = {
            {"random", Talker::Random}, {"long", Talker::Long}, {"echo", Talker::Echo}};
        for (const auto &[text, talker] : modes) {
            if (mode == QLatin1String(text)) {
                *out = talker;
                return;
            }
        }
        fail(QStringLiteral("--%1 takes random, long or echo").arg(QLatin1String(name)));
    }

    // Both or neither of a pair of options.
    void pair(const char *first, const char *second)
    {
        // Only checks presence; each value is still checked by its own reader.
        if (isSet(first) != isSet(second))
            fail(QStringLiteral("--%1 and --%2 go together")
                     .arg(QLatin1String(first), QLatin1String(second)));
    }

    // Later errors are dropped, so the message names the earliest problem in parseCommandLine's
    // reading order.
    void fail(const QString &error)
    {
        if (error_.isEmpty())
            error_ = error;
    }
    const QString &error() const { return error_; }

private:
    QString value_(const char *name) const { return parser_.value(QString::fromLatin1(name)); }

    // Held by reference, so a Reader must not outlive the parser. Here both live only inside
    // parseCommandLine.
    const QCommandLineParser &parser_;
    QString error_;
};

}  // namespace

// On success the outcome is Run or ShowHelp. On any error only result.error is set, and the
// outcome keeps its default.
CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // A single-dash word such as "-port 3" is read as "--port 3", not as a bundle of one-letter
    // flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec &spec : kOptions)
        parser.addOption(toOption(spec));

    CommandLine result;
    // Unknown options and options missing their value fail here, with Qt's own message.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // Help is checked before everything else, so "-h" works even without --port-dir.
    if (parser.isSet(QStringLiteral("help"))) {
        result.outcome = CommandLine::Outcome::ShowHelp;
        return result;
    }
    // Only the first stray argument is named.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("unexpected argument: %1")
                           .arg(parser.positionalArguments().constFirst());
        return result;
    }

    SimConfig &c = result.config;
    Reader read(parser);
    // An absent option and an explicit empty "--port-dir=" both give an empty string, and both
    // fail. This check comes first, so its message wins over any later error.
    c.portDir = parser.value(QStringLiteral("port-dir"));
    if (c.portDir.isEmpty())
        read.fail(QStringLiteral("--port-dir is required"));
    // The lower bound of 1 rules out COM0.
    read.integer("port", 1, std::numeric_limits<int>::max(), &c.port);
    read.integer("groups", 0, kMaxGroups, &c.options.instrument.groups);
    // Inverted: seconds are shown unless --no-seconds is given.
    c.options.instrument.secondsFlag = !read.isSet("no-seconds");
    c.options.lineRate = read.isSet("line-rate");
    read.integer("turnaround", 0, std::numeric_limits<int>::max(), &c.options.turnaroundMs);
    read.integer("reply-delay", 0, std::numeric_limits<int>::max(),
                 &c.options.instrument.replyDelayMs);
    read.talker("talker", &c.options.instrument.talker);
    c.options.instrument.countUnanswered = read.isSet("silent-on-count");
    // The pairing is checked before either value, so a lone option is reported as a missing
    // partner rather than as a bad value.
    read.pair("silent-after", "silent-for");
    read.seconds("silent-after", &c.silentAfterMs);
    read.seconds("silent-for", &c.silentForMs);
    BlockFaults &faults = c.options.instrument.faults;
    const int most = std::numeric_limits<int>::max();
    // Block requests count from 1, so 0 is rejected for every K option. Only slow-ms below may be
    // 0.
    read.integer("silent-on-block", 1, most, &faults.silentOn);
    read.integer("silent-from-block", 1, most, &faults.silentFrom);
    read.integer("stray-before-block", 1, most, &faults.strayBefore);
    read.integer("insert-in-block", 1, most, &faults.insertIn);
    read.integer("drop-from-block", 1, most, &faults.dropFrom);
    read.integer("slow-block", 1, most, &faults.slow);
    read.integer("late-twice-block", 1, most, &faults.lateTwice);
    read.integer("slow-ms", 0, most, &faults.slowMs);
    read.seconds("garbage-every", &c.garbageEveryMs);
    AdapterOptions &adapter = c.options.adapter;
    read.integer("packet-bytes", 1, most, &adapter.packetBytes);
    read.integer("packet-gap", 0, most, &adapter.packetGapMs);
    read.integer("latency", 0, most, &adapter.latencyMs);
    read.pair("late-tail-bytes", "late-tail-ms");
    read.integer("late-tail-bytes", 1, most, &adapter.lateTailBytes);
    read.integer("late-tail-ms", 0, most, &adapter.lateTailMs);
    c.sayRequests = read.isSet("say-requests");
    read.mode("mode", &c.options.deviceMode);
    // seconds() accepts 0, but the garbage interval must be positive. "0.0004" also ends here,
    // since it rounds to 0 ms. If the value was already rejected, this second error is dropped.
    if (read.isSet("garbage-every") && c.garbageEveryMs <= 0)
        read.fail(QStringLiteral("--garbage-every needs a time above 0"));
    read.pair("reopen-after", "reopen-pause");
    read.seconds("reopen-after", &c.reopenAfterMs);
    read.seconds("reopen-pause", &c.reopenPauseMs);

    // The partly filled config is still in result, but the error tells the caller not to use it.
    if (!read.error().isEmpty()) {
        result.error = read.error();
        return result;
    }
    result.outcome = CommandLine::Outcome::Run;
    return result;
}

// Option lines are built from kOptions, so the help and the parser never disagree.
QString usageText()
{
    QString text = QStringLiteral(
        "Usage: harlune-sim --port-dir DIR [options]\n"
        "\n"
        "Simulates the three-channel current instrument on a pseudo-terminal and links\n"
        "it as DIR/COM<N>. Start Harlune with HARLUNE_PORT_DIR=DIR to find it.\n"
        "Stops on Ctrl+C or SIGTERM and removes the link.\n"
        "\n"
        "Options:\n");
    for (const OptionSpec &spec : kOptions) {
        QString left = QStringLiteral("  ");
        if (spec.alias)
            left += QStringLiteral("-%1, ").arg(QLatin1String(spec.alias));
        left += QStringLiteral("--%1").arg(QLatin1String(spec.name));
        // An empty value name is a switch, so no value placeholder is shown.
        if (*spec.valueName)
            left += QLatin1Char(' ') + QLatin1String(spec.valueName);
        // Pads the name part to 29 characters and adds one space, so descriptions start in column
        // 30. A longer name part is not cut.
        text += left.leftJustified(kUsageColumn - 1) + QLatin1Char(' ');
        // Descriptions wrap at word boundaries, continued in their column.
        int column = kUsageColumn;
        for (const QString &word : QString::fromLatin1(spec.description).split(QLatin1Char(' '))) {
            // The first word on a line is never wrapped, even when it is too long. For example, at
            // column 70 a 9-letter word gives 70+1+9=80, which reaches the width and moves to a
            // new indented line. An 8-letter word gives 79, so it gets a space and column becomes
            // 79.
            if (column > kUsageColumn && column + 1 + word.size() >= kUsageWidth) {
                text += QLatin1Char('\n') + QString(kUsageColumn, QLatin1Char(' '));
                column = kUsageColumn;
            } else if (column > kUsageColumn) {
                text += QLatin1Char(' ');
                ++column;
            }
            text += word;
            column += word.size();
        }
        // Ends each option's entry, whether or not its description wrapped.
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace sim
