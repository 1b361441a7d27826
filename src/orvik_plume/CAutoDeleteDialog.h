#pragma once
#include "orvik_plume/CDialog.h"

// A dialog that, with auto-close on, ends itself with IDOK after the player's message wait or on a left
// press.
class CAutoDeleteDialog : public orvik_plume::CDialog {
public:
    CAutoDeleteDialog(uint32_t dialogKey, orvik_plume::CDialog* parent);

    virtual void SetAutoClose(bool autoClose) { m_autoClose = autoClose; }
    bool IsAutoClose() const { return m_autoClose; }

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;

protected:
    uint64_t m_startTicks = 0;
    bool m_autoClose = false;
};
