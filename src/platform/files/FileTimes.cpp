/*
 * Turns statx time stamps into local calendar fields and settles which stamp counts as the
 * creation time. FileTimesFromStatx sends three stamps through ToLocalTime, the created one after
 * CreationTimeOf has chosen it. While the calendar is fixed, StampWrittenNow and CreationTimeOf
 * work as a pair: the first sets the write time that the second reads back.
 */
#include "platform/files/FileTimes.h"

#include "platform/base/Clock.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

LocalTime ToLocalTime(const struct timespec& moment) {
    struct tm parts {};
    const time_t seconds = moment.tv_sec;
    LocalTime result;
    // A moment that cannot be converted gives all zeros; month 0 and day 0 occur in no real date.
    if (::localtime_r(&seconds, &parts) == nullptr)
        return result;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    result.year = static_cast<uint16_t>(parts.tm_year + 1900);
    result.month = static_cast<uint8_t>(parts.tm_mon + 1);
    result.day = static_cast<uint8_t>(parts.tm_mday);
    result.hour = static_cast<uint8_t>(parts.tm_hour);
    result.minute = static_cast<uint8_t>(parts.tm_min);
    result.second = static_cast<uint8_t>(parts.tm_sec);
    return result;
}

namespace {
timespec ToTimespec(const struct statx_timestamp& t) { return timespec{t.tv_sec, t.tv_nsec}; }
}  // namespace

timespec CreationTimeOf(const struct statx& status) {
    if (IsCalendarFixed())
        return ToTimespec(status.stx_mtime);
    return ToTimespec((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime);
}

void StampWrittenNow(const char* path) {
    if (!IsCalendarFixed())
        return;
    const timespec now = WallClockNow();
    const timespec times[2] = {now, now};
    ::utimensat(AT_FDCWD, path, times, 0);
}

FileTimes FileTimesFromStatx(const struct statx& status) {
    const auto toTimespec = ToTimespec;
    FileTimes times;
    times.created = ToLocalTime(CreationTimeOf(status));
    times.written = ToLocalTime(toTimespec(status.stx_mtime));
    times.accessed = ToLocalTime(toTimespec(status.stx_atime));
    return times;
}

}  // namespace platform
