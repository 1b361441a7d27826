#pragma once
#include <cstdint>
#include <ctime>

struct statx;

namespace platform {

// A moment in local time, as file times are shown to the engine.
struct LocalTime {
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};

// Created, last written and last accessed. Where the file system keeps no birth time, created is the
// last status change.
struct FileTimes {
    LocalTime created;
    LocalTime written;
    LocalTime accessed;
};

LocalTime ToLocalTime(const struct timespec& moment);

// The three times of a statx record (asked with STATX_BASIC_STATS | STATX_BTIME).
FileTimes FileTimesFromStatx(const struct statx& status);

// When a file was made: its birth time where the file system keeps one, else its last change. While the
// calendar is fixed (a run replayed from its seed) its last write, which the program's own writes stamp
// with that calendar (StampWrittenNow): a birth time is the machine's and cannot be set.
timespec CreationTimeOf(const struct statx& status);
// While the calendar is fixed, the file's last write and access become its now; else nothing changes.
void StampWrittenNow(const char* path);

}  // namespace platform
