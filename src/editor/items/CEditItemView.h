#pragma once
#include "editor/items/CDlgItemInfoPage.h"
#include "editor/items/CDlgItemKindPage.h"
#include "editor/items/CDlgItemListPage.h"
#include "editor/items/CDlgItemPicturePage.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/menus/CDlgEditMenu2.h"

// The item editor (view type 16): the items sub-menu; the change wizard (the item slots, one item, its
// kind and its picture), and the list pages that delete items and choose the items in the game. Without a
// real item the menu offers neither list. Back goes to the scenario edit menu.
class CEditItemView : public CEditorViewBase {
public:
    enum EWizardPage : int32_t { PAGE_NONE = 0, PAGE_SLOTS, PAGE_ITEM, PAGE_KIND, PAGE_PICTURE };

    explicit CEditItemView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditMenu2& Menu() { return m_menu; }
    CDlgItemListPage& ListPage() { return m_page; }
    CDlgItemInfoPage& ItemPage() { return m_item; }
    CDlgItemPicturePage& PicturePage() { return m_pictures; }
    bool IsListShown() const { return m_page.IsOpen(); }
    EWizardPage WizardPage() const { return m_wizard; }

private:
    void OpenList(CDlgItemListPage::EMode mode);
    void StepWizard();
    void ShowWizardPage(EWizardPage page);
    void BackToMenu();

    CDlgEditMenu2 m_menu;
    CDlgItemListPage m_page;
    CDlgItemListPage m_slots{CDlgItemListPage::SChangePage{}};
    CDlgItemInfoPage m_item;
    CDlgItemKindPage m_kinds;
    CDlgItemPicturePage m_pictures;
    EWizardPage m_wizard = PAGE_NONE;
};
