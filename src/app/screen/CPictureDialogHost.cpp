/*
 * Leaves full screen before a picture dialog opens and returns to it afterwards, with
 * m_leftFullScreen carrying the outcome from the pause to the resume.
 */
#include "app/screen/CPictureDialogHost.h"

#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/IScreenManager.h"

CMainWindow* CPictureDialogHost::Window() const { return m_window != nullptr ? m_window : GetMainWindowHandle(); }

bool CPictureDialogHost::IsFullScreen() {
    CMainWindow* window = Window();
    return window != nullptr && window->IsFullScreen();
}

void CPictureDialogHost::PauseRendering() {
    // The switch is a toggle, so a second pause before the resume would put the screen back into
    // full screen.
    if (m_leftFullScreen)
        return;
    // A switch that fails leaves the screen as it was, and then nothing is switched back.
    m_leftFullScreen = m_screen.ToggleFullScreen();
}

void CPictureDialogHost::ResumeRendering() {
    if (!m_leftFullScreen)
        return;
    m_leftFullScreen = false;
    m_screen.ToggleFullScreen();
}

void CPictureDialogHost::RestoreArrowCursor() {
    if (CMainWindow* window = Window())
        window->SetBusyCursor(false);
}
