#pragma once
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CListCtrlModel.h"
#include "orvik_plume/TextListPanes.h"

#include <string>

namespace orvik_plume {

// The multi-column text list item ("LIST_" panes): a header text box, up to 16 row text boxes with their
// colour cells, and up and down arrows. Columns and entries are added by the dialog that owns it; the list
// reports selection changes, double clicks and header clicks.
class CDlgItemListCtrl : public CDlgItemBase {
public:
    CDlgItemListCtrl() : CDlgItemBase(DLGITEM_LISTCTRL) {}

    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    // A column (false beyond 16); the header is laid out again.
    bool InsertColumn(const char* title, int32_t widthChars, int32_t align);
    // An entry with its cell texts and colour index (0 for no colour cell); its index, -1 beyond 64.
    int32_t AddEntry(int32_t value, const char* const* cells, int32_t cellCount, int32_t colourIndex);
    void SetItemState(int32_t entry, int32_t state, int32_t mask);
    int32_t GetItemState(int32_t entry) const { return m_model.GetItemState(entry); }
    const CListCtrlModel& Model() const { return m_model; }
    const std::string& GetHeaderPane() const { return m_header; }
    const STextListPanes& Panes() const { return m_panes; }

private:
    void BuildHeader();
    void RedrawEntry(int32_t entry);
    void RedrawAll();
    void RedrawTints();
    CListCtrlModel::MeasureFunc Measure() const;

    CListCtrlModel m_model;
    STextListPanes m_panes;
    std::string m_header;
};

}  // namespace orvik_plume
