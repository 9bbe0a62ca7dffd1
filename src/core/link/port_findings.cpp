#include "core/link/port_findings.h"

void PortFindings::found(qint16 port, const QString &identity, Finding finding, bool foreign)
{
    const auto known = devices_.constFind(port);
    // The same device as at its last probe: what it did then counts.
    const bool same =
        known != devices_.cend() && !identity.isEmpty() && known->identity == identity;
    Device device;
    device.identity = identity;
    device.last = finding;
    device.heardAsInstrument = (same && known->heardAsInstrument) || finding == Finding::Instrument;
    const bool silentBefore = same && known->last == Finding::Silent;
    // A device that cannot be told from the next one is never left alone.
    device.leftAlone = finding == Finding::NotInstrument && foreign && !identity.isEmpty()
                       && !device.heardAsInstrument && !silentBefore;
    devices_.insert(port, device);
}

bool PortFindings::leavesAlone(qint16 port, const std::function<QString()> &identityNow) const
{
    const auto device = devices_.constFind(port);
    return device != devices_.cend() && device->leftAlone && device->identity == identityNow();
}

std::optional<PortFindings::Finding> PortFindings::finding(qint16 port) const
{
    const auto device = devices_.constFind(port);
    if (device == devices_.cend())
        return std::nullopt;
    return device->last;
}
