#pragma once
#include "orvik_plume/CBaseView.h"

#include <cstdint>

class CScenarioEditSession;
class CScreenManager;

namespace sonel {
class IGameSoundService;
}
namespace platform::dialog {
class IFileDialog;
}

// What every editor view works with: the screens, the edited scenario and the sound.
struct SEditorContext {
    CScreenManager& screens;
    CScenarioEditSession& session;
    sonel::IGameSoundService* sound = nullptr;
    // The desktop's file-open dialog for choosing pictures; null: none can be shown.
    platform::dialog::IFileDialog* fileDialog = nullptr;
};

// Base of the editor's views. A view is made afresh for every visit; what must outlive it lives in the
// session. The close query quits the program; the step guard keeps a nested frame pump (a question's own
// loop) from stepping the view inside its own step.
class CEditorViewBase : public CBaseView {
public:
    explicit CEditorViewBase(SEditorContext& context) : m_context(context) {}

    bool CanCloseFrame() override;

protected:
    // True when the step may run (and marks it running until the guard goes).
    class CStepGuard {
    public:
        explicit CStepGuard(bool& flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
        ~CStepGuard() {
            if (m_entered)
                m_flag = false;
        }
        bool Entered() const { return m_entered; }
        CStepGuard(const CStepGuard&) = delete;
        CStepGuard& operator=(const CStepGuard&) = delete;

    private:
        bool& m_flag;
        bool m_entered;
    };

    void ShowLayout(int32_t slot, bool show);
    void PlaySe(int32_t id);
    static void Post(uint32_t command);

    SEditorContext& m_context;
    bool m_inStep = false;
};
