#pragma once
#include <cstdint>

// A moment of local time, as the platform's clock gives it.
struct SLocalDateTime {
    uint16_t year = 0;
    uint8_t month = 1;   // 1..12
    uint8_t day = 1;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint16_t millisecond = 0;
};

inline constexpr uint32_t TIME_NAME_SIZE = 256;

// The default file name of a new user scenario: application string 10 filled with the year, month, day,
// hour, minute and second (empty while the string table is not loaded).
void FormatLocalDateTime(char (&out)[TIME_NAME_SIZE], const SLocalDateTime& time);
// "%04d_%02d_%02d-%02d-%02d-%02d-%03d.jpg" from the date, time and millisecond.
void MakeScreenshotFileName(char (&out)[TIME_NAME_SIZE], const SLocalDateTime& time);
