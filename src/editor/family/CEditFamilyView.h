#pragma once
#include "editor/kit/CEditorViewBase.h"
#include "editor/lists/CDlgEditFamilyList.h"
#include "editor/lists/CEditBushouSelect.h"
#include "editor/lists/CEditBushouSelectMulti.h"
#include "editor/lists/CFamilyTable.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/menus/CDlgEditMenu2.h"

#include <cstdint>
#include <memory>

// The family editor (view type 15): a sub-menu, the family list (choose a family to edit, or New), the
// member pick (check the family's generals), the head picks (the edited family's, then one for each family
// that lost its head) and the delete list. Every change is made in the view's family table; only the
// family list's Decide and the delete list's Back write the family fields to the scenario copy.
class CEditFamilyView : public CEditorViewBase {
public:
    static constexpr int32_t kViewType = 15;
    enum EFamilyEditState : int32_t {
        FAMILY_EDIT_LIST = 0,
        FAMILY_EDIT_MEMBERS = 1,
        FAMILY_EDIT_HEAD = 2,
        FAMILY_EDIT_MENU = 3,
        FAMILY_EDIT_DELETE = 4,
    };

    explicit CEditFamilyView(SEditorContext& context);
    ~CEditFamilyView() override;

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    int32_t State() const { return m_state; }
    CFamilyTable& Table() { return m_table; }
    int32_t EditedSlot() const { return m_editedSlot; }

private:
    void ShowState(bool show);
    void StepMenu();
    void StepList();
    void StepMembers();
    void StepHead();
    void StepDelete();
    void DecideMembers();
    void OpenHeadPick(int32_t titleKind);
    void CommitFamilies();
    static int32_t SlotOfState(int32_t state);

    CFamilyTable m_table;
    SListSortState m_familySort = kFamilyListSortStart;
    SListSortState m_generalSort = kGeneralListSortStart;
    CDlgEditFamilyList m_list;
    CDlgEditFamilyList m_deleteList;
    std::unique_ptr<CEditBushouSelectMulti> m_members;
    std::unique_ptr<CEditBushouSelect> m_head;
    CDlgEditMenu2 m_menu;
    int32_t m_state = FAMILY_EDIT_MENU;
    int32_t m_requested = -1;
    int32_t m_editedSlot = -1;
    int32_t m_headIndex = -1;
    bool m_new = false;
    int32_t m_membersTop = 0;
    int32_t m_headTop = 0;
    int32_t m_pendingHeadTitle = 9;
};
