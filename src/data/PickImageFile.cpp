/*
 * Shows the system's file chooser, pausing full-screen rendering around it, and copies out the
 * chosen path if it fits.
 */
#include "data/PickImageFile.h"

#include "platform/dialog/IFileDialog.h"

#include <cstring>

bool PickImageFile(char* path, size_t size, platform::dialog::IFileDialog& dialog, IPictureDialogHost* host,
                   bool* tooLong) {
    if (tooLong != nullptr)
        *tooLong = false;
    if (path == nullptr || size == 0)
        return false;
    const bool paused = host != nullptr && host->IsFullScreen();
    if (paused)
        host->PauseRendering();
    // Names on this system are case-sensitive: the upper-case forms are offered too.
    const platform::dialog::FileFilter filter{PICTURE_FILE_TYPE_NAME,
                                              {"*.jpg", "*.jpeg", "*.bmp", "*.JPG", "*.JPEG", "*.BMP"}};
    const auto chosen = dialog.ChooseFile(PICTURE_FILE_TYPE_NAME, filter);
    // Comes before the result is examined, so that a cancel cannot leave rendering paused.
    if (paused)
        host->ResumeRendering();
    if (host != nullptr)
        host->RestoreArrowCursor();
    if (!chosen || chosen->empty())
        return false;
    // The terminator needs a byte too: with size 260, a path of 259 bytes fits and one of 260 does
    // not.
    if (chosen->size() >= size) {
        if (tooLong != nullptr)
            *tooLong = true;
        return false;
    }
    std::memcpy(path, chosen->c_str(), chosen->size() + 1);
    return true;
}
