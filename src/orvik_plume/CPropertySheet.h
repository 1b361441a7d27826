#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CPropertyPage.h"

namespace orvik_plume {

// A wizard: a dialog whose layout holds the frame and the Back and Next buttons, over up to 16 pages of
// which only the current one shows. It hands each pass's mouse to the current page and its items, and asks
// the current page where Back, Next and Finish go. A finished wizard returns ID_WIZFINISH.
class CPropertySheet : public CDialog {
public:
    static constexpr int kMaxPages = 16;
    // SetWizardButtons flags.
    static constexpr uint32_t PSWIZB_BACK = 1;
    static constexpr uint32_t PSWIZB_NEXT = 2;
    static constexpr uint32_t PSWIZB_FINISH = 4;
    static constexpr uint32_t PSWIZB_DISABLEDFINISH = 8;
    // Message lines of the automatic button texts.
    static constexpr int32_t kBackText = 1503;
    static constexpr int32_t kFinishText = 1504;
    static constexpr int32_t kNextText = 1505;

    CPropertySheet(int32_t layoutSlot, int32_t startPage);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonDown(uint32_t flags, SPoint point) override;
    void OnLButtonUp(uint32_t flags, SPoint point) override;
    void OnRButtonUp(uint32_t flags, SPoint point) override;
    void OnCommand(int32_t id) override;

    // Pages are added before DoModal; false beyond kMaxPages.
    bool AddPage(CPropertyPage* page);
    void EnableButtonTexts() { m_buttonTexts = true; }
    void SetWizardButtons(uint32_t flags);
    // Leaves the current page (hidden, data saved) and shows the page at index (first time initialised,
    // later reloaded). An index outside the pages keeps the current page.
    bool SetActivePage(int32_t index);
    int32_t GetPageIndex(int32_t pageKey) const;
    CPropertyPage* GetPage(int32_t index) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_current); }
    int32_t GetActiveIndex() const { return m_current; }
    int32_t GetPageCount() const { return m_pageCount; }
    // The navigation a page's answer causes: -1 ends the sheet with -1, 0 the adjacent page, else the page
    // of that key.
    void GoBack(int32_t target);
    void GoNext(int32_t target);

private:
    void Navigate(int32_t target, int32_t step);

    CPropertyPage* m_pages[kMaxPages] = {};
    int32_t m_pageCount = 0;
    int32_t m_current = -1;
    int32_t m_startPage = 0;
    bool m_buttonTexts = false;
    CDlgItemBase* m_backButton = nullptr;
    CDlgItemBase* m_nextButton = nullptr;
};

}  // namespace orvik_plume
