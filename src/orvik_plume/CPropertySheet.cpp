/*
 * Runs a wizard over an ordered set of pages, with at most one active, and passes frames and
 * pointer input to it. Pages must be added before OnInitDialog, which fails without one. OnCommand
 * asks the active page's hooks for a target, Navigate turns that into an index, and SetActivePage
 * makes the switch. m_current ties these together: at -1 there is no page, and commands and frames
 * are dropped.
 */
#include "orvik_plume/CPropertySheet.h"

#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

// startPage is an index in the order of AddPage, not a page key.
CPropertySheet::CPropertySheet(int32_t layoutSlot, int32_t startPage)
    : CDialog(layoutSlot, 0), m_startPage(startPage) {}

// The pointer is stored as it is and OnDestroy still calls it, so the page must live until then.
bool CPropertySheet::AddPage(CPropertyPage* page) {
    if (page == nullptr || m_pageCount >= kMaxPages)
        return false;
    m_pages[m_pageCount++] = page;
    page->SetSheet(this);
    return true;
}

CPropertyPage* CPropertySheet::GetPage(int32_t index) const {
    return index >= 0 && index < m_pageCount ? m_pages[index] : nullptr;
}

// The first page with the key wins. Key 0 cannot be reached through Navigate, where 0 means the
// adjacent page.
int32_t CPropertySheet::GetPageIndex(int32_t pageKey) const {
    for (int32_t i = 0; i < m_pageCount; ++i)
        if (static_cast<int32_t>(m_pages[i]->GetPageKey()) == pageKey)
            return i;
    return -1;
}

bool CPropertySheet::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    if (m_pageCount == 0)
        return false;
    CDlgItemBase* back = GetDlgItem(ID_WIZBACK);
    // The buttons are optional as a pair: without a back button the sheet runs with none, but with
    // one, next must exist too and both must be buttons.
    if (back != nullptr) {
        CDlgItemBase* next = GetDlgItem(ID_WIZNEXT);
        if (next == nullptr || back->GetKind() != DLGITEM_BUTTON || next->GetKind() != DLGITEM_BUTTON)
            return false;
        m_backButton = back;
        m_nextButton = next;
        // Must come before the first page is activated, or it would overwrite the button flags
        // that page sets while it starts.
        SetWizardButtons(0);
    }
    return SetActivePage(m_startPage);
}

// Next and finish are one button whose text and id change, so OnCommand receives ID_WIZFINISH from
// it. PSWIZB_DISABLEDFINISH alone shows the finish text on a disabled button.
void CPropertySheet::SetWizardButtons(uint32_t flags) {
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (m_backButton != nullptr) {
        if (m_buttonTexts)
            m_backButton->SetWindowText(Host().GetMessageText(kBackText).c_str());
        m_backButton->EnableWindow((flags & PSWIZB_BACK) != 0);
    }
    if (m_nextButton != nullptr) {
        if (m_buttonTexts)
            m_nextButton->SetWindowText(Host().GetMessageText(finish ? kFinishText : kNextText).c_str());
        m_nextButton->EnableWindow((flags & (PSWIZB_NEXT | PSWIZB_FINISH)) != 0);
        m_nextButton->SetId(finish ? ID_WIZFINISH : ID_WIZNEXT);
    }
}

bool CPropertySheet::SetActivePage(int32_t index) {
    if (index == m_current)
        return true;
    // A target outside the pages would leave the wizard without a page to route to: stay.
    if (index < -1 || index >= m_pageCount)
        return false;
    if (CPropertyPage* old = GetPage(m_current)) {
        old->ShowWindow(false);
        old->UpdateData(true);
        m_current = -1;
    }
    if (index < 0)
        return true;
    CPropertyPage* page = m_pages[index];
    // A page shown before is not initialised again; it gets UpdateData(false), the counterpart of
    // the UpdateData(true) made on leaving.
    if (page->IsCounted()) {
        page->UpdateData(false);
    } else if (!page->OnInitDialog()) {
        return false;
    }
    if (!page->OnSetActive())
        return false;
    m_current = index;
    page->ShowWindow(true);
    return true;
}

// A step past the last page is refused: with 4 pages, index 3 plus 1 gives 4 and the page stays.
// An unknown key is ignored.
void CPropertySheet::Navigate(int32_t target, int32_t step) {
    if (target == CPropertyPage::kAdjacent) {
        SetActivePage(m_current + step);
        return;
    }
    const int32_t index = GetPageIndex(target);
    if (index >= 0)
        SetActivePage(index);
}

// Here and in GoNext, -1 ends the dialog, unlike the page hooks, where -1 means stay.
void CPropertySheet::GoBack(int32_t target) {
    if (target == -1) {
        EndDialog(-1);
        return;
    }
    Navigate(target, -1);
}

void CPropertySheet::GoNext(int32_t target) {
    if (target == -1) {
        EndDialog(-1);
        return;
    }
    Navigate(target, 1);
}

void CPropertySheet::OnCommand(int32_t id) {
    CPropertyPage* page = GetActivePage();
    if (page == nullptr)
        return;
    if (id == ID_WIZBACK) {
        const int32_t target = page->OnWizardBack();
        if (target != CPropertyPage::kStay)
            Navigate(target, -1);
    } else if (id == ID_WIZNEXT) {
        // kFinish is tested before Navigate, which would look 6 up as a page key. It ends the
        // dialog without asking OnWizardFinish.
        const int32_t target = page->OnWizardNext();
        if (target == CPropertyPage::kFinish)
            EndDialog(ID_WIZFINISH);
        else if (target != CPropertyPage::kStay)
            Navigate(target, 1);
    } else if (id == ID_WIZFINISH) {
        if (page->OnWizardFinish())
            EndDialog(ID_WIZFINISH);
    }
}

void CPropertySheet::OnLButtonDown(uint32_t flags, SPoint point) {
    if (CPropertyPage* page = GetActivePage())
        page->OnLButtonDown(flags, point);
    CDialog::OnLButtonDown(flags, point);
}

void CPropertySheet::OnLButtonUp(uint32_t flags, SPoint point) {
    if (CPropertyPage* page = GetActivePage())
        page->OnLButtonUp(flags, point);
    CDialog::OnLButtonUp(flags, point);
}

// The active page gets the cancel first, so it can override it; its default OnCancel leads back to
// the sheet's.
void CPropertySheet::OnRButtonUp(uint32_t /*flags*/, SPoint /*point*/) {
    if (!TakeRightButtonArmed())
        return;
    if (CPropertyPage* page = GetActivePage())
        page->OnCancel();
    else
        OnCancel();
}

void CPropertySheet::OnFrame(SMouseSnapshot* mouse) {
    CPropertyPage* page = GetActivePage();
    if (page == nullptr)
        return;
    page->OnFrame(mouse);
    if (!IsRunning())
        return;
    // Hidden items get no input while enabled, but disabled ones get OnDisabledInput even when
    // hidden.
    for (int i = 0; i < page->GetItemCount(); ++i) {
        CDlgItemBase* item = page->GetItem(i);
        const bool enabled = item->IsWindowEnabled();
        if (enabled && item->IsWindowVisible())
            item->OnInput(page, mouse);
        else if (!enabled)
            item->OnDisabledInput(page, mouse, true);
        // An item may have closed the dialog or switched pages, and the remaining items of the old
        // page must not see this input.
        if (!IsRunning() || GetActivePage() != page)
            return;
    }
}

void CPropertySheet::OnDestroy() {
    // The active page is hidden and gets UpdateData(true) before any page is destroyed, as when it
    // is left by navigation.
    if (CPropertyPage* page = GetActivePage()) {
        page->ShowWindow(false);
        page->UpdateData(true);
    }
    m_current = -1;
    // Runs for every added page, including those that were not shown.
    for (int32_t i = 0; i < m_pageCount; ++i)
        m_pages[i]->OnDestroy();
    m_backButton = nullptr;
    m_nextButton = nullptr;
    CDialog::OnDestroy();
}

}  // namespace orvik_plume
