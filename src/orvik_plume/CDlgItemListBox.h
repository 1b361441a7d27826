#pragma once
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CListBoxModel.h"
#include "orvik_plume/TextListPanes.h"

namespace orvik_plume {

// The single-column text list item ("LB_" panes): up to 16 row text boxes with their colour cells and up
// and down arrows. Entries are added by the dialog that owns it; an entry's value is an influence number
// whose ruler colour fills the row's colour cell.
class CDlgItemListBox : public CDlgItemBase {
public:
    CDlgItemListBox() : CDlgItemBase(DLGITEM_LISTBOX) {}

    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    void SetMultipleSelection(bool multiple) { m_model.SetMultipleSelection(multiple); }
    // An entry; its index, -1 beyond 128.
    int32_t AddString(const char* text, int32_t value);
    // Single selection only (else -1): the current entry deselected and `entry` (when >= 0) selected.
    int32_t SetCurSel(int32_t entry);
    // entry < 0 deselects every entry.
    void SetSel(int32_t entry, bool select);
    const CListBoxModel& Model() const { return m_model; }
    const STextListPanes& Panes() const { return m_panes; }

private:
    void RedrawEntry(int32_t entry);
    void RedrawAll();

    CListBoxModel m_model;
    STextListPanes m_panes;
};

}  // namespace orvik_plume
