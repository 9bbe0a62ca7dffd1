/*
 * Puts the transport-free Instrument on a pseudo-terminal port and times its replies. Bytes from
 * the port go to Instrument::respond, and each Delivery gets a due time on clock_. Each Delivery
 * is then split into adapter pieces, and each piece is sent at its own time by a single-shot
 * timer. A generation counter, raised by silence and by closing, makes timers armed before a cut
 * drop their bytes. Request counts taken before and after each respond drive requestHeard.
 */
#include "sim/pty_instrument.h"

#include <algorithm>

namespace sim {

namespace {
constexpr int kGarbageBurstBytes = 4;
}  // namespace

PtyInstrument::PtyInstrument(const QString &portDir, int port, const SimOptions &options,
                             QObject *parent)
    : QObject(parent), options_(options), instrument_(options.instrument), port_(portDir, port)
{
    connect(&port_, &PtyPort::received, this, &PtyInstrument::onReceived);
    connect(&port_, &PtyPort::outputDrained, this, &PtyInstrument::outputDrained);
    connect(&garbageTimer_, &QTimer::timeout, this, &PtyInstrument::onGarbageTick);
    reopenTimer_.setSingleShot(true);
    connect(&reopenTimer_, &QTimer::timeout, this, &PtyInstrument::reopen);
    setLineRate(options.lineRate);
    port_.setDeviceMode(options.deviceMode);
    clock_.start();
    port_.open();
}

void PtyInstrument::setSilent(bool silent)
{
    if (silent) {
        // Timers armed by sendAt hold the old generation, so replies already computed are not sent
        // once silence starts.
        ++generation_;
        port_.discardOutput();
    }
    instrument_.setSilent(silent);
}

void PtyInstrument::silenceLater(int afterMs, int forMs)
{
    QTimer::singleShot(afterMs, this, [this, forMs] {
        setSilent(true);
        // Armed only when silence begins, so forMs counts from then.
        QTimer::singleShot(forMs, this, [this] { setSilent(false); });
    });
}

void PtyInstrument::sendGarbage(const QByteArray &bytes) { port_.write(bytes); }

void PtyInstrument::setGarbageEvery(int intervalMs)
{
    if (intervalMs <= 0) {
        garbageTimer_.stop();
        return;
    }
    garbageTimer_.start(intervalMs);
}

void PtyInstrument::onGarbageTick()
{
    // The timer keeps ticking while silent but sends nothing; each burst takes the next seed.
    if (!instrument_.isSilent())
        port_.write(garbageBytes(kGarbageBurstBytes, garbageSeed_++));
}

void PtyInstrument::closeFor(int pauseMs)
{
    // Raised before closing so replies scheduled for the old terminal never reach the reopened
    // one.
    ++generation_;
    port_.close();
    // Without this, the start of a cut-off frame would join the bytes of the reopened line.
    instrument_.dropPartialFrame();
    emit unlinked();
    reopenTimer_.start(pauseMs);
}

void PtyInstrument::closeLater(int afterMs, int pauseMs)
{
    QTimer::singleShot(afterMs, this, [this, pauseMs] { closeFor(pauseMs); });
}

void PtyInstrument::reopen()
{
    if (port_.open())
        emit linked(port_.devicePath());
    else
        emit openFailed(port_.errorString());
}

void PtyInstrument::setLineRate(bool paced)
{
    port_.setLineRate(paced ? kLineRateBytesPerSecond : 0);
}

void PtyInstrument::onReceived(const QByteArray &bytes)
{
    const Command commands[] = {Command::Probe, Command::GroupCount, Command::LiveReading,
                                Command::Block};
    int heardBefore[std::size(commands)];
    for (std::size_t i = 0; i < std::size(commands); ++i)
        heardBefore[i] = instrument_.requestCount(commands[i]);
    const int turnaround = std::max(options_.turnaroundMs, 0);
    const int lineRate = options_.lineRate ? kLineRateBytesPerSecond : 0;
    for (const Delivery &d : instrument_.respond(bytes)) {
        const qint64 now = clock_.elapsed();
        // E.g. turnaround 5, last reply due at 100, now 98: due is max(103, 105) = 105, so no
        // reply overtakes the one before.
        const qint64 due = std::max(now + turnaround + d.delayMs, lastDueMs_ + turnaround);
        lastDueMs_ = due;
        for (const Piece &piece : adapterPieces(d.bytes, options_.adapter, lineRate)) {
            sendAt(due + piece.offsetMs, piece.bytes);
            // Ends at the last piece's time, so the next turnaround counts from the end of this
            // reply.
            lastDueMs_ = due + piece.offsetMs;
        }
    }
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        // The difference is how many frames of this command the chunk completed; frames heard
        // while silent add nothing.
        for (int n = instrument_.requestCount(commands[i]) - heardBefore[i]; n > 0; --n)
            emit requestHeard(int(commands[i]));
    }
}

void PtyInstrument::sendAt(qint64 dueMs, const QByteArray &bytes)
{
    const qint64 now = clock_.elapsed();
    if (dueMs <= now) {
        port_.write(bytes);
        return;
    }
    // A cut between arming and firing changes generation_, and the write is skipped.
    const quint64 generation = generation_;
    QTimer::singleShot(int(dueMs - now), Qt::PreciseTimer, this, [this, bytes, generation] {
        if (generation == generation_)
            port_.write(bytes);
    });
}

}  // namespace sim
