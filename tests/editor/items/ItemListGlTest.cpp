// The item menu and its list pages as a user meets them: the in-game page shows the scenario's items with
// the ones in the game ticked, and OK makes the ticked ones the game's; without a real item the menu
// offers neither page.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/items/CEditItemView.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/UiDriver.h"
#include "editor/EditorScreenFixture.h"
#include "app/PresentedFrame.h"
#include "e2e/FramePng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Drives the item menu and its in-game list through real layouts and clicks, then compares the
// panes, the page's ticks and the scenario table. Each test fills the global item table first and
// calls Open afterwards, so the view starts from those items. Clicks are queued and take effect
// only as frames run, which is why Click and Open end with Run. The view must be deactivated
// before the screens are stopped.
class ItemListGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        for (SItemData& item : GetScenarioTables().items)
            EmptyItem(item);
        // The panes show these texts, so the expected values below depend on them: "-" stands for
        // an empty slot and "%d/%d" formats the count.
        const std::pair<int32_t, const char*> lines[] = {{1763, "-"},  {1935, "IN"},    {1936, "OUT"},
                                                         {1937, "+%d"}, {1893, "POWER"}, {1940, "%d/%d"},
                                                         {2317, "Items in the game"}, {1771, "OK"}, {1772, "Cancel"}};
        for (const auto& [line, text] : lines)
            ui.messages[line] = text;
        context = std::make_unique<SEditorContext>(SEditorContext{ui.Screens(), session, nullptr, nullptr});
    }
    void TearDown() override {
        // The view is still null if SetUp stopped early or the test never called Open.
        if (view)
            view->OnActivateView(false);
        StopScreens();
    }
    // The cleared record has kind 0, which is a real kind, unlike the 255 of an empty slot.
    static void Real(uint16_t n, const char* name, uint8_t inGame) {
        SItemData& item = GetScenarioTables().items[n];
        item = SItemData{};
        std::strcpy(item.name, name);
        std::strcpy(item.reading, name);
        item.picture = n;
        item.effect = 20;
        item.inGame = inGame;
    }
    void Open() {
        view = std::make_unique<CEditItemView>(*context);
        view->OnActivateView(true);
        Run(4);
    }
    // Needs an open view. Each step runs the screen's frame and then the view's, as the view has
    // to be stepped here by hand.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view->OnFrame();
        }
    }
    // A failed assertion leaves only this helper, so the calling test carries on with its next
    // line.
    void Click(int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(slot)) << pane;
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(8);
    }
    // With KV_SCREEN_PNG_DIR set, the screen as it is now, to be looked at.
    void Keep(const char* name) {
        KeepScreen(name, [&] { Run(1); });
    }

    // Declaration order matters: the session is built on data, the context on the session and the
    // view on the context, and they are destroyed in reverse.
    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    std::unique_ptr<SEditorContext> context;
    std::unique_ptr<CEditItemView> view;
};

TEST_F(ItemListGl, TheInGamePageTicksTheGamesItemsAndOkReplacesThem) {
    Real(0, "Sword", 1);
    Real(1, "Bow", 0);
    Open();
    // Button 3 is the pane BTN_MENU_002 clicked next.
    ASSERT_TRUE(view->Menu().IsButtonEnabled(3));
    Click(LAYOUT_EDIT_MENU2, "BTN_MENU_002");
    ASSERT_TRUE(view->IsListShown());
    Run(30);
    Keep("item_in_game");
    EXPECT_EQ(ui.PaneText(CDlgItemListPage::kSlot, "NLIST_ROW_00_CELLS_2"), "Sword");
    EXPECT_EQ(ui.PaneText(CDlgItemListPage::kSlot, "NLIST_ROW_02_CELLS_2"), "-");
    EXPECT_EQ(ui.PaneText(CDlgItemListPage::kSlot, "NLIST_ROW_01_CELLS_1"), "OUT");
    EXPECT_EQ(ui.PaneText(CDlgItemListPage::kSlot, "NLIST_ROW_02_CELLS_1"), "-") << "an empty slot";
    // Counts the real items among the 100 slots, not the ticked ones: two are real although only
    // the sword is ticked.
    EXPECT_EQ(ui.PaneText(CDlgItemListPage::kSlot, "LABLE_VAL"), "2/100");
    EXPECT_TRUE(view->ListPage().IsTicked(0));
    EXPECT_FALSE(view->ListPage().IsTicked(1));
    Click(CDlgItemListPage::kSlot, "NLIST_ROW_00_CHK");  // untick the sword
    EXPECT_FALSE(view->ListPage().IsTicked(0));
    Click(CDlgItemListPage::kSlot, "NLIST_ROW_01_CHK");  // tick the bow
    EXPECT_TRUE(view->ListPage().IsTicked(1));
    // Checked again because ticking one row must not bring back the tick of another.
    EXPECT_FALSE(view->ListPage().IsTicked(0));
    Click(CDlgItemListPage::kSlot, "NLIST_ROW_02_CHK");  // an empty slot cannot be ticked
    EXPECT_FALSE(view->ListPage().IsTicked(2));
    Click(CDlgItemListPage::kSlot, "BTN_OK");
    EXPECT_FALSE(view->IsListShown());
    // The flags have changed places: the sword was in the game and the bow was not.
    EXPECT_EQ(GetScenarioTables().items[0].inGame, 0);
    EXPECT_EQ(GetScenarioTables().items[1].inGame, 1);
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_MENU2));
}

TEST_F(ItemListGl, WithoutARealItemTheMenuOffersNoList) {
    // Written by hand because Real would set kind 0 and so make the item real. The kind left by
    // EmptyItem stays.
    SItemData& named = GetScenarioTables().items[3];
    std::strcpy(named.name, "Named");
    named.picture = 1;  // a name, but the kind says empty
    Open();
    // Buttons 1 and 4 do not depend on a real item, while 2 and 3 do.
    EXPECT_TRUE(view->Menu().IsButtonEnabled(1));
    EXPECT_FALSE(view->Menu().IsButtonEnabled(2));
    EXPECT_FALSE(view->Menu().IsButtonEnabled(3));
    EXPECT_TRUE(view->Menu().IsButtonEnabled(4));
}

}  // namespace
