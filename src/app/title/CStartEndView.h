#pragma once
#include "orvik_plume/CBaseView.h"

#include <cstdint>

class IStartEndHost;

// The view that plays the opening stills before the title, the closing still before the program ends and
// the still after an ending. A click (button down, then up, both during the still) skips a still.
class CStartEndView : public CBaseView {
public:
    static constexpr int32_t kFadeStepMs = 50;
    static constexpr int32_t kFadeSteps = 32;
    static constexpr int32_t kClosingHoldMs = 3000;

    explicit CStartEndView(IStartEndHost& host);

    int OnCommand(uint32_t id, int32_t parameter) override;
    void OnActivateView(bool activate) override;
    bool CanCloseFrame() override;

    // Shows a still with its fades and hold; true when a click skipped it.
    bool ShowStill(int32_t picture, uint32_t holdMs, int32_t inMs, int32_t inSteps, int32_t outMs, int32_t outSteps);
    void ShowClosingStill(bool keepCloseEnabled);
    void PlayOpening();
    void PlayClosing();
    void PlayEnding();

private:
    // Runs a fade while taking the window's messages; true when a click ended it early.
    bool RunFade(bool in, int32_t stepMs, int32_t steps);
    // Whether this message completes a click begun during the current still.
    bool IsClick(int message);
    void ShowTitleScreen();

    IStartEndHost& m_host;
    bool m_waiting = false;
    bool m_buttonDown = false;
    bool m_quitOnClose = true;
};
