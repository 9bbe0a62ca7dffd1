#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The numbers of one channel over a span of readings: the least, the
// greatest and the mean current of the readings that are one, and how many
// were overloads ("OL") and errors ("err"). Readings without a unit are
// counted apart; they are no current and neither marker. A recording
// reopened in the trend, and the groups of a read-out, take the same numbers
// for the same readings.
class ChannelStats {
public:
    // What a reading is, beside its current.
    enum class Kind { Current, Overload, Error, WithoutUnit };

    // A raw reading (value and status byte) as the instrument sent it.
    static Kind kindOf(quint16 raw, quint8 status);

    // A reading of `kind`; `amperes` is its current and counts only for Current.
    void add(Kind kind, double amperes = 0.0);
    // A raw reading, its current worked out as everywhere else (reading_amperes).
    void addReading(quint16 raw, quint8 status);
    // The readings another counted, as if they had been added here.
    void add(const ChannelStats &other);

    qint64 currents() const { return currents_; }
    qint64 overloads() const { return overloads_; }
    qint64 errors() const { return errors_; }
    qint64 withoutUnit() const { return withoutUnit_; }
    // Nothing while no reading was a current.
    std::optional<double> minimum() const;
    std::optional<double> maximum() const;
    std::optional<double> mean() const;

    // A current for people: five significant digits, no more than the
    // instrument shows, in the SI prefix that puts it between 1 and 1000
    // ("12.34 mA", "563.2 A", "1.5 µA", "0 A").
    static QString currentText(double amperes);

private:
    qint64 currents_ = 0;
    qint64 overloads_ = 0;
    qint64 errors_ = 0;
    qint64 withoutUnit_ = 0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double sum_ = 0.0;
};
