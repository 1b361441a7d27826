#pragma once
#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

// A combo box ("CMB_" with "_TXT", "_UP" and "_DOWN" children): the arrows step through its entries.
// Nothing fills the entries, so it always holds none: both arrows grey and presses change nothing.
class CDlgItemComboBox : public CDlgItemBase {
public:
    static constexpr int kMaxEntries = 128;

    CDlgItemComboBox() : CDlgItemBase(DLGITEM_COMBOBOX) {}
    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;
    int32_t GetCurSel() const { return m_index; }

private:
    struct SEntry {
        char text[64];
        int32_t value;
    };
    void ShowCurrent();
    void ColourArrows();

    std::string m_text, m_up, m_down;
    SEntry m_entries[kMaxEntries] = {};
    int32_t m_count = 0;
    int32_t m_index = -1;
};

}  // namespace orvik_plume
