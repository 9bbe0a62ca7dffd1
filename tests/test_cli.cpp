// harlune-cli's own parts: what its command line accepts and refuses, the
// help that documents it, and the progress texts of a read.
#include "cli/cli_options.h"
#include "cli/progress_report.h"
#include "support/languages.h"

#include <QRegularExpression>
#include <QtTest>

using cli_options::Command;
using cli_options::Seconds;
using Outcome = cli_options::Parsed::Outcome;
// QTest columns of type Command and Seconds, and QTEST comparisons of them, need these types
// registered with the meta-type system.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Seconds)

namespace {

// Rows list only what a user types; the program's name is put in front so the parser gets a whole
// command line with the name first.
cli_options::Parsed parse(const QStringList &args)
{
    return cli_options::parse(QStringList{QStringLiteral("harlune-cli")} + args);
}

}  // namespace

// Covers the command lines the parser accepts and refuses, its messages in both languages, the
// help text and the progress texts.
class CliTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments and every option value the parse must produce; rows that leave
    // an option out show its default.
    void accepted_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Command>("command");
        // Rows without --port expect 0, without --timeout 10000 ms and without --count 0, so these
        // are the defaults.
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("csv");
        // "all", or the two ends as the read-range dialog gets them
        QTest::addColumn<QString>("range");
        QTest::addColumn<Seconds>("seconds");
        QTest::newRow("find") << QStringList{"find"} << Command::Find << 0 << 10000 << 0 << false
                              << "all" << Seconds::AsInstrument;
        // Options may come before the command, and seconds become milliseconds: --timeout 2.5
        // gives 2500.
        QTest::newRow("port and timeout before the command")
            << QStringList{"--port", "5", "--timeout", "2.5", "count"} << Command::Count << 5
            << 2500 << 0 << false << "all" << Seconds::AsInstrument;
        QTest::newRow("live, 3 lines of CSV")
            << QStringList{"--language", "en", "live", "--count", "3", "--csv"} << Command::Live
            << 0 << 10000 << 3 << true << "all" << Seconds::AsInstrument;
        // A range typed high to low is kept as typed, 2000 then 1001, not put in order;
        // --no-seconds gives Seconds::Without.
        QTest::newRow("read, a reversed range, without seconds")
            << QStringList{"read", "--range", "2000-1001", "-o", "out.xlsx", "--no-seconds"}
            << Command::Read << 0 << 10000 << 0 << false << "2000 1001" << Seconds::Without;
        // -o - is accepted for read, and --port may also follow the command; 16 is accepted here
        // while 17 is refused below.
        QTest::newRow("read all to standard output, with seconds, port after the command")
            << QStringList{"read", "--all", "-o", "-", "--seconds", "--port", "16"} << Command::Read
            << 16 << 10000 << 0 << false << "all" << Seconds::With;
        // The extension is matched without regard to case, and giving neither --range nor --all
        // still means all groups.
        QTest::newRow("read, .CSV in capitals, all by default")
            << QStringList{"read", "--output=Groups.CSV"} << Command::Read << 0 << 10000 << 0
            << false << "all" << Seconds::AsInstrument;
    }
    // Every field is compared with QTEST, which fetches the named column of the current row
    // itself.
    void accepted()
    {
        QFETCH(QStringList, args);
        const cli_options::Parsed p = parse(args);
        QCOMPARE(p.outcome, Outcome::Run);
        const cli_options::Options &o = p.options;
        QTEST(o.command, "command");
        QTEST(o.firstPort, "port");
        QTEST(o.timeoutMs, "timeoutMs");
        QTEST(o.count, "count");
        QTEST(o.csv, "csv");
        // Folds the two range fields into the column's one text: "all", or both ends joined by a
        // space.
        QTEST(o.all ? QStringLiteral("all") : o.rangeFrom + QLatin1Char(' ') + o.rangeTo, "range");
        QTEST(o.seconds, "seconds");
    }

    // Each mistake is told on one line that names it; nothing is run.
    void refused_data()
    {
        // "says" is only a part the message must contain, usually the word or value at fault in
        // quotes.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("no command") << QStringList{} << "没有给出命令";
        QTest::newRow("unknown command") << QStringList{"fetch"} << "'fetch'";
        QTest::newRow("two commands") << QStringList{"find", "count"} << "'count'";
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "find"} << "frobnicate";
        QTest::newRow("port 17") << QStringList{"--port", "17", "find"} << "'17'";
        // Zero seconds is refused even though it is a number; the message names the option rather
        // than the value.
        QTest::newRow("timeout 0") << QStringList{"--timeout", "0", "find"} << "--timeout";
        QTest::newRow("timeout not a number") << QStringList{"--timeout", "ten", "find"} << "'ten'";
        QTest::newRow("count 0") << QStringList{"live", "--count", "0"} << "--count";
        // --csv is valid for live but not for find, so options are checked against the command
        // given.
        QTest::newRow("an option of another command") << QStringList{"find", "--csv"} << "--csv";
        QTest::newRow("read without -o") << QStringList{"read", "--all"} << "-o FILE";
        QTest::newRow("unknown extension") << QStringList{"read", "-o", "out.txt"} << "'out.txt'";
        QTest::newRow("no extension") << QStringList{"read", "-o", "out"} << "'out'";
        // A range needs two numbers joined by a dash; a lone number is quoted back, while a
        // negative end is reported by the option.
        QTest::newRow("range of one number")
            << QStringList{"read", "--range", "5", "-o", "a.xlsx"} << "'5'";
        QTest::newRow("range with a negative end")
            << QStringList{"read", "--range", "-5-10", "-o", "a.xlsx"} << "--range";
        // Options that conflict are reported by the later one: --all after --range, --no-seconds
        // after --seconds, --json after --csv.
        QTest::newRow("range and all")
            << QStringList{"read", "--range", "1-2", "--all", "-o", "a.csv"} << "--all";
        QTest::newRow("seconds both ways")
            << QStringList{"read", "-o", "a.csv", "--seconds", "--no-seconds"} << "--no-seconds";
        QTest::newRow("duration 0") << QStringList{"live", "--duration", "0"} << "--duration";
        QTest::newRow("csv and json") << QStringList{"live", "--csv", "--json"} << "--json";
        // --append and a recording to standard output both need -o with a real file name.
        QTest::newRow("append without a file") << QStringList{"live", "--append"} << "-o FILE";
        QTest::newRow("recording to standard output") << QStringList{"live", "-o", "-"} << "-o";
        // --spreadsheet is refused for live's plain lines and for an .xlsx read; the next table
        // shows where it is taken.
        QTest::newRow("spreadsheet of text lines")
            << QStringList{"live", "--spreadsheet"} << "--spreadsheet";
        QTest::newRow("spreadsheet workbook")
            << QStringList{"read", "-o", "a.xlsx", "--spreadsheet"} << "--spreadsheet";
        QTest::newRow("json of read") << QStringList{"read", "-o", "a.csv", "--json"} << "--json";
    }

    // What a recording, a script and a spreadsheet ask of live, find, count and read.
    void recordingAndFormOptions_data()
    {
        // An empty output means no -o was given; durationMs stays 0 without --duration.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("spreadsheet");
        // --duration is in seconds: 90 gives 90000 ms, and 0.5 below gives 500.
        QTest::newRow("live -o for 90 s, appended")
            << QStringList{"live", "-o", "rec.csv", "--duration", "90", "--append"} << "rec.csv"
            << 90000 << true << false << false;
        // --json and --spreadsheet are accepted together when live also records to a file.
        QTest::newRow("live JSON while recording for spreadsheets")
            << QStringList{"live", "--json", "-o", "rec.csv", "--spreadsheet"} << "rec.csv" << 0
            << false << true << true;
        QTest::newRow("live CSV for spreadsheets")
            << QStringList{"live", "--csv", "--spreadsheet", "--duration", "0.5"} << "" << 500
            << false << false << true;
        QTest::newRow("find JSON")
            << QStringList{"find", "--json"} << "" << 0 << false << true << false;
        QTest::newRow("count JSON")
            << QStringList{"count", "--json"} << "" << 0 << false << true << false;
        QTest::newRow("read CSV for spreadsheets")
            << QStringList{"read", "-o", "-", "--spreadsheet"} << "-" << 0 << false << false
            << true;
    }
    void recordingAndFormOptions()
    {
        QFETCH(QStringList, args);
        const cli_options::Parsed p = parse(args);
        QCOMPARE(p.outcome, Outcome::Run);
        QTEST(p.options.output, "output");
        QTEST(p.options.durationMs, "durationMs");
        QTEST(p.options.append, "append");
        QTEST(p.options.json, "json");
        QTEST(p.options.spreadsheet, "spreadsheet");
    }
    // A refusal must be a single line that starts with the program name and holds the row's words;
    // any newline fails it.
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const cli_options::Parsed p = parse(args);
        QCOMPARE(p.outcome, Outcome::Error);
        QVERIFY2(p.text.startsWith(QStringLiteral("harlune-cli: ")), qPrintable(p.text));
        QVERIFY2(p.text.contains(says), qPrintable(p.text));
        QVERIFY(!p.text.contains(QLatin1Char('\n')));
    }

    // A mistake the parser finds is told as it was typed, with the way to
    // the help, in either language.
    void parserMistakesAsTyped_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // The parser's own message is expected word for word in both languages, with the option as
        // typed and a pointer to --help; with --bogus=3 only --bogus is named.
        QTest::newRow("--bogus") << QStringList{"--bogus", "find"}
                                 << "未知选项“--bogus”（见 --help）"
                                 << "unknown option “--bogus” (see --help)";
        QTest::newRow("--bogus=3")
            << QStringList{"find", "--bogus=3"} << "未知选项“--bogus”（见 --help）"
            << "unknown option “--bogus” (see --help)";
        QTest::newRow("-x") << QStringList{"-x", "find"} << "未知选项“-x”（见 --help）"
                            << "unknown option “-x” (see --help)";
    }
    void parserMistakesAsTyped()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // The same arguments are parsed once per language, with that language's Translators in
        // scope for the parse.
        for (const auto language : {language::Language::Chinese, language::Language::English}) {
            const language::Translators speaking(language);
            const cli_options::Parsed p = parse(args);
            QCOMPARE(p.outcome, Outcome::Error);
            QCOMPARE(p.text, QStringLiteral("harlune-cli: ")
                                 + (language == language::Language::Chinese ? chinese : english));
        }
        // A value left out is the parser's own words, with the same hint.
        const cli_options::Parsed missing = parse({"find", "--timeout"});
        // After the loop no Translators value is in scope, and the hint is expected in its Chinese
        // form.
        QVERIFY2(missing.text.endsWith(QStringLiteral("（见 --help）")), qPrintable(missing.text));
    }

    // --timeout takes a millisecond to the most whole seconds a timer's
    // milliseconds hold, and says that range when a value is outside it.
    void timeoutRange_data()
    {
        // A row's value is the --timeout text in seconds; 0 in timeoutMs marks a value that must
        // be refused, since no accepted one is 0.
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("timeoutMs");  // 0: refused
        QTest::newRow("a millisecond") << "0.001" << 1;
        // 2147483 s is 2147483000 ms, within a 32-bit int's 2147483647; 2147484 s would be
        // 2147484000 and overflow it.
        QTest::newRow("the longest") << "2147483" << 2147483000;
        // 0.0004 s is under one millisecond and is refused rather than rounded to 0 or up to 1.
        QTest::newRow("below a millisecond") << "0.0004" << 0;
        QTest::newRow("beyond the longest") << "2147484" << 0;
        QTest::newRow("far beyond") << "1e30" << 0;
        QTest::newRow("not a number") << "nan" << 0;
        QTest::newRow("negative") << "-5" << 0;
    }
    void timeoutRange()
    {
        QFETCH(QString, seconds);
        QFETCH(int, timeoutMs);
        const cli_options::Parsed p = parse({"--timeout", seconds, "find"});
        if (timeoutMs > 0) {
            QCOMPARE(p.outcome, Outcome::Run);
            QCOMPARE(p.options.timeoutMs, timeoutMs);
            return;
        }
        QCOMPARE(p.outcome, Outcome::Error);
        // The refusal quotes the value exactly as typed through %1, and names the same bounds the
        // help states on the next line.
        QCOMPARE(p.text, QStringLiteral(
                             "harlune-cli: --timeout 需要 0.001 至 2147483 之间的秒数，不是 '%1'")
                             .arg(seconds));
        QVERIFY(parse({"--help"}).text.contains(QStringLiteral("0.001 至 2147483 秒")));
    }

    // A language that is none is refused in both languages, one line each,
    // whichever language was installed: the user may read only the other.
    void noLanguageIsRefusedInBoth_data() { languages::addRows(); }
    void noLanguageIsRefusedInBoth()
    {
        QFETCH(language::Language, language);
        const language::Translators speaking(language);
        // Whatever language the row installed, the message must split into exactly these two
        // lines, Chinese first.
        const cli_options::Parsed p = parse({"--language", "fr", "find"});
        QCOMPARE(p.outcome, Outcome::Error);
        QCOMPARE(p.text.split(QLatin1Char('\n')),
                 (QStringList{"harlune-cli: --language：'fr' 不是可选的语言，请用 zh 或 en",
                              "harlune-cli: --language: 'fr' is not a language Harlune speaks; "
                              "use zh or en"}));
    }

    // The help names every command and every exit code, and says what each
    // option is for.
    void helpDocumentsTheInterface()
    {
        const cli_options::Parsed p = parse({QStringLiteral("--help")});
        QCOMPARE(p.outcome, Outcome::ShowHelp);
        // A command counts as documented when it starts a line indented by two spaces and is
        // followed by a space.
        for (const char *command : {"find", "live", "read", "count"})
            QVERIFY2(p.text.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))),
                     command);
        // Each exit code constant must start such a line and be followed by two spaces, as in a
        // table.
        for (int code :
             {cli_options::kExitSuccess, cli_options::kExitUsage, cli_options::kExitNoInstrument,
              cli_options::kExitInterrupted, cli_options::kExitNotWritten})
            QVERIFY(p.text.contains(QStringLiteral("\n  %1  ").arg(code)));
        // Matches an option line: two spaces, an optional short form such as -o, the long name,
        // then any text up to two spaces and a non-space, the start of its description. The greedy
        // [a-z-]+ takes port-dir whole, so it does not also count as port.
        const QRegularExpression option(QStringLiteral("\\n  (-\\w, )?--([a-z-]+)[^\\n]* {2}\\S"));
        QStringList described;
        for (const QRegularExpressionMatch &m : option.globalMatch(p.text))
            described << m.captured(2);
        // An option is described only if that pattern captured its long name; one listed with no
        // text after it fails.
        for (const char *name :
             {"port-dir", "port", "timeout", "language", "count", "csv", "range", "all", "output",
              "seconds", "no-seconds", "quiet", "duration", "append", "json", "spreadsheet"})
            QVERIFY2(described.contains(QLatin1String(name)), name);
    }

    // Each row is done, total and elapsed ms, then the one-line and bar forms; the bar has 30
    // cells, and the numbers are worked below.
    void progressTexts_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("bar");
        // With no time elapsed the rate is 0 and the time left is unknown, shown as --:--.
        QTest::newRow("at the start")
            << 0 << 2500 << 0 << "已读取 0/2500 组（0%），0 组/秒，剩余 --:--"
            << "[------------------------------]  0/2500 组    0%  0 组/秒  剩余 --:--";
        // 1000 of 2500 in 10 s is 40 % at 100 groups per second; 1500 left at that rate take 15 s,
        // and 40 % of 30 cells is 12 #.
        QTest::newRow("40 %")
            << 1000 << 2500 << 10000 << "已读取 1000/2500 组（40%），100 组/秒，剩余 0:15"
            << "[############------------------]  1000/2500 组   40%  100 组/秒  剩余 0:15";
        // 12000 in 2.143 s is 5599.6 per second, shown as 5599; 188000 left take 33.57 s, rounded
        // up to 0:34; 6 % of 30 cells is 1.8, drawn as one #.
        QTest::newRow("time left rounded up")
            << 12000 << 200000 << 2143 << "已读取 12000/200000 组（6%），5599 组/秒，剩余 0:34"
            << "[#-----------------------------]  12000/200000 组    6%  5599 组/秒  剩余 0:34";
        // 0.5 % shows as 0 %; 199000 left at 50 per second is 3980 s, written with hours as
        // 1:06:20.
        QTest::newRow("more than an hour left")
            << 1000 << 200000 << 20000 << "已读取 1000/200000 组（0%），50 组/秒，剩余 1:06:20"
            << "[------------------------------]  1000/200000 组    0%  50 组/秒  剩余 1:06:20";
        QTest::newRow("done")
            << 2500 << 2500 << 1000 << "已读取 2500/2500 组（100%），2500 组/秒，剩余 0:00"
            << "[##############################]  2500/2500 组  100%  2500 组/秒  剩余 0:00";
    }
    // Both texts are built from the same three numbers, so each row checks both.
    void progressTexts()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, elapsedMs);
        QTEST(progress_text::line(done, total, elapsedMs), "line");
        QTEST(progress_text::bar(done, total, elapsedMs), "bar");
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication; nothing tested here needs a widget.
QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"
