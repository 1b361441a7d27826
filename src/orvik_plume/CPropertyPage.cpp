/*
 * Passes a page's right click, OK and Cancel to the sheet set by SetSheet; with no sheet they do
 * nothing, since the base dialog's handlers are not called.
 */
#include "orvik_plume/CPropertyPage.h"

#include "orvik_plume/CPropertySheet.h"

namespace orvik_plume {

CPropertyPage::CPropertyPage(uint32_t pageKey) : CDialog(pageKey, nullptr, 0), m_pageKey(pageKey) {}

CPropertyPage::CPropertyPage(int32_t layoutSlot, uint32_t pageKey) : CDialog(layoutSlot, 0), m_pageKey(pageKey) {}

void CPropertyPage::OnRButtonUp(uint32_t flags, SPoint point) {
    if (m_sheet != nullptr)
        m_sheet->OnRButtonUp(flags, point);
}

void CPropertyPage::OnOK() {
    if (m_sheet != nullptr)
        m_sheet->OnOK();
}

void CPropertyPage::OnCancel() {
    if (m_sheet != nullptr)
        m_sheet->OnCancel();
}

}  // namespace orvik_plume
