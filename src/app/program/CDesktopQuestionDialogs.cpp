/*
 * Shows yes/no questions in a platform message box, converting Shift-JIS text to UTF-8 and the
 * platform's answer to the framework's codes.
 */
#include "app/program/CDesktopQuestionDialogs.h"

#include "app/util/AppStrings.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "platform/files/ShiftJisText.h"
#include "platform/window/MessageBox.h"

int CDesktopQuestionDialogs::AskYesNoApp(const std::string& text) {
    CMainWindow* window = GetMainWindowHandle();
    // Without a main window the box gets a null owner.
    const int answer = platform::window::AskYesNoBox(window != nullptr ? window->PlatformWindow() : nullptr,
                                                     platform::ShiftJisToUtf8(text),
                                                     platform::ShiftJisToUtf8(GetAppString(APP_STRING_TITLE)));
    // Any answer other than yes or no becomes kNotAvailable, so callers must handle three results.
    if (answer == platform::window::IDYES)
        return IDYES;
    return answer == platform::window::IDNO ? IDNO : kNotAvailable;
}

int CDesktopQuestionDialogs::AskYesNoSafe(const std::string& text, int) { return AskYesNoApp(text); }
