#pragma once
#include "editor/generals/CReproduceStore.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/menus/CDlgEditMenu2.h"

#include <cstdint>

// The user's own generals, kept apart from any scenario in the registered-general store: the sub-menu
// makes a new one or edits one in the general editor, deletes one, or goes back to the editor's main menu.
// The store is written after each change; a write that fails is told.
// Partial: deleting several generals at once and shifting birth years wait for the general list with
// check boxes and the number keypad; the delete button takes one general at a time, the shift button tells
// that it is not built yet.
class CEditNewBushouEntryView : public CEditorViewBase {
public:
    explicit CEditNewBushouEntryView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditMenu2& Menu() { return m_menu; }

private:
    void EditRegisteredGenerals();
    void DeleteRegisteredGeneral();
    void TellResult(int32_t result);
    void Restrict();

    CDlgEditMenu2 m_menu;
    SListSortState m_sort = kGeneralListSortStart;
    // What the general editor's reproduce button offers, while the view lives.
    CReproduceStore m_reproduce;
};
