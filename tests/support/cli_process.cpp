/*
 * Runs harlune-cli as a child process for a test and gathers its standard output and error into
 * buffers as Qt reports them, so a test can poll err() while it runs. The setters must come before
 * start(), which applies them in the forked child before exec. finish() then waits, records the
 * elapsed time and collects any output left over. run() chains start() and finish(), and the
 * destructor kills a child that is still alive.
 */
#include "support/cli_process.h"

#include "support/wait.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {
constexpr int kStartTimeoutMs = 5000;
// utime and stime, the 14th and 15th fields of /proc/<pid>/stat, counted
// after the command name's closing bracket (which may hold blanks).
constexpr int kUserTimeField = 11;
constexpr int kSystemTimeField = 12;
// The user without privileges, and the exit of a child that could not become it.
constexpr char kUnprivilegedUser[] = "nobody";
constexpr int kCannotDropRoot = 125;
}  // namespace

CliProcess::CliProcess(const QString &portDir)
    : environment_(QProcessEnvironment::systemEnvironment())
{
    environment_.insert(QStringLiteral("HARLUNE_PORT_DIR"), portDir);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                     [this] { out_ += process_.readAllStandardOutput(); });
    QObject::connect(&process_, &QProcess::readyReadStandardError,
                     [this] { err_ += process_.readAllStandardError(); });
}

CliProcess::~CliProcess()
{
    // The pipe is still open here only when setOutputReaderGone() was called without a later
    // start().
    if (readerGonePipe_ >= 0)
        ::close(readerGonePipe_);
    // The lambdas capture this, so they are disconnected before the object goes away.
    process_.disconnect();
    process_.kill();
    process_.waitForFinished(kStartTimeoutMs);
}

QString CliProcess::programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/harlune-cli");
}

bool CliProcess::setOutputReaderGone()
{
    int ends[2];
    // Both ends are close-on-exec, and the child keeps only the copy that dup2 places on stdout.
    // The read end is closed at once, so the program's writes get EPIPE or SIGPIPE.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    ::close(ends[0]);
    readerGonePipe_ = ends[1];
    return true;
}

void CliProcess::start(const QStringList &arguments)
{
    process_.setProcessEnvironment(environment_);
    const int writing = readerGonePipe_;
    // Dropping to the unprivileged user applies only when asked and the tests run as uid 0. If
    // getpwnam finds no such user, the child runs as the tests' own user.
    const passwd *nobody =
        unprivileged_ && ::getuid() == 0 ? ::getpwnam(kUnprivilegedUser) : nullptr;
    const bool dropRoot = nobody != nullptr;
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    process_.setChildProcessModifier([writing, dropRoot, uid, gid] {
        if (writing >= 0)
            ::dup2(writing, STDOUT_FILENO);
        // Groups are set before setuid, because once setuid succeeds the right to change them is
        // gone. Any failure exits with kCannotDropRoot instead of going on.
        if (dropRoot && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(kCannotDropRoot);
    });
    // The clock starts before the process, so start-up time counts in elapsedMs() and cpuShare().
    clock_.start();
    process_.start(programPath(), arguments);
    process_.waitForStarted(kStartTimeoutMs);
    // Once the child has started with its copy, the test's own write end is closed.
    if (readerGonePipe_ >= 0) {
        ::close(readerGonePipe_);
        readerGonePipe_ = -1;
    }
}

bool CliProcess::finish(int timeoutMs)
{
    const bool ended =
        waitUntil([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
    // The elapsed time is taken before any kill, so after a timeout it is about timeoutMs.
    elapsedMs_ = clock_.elapsed();
    if (!ended) {
        process_.kill();
        process_.waitForFinished(kStartTimeoutMs);
    }
    // Output still buffered when the process ended is appended here, not through the signals.
    out_ += process_.readAllStandardOutput();
    err_ += process_.readAllStandardError();
    return ended;
}

bool CliProcess::run(const QStringList &arguments, int timeoutMs)
{
    start(arguments);
    return finish(timeoutMs);
}

bool CliProcess::waitForError(const QString &text, int timeoutMs)
{
    return waitUntil([&] { return err().contains(text); }, timeoutMs);
}

void CliProcess::signal(int signal) const { ::kill(pid_t(process_.processId()), signal); }

double CliProcess::cpuShare() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
    // -1 when the process has no /proc entry, for example after it has ended.
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields are counted from two characters past the last ')', where the state field, the 3rd, is
    // index 0. Index 11 is therefore utime, the 14th field.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks =
        fields.value(kUserTimeField).toDouble() + fields.value(kSystemTimeField).toDouble();
    // Ticks become seconds through _SC_CLK_TCK. For example, 50 ticks at 100 per second over 2000
    // ms elapsed gives 0.5 / 2 = 0.25.
    const double seconds = ticks / double(::sysconf(_SC_CLK_TCK));
    return seconds / (clock_.elapsed() / 1000.0);
}
