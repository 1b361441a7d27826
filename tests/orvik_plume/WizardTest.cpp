/*
 * Runs a three-page wizard sheet modally against a fake host and checks the order in which its
 * pages are initialised, loaded, saved and finished. DoModal returns only when the sheet ends, so
 * a test acts from host.onPump, which is called inside that loop, or queues a click beforehand.
 * The pages write their calls to one shared log, which is compared afterwards. Callbacks that
 * click first wait until no mouse input is pending, so that one click is handled before the next
 * is queued.
 */
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CPropertySheet.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;

constexpr int32_t kSheetSlot = 72;
// One layout for each page, in the order in which the pages are added to the sheet.
constexpr int32_t kPageSlots[] = {135, 136, 137};

void AddWizardLayouts(FakeFrameworkHost& host) {
    auto& sheet = host.layouts[kSheetSlot];
    sheet.textureIndex[900] = 5;
    // The order of the panes counts: a later test removes the Next button by its position in this
    // list.
    sheet.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 600, 400})
        .Add("BTN_WIZ_BACK", "WndBase", PANE_KIND_PICTURE, {400, 350, 480, 390}, 900)
        .Add("BTN_WIZ_BACK_TXT", "BTN_WIZ_BACK", PANE_KIND_TEXT, {400, 350, 480, 390})
        .Add("BTN_WIZ_NEXT", "WndBase", PANE_KIND_PICTURE, {500, 350, 580, 390}, 900)
        .Add("BTN_WIZ_NEXT_TXT", "BTN_WIZ_NEXT", PANE_KIND_TEXT, {500, 350, 580, 390});
    for (int32_t slot : kPageSlots)
        host.layouts[slot].Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 600, 300});
    // Button labels by message number. One button shows either "next" or "finish", depending on
    // the flags the active page sets.
    host.messages = {{1503, "back"}, {1504, "finish"}, {1505, "next"}};
}

// A page that logs its calls and whose answer to Next is set by the test.
class LoggingPage : public CPropertyPage {
public:
    LoggingPage(int32_t slot, uint32_t key, std::vector<std::string>& log, bool last)
        : CPropertyPage(slot, key), m_log(log), m_last(last) {}
    // kAdjacent goes on to the following page; a test puts kStay, kFinish or a page key here
    // instead.
    int32_t nextTarget = kAdjacent;
    bool OnInitDialog() override {
        m_log.push_back(Name() + " init");
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override { m_log.push_back(Name() + (pDX->m_bSaveAndValidate ? " save" : " load")); }
    // Each activation sets the buttons anew, because the three pages share the sheet's one pair:
    // the last page turns Next into Finish, and going back has to undo that.
    bool OnSetActive() override {
        GetSheet()->SetWizardButtons(m_last ? CPropertySheet::PSWIZB_BACK | CPropertySheet::PSWIZB_FINISH
                                            : CPropertySheet::PSWIZB_BACK | CPropertySheet::PSWIZB_NEXT);
        return true;
    }
    int32_t OnWizardNext() override { return nextTarget; }
    bool OnWizardFinish() override {
        m_log.push_back(Name() + " finish");
        return CPropertyPage::OnWizardFinish();
    }

private:
    std::string Name() const { return "p" + std::to_string(GetPageKey()); }
    std::vector<std::string>& m_log;
    bool m_last;
};

// The order of the members matters. The pages hold a reference to log, so it comes first; the
// sheet is given pointers to the pages, so it comes last and is destroyed before them.
struct Wizard {
    std::vector<std::string> log;
    LoggingPage p1{kPageSlots[0], 1, log, false};
    LoggingPage p2{kPageSlots[1], 2, log, false};
    LoggingPage p3{kPageSlots[2], 3, log, true};
    CPropertySheet sheet{kSheetSlot, 0};
    Wizard() {
        sheet.AddPage(&p1);
        sheet.AddPage(&p2);
        sheet.AddPage(&p3);
        sheet.EnableButtonTexts();
    }
};

TEST(WizardTest, NextNextFinishSavesAndLoadsPagesInOrder) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddWizardLayouts(host);
    Wizard wizard;
    std::vector<std::string> shown;
    std::string nextText;
    // Acts on pumps 1, 5, 9 and so on, which leaves the sheet a few turns in between to change
    // pages.
    host.onPump = [&](int pump) {
        // Each page is seen shown by itself, then Next (or Finish) is clicked.
        if (host.PendingMouse() != 0 || pump % 4 != 1)
            return;
        std::string visible;
        for (int32_t slot : kPageSlots)
            if (host.layouts[slot].visible)
                visible += std::to_string(slot) + " ";
        shown.push_back(visible);
        // Read before the click, so after the run it holds the label seen on the last page.
        nextText = host.layouts[kSheetSlot].Find("BTN_WIZ_NEXT_TXT")->text;
        host.ClickPane(kSheetSlot, "BTN_WIZ_NEXT");
    };
    EXPECT_EQ(wizard.sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(shown, (std::vector<std::string>{"135 ", "136 ", "137 "}));
    EXPECT_EQ(nextText, "finish");
    // A page is initialised when it is first reached, not when it is added, so "p2 init" comes
    // after "p1 save". Finish runs the page's handler before that page is saved, and the earlier
    // pages are not saved again.
    EXPECT_EQ(wizard.log, (std::vector<std::string>{"p1 init", "p1 load", "p1 save", "p2 init", "p2 load", "p2 save",
                                                    "p3 init", "p3 load", "p3 finish", "p3 save", "p3 save"}));
    // Next sounds decide, and so does Finish (id 12325, an ordinary command); the pointer left resting on
    // the button after the first click makes the hover sound once.
    EXPECT_EQ(host.sounds, (std::vector<int>{kSeDecide, kSeHover, kSeDecide, kSeDecide}));
    for (int32_t slot : kPageSlots)
        EXPECT_FALSE(host.layouts[slot].visible);
}

TEST(WizardTest, BackThenNextReloadsWithoutSecondInit) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddWizardLayouts(host);
    Wizard wizard;
    const char* script[] = {"BTN_WIZ_NEXT", "BTN_WIZ_BACK", "BTN_WIZ_NEXT"};
    size_t step = 0;
    host.onPump = [&](int) {
        if (host.PendingMouse() != 0)
            return;
        // Three clicks lead to page 2, back to page 1 and to page 2 again; the right click then
        // ends the sheet.
        if (step < 3)
            host.ClickPane(kSheetSlot, script[step++]);
        else
            host.RightClick(300, 100);
    };
    EXPECT_EQ(wizard.sheet.DoModal(), IDCANCEL);
    // The second visits load without another init. Cancelling saves the page in view as well,
    // which gives the last "p2 save".
    EXPECT_EQ(wizard.log, (std::vector<std::string>{"p1 init", "p1 load", "p1 save", "p2 init", "p2 load", "p2 save",
                                                    "p1 load", "p1 save", "p2 load", "p2 save"}));
    // Next decide, Back cancel, each followed by the hover sound of the button the pointer rests on; the
    // right click cancels.
    EXPECT_EQ(host.sounds,
              (std::vector<int>{kSeDecide, kSeHover, kSeCancel, kSeHover, kSeDecide, kSeHover, kSeCancel}));
}

TEST(WizardTest, NextAnsweringFinishEndsWithoutFinishHandler) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddWizardLayouts(host);
    Wizard wizard;
    wizard.p1.nextTarget = CPropertyPage::kFinish;
    // Queued before the sheet opens, so it waits there until DoModal starts pumping. The answer
    // kFinish ends the sheet with the same result as the Finish button, but OnWizardFinish is not
    // called.
    host.ClickPane(kSheetSlot, "BTN_WIZ_NEXT");
    EXPECT_EQ(wizard.sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(std::count(wizard.log.begin(), wizard.log.end(), "p1 finish"), 0);
}

TEST(WizardTest, StayUnknownKeyAndGoNextMinusOne) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddWizardLayouts(host);
    Wizard wizard;
    // -1 stays; a key no page has stays too (instead of leaving the wizard without a page).
    wizard.p1.nextTarget = CPropertyPage::kStay;
    int clicks = 0;
    // The first call clicks with kStay, the second with key 99, and the third finds page 0 still
    // active. GoNext(-1) then ends the sheet with -1 as its result and no page active.
    host.onPump = [&](int) {
        if (host.PendingMouse() != 0)
            return;
        if (clicks == 1)
            wizard.p1.nextTarget = 99;
        if (clicks == 2) {
            EXPECT_EQ(wizard.sheet.GetActiveIndex(), 0);
            wizard.sheet.GoNext(-1);
            return;
        }
        ++clicks;
        host.ClickPane(kSheetSlot, "BTN_WIZ_NEXT");
    };
    EXPECT_EQ(wizard.sheet.DoModal(), -1);
    EXPECT_EQ(wizard.sheet.GetActiveIndex(), -1);
}

TEST(WizardTest, ButtonFlagsSetTextsIdsAndEnabling) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddWizardLayouts(host);
    Wizard wizard;
    // A failed ASSERT in the callback leaves only the callback, so this flag shows that the checks
    // ran to their end.
    bool checked = false;
    host.onPump = [&](int) {
        CPropertySheet& sheet = wizard.sheet;
        CDlgItemBase* back = sheet.GetDlgItem(ID_WIZBACK);
        ASSERT_NE(back, nullptr);
        // Next keeps id 12324 and is still found as 12325.
        CDlgItemBase* next = sheet.GetDlgItem(ID_WIZFINISH);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetId(), ID_WIZNEXT);
        EXPECT_EQ(host.layouts[kSheetSlot].Find("BTN_WIZ_NEXT_TXT")->text, "next");
        EXPECT_EQ(host.layouts[kSheetSlot].Find("BTN_WIZ_BACK_TXT")->text, "back");
        // These flags name neither Back nor an enabled Finish. Back is disabled, and the Next
        // button takes the finish id and label but cannot be used. It stays the same item, so the
        // pointer taken above remains good.
        sheet.SetWizardButtons(CPropertySheet::PSWIZB_DISABLEDFINISH);
        EXPECT_EQ(next->GetId(), ID_WIZFINISH);
        EXPECT_FALSE(next->IsWindowEnabled());
        EXPECT_FALSE(back->IsWindowEnabled());
        EXPECT_EQ(host.layouts[kSheetSlot].Find("BTN_WIZ_NEXT_TXT")->text, "finish");
        sheet.SetWizardButtons(CPropertySheet::PSWIZB_NEXT);
        EXPECT_EQ(next->GetId(), ID_WIZNEXT);
        EXPECT_TRUE(next->IsWindowEnabled());
        checked = true;
        sheet.EndDialog(IDOK);
    };
    EXPECT_EQ(wizard.sheet.DoModal(), IDOK);
    EXPECT_TRUE(checked);
}

TEST(WizardTest, SheetWithoutPagesOrWithBackOnlyDoesNotOpen) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddWizardLayouts(host);
    CPropertySheet empty(kSheetSlot, 0);
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    host.layouts[kSheetSlot].panes.erase(host.layouts[kSheetSlot].panes.begin() + 3);  // BTN_WIZ_NEXT
    Wizard wizard;
    EXPECT_EQ(wizard.sheet.DoModal(), IDCANCEL);
    // Covers both attempts: neither sheet got as far as its first pump.
    EXPECT_EQ(host.pumps, 0);
}

}  // namespace
