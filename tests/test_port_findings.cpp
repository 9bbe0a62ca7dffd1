// Which devices the search leaves alone: one that answered as another kind
// of device, for as long as it stays, and never the instrument.
#include "core/link/port_findings.h"

#include <QtTest>

namespace {

using Finding = PortFindings::Finding;

// One probe of port 2: the device that answered, what it said, and whether
// its bytes can only be another device's.
struct Probe {
    QString identity;
    Finding finding;
    bool foreign = false;
};
const Probe kTalker{QStringLiteral("A"), Finding::NotInstrument, true};
const Probe kGarbled{QStringLiteral("A"), Finding::NotInstrument, false};
const Probe kInstrument{QStringLiteral("A"), Finding::Instrument};
const Probe kSilent{QStringLiteral("A"), Finding::Silent};
const Probe kOtherTalker{QStringLiteral("B"), Finding::NotInstrument, true};
const Probe kUnknownTalker{QString(), Finding::NotInstrument, true};

}  // namespace

Q_DECLARE_METATYPE(QList<Probe>)

class PortFindingsTest : public QObject {
    Q_OBJECT
private slots:
    void whatIsLeftAlone_data()
    {
        QTest::addColumn<QList<Probe>>("probes");
        QTest::addColumn<QString>("thereNow");
        QTest::addColumn<bool>("leftAlone");
        QTest::newRow("a talker, still there") << QList<Probe>{kTalker} << "A" << true;
        QTest::newRow("a talker, another device now") << QList<Probe>{kTalker} << "B" << false;
        QTest::newRow("a talker, gone") << QList<Probe>{kTalker} << "" << false;
        // Stray bytes in front of a reply, or a late reply: still a header.
        QTest::newRow("bytes that may be the instrument's")
            << QList<Probe>{kGarbled} << "A" << false;
        QTest::newRow("the instrument before")
            << QList<Probe>{kInstrument, kTalker} << "A" << false;
        QTest::newRow("the instrument before, twice")
            << QList<Probe>{kInstrument, kTalker, kTalker} << "A" << false;
        // An instrument being switched on may send noise first: one more chance.
        QTest::newRow("silent before") << QList<Probe>{kSilent, kTalker} << "A" << false;
        QTest::newRow("silent before, then twice")
            << QList<Probe>{kSilent, kTalker, kTalker} << "A" << true;
        QTest::newRow("silent") << QList<Probe>{kSilent, kSilent} << "A" << false;
        // What the instrument did before is its own, not the next device's.
        QTest::newRow("a talker where the instrument was")
            << QList<Probe>{kInstrument, kOtherTalker} << "B" << true;
        QTest::newRow("a device that cannot be told apart")
            << QList<Probe>{kUnknownTalker} << "" << false;
    }
    void whatIsLeftAlone()
    {
        QFETCH(QList<Probe>, probes);
        QFETCH(QString, thereNow);
        QFETCH(bool, leftAlone);
        PortFindings findings;
        for (const Probe &p : probes)
            findings.found(2, p.identity, p.finding, p.foreign);
        QCOMPARE(findings.leavesAlone(2, [&] { return thereNow; }), leftAlone);
        QCOMPARE(findings.leavesAlone(3, [&] { return thereNow; }), false);
        QCOMPARE(findings.finding(2), std::optional<Finding>(probes.last().finding));
        findings.forget(2);
        QCOMPARE(findings.leavesAlone(2, [&] { return thereNow; }), false);
        QCOMPARE(findings.finding(2), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(PortFindingsTest)
#include "test_port_findings.moc"
