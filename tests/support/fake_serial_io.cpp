/*
 * Stands in for a serial port. open() succeeds or fails by the device lists and records the device
 * and its settings. A write reaches the line at once or waits until drainOutput(), and each one
 * that reaches the line may add an immediate answer to pendingInput. readAvailable() empties
 * pendingInput, and inject() fills it.
 */
#include "support/fake_serial_io.h"

#include <utility>

bool FakeSerialIo::open(const QString &device, const LineSettings &settings)
{
    openAttempts.append(device);
    // A device on several lists fails as forbidden before busy, and as busy before missing.
    if (forbiddenDevices.contains(device)) {
        openError = {OpenFailure::NoPermission, QStringLiteral("Permission denied"), {}, {}};
        return false;
    }
    if (busyDevices.contains(device)) {
        openError = {OpenFailure::Busy, QStringLiteral("Device or resource busy"), busyHolder, {}};
        return false;
    }
    if (!presentDevices.contains(device)) {
        openError = {OpenFailure::NotFound, QStringLiteral("No such file or directory"), {}, {}};
        return false;
    }
    // A successful open clears the last error and drops input left from an earlier session.
    openError = {};
    openDevice = device;
    openSettings = settings;
    pendingInput.clear();
    return true;
}

void FakeSerialIo::close()
{
    openDevice.clear();
    pendingInput.clear();
}

void FakeSerialIo::write(const QByteArray &bytes)
{
    if (!isOpen())
        return;
    if (holdsWritesUntilDrain)
        heldWrites.append(bytes);
    else
        send(bytes);
}

void FakeSerialIo::drainOutput()
{
    ++drainCount;
    // std::exchange leaves heldWrites empty, then sends the held writes in the order they were
    // written.
    for (const QByteArray &bytes : std::exchange(heldWrites, {}))
        send(bytes);
}

void FakeSerialIo::send(const QByteArray &bytes)
{
    writes.append(bytes);
    if (answerAtOnce)
        pendingInput.append(answerAtOnce(bytes));
}

QByteArray FakeSerialIo::readAvailable()
{
    QByteArray out;
    // The swap hands over the whole buffer and leaves pendingInput empty.
    out.swap(pendingInput);
    return out;
}

void FakeSerialIo::discardInput()
{
    ++discardCount;
    pendingInput.clear();
}

void FakeSerialIo::inject(const QByteArray &bytes)
{
    pendingInput.append(bytes);
    emit bytesArrived();
}

QString FakeSerialIo::identityOf(const QString &device) const
{
    const bool there = presentDevices.contains(device) || forbiddenDevices.contains(device)
                       || busyDevices.contains(device);
    // The number after '#' is the count of replug() calls, 0 before any. A device on no list has
    // an empty identity.
    return there ? QStringLiteral("%1 #%2").arg(device).arg(plugs_.value(device)) : QString();
}
