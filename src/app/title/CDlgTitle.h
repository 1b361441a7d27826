#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>

// The title screen between the opening and the title menu, a dialog on layout slot 168 "TITLE": a blinking
// "press a button" line until the user clicks anywhere on the screen. The click stops the dialog's loop with
// result 1 and leaves it shown; the start/end view's host then fades the view out and closes it with its fade.
class CDlgTitle : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 168;
    static constexpr int32_t kBackgroundItem = 1620;
    static constexpr int32_t kLogoPicture = 164;
    static constexpr int32_t kBackgroundPicture = 147;
    static constexpr int32_t kPressSe = 4;
    static constexpr uint32_t kBlinkPhases = 98;

    CDlgTitle();

    // The blinking line's alpha at a phase 0-97 of the 1,568 ms cycle.
    static uint8_t BlinkAlpha(uint32_t phase);

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    // Only a left click leaves the screen: a right click does not cancel it.
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override {}

    // The initialisation's pane steps and the blink's start at `now`.
    void OnInitDialogAt(uint64_t now);
    // The blink at `now` (nothing once done).
    void StepBlink(uint64_t now);

    bool IsPressed() const { return m_pressed; }
    bool IsDone() const { return m_done; }
    uint32_t GetBlinkPhase() const { return m_phase; }

private:
    bool m_pressed = false;
    bool m_done = false;
    uint32_t m_phase = 0;
    uint64_t m_start = 0;
};
