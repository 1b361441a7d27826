#pragma once
#include <string>

namespace platform::gfx {
class IDevice;
}

// Saves the device's back buffer as a JPEG in the user's screenshot folder (made when missing), named by the
// local time to the millisecond. path gets the file's path (the folder's when it cannot be made; empty when
// there is no screenshot folder). False
// when the folder cannot be made or the file cannot be written; then no file of that name is left behind.
bool SaveScreenshotToFolder(platform::gfx::IDevice* device, std::string* path);
