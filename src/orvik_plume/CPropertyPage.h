#pragma once
#include "orvik_plume/CDialog.h"

namespace orvik_plume {

class CPropertySheet;

// One page of a wizard: a keyed dialog whose layout holds the page's contents. Its sheet runs the loop and
// routes the input to it; a right click, OK and Cancel go on to the sheet.
class CPropertyPage : public CDialog {
public:
    // Targets of OnWizardBack and OnWizardNext.
    static constexpr int32_t kStay = -1;
    static constexpr int32_t kAdjacent = 0;
    static constexpr int32_t kFinish = 6;

    explicit CPropertyPage(uint32_t pageKey);
    // A page on a layout slot of its own (tests, the editor's pages).
    CPropertyPage(int32_t layoutSlot, uint32_t pageKey);

    void OnRButtonUp(uint32_t flags, SPoint point) override;
    void OnOK() override;
    void OnCancel() override;

    virtual CPropertySheet* GetSheet() { return m_sheet; }
    virtual bool OnSetActive() { return true; }
    // -1 stay, 0 the previous page, otherwise the key of the page to show.
    virtual int32_t OnWizardBack() { return kAdjacent; }
    // -1 stay, 0 the next page, 6 finish, otherwise the key of the page to show.
    virtual int32_t OnWizardNext() { return kAdjacent; }
    virtual bool OnWizardFinish() {
        UpdateData(true);
        return true;
    }

    uint32_t GetPageKey() const { return m_pageKey; }
    void SetSheet(CPropertySheet* sheet) { m_sheet = sheet; }

private:
    CPropertySheet* m_sheet = nullptr;
    uint32_t m_pageKey;
};

}  // namespace orvik_plume
