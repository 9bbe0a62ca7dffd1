#pragma once

#include <QList>
#include <QString>

#include <optional>

// Port numbers: the text the combo box holds, and the search's steps.
namespace port_number {

constexpr int kHighestSearched = 16;  // the search wraps from here ...
constexpr int kFirstSearched = 1;     // ... to here

// The port number a text selects: the whole text must be a number, rounded to
// the nearest integer (a tie to the even one) and within the 16-bit range.
std::optional<qint16> fromText(const QString &text);

// The next port a search step tries when the search stands on `port`: the
// first of `cycle` (the ports searched, in ascending order: 1 to 16, and
// any above 16 that the system lists) above it, wrapping to the first. The
// step always lands on a port of the cycle other than `lastPort`, the one
// tried last, unless the cycle has no other: when the one after `port` is
// no such port (0 or below, or the last one again), the step goes to the
// port after lastPort.
qint16 nextSearched(int port, int lastPort, const QList<int> &cycle);

}  // namespace port_number
