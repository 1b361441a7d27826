// The battlefield editor as a user meets it on the demo screens: from its menu through Create and a
// country's map into editing, a terrain brush chosen on the palette, a fast drag across the map that
// paints every hex on its way, and Decide storing the new custom map once it passes the check.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "battle/HexGeometry.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"
#include "editor/battlefield/CEditBattleFieldView.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/UiDriver.h"
#include "editor/EditorScreenFixture.h"
#include "editor/battlefield/BattleFieldWriteData.h"
#include "app/PresentedFrame.h"
#include "e2e/FramePng.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Country n's map: plain ground, the castle at (6, 6) with ten cells of the own zone around row 8.
void PutCountryMaps() {
    for (uint8_t n = 0; n < SCENARIO_BATTLE_FIELD_COUNT; ++n) {
        SBattleFieldData& field = GetScenarioBattleFields()[n];
        std::memset(&field, 0, sizeof(field));
        field.mapNumber = n;
        field.country = n;
        field.terrain[HexIndex(6, 6)] = HEX_CASTLE;
        field.placement[HexIndex(6, 6)] = static_cast<uint8_t>(n + 1);
        for (uint8_t c = 2; c < 11; ++c)
            field.placement[HexIndex(c, 8)] = static_cast<uint8_t>(n + 1);
    }
    for (uint32_t slot = 0; slot < 100; ++slot) {
        SBattleFieldData cleared;
        ClearBattleFieldRecord(cleared);
        SetCustomBattleField(slot, cleared);
    }
}

class BattleFieldEditorGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        PutCountryMaps();
    }
    void TearDown() override {
        StopScreens();
    }

    // Frames of the program's loop: the input, then the view's step.
    void Run(CEditBattleFieldView& view, int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view.OnFrame();
        }
    }
    // With KV_SCREEN_PNG_DIR set, the screen as it is now, to be looked at.
    void Keep(CEditBattleFieldView& view, const char* name) {
        KeepScreen(name, [&] { Run(view, 1); });
    }
    void Click(CEditBattleFieldView& view, int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(view, 6);
    }
    void Push(uint32_t type, int32_t x, int32_t y) { PushPointer(type, x, y, held); }
    // The screen point at the centre of hex (column, row) of the battle map, wherever the map is shown.
    void HexPoint(int32_t column, int32_t row, int32_t* x, int32_t* y) {
        char chip[16];
        std::snprintf(chip, sizeof chip, "CHIP_%03d", column + row * 13);
        ASSERT_TRUE(ui.PaneCentre(LAYOUT_BTLMAP, chip, x, y)) << chip;
    }
    // Opens the editor on a new map made from country 0's.
    void OpenNewMap(CEditBattleFieldView& view) {
        view.OnActivateView(true);
        Run(view, 4);
        ASSERT_EQ(view.Mode(), CEditBattleFieldView::MODE_MENU);
        Keep(view, "battlefield_menu");
        Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_000");
        ASSERT_EQ(view.Mode(), CEditBattleFieldView::MODE_SELECT);
        Keep(view, "battlefield_select");
        Click(view, LAYOUT_EDIT_SELMAP, "BTN_CREATE");
        ASSERT_EQ(view.Mode(), CEditBattleFieldView::MODE_TEMPLATE);
        Keep(view, "battlefield_template");
        Click(view, LAYOUT_EDIT_SELCOUNTRY, "NLIST_ROW_000_CELLS");
        ASSERT_EQ(view.Mode(), CEditBattleFieldView::MODE_EDIT);
        ASSERT_EQ(view.MapId(), 0);
    }

    editor_test::CBattleFieldWriteData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
    bool held = false;
};

}  // namespace

// The map being edited shows whole between the editor's title band and its message line.
TEST_F(BattleFieldEditorGl, TheEditedMapLiesWholeBetweenTheTitleAndTheMessage) {
    CEditBattleFieldView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenNewMap(view));
    ExpectBattleMapBetweenTitleAndMessage();
    view.OnActivateView(false);
}

TEST_F(BattleFieldEditorGl, AFastDragPaintsEveryHexOnItsWay) {
    CEditBattleFieldView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenNewMap(view));
    Click(view, LAYOUT_EDIT_BTLMAPCHIP, "RB_MAPCHIP_MORI");
    ASSERT_TRUE(ui.IsPaneVisible(LAYOUT_EDIT_BTLMAPCHIP, "RB_MAPCHIP_MORI_ON"));

    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    HexPoint(0, 4, &fromX, &fromY);
    HexPoint(8, 4, &toX, &toY);
    Push(SDL_MOUSEMOTION, fromX, fromY);
    Run(view, 1);
    held = true;
    Push(SDL_MOUSEBUTTONDOWN, fromX, fromY);
    Run(view, 2);
    // One jump of eight hexes between two frames.
    Push(SDL_MOUSEMOTION, toX, toY);
    Run(view, 2);
    held = false;
    Push(SDL_MOUSEBUTTONUP, toX, toY);
    Run(view, 2);
    Keep(view, "battlefield_painted");

    const SBattleFieldWork& map = view.Painter().Edited();
    for (int32_t column = 0; column <= 8; ++column)
        EXPECT_EQ(map.Chip(column, 4), HEX_FOREST) << "column " << column;
    EXPECT_EQ(map.Chip(9, 4), HEX_PLAIN);
    EXPECT_EQ(map.Chip(0, 3), HEX_PLAIN);
    EXPECT_TRUE(view.Painter().CanUndo());
    view.OnActivateView(false);
}

// An author sees what he paints: one hex of each chip kind (plain ground, the template's castle and a hex
// painted with each other brush) reads apart from every other on the presented frame, and the chosen
// brush's radio reads apart from the others.
TEST_F(BattleFieldEditorGl, EachPaintedKindAndTheChosenBrushAreSeen) {
    CEditBattleFieldView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenNewMap(view));
    static const struct {
        const char* brush;
        int32_t column, row;
    } kPainted[] = {{"RB_MAPCHIP_MORI", 2, 2},  {"RB_MAPCHIP_LYAMA", 4, 2},  {"RB_MAPCHIP_HYAMA", 6, 2},
                    {"RB_MAPCHIP_KAWA", 8, 2},  {"RB_MAPCHIP_TORIDE", 10, 2}};
    for (const auto& paint : kPainted) {
        Click(view, LAYOUT_EDIT_BTLMAPCHIP, paint.brush);
        int32_t x = 0, y = 0;
        HexPoint(paint.column, paint.row, &x, &y);
        ui.ClickAt(x, y);
        Run(view, 6);
    }
    Keep(view, "battlefield_kinds");
    const SBattleFieldWork& map = view.Painter().Edited();
    ASSERT_EQ(map.Chip(6, 6), HEX_CASTLE);
    ASSERT_EQ(map.Chip(10, 2), HEX_FORT);
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [&] { Run(view, 1); }, 3000);
    ASSERT_EQ(frame.size(), size_t{1280} * 720);
    const struct {
        int32_t column, row;
    } kHexes[] = {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {6, 6}};
    std::vector<uint32_t> means;
    for (const auto& hex : kHexes) {
        int32_t x = 0, y = 0;
        HexPoint(hex.column, hex.row, &x, &y);
        means.push_back(test_support::MeanColour(frame, 1280, x - 14, y - 14, x + 14, y + 14));
    }
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b)
            EXPECT_GE(test_support::ColourDistance(means[a], means[b]), 60)
                << "kinds " << a << " and " << b << ": " << std::hex << means[a] << " " << means[b];

    // The fort brush is the chosen one.
    SPaneRect chosen{}, other{};
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_BTLMAPCHIP, "RB_MAPCHIP_TORIDE_OFF", &chosen));
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_BTLMAPCHIP, "RB_MAPCHIP_MORI_OFF", &other));
    const uint32_t chosenMean = test_support::MeanColour(frame, 1280, chosen.left, chosen.top, chosen.right, chosen.bottom);
    const uint32_t otherMean = test_support::MeanColour(frame, 1280, other.left, other.top, other.right, other.bottom);
    EXPECT_GE(test_support::ColourDistance(chosenMean, otherMean), 60) << std::hex << chosenMean << " " << otherMean;
    view.OnActivateView(false);
}

TEST_F(BattleFieldEditorGl, DecideStoresAValidMapAsANewCustomMap) {
    CEditBattleFieldView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenNewMap(view));
    ASSERT_EQ(view.Painter().Check(), CHECK_VALID);
    // A second castle makes the map invalid until it is undone.
    Click(view, LAYOUT_EDIT_BTLMAPCHIP, "RB_MAPCHIP_SHIRO");
    int32_t x = 0, y = 0;
    HexPoint(2, 2, &x, &y);
    ui.ClickAt(x, y);
    Run(view, 6);
    EXPECT_EQ(view.Painter().Check(), CHECK_TWO_CASTLES);
    Click(view, LAYOUT_EDIT_BTLMAPCHIP, "BTN_MAP_DECIDE");
    EXPECT_EQ(CountCustomBattleFields(), 0u) << "an invalid map is not stored";
    Click(view, LAYOUT_EDIT_BTLMAPCHIP, "BTN_MAP_UNDO");
    EXPECT_EQ(view.Painter().Check(), CHECK_VALID);
    Click(view, LAYOUT_EDIT_BTLMAPCHIP, "BTN_MAP_DECIDE");
    ASSERT_EQ(CountCustomBattleFields(), 1u);
    const SBattleFieldData* stored = GetCustomBattleField(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->mapNumber, 100);
    EXPECT_EQ(stored->country, 0);
    EXPECT_EQ(stored->terrain[HexIndex(6, 6)], HEX_CASTLE);
    EXPECT_EQ(data.saves, 1) << "the custom maps' file is written";
    EXPECT_EQ(view.Mode(), CEditBattleFieldView::MODE_SELECT);
    view.OnActivateView(false);
}

TEST_F(BattleFieldEditorGl, DeletingEveryCustomMapLeavesTheMenuRestricted) {
    SBattleFieldData custom = GetScenarioBattleFields()[3];
    std::strcpy(custom.name, "OLD");
    ASSERT_TRUE(AddCustomBattleField(custom));
    ASSERT_TRUE(AddCustomBattleField(custom));
    CEditBattleFieldView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
    ASSERT_EQ(view.Mode(), CEditBattleFieldView::MODE_DELETE);
    Keep(view, "battlefield_delete");
    Click(view, LAYOUT_EDIT_SELMAP_MUL, "BTN_ALL");
    ui.onFrame = [&](int) {
        if (!ui.InputPending() && ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
    };
    Click(view, LAYOUT_EDIT_SELMAP_MUL, "BTN_DECIDE");
    ui.onFrame = nullptr;
    Run(view, 4);
    EXPECT_EQ(CountCustomBattleFields(), 0u);
    EXPECT_EQ(data.saves, 1) << "the custom maps' file is written";
    Click(view, LAYOUT_EDIT_SELMAP_MUL, "BTN_CANCEL");
    ASSERT_EQ(view.Mode(), CEditBattleFieldView::MODE_MENU);
    // The delete button is refused while no custom map exists.
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
    EXPECT_EQ(view.Mode(), CEditBattleFieldView::MODE_MENU);
    view.OnActivateView(false);
}

// Decide on a new map and the deletion of every custom map both write the custom maps' file. A write that
// is refused or fails is told with the failure notice; one that reaches the disk tells nothing. The maps in
// memory stay as edited either way.
TEST_F(BattleFieldEditorGl, AWriteOfTheCustomMapsThatFailsIsTold) {
    const std::string failed = GetEditorString(EDITOR_STRING_BATTLE_FIELD_SAVE_FAILED);
    std::vector<std::string> notices;
    NoteNoticesAnsweringYes(notices);
    const struct {
        const char* name;
        bool startOk;
        bool writeOk;
        bool told;
    } cases[] = {{"refused at the start", false, true, true},
                 {"failed", true, false, true},
                 {"written", true, true, false}};
    for (const auto& c : cases) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deleting ? ", deleting" : ", deciding"));
            PutCountryMaps();
            notices.clear();
            data.startOk = c.startOk;
            data.writeOk = c.writeOk;
            data.saves = 0;
            CEditBattleFieldView view(context);
            if (deleting) {
                ASSERT_TRUE(AddCustomBattleField(GetScenarioBattleFields()[3]));
                view.OnActivateView(true);
                Run(view, 4);
                Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
                ASSERT_EQ(view.Mode(), CEditBattleFieldView::MODE_DELETE);
                Click(view, LAYOUT_EDIT_SELMAP_MUL, "BTN_ALL");
                Click(view, LAYOUT_EDIT_SELMAP_MUL, "BTN_DECIDE");
                Run(view, 6);
                EXPECT_EQ(CountCustomBattleFields(), 0u);
            } else {
                ASSERT_NO_FATAL_FAILURE(OpenNewMap(view));
                Click(view, LAYOUT_EDIT_BTLMAPCHIP, "BTN_MAP_DECIDE");
                Run(view, 6);
                EXPECT_EQ(CountCustomBattleFields(), 1u);
                EXPECT_EQ(view.Mode(), CEditBattleFieldView::MODE_SELECT);
            }
            EXPECT_EQ(data.saves, 1);
            ASSERT_EQ(notices.size(), c.told ? 1u : 0u);
            if (c.told) {
                EXPECT_NE(notices[0].find(failed), std::string::npos) << notices[0];
            }
            view.OnActivateView(false);
        }
    }
    ui.onFrame = nullptr;
}
