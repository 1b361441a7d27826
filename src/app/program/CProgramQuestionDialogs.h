#pragma once
#include "orvik_plume/CommonTutorialDialog.h"
#include "orvik_plume/ICommonDialogs.h"

// The program's yes/no questions: the game's own question dialogs (the close question on its slot, the
// placed question on its), and a desktop message box over the main window while their layouts cannot be
// shown yet (early in start-up), so that the close box is always answered. Everything else stays "not
// available"; the tip box is the framework's own.
class CProgramQuestionDialogs : public CUnavailableCommonDialogs {
public:
    int AskYesNoApp(const std::string& text) override;
    int AskYesNoSafe(const std::string& text, int placement) override;
    // The one tip box of the run.
    void CreateTutorialDialog() override { ::CreateTutorialDialog(); }
    void DestroyTutorialDialog() override { ::DestroyTutorialDialog(); }
};
