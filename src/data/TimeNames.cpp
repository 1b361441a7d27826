/*
 * Turns a local time into a file name, with one layout taken from the string table and the other
 * fixed.
 */
#include "data/TimeNames.h"

#include "util/AppStrings.h"
#include "util/FormatText.h"

void FormatLocalDateTime(char (&out)[TIME_NAME_SIZE], const SLocalDateTime& t) {
    FormatText(out, TIME_NAME_SIZE, GetAppString(APP_STRING_SCENARIO_FILE), uint32_t{t.year}, uint32_t{t.month},
               uint32_t{t.day}, uint32_t{t.hour}, uint32_t{t.minute}, uint32_t{t.second});
}

// Zero padding makes names sort by time, as in "2024_03_05-07-08-09-045.jpg".
void MakeScreenshotFileName(char (&out)[TIME_NAME_SIZE], const SLocalDateTime& t) {
    FormatText(out, TIME_NAME_SIZE, "%04d_%02d_%02d-%02d-%02d-%02d-%03d.jpg", uint32_t{t.year}, uint32_t{t.month},
               uint32_t{t.day}, uint32_t{t.hour}, uint32_t{t.minute}, uint32_t{t.second}, uint32_t{t.millisecond});
}
