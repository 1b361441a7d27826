#pragma once
#include "orvik_plume/CBaseView.h"

#include <cstdint>

class ITitleHost;

// The title: its menu (load, new game, editor, exit) and the new-game sequence of scenario, rulers,
// confirmation and set-up, then the scenario's title display before the campaign begins.
class CTitleView : public CBaseView {
public:
    static constexpr uint32_t kMenuLoad = 0x11000001;
    static constexpr uint32_t kMenuNewGame = 0x11000002;
    static constexpr uint32_t kMenuEditor = 0x11000003;
    static constexpr uint32_t kMenuExit = 0x11000004;
    static constexpr int32_t kExitQuestionLine = 1984;
    static constexpr int32_t kExitQuestionPlacement = 29;

    enum EStep : int32_t { STEP_NONE = 0, STEP_SCENARIO = 1, STEP_RULERS = 2, STEP_CONFIRM = 3, STEP_SETUP = 4 };

    explicit CTitleView(ITitleHost& host);

    void OnActivateView(bool activate) override;
    // The title's per-frame step (main thread).
    void OnFrame() override;
    bool CanCloseFrame() override;

    void ShowTitleMenu(bool show);

    int32_t GetMode() const { return m_mode; }
    int32_t GetStep() const { return m_step; }
    bool HasCameBack() const { return m_cameBack; }
    bool KeepsMap() const { return m_keepMap; }

private:
    void StepMenu();
    void StepNewGame();
    void StepTitleDisplay();
    void PlayBgmUnlessCurrent(int32_t music);
    // A dialog that is not in the program: the user is told, and the title menu comes back.
    void BackToMenuUnavailable();
    // The menu again, the map hidden and the title music on.
    void ReturnToTitleMenu();

    ITitleHost& m_host;
    int32_t m_mode = 0;
    int32_t m_step = STEP_NONE;
    int32_t m_confirmResult = 0;
    bool m_restartAnimation = false;
    bool m_cameBack = false;
    bool m_keepMap = true;
    bool m_inStep = false;
    // The new game's title display was shown (its closing fade leaves the screen black).
    bool m_displayStarted = false;
};
