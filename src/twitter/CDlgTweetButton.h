#pragma once
#include "orvik_plume/CDialog.h"
#include "twitter/TweetOverlayRules.h"

class CTweetButtonManager;

// The tweet button's overlay (slot 161): six buttons floating over the title, the game and the editor. It
// is created once, hidden, and stepped by the frame pump while it is shown; a right click never cancels it.
//
// So that it never covers what a screen needs clicked or read, it stands folded as a small tab in the top
// right corner (over the window's frame); the bar of buttons unfolds beside the tab while the pointer is on
// the tab or the bar, and folds again when the pointer leaves.
class CDlgTweetButton : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 161;
    static constexpr int32_t kIdTweet = 0x10000000;
    static constexpr int32_t kIdPictures = 0x10000001;
    static constexpr int32_t kIdCapture = 0x10000002;
    static constexpr int32_t kIdConfig = 0x10000003;
    static constexpr int32_t kIdHelp = 0x10000004;
    static constexpr int32_t kIdTips = 0x10000005;

    explicit CDlgTweetButton(CTweetButtonManager& manager);

    // Runs OnInitDialog and leaves the overlay created and hidden; false when its layout has no buttons.
    bool Start();
    // One frame while shown: the buttons' visibility, one input pass, and the tweet after the
    // capture-and-tweet key's screenshot.
    void StepFrame();
    void UpdateButtons();
    const STweetButtons& Buttons() const { return m_buttons; }
    bool IsUnfolded() const { return m_unfolded; }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnMButtonDown(uint32_t, orvik_plume::SPoint) override {}
    void OnMButtonUp(uint32_t, orvik_plume::SPoint) override {}
    void OnRButtonDown(uint32_t, orvik_plume::SPoint) override {}
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override {}

private:
    void ShowButtonPane(const char* pane, int32_t id, bool show);
    // Whether the pointer is on the tab, or on the bar while it is unfolded.
    bool PointerOnOverlay();

    CTweetButtonManager& m_manager;
    STweetButtons m_buttons;
    bool m_applied = false;
    bool m_unfolded = false;
};
