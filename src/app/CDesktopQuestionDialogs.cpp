/*
 * Asks a yes/no question in a platform message box owned by the main window, if there is one,
 * converting text and title from Shift-JIS to UTF-8; both methods share this path.
 */
#include "app/CDesktopQuestionDialogs.h"

#include "app/AppStrings.h"
#include "app/CMainFrame.h"
#include "app/CMainWindow.h"
#include "platform/files/ShiftJisText.h"
#include "platform/window/MessageBox.h"

int CDesktopQuestionDialogs::AskYesNoApp(const std::string& text) {
    CMainWindow* window = GetMainWindowHandle();
    const int answer = platform::window::AskYesNoBox(window != nullptr ? window->PlatformWindow() : nullptr,
                                                     platform::ShiftJisToUtf8(text),
                                                     platform::ShiftJisToUtf8(GetAppString(APP_STRING_TITLE)));
    // An answer that is neither yes nor no becomes kNotAvailable, so callers can tell it from a
    // refusal.
    if (answer == platform::window::IDYES)
        return IDYES;
    return answer == platform::window::IDNO ? IDNO : kNotAvailable;
}

int CDesktopQuestionDialogs::AskYesNoSafe(const std::string& text, int) { return AskYesNoApp(text); }
