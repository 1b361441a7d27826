#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/MessageBoxLayout.h"

namespace orvik_plume {
class CDlgItemBase;
}

// The tip box: one framed text for the whole run, shown beside the command a player points at while the
// tips switch is on. It is created anew (without a loop of its own) for each tip and hidden between tips.
class CommonTutorialDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 71;

    CommonTutorialDialog() : CDialog(kSlot, 0) {}

    // Takes the text (at most 255 bytes) and creates the box; false when the tips switch is off.
    bool ShowTip(const char* text, bool topAligned);
    // Shows or hides the box's layout; showing a box already shown while the switch is on does nothing.
    void SetVisible(bool show);
    bool IsTipVisible() const { return m_visible; }

    // The box beside a dialog item or a pane: its frame's right edge meets the item's left edge, or its
    // left edge the item's right edge, tops aligned. A null item or pane does nothing.
    void PlaceLeftOfItem(const orvik_plume::CDlgItemBase* item);
    void PlaceRightOfItem(const orvik_plume::CDlgItemBase* item);
    void PlaceLeftOfPane(int32_t slot, const char* pane);
    void PlaceRightOfPane(int32_t slot, const char* pane);

    bool OnInitDialog() override;

    SMessageBoxSize GetBoxSize() const { return {m_width, m_height}; }
    int32_t GetExtraLines() const { return m_extraLines; }

private:
    void PlaceBeside(int32_t slot, const char* pane, bool left);

    orvik_plume::CFixedSizeString<256> m_text;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_extraLines = 0;
    bool m_topAligned = true;
    bool m_visible = false;
};

// The tips switch: off at start; turning it off hides the tip box.
bool GetTipsSwitch();
void SetTipsSwitch(bool on);
// Flips the switch; returns the new state.
bool ToggleTipsSwitch();

// The one tip box, made from the application heap at start-up and freed at exit. The holder is null
// before creation, after destruction and when the heap could not give the memory.
void CreateTutorialDialog();
void DestroyTutorialDialog();
CommonTutorialDialog** GetTutorialDialogHolder();
CommonTutorialDialog* GetTutorialDialog();
