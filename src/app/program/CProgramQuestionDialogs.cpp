/*
 * Puts yes/no questions to the player in the game's own dialogs when the slot's panes load, and
 * otherwise in a desktop message box. Both public methods probe their slot first and reduce the
 * result to this interface's own codes. Only the desktop path can report that no answer was
 * available.
 */
#include "app/program/CProgramQuestionDialogs.h"

#include "util/AppStrings.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/IFrameworkHost.h"
#include "platform/files/ShiftJisText.h"
#include "platform/window/MessageBox.h"

#include <vector>

namespace {

// Whether the question's layout can be shown: the screens run and the slot's layout loads.
bool CanShowQuestion(int32_t slot) {
    std::vector<orvik_plume::SPaneInfo> panes;
    return orvik_plume::GetFrameworkHost().GetPanes(slot, panes) && !panes.empty();
}

int AskOnDesktop(const std::string& text) {
    CMainWindow* window = GetMainWindowHandle();
    const int answer = platform::window::AskYesNoBox(window != nullptr ? window->PlatformWindow() : nullptr,
                                                     platform::ShiftJisToUtf8(text),
                                                     platform::ShiftJisToUtf8(GetAppString(APP_STRING_TITLE)));
    // The box's codes are translated one by one; a result that is neither yes nor no becomes
    // kNotAvailable, so the caller can tell it from a real no.
    if (answer == platform::window::IDYES)
        return ICommonDialogs::IDYES;
    return answer == platform::window::IDNO ? ICommonDialogs::IDNO : ICommonDialogs::kNotAvailable;
}

}  // namespace

int CProgramQuestionDialogs::AskYesNoApp(const std::string& text) {
    if (!CanShowQuestion(CCommonYesNoAppDialog::kAppSlot))
        return AskOnDesktop(text);
    CCommonYesNoAppDialog question(text.c_str());
    // A right click (cancel) answers no.
    return question.DoModal() == orvik_plume::IDYES ? IDYES : IDNO;
}

int CProgramQuestionDialogs::AskYesNoSafe(const std::string& text, int placement) {
    if (!CanShowQuestion(CCommonYesNoSafeDialog::kSlot))
        return AskOnDesktop(text);
    CCommonYesNoSafeDialog question(text.c_str(), placement, false, false);
    const int answer = question.DoModal();
    // OK counts as yes here, unlike in AskYesNoApp; other results, a cancel included, answer no.
    return answer == orvik_plume::IDYES || answer == orvik_plume::IDOK ? IDYES : IDNO;
}
