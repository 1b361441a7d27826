#pragma once
#include "orvik_plume/CommonTutorialDialog.h"
#include "orvik_plume/ICommonDialogs.h"

// Until the framework's common dialogs land: yes/no questions go to a desktop message box over the main
// window, so that the user can still answer them (the close question above all). Everything else stays
// "not available"; the tip box is the framework's own.
class CDesktopQuestionDialogs : public CUnavailableCommonDialogs {
public:
    int AskYesNoApp(const std::string& text) override;
    int AskYesNoSafe(const std::string& text, int placement) override;
    // The one tip box of the run.
    void CreateTutorialDialog() override { ::CreateTutorialDialog(); }
    void DestroyTutorialDialog() override { ::DestroyTutorialDialog(); }
};
