/*
 * A SerialIo backed by one QSerialPort. open() configures and opens it and keeps why it failed in
 * openError_, and QSerialPort's errors reach onError. opening_ stays true only while open() runs.
 */
#pragma once

#include "platform/low_latency.h"
#include "platform/serial_io.h"

#include <QSerialPort>

// SerialIo over QSerialPort.
class QtSerialIo : public SerialIo {
    Q_OBJECT
public:
    explicit QtSerialIo(QObject *parent = nullptr);

    bool open(const QString &device, const LineSettings &settings) override;
    OpenError lastOpenError() const override { return openError_; }
    void close() override;
    bool isOpen() const override;
    void write(const QByteArray &bytes) override;
    void drainOutput() override;
    QByteArray readAvailable() override;
    qint64 waitingInDriver() const override;
    void discardInput() override;
    QString identityOf(const QString &device) const override;

private:
    // Clears every error; a ResourceError also emits failed(Unplugged) and a ReadError
    // failed(ReadFailed).
    void onError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    LowLatency lowLatency_;
    OpenError openError_;
    bool opening_ = false;  // inside QSerialPort::open
};
