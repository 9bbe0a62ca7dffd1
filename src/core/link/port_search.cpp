#include "core/link/port_search.h"

#include "core/link/frames.h"
#include "core/link/port_number.h"
#include "core/link/replies.h"
#include "core/link/serial_link.h"
#include "platform/port_map.h"
#include "platform/serial_log.h"

namespace {
constexpr int kTimer2DesignMs = 100;
// The search's pace: a step every 20 ms while searching (a count of silence
// every kLinkedPaceMs while linked).
constexpr int kSearchingPaceMs = 20;

// How long a port that opened keeps the search after its probe went out. An
// FTDI adapter holds received bytes for its latency timer (16 ms by default),
// the instrument takes its turnaround, and USB moves data in 1 ms frames:
// replies have been seen 60 ms late. 100 ms waits for all of that, and a whole
// cycle over sixteen numbers with one or two ports that open still takes well
// under a second.
constexpr int kProbeWindowMs = 100;

// A new search cycle takes in the ports the system lists at most this
// often: on Windows a listing costs milliseconds of SetupAPI calls, and a
// cycle comes round three times a second.
constexpr qint64 kRelistMs = 5000;
}  // namespace

PortSearch::PortSearch(SerialLink &link, LinkTimer::Timing timing, ManualClock *clock,
                       QObject *parent)
    : QObject(parent), link_(link), timer2_(kTimer2DesignMs, false, timing, clock),
      probeWindow_(kProbeWindowMs, true, timing, clock), clock_(clock)
{
    connect(&timer2_, &LinkTimer::timeout, this, &PortSearch::Timer2_Timer);
    // The search looks at the probe window on its next tick; that it ran out
    // says the device was silent.
    connect(&probeWindow_, &LinkTimer::timeout, this, &PortSearch::probeUnanswered);
    connect(&link_, &SerialLink::modeChanged, this, &PortSearch::follow);
    connect(&link_, &SerialLink::linkChanged, this, &PortSearch::setPace);
    connect(&link_, &SerialLink::answered, this, [this] {
        probeWindow_.stop();
        if (link_.commOk() != 1)
            forgetPortNote();
    });
}

qint16 PortSearch::shownPort() const
{
    return link_.mode() == LinkMode::Searching ? port_ : link_.serial().CommPort();
}

void PortSearch::load()
{
    relist();
    setPace(false);
    openPort();
}

void PortSearch::survey()
{
    surveyLeft_ = port_map::searchedPorts();
    surveying_ = true;
    setPace(false);
    timer2_.start();
}

// The ports the search covers, as the system lists them now.
void PortSearch::relist()
{
    cycle_ = port_map::searchedPorts();
    listedAt_ = clock_.nowMs();
}

void PortSearch::stop()
{
    timer2_.stop();
    probeWindow_.stop();
}

// The search and supervision run while the link is at its everyday work.
void PortSearch::follow(LinkMode mode) { timer2_.setEnabled(link_mode::pollsRun(mode)); }

// Assigning an interval restarts the timer: only a change is assigned.
void PortSearch::setPace(bool linked)
{
    const int pace = linked ? kLinkedPaceMs : kSearchingPaceMs;
    if (timer2_.interval() != pace)
        timer2_.setInterval(pace);
}

// Port search while the link is down; otherwise only counts silent ticks. A
// port that opened and was probed keeps the search until its probe window has
// passed, so an instrument behind a slow adapter gets time to answer; a port
// that did not open costs one tick.
void PortSearch::Timer2_Timer()
{
    if (surveying_) {
        if (!probeWindow_.isActive())
            surveyStep();
        return;
    }
    if (link_.commOk() == 0 && !probeWindow_.isActive())
        searchStep();
    link_.countSilentTick();
}

// The next port number, opened and probed, unless its device is one the
// search leaves alone: that costs a tick, as a port that does not open does.
void PortSearch::searchStep()
{
    if (cycle_.isEmpty())
        relist();
    port_ = port_number::nextSearched(port_, lastSearchedPort_, cycle_);
    if (port_ == cycle_.front() && clock_.nowMs() - listedAt_ >= kRelistMs)
        relist();
    if (findings_.leavesAlone(port_, [this] { return link_.serial().identityOf(port_); })) {
        MSComm &port = link_.port();
        port.setPortOpen(false);
        port.setCommPort(port_);
        lastSearchedPort_ = port.CommPort();
        return;
    }
    openPort();
    lastSearchedPort_ = link_.serial().CommPort();
    probe();
}

// The survey's next port; once every one had its probe, the survey is over.
void PortSearch::surveyStep()
{
    if (surveyLeft_.isEmpty()) {
        surveying_ = false;
        timer2_.stop();
        link_.port().setPortOpen(false);
        emit surveyed();
        return;
    }
    port_ = qint16(surveyLeft_.takeFirst());
    openPort();
    probe();
}

// The probe, on a port that opened, and the window it gets for its answer.
void PortSearch::probe()
{
    link_.senddat(frames::kProbe);
    if (!link_.serial().PortOpen())
        return;
    probedIdentity_ = link_.serial().identityOf(link_.serial().CommPort());
    probeWindow_.start();
}

// The probe window passed and nothing answered: the device is silent.
void PortSearch::probeUnanswered()
{
    if (link_.serial().PortOpen())
        findings_.found(link_.serial().CommPort(), probedIdentity_, PortFindings::Finding::Silent);
}

// Only exactly a probe reply, with nothing after it, is the instrument's. A
// survey only takes note of it.
void PortSearch::probeReplied(bool morePending)
{
    const QByteArray &rx = link_.rxBuf();
    const qint16 port = link_.serial().CommPort();
    if (!morePending && replies::isShortReply(rx, frames::commandCode(frames::kProbe))) {
        findings_.found(port, probedIdentity_, PortFindings::Finding::Instrument);
        if (surveying_) {
            probeWindow_.stop();
            forgetPortNote();
            return;
        }
        link_.markLinkAlive();
        link_.setSecFlag(replies::secondsFlag(rx));
    } else {
        findings_.found(port, probedIdentity_, PortFindings::Finding::NotInstrument,
                        !replies::mayBeTheInstruments(rx));
        noteNotInstrument();
    }
}

bool PortSearch::metOnlyUnavailablePorts() const
{
    if (findings_.any())
        return false;
    bool unavailable = false;
    for (const port_problem::Note &note : portNotes_) {
        if (note.why == port_problem::Why::NotFound)
            continue;
        if (!port_problem::isUnavailable(note))
            return false;
        unavailable = true;
    }
    return unavailable;
}

QString PortSearch::portTip() const
{
    const qint16 n = shownPort();
    const QString device = port_map::deviceFor(n);
    if (device.isEmpty())
        return QString();
    const QString tip = port_problem::portText(n, device);
    const auto note = portNotes_.constFind(n);
    return note == portNotes_.cend() ? tip
                                     : port_problem::withReason(tip, port_problem::reason(*note));
}

QString PortSearch::portProblem() const
{
    if (!portProblem_)
        return QString();
    return port_problem::withReason(
        port_problem::portText(portProblem_->port, portProblem_->device),
        port_problem::reason(portProblem_->note));
}
