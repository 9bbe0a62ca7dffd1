#pragma once

#include <qcustomplot.h>

#include <QString>

// Axis labels in engineering notation: a number from 1 to 999 with the SI
// prefix of its power of a thousand and the unit ("25 MA", "10 µA", "1 mA"),
// on a linear and on a logarithmic axis alike.
namespace engineering_ticks {

// `value` so written, with at most four significant digits ("12.5 mA").
QString text(double value, const QString &unit);

// A linear axis's ticker that labels its ticks so. A tick that is zero but
// for rounding (1e-20 beside ticks of 1e-3) is labelled 0.
class Linear : public QCPAxisTicker {
public:
    explicit Linear(QString unit) : unit_(std::move(unit)) {}

protected:
    QVector<QString> createLabelVector(const QVector<double> &ticks, const QLocale &locale,
                                       QChar formatChar, int precision) override;

private:
    QString unit_;
};

// A logarithmic axis's ticker (powers of ten) that labels its ticks so.
class Logarithmic : public QCPAxisTickerLog {
public:
    explicit Logarithmic(QString unit) : unit_(std::move(unit)) {}

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar,
                         int precision) override;

private:
    QString unit_;
};

}  // namespace engineering_ticks
