#pragma once
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>

// The editor's main menu (slot 106 EDIT_MAIN): five buttons (new general, faces, battlefields, scenarios,
// back to the title) that slide in one after another from their start null panes to their end null panes,
// fading in as they come. The slide is stepped on the main thread with the menu's input, so the panes and
// the clicked button are the main thread's alone.
class CDlgEditMain : public CEmbeddedDialog {
public:
    static constexpr int32_t kButtons = 5;
    static constexpr int32_t kFirstId = 0x10000001;
    static constexpr int32_t kLastFrame = 38;
    static constexpr int32_t kSlideFrames = 14;
    static constexpr int32_t kButtonDelay = 6;

    CDlgEditMain();

    bool OnInitDialog() override;
    // The right click: the cancel sound and the back button.
    void OnCancel() override;

    // One frame of the slide; true once every button is in. A click does not end it: the input step that
    // takes the click hands it on in the same frame, so the slide never finds a click pending.
    bool AnimateButtons();
    int32_t GetSlideCounter() const { return static_cast<int32_t>(m_counter); }
    // Button b's (0-4) alpha at slide frame f, -1 while it has not started.
    static int32_t ButtonAlpha(int32_t button, int32_t frame);

protected:
    void BeforeInput() override { AnimateButtons(); }

private:
    uint32_t m_counter = 0;
    float m_targets[kButtons][4] = {};
    bool m_hasTarget[kButtons] = {};
};
