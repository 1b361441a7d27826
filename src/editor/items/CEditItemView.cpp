/*
 * Runs the item editor as a small state machine, one step a frame. OnFrame gives the frame to one
 * part: the wizard while m_wizard is not PAGE_NONE, else the open list page, else the menu.
 * StepWizard turns the current page's result into the next page, and ShowWizardPage makes the
 * change, keeping m_wizard in line with what is open. Both the wizard and the lists return through
 * BackToMenu.
 */
#include "editor/items/CEditItemView.h"

#include "data/GameTables.h"
#include "editor/items/ItemRows.h"
#include "editor/kit/EditorIds.h"
#include "orvik_plume/IFrameworkHost.h"

using namespace editor_ids;

CEditItemView::CEditItemView(SEditorContext& context)
    : CEditorViewBase(context), m_item(&context.screens), m_pictures(&context.screens) {}

// Leaving the view closes the wizard, the list and the menu, so the next activation starts at the
// menu again.
void CEditItemView::OnActivateView(bool activate) {
    ShowLayout(kSlotEditBg, activate);
    if (activate) {
        m_menu.Show(EDIT_MENU2_ITEMS, !ScenarioHasRealItems());
    } else {
        ShowWizardPage(PAGE_NONE);
        m_page.Close();
        m_menu.Close();
    }
}

void CEditItemView::OpenList(CDlgItemListPage::EMode mode) {
    ShowLayout(kSlotEditMenu2, false);
    m_page.SetMode(mode);
    m_page.Open();
}

// The restriction is worked out again here because the list just left may have deleted the last
// real item, or the wizard may have made the first one.
void CEditItemView::BackToMenu() {
    m_menu.SetRestricted(!ScenarioHasRealItems());
    m_menu.ForgetEnables();
    ShowLayout(kSlotEditMenu2, true);
}

// One page of the change wizard at a time; the others are closed. The item page keeps what it edits while
// the kind or picture page is shown.
void CEditItemView::ShowWizardPage(EWizardPage page) {
    m_wizard = page;
    if (page != PAGE_SLOTS)
        m_slots.Close();
    if (page != PAGE_KIND)
        m_kinds.Close();
    if (page != PAGE_PICTURE)
        m_pictures.Close();
    if (page == PAGE_NONE) {
        m_item.Close();
        return;
    }
    // For the kind and picture pages the item page is only hidden; PAGE_SLOTS and PAGE_NONE are
    // the cases that close it.
    ShowLayout(CDlgItemInfoPage::kSlot, page == PAGE_ITEM);
    switch (page) {
    case PAGE_SLOTS:
        m_item.Close();
        if (m_slots.IsOpen())
            m_slots.Reload();
        else
            m_slots.Open();
        break;
    case PAGE_ITEM:
        m_item.Open();
        m_item.ForgetEnables();
        m_item.Refresh();
        break;
    case PAGE_KIND: m_kinds.Open(); break;
    case PAGE_PICTURE: m_pictures.Open(); break;
    default: break;
    }
}

void CEditItemView::StepWizard() {
    switch (m_wizard) {
    case PAGE_SLOTS: {
        if (m_slots.Step()) {
            ShowWizardPage(PAGE_NONE);
            BackToMenu();
            return;
        }
        const int32_t chosen = m_slots.TakeChosen();
        // The check turns away the -1 of no pick and keeps the number a valid index into the
        // scenario's items.
        if (chosen >= 0 && chosen < ITEM_COUNT) {
            ShowWizardPage(PAGE_ITEM);
            // The row is built from the scenario's record, not from the list's copy, and loaded
            // after the item page has been opened.
            m_item.Load(MakeItemRow(static_cast<uint16_t>(chosen), GetScenarioTables().items[chosen],
                                    orvik_plume::GetFrameworkHost().GetMessageText(ITEM_PLACEHOLDER_MESSAGE)));
        }
        break;
    }
    case PAGE_ITEM:
        switch (m_item.Step()) {
        case CDlgItemInfoPage::ACTION_BACK: ShowWizardPage(PAGE_SLOTS); break;
        case CDlgItemInfoPage::ACTION_KINDS: ShowWizardPage(PAGE_KIND); break;
        case CDlgItemInfoPage::ACTION_PICTURES: ShowWizardPage(PAGE_PICTURE); break;
        default: break;
        }
        break;
    case PAGE_KIND: {
        const int32_t kind = m_kinds.Step();
        // -1 means the page is still waiting. Other negative results return to the item page
        // without changing the kind.
        if (kind == -1)
            break;
        ShowWizardPage(PAGE_ITEM);
        if (kind >= 0)
            m_item.SetKind(kind);
        break;
    }
    case PAGE_PICTURE: {
        const int32_t picture = m_pictures.Step();
        // The same convention as for the kind: kCancelled (-2) passes this test, brings the item
        // page back and fails the test for >= 0, so the old picture stays.
        if (picture == -1)
            break;
        ShowWizardPage(PAGE_ITEM);
        if (picture >= 0)
            m_item.SetPicture(static_cast<uint16_t>(picture));
        break;
    }
    default: break;
    }
}

void CEditItemView::OnFrame() {
    // A call that arrives while an earlier step is still running returns at once, so steps do not
    // nest.
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    if (m_wizard != PAGE_NONE) {
        StepWizard();
        return;
    }
    if (m_page.IsOpen()) {
        if (!m_page.Step())
            return;
        m_page.Close();
        BackToMenu();
        return;
    }
    switch (m_menu.PumpInput(true)) {
    case CDlgEditMenu2::kFirstId:
        ShowLayout(kSlotEditMenu2, false);
        ShowWizardPage(PAGE_SLOTS);
        break;
    case CDlgEditMenu2::kFirstId + 1: OpenList(CDlgItemListPage::MODE_DELETE); break;
    case CDlgEditMenu2::kFirstId + 2: OpenList(CDlgItemListPage::MODE_IN_GAME); break;
    case CDlgEditMenu2::kFirstId + 3: Post(kCmdEditScenarioMenu); break;
    default: break;
    }
}
