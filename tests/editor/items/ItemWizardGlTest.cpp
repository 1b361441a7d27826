// The item change wizard as a user meets it: an empty slot picked from the list starts as a blank item whose
// OK waits for a name and a picture; the picture page (filtered by type) and the kind page hand their choice
// back; OK writes the item into the scenario at once and the menu then offers the lists. Leaving a changed
// item asks, and no keeps the user on the item; an untouched item is left without a question.
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/EditorScreenFixture.h"
#include "editor/items/CEditItemView.h"
#include "editor/items/ItemRows.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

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
};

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

}  // namespace
