/*
 * Fills the harness window's store with pseudo-random group records, identical on every run
 * because one fixed-seed generator feeds every field. storeGroups gets the group range and a
 * lambda that makes each record; the dialog messages left by storing are cleared afterwards.
 */
#include "full_store.h"

#include <QRandomGenerator>

#include <iterator>

namespace full_store {

void fill(Form1Harness &window)
{
    constexpr quint8 kStatuses[] = {0x41, 0x42, 0x43, 0x31, 0x20, 0x50};
    constexpr quint32 kSeed = 2021;
    QRandomGenerator random(kSeed);
    // The group number is ignored, so a record depends only on how many records were drawn before
    // it.
    const auto record = [&](qint32) {
        auto reading = [&] {
            const quint32 roll = random.bounded(100);
            return quint16(roll == 0 ? 10000 : roll == 1 ? 20000 : random.bounded(25756));
        };
        auto status = [&] { return kStatuses[random.bounded(int(std::size(kStatuses)))]; };
        GroupRecord r;
        for (quint16 &value : r.val)
            value = reading();
        for (quint8 &stat : r.stat)
            stat = status();
        r.year = quint8(random.bounded(100));
        r.month = quint8(1 + random.bounded(12));
        r.day = quint8(1 + random.bounded(31));
        r.hour = quint8(random.bounded(24));
        r.minute = quint8(random.bounded(60));
        r.second = quint8(random.bounded(60));
        r.charge = quint8(random.bounded(256));
        return r;
    };
    window.secondsFlag(1);
    window.storeGroups(kFirstGroup, kFirstGroup + kGroups - 1, record);
    window.dialogs.messages.clear();
}

}  // namespace full_store
