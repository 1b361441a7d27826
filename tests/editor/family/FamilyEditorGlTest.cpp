// The family editor as a user meets it on the demo scenario: from its menu the family list, New, two
// generals checked, Decide, the head picked from the two, the list's Decide: the scenario's generals now
// form that family under the picked head. Back from the menu returns to the scenario menu's sub-menu.
#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/DemoMessageLines.h"
#include "editor/EditorScreenFixture.h"
#include "editor/family/CEditFamilyView.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorStrings.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What a caption tells an author its button will do.
enum class ESays { Decide, Finish, Discard, Delete, Unclear };

ESays Says(const std::string& caption) {
    static const std::map<std::string, ESays> kWords = {
        {"決定", ESays::Decide}, {"完了", ESays::Finish}, {"取消", ESays::Discard}, {"キャンセル", ESays::Discard},
        {"破棄", ESays::Discard}, {"削除", ESays::Delete},
    };
    const auto found = kWords.find(caption);
    return found != kWords.end() ? found->second : ESays::Unclear;
}

class FamilyEditorGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
        // Every question is answered yes.
        ui.onFrame = [this](int) {
            if (!ui.InputPending() && ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
                ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
        };
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        StopScreens();
    }
    void Run(CEditFamilyView& view, int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view.OnFrame();
        }
    }
    void Click(CEditFamilyView& view, int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(slot)) << pane;
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(view, 10);
    }
    // From the menu: the family list, New, two generals checked, Decide: the head pick of the new family.
    void OpenHeadPickOfANewFamily(CEditFamilyView& view) {
        view.OnActivateView(true);
        Run(view, 6);
        Click(view, editor_ids::kSlotEditMenu2, "BTN_MENU_000");
        Click(view, LAYOUT_EDIT_FAMILY_LIST, "BTN_CREATE");
        Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_000_CELLS");
        Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_001_CELLS");
        Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "BTN_DECIDE");
        ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_HEAD);
    }
    // A family whose head was taken into the new one gets a head picked next: its first listed member.
    void PickHeadsOfHeadlessFamilies(CEditFamilyView& view) {
        for (int turn = 0; turn < 4 && view.State() == CEditFamilyView::FAMILY_EDIT_HEAD; ++turn)
            Click(view, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, "NLIST_ROW_000_CELLS");
    }
    // The scenario's families: family id -> members.
    static std::set<std::pair<uint16_t, int>> Families() {
        std::set<std::pair<uint16_t, int>> families;
        const SGameRecordTables& tables = GetScenarioTables();
        for (int g = 0; g < GENERAL_COUNT; ++g)
            if (tables.generals[g].family != 0xFFFF)
                families.insert({tables.generals[g].family, g});
        return families;
    }

    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
};

}  // namespace

TEST_F(FamilyEditorGl, ANewFamilyOfTwoCheckedGeneralsTakesThePickedHeadOnDecide) {
    const std::set<std::pair<uint16_t, int>> before = Families();
    CEditFamilyView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MENU);
    Click(view, editor_ids::kSlotEditMenu2, "BTN_MENU_000");
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_LIST);
    Click(view, LAYOUT_EDIT_FAMILY_LIST, "BTN_CREATE");
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MEMBERS);
    Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_000_CELLS");
    Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_001_CELLS");
    Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "BTN_DECIDE");
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_HEAD) << "Decide with two checked asks for the head";
    const int32_t slot = view.EditedSlot();
    const std::vector<int32_t> members = view.Table().Members(slot);
    ASSERT_EQ(members.size(), 2u);
    Click(view, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, "NLIST_ROW_001_CELLS");
    PickHeadsOfHeadlessFamilies(view);
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_LIST);
    EXPECT_EQ(Families(), before) << "nothing is written before the list's Decide";
    Click(view, LAYOUT_EDIT_FAMILY_LIST, "BTN_DECIDE");
    EXPECT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MENU);

    // The two generals share a family whose id is one of theirs: the picked head's.
    const SGameRecordTables& tables = GetScenarioTables();
    const uint16_t id = tables.generals[members[0]].family;
    EXPECT_EQ(tables.generals[members[1]].family, id);
    EXPECT_TRUE(id == members[0] || id == members[1]);
    EXPECT_EQ(tables.generals[id].family, id) << "the head belongs to his own family";
    view.OnActivateView(false);
}

// Every row of the members list shows the box it is ticked in, ticked or not, so that an author sees where
// to tick (an unticked row showed nothing there); a ticked row's box shows its mark.
TEST_F(FamilyEditorGl, EveryRowOfTheMembersListShowsItsTickBox) {
    CEditFamilyView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    Click(view, editor_ids::kSlotEditMenu2, "BTN_MENU_000");
    Click(view, LAYOUT_EDIT_FAMILY_LIST, "BTN_CREATE");
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MEMBERS);
    Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_000_CELLS");
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [&] { Run(view, 1); }, 3000);
    ASSERT_FALSE(frame.empty());
    const auto centre = [&](const char* pane) {
        SPaneRect rect;
        EXPECT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, pane, &rect)) << pane;
        return frame[static_cast<size_t>((rect.top + rect.bottom) / 2) * 1280 + (rect.left + rect.right) / 2];
    };
    constexpr uint32_t kPanel = 0x302820, kMark = 0x40c0e0;  // the window's and the mark's colours on screen
    EXPECT_TRUE(test_support::ColourNear(centre("NLIST_ROW_000_MARK"), kMark, 24)) << "the ticked row's mark";
    for (const char* unticked : {"NLIST_ROW_001_MARK", "NLIST_ROW_005_MARK"}) {
        const uint32_t colour = centre(unticked);
        EXPECT_FALSE(test_support::ColourNear(colour, kPanel, 16)) << unticked << ": no box drawn";
        EXPECT_FALSE(test_support::ColourNear(colour, kMark, 24)) << unticked << ": not ticked";
    }
    view.OnActivateView(false);
}

// The head picker an author sees is the one that is filled: its title, explanation, the column headers after
// the name, one row per member and the cancel button's caption are all written on the layout on screen,
// and no second general list lies under it.
TEST_F(FamilyEditorGl, TheHeadPickerOnScreenShowsItsTitleHeadersRowsAndButton) {
    for (const auto& [line, text] : editor_test::ReadDemoMessageLines())
        ui.messages[line] = text;
    CEditFamilyView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenHeadPickOfANewFamily(view));
    Run(view, 30);
    KeepScreen("family_head_picker", [&] { Run(view, 1); });

    constexpr int32_t kShown = LAYOUT_EDIT_BUSHOU_LIST_NO_NEW;
    ASSERT_TRUE(ui.IsLayoutVisible(kShown));
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST)) << "a second list lies under the one on screen";
    EXPECT_FALSE(ui.PaneText(kShown, "TITLE_TXT").empty());
    EXPECT_FALSE(ui.PaneText(kShown, "EXPLAIN_TXT").empty());
    EXPECT_FALSE(ui.PaneText(kShown, "TextBox").empty()) << "the button's caption";
    int headers = 0;
    for (int cell = 2; cell <= 10; ++cell)
        headers += ui.PaneText(kShown, ("HEAD_LABEL_" + std::to_string(cell)).c_str()).empty() ? 0 : 1;
    EXPECT_GE(headers, 5) << "the headers after the name";
    for (const char* row : {"NLIST_ROW_000_CELLS_1", "NLIST_ROW_001_CELLS_1"})
        EXPECT_FALSE(ui.PaneText(kShown, row).empty()) << row;
    EXPECT_TRUE(ui.PaneText(kShown, "NLIST_ROW_002_CELLS_1").empty()) << "only the two members are offered";
    view.OnActivateView(false);
}

// The head pick cannot be left without a head: it shows no back button (one that did nothing misled the
// author), and a right click leaves the pick on screen with its members; a pick then ends it.
TEST_F(FamilyEditorGl, TheHeadPickOffersNoWayBack) {
    CEditFamilyView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenHeadPickOfANewFamily(view));
    constexpr int32_t kPick = LAYOUT_EDIT_BUSHOU_LIST_NO_NEW;
    EXPECT_FALSE(ui.IsPaneVisible(kPick, "BTN_CANCEL")) << "a back button that cannot go back";
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ui.PaneCentre(kPick, "NLIST_ROW_000_CELLS", &x, &y));
    ui.RightClickAt(x, y);
    Run(view, 10);
    EXPECT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_HEAD);
    EXPECT_TRUE(ui.IsLayoutVisible(kPick));
    EXPECT_FALSE(ui.PaneText(kPick, "NLIST_ROW_001_CELLS_1").empty()) << "the members are still offered";
    Click(view, kPick, "NLIST_ROW_000_CELLS");
    PickHeadsOfHeadlessFamilies(view);
    EXPECT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_LIST);
    view.OnActivateView(false);
}

TEST_F(FamilyEditorGl, MenuBackReturnsToTheGeneralsSubMenu) {
    CEditFamilyView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    Click(view, editor_ids::kSlotEditMenu2, "BTN_MENU_002");
    EXPECT_EQ(session.Flags().generalMenuReopen, 1) << "the scenario menu opens its generals sub-menu again";
    view.OnActivateView(false);
}

// A scenario with more families than the editor has slots: entering the family editor tells how many
// families were left out of its list, and the list's Decide writes every general's family back as it was,
// those of the families left out included.
TEST_F(FamilyEditorGl, FamiliesPastTheSlotsAreToldOnEntryAndKeptOnDecide) {
    constexpr int kFamilies = CFamilyTable::kSlots + 12;
    SGameRecordTables& tables = GetScenarioTables();
    for (int g = 0; g < GENERAL_COUNT; ++g) {
        SGeneralData& general = tables.generals[g];
        general.family = g < kFamilies ? static_cast<uint16_t>(g) : CFamilyTable::kNoFamily;
        if (g < kFamilies && general.name[0] == '\0')
            general.name[0] = 'G';
    }
    const std::set<std::pair<uint16_t, int>> before = Families();
    std::vector<std::string> notices;
    NoteNoticesAnsweringYes(notices);
    CEditFamilyView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    std::string told = GetEditorString(EDITOR_STRING_FAMILIES_LEFT_OUT);
    told.replace(told.find("%d"), 2, "12");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(told), std::string::npos) << notices[0];
    EXPECT_EQ(view.Table().CountFamilies(), CFamilyTable::kSlots);

    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MENU);
    Click(view, editor_ids::kSlotEditMenu2, "BTN_MENU_000");
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_LIST);
    Click(view, LAYOUT_EDIT_FAMILY_LIST, "BTN_DECIDE");
    EXPECT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MENU);
    EXPECT_EQ(Families(), before);
    view.OnActivateView(false);

    // The demo scenario's families all fit: nothing is told.
    ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
    notices.clear();
    CEditFamilyView again(context);
    again.OnActivateView(true);
    Run(again, 6);
    EXPECT_TRUE(notices.empty());
    again.OnActivateView(false);
}

// The author works by the captions of the demo data: in the family list the button that says the work is
// decided or finished keeps a new family and the one that says cancel throws it away; in the delete list
// the button that says decide or delete takes the marked family apart (after a question) and the one that
// says finished keeps that.
TEST_F(FamilyEditorGl, EachButtonOfTheFamilyListsDoesWhatItsCaptionSays) {
    for (const auto& [line, text] : editor_test::ReadDemoMessageLines())
        ui.messages[line] = text;
    const std::set<std::pair<uint16_t, int>> before = Families();
    CEditFamilyView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    // The button of the list whose caption says one of these.
    const auto buttonSaying = [this](int32_t slot, std::set<ESays> meanings) -> const char* {
        for (const char* button : {"BTN_DECIDE", "BTN_CANCEL"})
            if (meanings.count(Says(ui.PaneText(slot, (std::string(button) + "_TXT").c_str()))) != 0)
                return button;
        return nullptr;
    };
    const auto makeFamily = [&] {
        Click(view, editor_ids::kSlotEditMenu2, "BTN_MENU_000");
        ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_LIST);
        Click(view, LAYOUT_EDIT_FAMILY_LIST, "BTN_CREATE");
        Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_000_CELLS");
        Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_001_CELLS");
        Click(view, LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "BTN_DECIDE");
        Click(view, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, "NLIST_ROW_001_CELLS");
        PickHeadsOfHeadlessFamilies(view);
        ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_LIST);
    };

    ASSERT_NO_FATAL_FAILURE(makeFamily());
    const char* discard = buttonSaying(LAYOUT_EDIT_FAMILY_LIST, {ESays::Discard});
    ASSERT_NE(discard, nullptr) << ui.PaneText(LAYOUT_EDIT_FAMILY_LIST, "BTN_CANCEL_TXT");
    Click(view, LAYOUT_EDIT_FAMILY_LIST, discard);
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MENU);
    EXPECT_EQ(Families(), before) << "the button saying cancel throws the new family away";

    ASSERT_NO_FATAL_FAILURE(makeFamily());
    const char* keep = buttonSaying(LAYOUT_EDIT_FAMILY_LIST, {ESays::Decide, ESays::Finish});
    ASSERT_NE(keep, nullptr) << ui.PaneText(LAYOUT_EDIT_FAMILY_LIST, "BTN_DECIDE_TXT");
    Click(view, LAYOUT_EDIT_FAMILY_LIST, keep);
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MENU);
    const std::set<std::pair<uint16_t, int>> made = Families();
    // One family more (a general taken from a family of the demo's leaves it, so members are counted apart).
    const auto familyCount = [](const std::set<std::pair<uint16_t, int>>& families) {
        std::set<uint16_t> ids;
        for (const auto& member : families)
            ids.insert(member.first);
        return ids.size();
    };
    ASSERT_EQ(familyCount(made), familyCount(before) + 1) << "the button saying the work is done keeps the new family";

    Click(view, editor_ids::kSlotEditMenu2, "BTN_MENU_001");
    ASSERT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_DELETE);
    // Every row marked: the new family goes with the demo's.
    Click(view, LAYOUT_EDIT_FAMILY_LIST_MUL, "BTN_ALL");
    const char* remove = buttonSaying(LAYOUT_EDIT_FAMILY_LIST_MUL, {ESays::Decide, ESays::Delete});
    ASSERT_NE(remove, nullptr) << ui.PaneText(LAYOUT_EDIT_FAMILY_LIST_MUL, "BTN_DECIDE_TXT");
    Click(view, LAYOUT_EDIT_FAMILY_LIST_MUL, remove);
    const char* finish = buttonSaying(LAYOUT_EDIT_FAMILY_LIST_MUL, {ESays::Finish});
    ASSERT_NE(finish, nullptr) << ui.PaneText(LAYOUT_EDIT_FAMILY_LIST_MUL, "BTN_CANCEL_TXT");
    EXPECT_EQ(Families(), made) << "nothing is written before the list is finished";
    Click(view, LAYOUT_EDIT_FAMILY_LIST_MUL, finish);
    EXPECT_EQ(view.State(), CEditFamilyView::FAMILY_EDIT_MENU);
    EXPECT_TRUE(Families().empty()) << "the button saying finished keeps the deletion";
    view.OnActivateView(false);
}
