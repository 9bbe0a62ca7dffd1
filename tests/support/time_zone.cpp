/*
 * Swaps TZ for the given zone with tzset, then restores or unsets it and calls tzset again.
 */
#include "support/time_zone.h"

#include <QtGlobal>

#include <ctime>

TimeZone::TimeZone(const char *zone)
    : wasSet_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

TimeZone::~TimeZone()
{
    if (wasSet_)
        qputenv("TZ", before_);
    else
        qunsetenv("TZ");
    tzset();
}
