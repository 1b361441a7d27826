#pragma once
#include "orvik_plume/IFrameworkHost.h"

#include <string>

// The framework's common dialogs as the application shell uses them, and its modal count. The texts are
// Shift-JIS. CUnavailableCommonDialogs stands in while the dialogs are not built; its modal count is the
// framework's own, so the frame pump skips the view's step while any dialog runs.
class ICommonDialogs {
public:
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;
    static constexpr int kNotAvailable = -1;

    virtual ~ICommonDialogs() = default;
    // The application's yes/no question (close confirmation): IDYES, IDNO or kNotAvailable.
    virtual int AskYesNoApp(const std::string& text) = 0;
    // The yes/no question placed by its placement kind.
    virtual int AskYesNoSafe(const std::string& text, int placement) = 0;
    virtual int GetOpenModalCount() = 0;
    virtual void CreateTutorialDialog() = 0;
    virtual void DestroyTutorialDialog() = 0;
    // Ends every pane animation (shutdown).
    virtual void ShutdownAnimations() = 0;
};

class CUnavailableCommonDialogs : public ICommonDialogs {
public:
    int AskYesNoApp(const std::string&) override { return kNotAvailable; }
    int AskYesNoSafe(const std::string&, int) override { return kNotAvailable; }
    int GetOpenModalCount() override { return orvik_plume::GetOpenModalCount(); }
    void CreateTutorialDialog() override {}
    void DestroyTutorialDialog() override {}
    void ShutdownAnimations() override {}
};
