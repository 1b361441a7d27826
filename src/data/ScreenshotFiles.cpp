/*
 * Names and writes one screenshot. The path is set before each step that can fail, so after a
 * failure it tells the caller how far the save came, and the file's time is stamped only once the
 * picture is written.
 */
#include "data/ScreenshotFiles.h"

#include "data/SaveScreenshot.h"
#include "data/TimeNames.h"
#include "data/UserDocuments.h"
#include "platform/base/Clock.h"
#include "platform/files/FileTimes.h"

#include <ctime>

bool SaveScreenshotToFolder(platform::gfx::IDevice* device, std::string* path) {
    path->clear();
    const std::filesystem::path folder = GetScreenshotFolderPath();
    if (folder.empty())
        return false;
    if (!EnsureScreenshotFolder()) {
        *path = folder.string();
        return false;
    }
    const timespec now = platform::WallClockNow();
    const platform::LocalTime local = platform::ToLocalTime(now);
    SLocalDateTime time;
    time.year = local.year;
    time.month = local.month;
    time.day = local.day;
    time.hour = local.hour;
    time.minute = local.minute;
    time.second = local.second;
    // The same clock reading supplies the fraction: 987,654,321 ns become 987, which stays within
    // the name's three digits.
    time.millisecond = static_cast<uint16_t>(now.tv_nsec / 1000000);
    char name[TIME_NAME_SIZE];
    MakeScreenshotFileName(name, time);
    *path = (folder / name).string();
    if (!platform::gfx::Succeeded(SaveScreenshot(device, *path, false, 1)))
        return false;
    platform::StampWrittenNow(path->c_str());
    return true;
}
