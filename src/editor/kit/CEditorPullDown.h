#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>

// An editor pull-down, run modally: a press and a release both outside its panel close it with IDCANCEL (the
// pull-down layouts span the screen, so the panel pane, not the slot, tells outside from inside).
class CEditorPullDown : public orvik_plume::CDialog {
public:
    CEditorPullDown(int32_t slot, const char* panelPane) : CDialog(slot, 0), m_panelPane(panelPane) {}
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;

private:
    bool OnPanel(orvik_plume::SPoint point) const;

    const char* m_panelPane;
    bool m_pressedOutside = false;
};
