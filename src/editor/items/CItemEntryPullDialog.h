#pragma once
#include "editor/kit/CEditorPullDown.h"

#include <cstdint>

// The item picture page's type pull-down (slot 139 EDIT_ITEM_ENTRY_PULL), run modally: all types, then
// types 0 to 4; a type button ends it with IDOK and that type (-1 for all); a right click, or a press and a
// release both outside its panes, end it with IDCANCEL.
class CItemEntryPullDialog : public CEditorPullDown {
public:
    static constexpr int32_t kSlot = 139;
    static constexpr int32_t kAllId = 32968;
    static constexpr int32_t kFirstTypeId = 32956;
    static constexpr int32_t kTypes = 5;

    CItemEntryPullDialog();

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

    int32_t ChosenType() const { return m_chosen; }

private:
    int32_t m_chosen = 0;
};
