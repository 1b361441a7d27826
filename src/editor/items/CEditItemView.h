#pragma once
#include "editor/items/CDlgItemListPage.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/menus/CDlgEditMenu2.h"

// The item editor (view type 16): the items sub-menu, and the list pages that delete items and choose the
// items in the game. Without a real item the menu offers neither list. Back goes to the scenario edit menu.
class CEditItemView : public CEditorViewBase {
public:
    using CEditorViewBase::CEditorViewBase;

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditMenu2& Menu() { return m_menu; }
    CDlgItemListPage& ListPage() { return m_page; }
    bool IsListShown() const { return m_page.IsOpen(); }

private:
    void OpenList(CDlgItemListPage::EMode mode);

    CDlgEditMenu2 m_menu;
    CDlgItemListPage m_page;
};
