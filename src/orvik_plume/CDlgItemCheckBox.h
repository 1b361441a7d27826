#pragma once
#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

// A check box ("CHK_" with "_TXT", "_OFF" and "_ON" children): checked while the on pane shows; a press
// on it flips it and reports a click.
class CDlgItemCheckBox : public CDlgItemBase {
public:
    CDlgItemCheckBox() : CDlgItemBase(DLGITEM_CHECKBOX) {}
    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    bool GetCheck() const override;
    void SetCheck(bool check) override { ShowChild(m_on, check, false); }
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

private:
    std::string m_text, m_off, m_on;
};

}  // namespace orvik_plume
