#pragma once
#include <cstddef>

namespace platform::dialog {
class IFileDialog;
}

// What choosing a picture needs from the application shell: in full-screen mode the render thread stops
// while the system dialog is open, and the arrow cursor comes back afterwards.
class IPictureDialogHost {
public:
    virtual ~IPictureDialogHost() = default;
    virtual bool IsFullScreen() = 0;
    // Asks the render thread to pause and waits until it has.
    virtual void PauseRendering() = 0;
    virtual void ResumeRendering() = 0;
    virtual void RestoreArrowCursor() = 0;
};

inline constexpr size_t PICK_PATH_MIN = 260;
// The one file type offered: "画像ファイル" (Shift-JIS in the program, UTF-8 to the desktop).
inline constexpr const char* PICTURE_FILE_TYPE_NAME = "\xE7\x94\xBB\xE5\x83\x8F\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB";

// Lets the user choose one picture file (JPEG or BMP) and puts its full path (a path of this system, UTF-8)
// into path. False, with the buffer left as it was, when the user cancels, no dialog can be shown or the
// path with its terminator does not fit in size bytes; that last case sets *tooLong (when given), so that the
// user can be told rather than the choice taken for a cancel. The host may be null (windowed, nothing to
// restore).
bool PickImageFile(char* path, size_t size, platform::dialog::IFileDialog& dialog, IPictureDialogHost* host,
                   bool* tooLong = nullptr);
