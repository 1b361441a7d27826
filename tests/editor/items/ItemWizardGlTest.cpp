// The item change wizard as a user meets it: an empty slot picked from the list starts as a blank item whose
// OK waits for a name and a picture; the picture page (filtered by type) and the kind page hand their choice
// back; OK writes the item into the scenario at once and the menu then offers the lists. Leaving a changed
// item asks, and no keeps the user on the item; an untouched item is left without a question.
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "app/PresentedFrame.h"
#include "e2e/FramePng.h"
#include "editor/EditorScreenFixture.h"
#include "editor/items/CDlgItemPicturePage.h"
#include "editor/items/CEditItemView.h"
#include "editor/items/CItemEntryPullDialog.h"
#include "editor/items/ItemRows.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class ItemWizardGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        for (SItemData& item : GetScenarioTables().items)
            EmptyItem(item);
        SItemData& sword = GetScenarioTables().items[0];
        std::strcpy(sword.name, "Sword");
        std::strcpy(sword.reading, "SWORD");
        sword.itemType = 1;
        sword.picture = 4;
        sword.effect = 30;
        const std::pair<int32_t, const char*> lines[] = {{1763, "-"}, {1940, "%d/%d"}, {2306, "NO PICTURE"}};
        for (const auto& [line, text] : lines)
            ui.messages[line] = text;
        context = std::make_unique<SEditorContext>(SEditorContext{ui.Screens(), session, nullptr, nullptr});
        view = std::make_unique<CEditItemView>(*context);
        view->OnActivateView(true);
        Run(4);
    }
    void TearDown() override {
        if (view)
            view->OnActivateView(false);
        ui.onFrame = nullptr;
        StopScreens();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view->OnFrame();
        }
    }
    void Click(int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(slot)) << pane;
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(8);
    }
    // The question that comes is answered with the given button.
    void Answer(const char* button) {
        ui.onFrame = [this, button](int) {
            if (!ui.InputPending() && ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
                asked = true;
                ui.ClickPane(CCommonYesNoSafeDialog::kSlot, button);
            }
        };
    }
    void Keep(const char* name) {
        KeepScreen(name, [&] { Run(1); });
    }

    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    std::unique_ptr<SEditorContext> context;
    std::unique_ptr<CEditItemView> view;
    bool asked = false;
    bool shotTaken = false;
};

// A new item's name, reading and effect number typed into their boxes: the effect number is held to 100,
// OK is offered once a picture is chosen, and stores what was typed.
TEST_F(ItemWizardGl, TheNameReadingAndEffectTypedIntoTheirBoxesAreStored) {
    UseTextInput();
    Click(LAYOUT_EDIT_MENU2, "BTN_MENU_000");
    Click(LAYOUT_EDIT_ITEM_LIST_MODIFY, "NLIST_ROW_01_CELLS");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_ITEM);
    CDlgItemInfoPage& page = view->ItemPage();
    const auto frame = [&] { Run(1); };
    TypeIntoBox(LAYOUT_EDIT_ITEM_INFO, "ED_EDIT_NAME", "札苗", frame);
    TypeIntoBox(LAYOUT_EDIT_ITEM_INFO, "ED_EDIT_READ", "SATSU", frame);
    TypeIntoBox(LAYOUT_EDIT_ITEM_INFO, "ED_EDIT_EFFECT_NUM", "150", frame);
    EXPECT_EQ(page.Item().name, "\x8E\x44\x95\x63");
    EXPECT_EQ(page.Item().reading, "SATSU");
    EXPECT_EQ(page.Item().effect, 100);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_INFO, "ED_EDIT_EFFECT_NUM_TXT"), "100");
    EXPECT_FALSE(page.OkOffered()) << "no picture yet";
    page.SetPicture(14);
    Run(2);
    EXPECT_TRUE(page.OkOffered());
    Keep("item_info_typed");
    Click(LAYOUT_EDIT_ITEM_INFO, "BTN_OK");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_SLOTS);
    const SItemData& stored = GetScenarioTables().items[1];
    EXPECT_STREQ(stored.name, "\x8E\x44\x95\x63");
    EXPECT_STREQ(stored.reading, "SATSU");
    EXPECT_EQ(stored.effect, 100);
}

TEST_F(ItemWizardGl, ANewItemWaitsForANameAndAPictureAndIsStoredAtOnce) {
    Click(LAYOUT_EDIT_MENU2, "BTN_MENU_000");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_SLOTS);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_LIST_MODIFY, "LABLE_VAL"), "1/100");
    Click(LAYOUT_EDIT_ITEM_LIST_MODIFY, "NLIST_ROW_01_CELLS");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_ITEM);
    CDlgItemInfoPage& page = view->ItemPage();
    EXPECT_EQ(page.Item().kind, 0);
    EXPECT_EQ(page.Item().effect, 0);
    EXPECT_FALSE(page.OkOffered());
    // The texts as the text entry would give them (the entry has its own tests): still no picture.
    page.Item().name = "Shield";
    page.Item().reading = "SHIELD";
    page.Refresh();
    Run(2);
    EXPECT_FALSE(page.OkOffered());
    Answer("BTN_NO");
    ASSERT_TRUE(ui.ClickPane(LAYOUT_EDIT_ITEM_INFO, "BTN_CANCEL"));
    Run(8);
    EXPECT_TRUE(asked) << "a changed item asks before it is left";
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_ITEM) << "no keeps the user on the item";
    ui.onFrame = nullptr;

    Click(LAYOUT_EDIT_ITEM_INFO, "BTN_CG_CHANGE");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_PICTURE);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_ENTRY, "DISP_NUM_TXT"), "367/367");
    Keep("item_pictures");
    Click(LAYOUT_EDIT_ITEM_ENTRY, "BTN_PAGE_DOWN");
    Click(LAYOUT_EDIT_ITEM_ENTRY, "BTN_PIC_002");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_ITEM);
    EXPECT_EQ(page.Item().picture, 14);
    EXPECT_TRUE(page.OkOffered());
    EXPECT_TRUE(page.EffectOffered());

    Click(LAYOUT_EDIT_ITEM_INFO, "BTN_EFFECT");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_KIND);
    Click(LAYOUT_EDIT_ITEM_EFFECT, "BTN_SUB_004");  // labelled as kind 5
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_ITEM);
    EXPECT_EQ(page.Item().kind, 5);
    EXPECT_FALSE(page.EffectOffered());
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_INFO, "ED_EDIT_EFFECT_NUM_TXT"), "-");
    Keep("item_info");

    Click(LAYOUT_EDIT_ITEM_INFO, "BTN_OK");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_SLOTS);
    const SItemData& stored = GetScenarioTables().items[1];
    EXPECT_STREQ(stored.name, "Shield");
    EXPECT_STREQ(stored.reading, "SHIELD");
    EXPECT_EQ(stored.itemType, 5);
    EXPECT_EQ(stored.picture, 14);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_LIST_MODIFY, "LABLE_VAL"), "2/100");
    Click(LAYOUT_EDIT_ITEM_LIST_MODIFY, "BTN_CANCEL");
    EXPECT_EQ(view->WizardPage(), CEditItemView::PAGE_NONE);
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_MENU2));
}

TEST_F(ItemWizardGl, AnUntouchedItemIsLeftWithoutAQuestion) {
    Answer("BTN_YES");
    Click(LAYOUT_EDIT_MENU2, "BTN_MENU_000");
    Click(LAYOUT_EDIT_ITEM_LIST_MODIFY, "NLIST_ROW_00_CELLS");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_ITEM);
    EXPECT_EQ(view->ItemPage().Item().name, "Sword");
    EXPECT_TRUE(view->ItemPage().OkOffered());
    Click(LAYOUT_EDIT_ITEM_INFO, "BTN_CANCEL");
    EXPECT_FALSE(asked);
    EXPECT_EQ(view->WizardPage(), CEditItemView::PAGE_SLOTS);
    EXPECT_STREQ(GetScenarioTables().items[0].name, "Sword");
}

// The type button opens the pull-down over the picture page: a type chosen there filters the pictures, a
// press outside it or a right click keeps the filter.
TEST_F(ItemWizardGl, ThePicturePagesTypePullDownFiltersByTheTypeChosen) {
    const int32_t kPull = CItemEntryPullDialog::kSlot;
    for (const auto& [line, text] : std::vector<std::pair<int32_t, const char*>>{
             {2483, "ALL"}, {2217, "ARMS"}, {2218, "ARMOUR"}, {2219, "BOOKS"}, {2220, "HORSES"}, {2221, "TREASURE"}})
        ui.messages[line] = text;
    Click(LAYOUT_EDIT_MENU2, "BTN_MENU_000");
    Click(LAYOUT_EDIT_ITEM_LIST_MODIFY, "NLIST_ROW_00_CELLS");
    Click(LAYOUT_EDIT_ITEM_INFO, "BTN_CG_CHANGE");
    ASSERT_EQ(view->WizardPage(), CEditItemView::PAGE_PICTURE);
    const size_t books = FilterItemPictures(LoadItemPictureTable(ui.Screens()), 2).size();
    ASSERT_LT(books, 367u) << "the demo pictures are of more than one type";

    std::string allLabel;
    ui.onFrame = [&](int frame) {
        if (ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(kPull))
            return;
        allLabel = ui.PaneText(kPull, "BTN_TYPE_TXT_000");
        if (std::getenv("KV_SCREEN_PNG_DIR") != nullptr && !shotTaken) {
            shotTaken = true;
            test_support::WriteFramePng("item_type_pull", test_support::ReadPresentedFrame(ui.Screens(), [] {}, 3000), 1280, 720);
        }
        ui.ClickPane(kPull, "BTN_TYPE_003");
    };
    Click(LAYOUT_EDIT_ITEM_ENTRY, "BTN_PULL");
    EXPECT_EQ(allLabel, "ALL");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_ENTRY, "DISP_TYPE_TXT"), "BOOKS");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_ENTRY, "DISP_NUM_TXT"), std::to_string(books) + "/367");
    EXPECT_FALSE(ui.IsLayoutVisible(kPull));

    // A press and release outside, then a right click on a type: the filter stays.
    for (const bool right : {false, true}) {
        bool done = false;
        int doneAt = 0;
        ui.onFrame = [&](int frame) {
            if (done && frame > doneAt + 200 && ui.IsLayoutVisible(kPull)) {
                ADD_FAILURE() << "the pull-down stayed open";
                orvik_plume::ThrowUserException();
            }
            if (done || ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(kPull))
                return;
            doneAt = frame;
            int32_t x = 40, y = 680;
            if (right)
                ui.PaneCentre(kPull, "BTN_TYPE_001", &x, &y);
            ui.ClickAt(x, y, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
            done = true;
        };
        Click(LAYOUT_EDIT_ITEM_ENTRY, "BTN_PULL");
        Run(20);
        EXPECT_TRUE(done);
        EXPECT_FALSE(ui.IsLayoutVisible(kPull)) << (right ? "right click" : "press outside");
        EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_ITEM_ENTRY, "DISP_TYPE_TXT"), "BOOKS");
        EXPECT_EQ(view->WizardPage(), CEditItemView::PAGE_PICTURE);
    }
    ui.onFrame = nullptr;
}

}  // namespace
