#pragma once
#include "data/PickImageFile.h"

class CMainWindow;
class IScreenManager;

// The shell's side of choosing a picture file. The desktop's dialog is another program's window, which a
// full-screen window may cover: in full screen the screen leaves full screen for the time the dialog is
// open (the render thread stops for the switch) and goes back afterwards; the arrow cursor comes back
// once the dialog is done.
class CPictureDialogHost final : public IPictureDialogHost {
public:
    // window: null takes the program's main window at each call (none: windowed, no cursor to restore).
    explicit CPictureDialogHost(IScreenManager& screen, CMainWindow* window = nullptr)
        : m_screen(screen), m_window(window) {}

    bool IsFullScreen() override;
    void PauseRendering() override;
    void ResumeRendering() override;
    void RestoreArrowCursor() override;

private:
    CMainWindow* Window() const;

    IScreenManager& m_screen;
    CMainWindow* m_window;
    bool m_leftFullScreen = false;
};
