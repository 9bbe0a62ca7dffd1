#pragma once

#include <QByteArray>

// The process's local time zone is `zone` (a tz database name, "Asia/Shanghai")
// for as long as this lives, and what it was before afterwards.
class TimeZone {
public:
    explicit TimeZone(const char *zone);
    ~TimeZone();
    TimeZone(const TimeZone &) = delete;
    TimeZone &operator=(const TimeZone &) = delete;

private:
    bool wasSet_;
    QByteArray before_;
};
