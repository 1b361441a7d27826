// The battle's command menus as a player meets them: each button's tip while the pointer rests on it, the
// main menu dragged by its background (its sub-menus open beside it where it was left), the main menu shut
// and still on screen while a group's sub-menu runs, and a unit's card drawn above the map with the battle's
// header filled in.
#include "BattleViewFixture.h"

#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "commands/battle/BattleMenus.h"
#include "engine/scl/CPaneBase.h"
#include "game/DemoMessages.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CommonTutorialDialog.h"
#include "platform/files/ShiftJisText.h"
#include "support/ScopedTutorialTips.h"

#include <map>
#include <string>
#include <vector>

namespace {

using commands::CDlgHexMenu;

class BattleMenusGl : public battle_view_test::BattleViewFixture {
protected:
    SPaneRect Rect(int32_t slot, const char* pane) {
        SPaneRect rect;
        EXPECT_TRUE(ui.Screens().GetPaneRect(slot, pane, &rect)) << pane;
        return rect;
    }
    void PointAt(int32_t slot, const char* pane) {
        const SPaneRect rect = Rect(slot, pane);
        ui.MovePointer((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // The tip shown now: its text, or "<none>".
    std::string ShownTip() {
        return ui.IsLayoutVisible(CommonTutorialDialog::kSlot) ? ui.PaneText(CommonTutorialDialog::kSlot, "TEXT_COMMON")
                                                                : std::string("<none>");
    }
};

TEST_F(BattleMenusGl, EachButtonShowsItsTipWhileThePointerRestsOnIt) {
    test_support::ScopedTutorialTips tipBox;
    SetTipsSwitch(true);
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    struct Hover {
        int32_t slot;
        const char* pane;
        int32_t tipLine;
    };
    const Hover hovers[] = {
        {LAYOUT_BTLMENUMAIN, "BTN_MOVE", 2998},          {LAYOUT_BTLMENUMAIN, "BTN_ATTACK", 2999},
        {LAYOUT_BTLMENUMAIN, "BTN_NEXT", 3000},          {LAYOUT_BTLMENUMAIN, "BTN_INFO", 3001},
        {LAYOUT_BTLMENUMAIN, "BTN_WORK", 3002},          {LAYOUT_BTLMENUMAIN, "BTN_FUNC", 2944},
        {LAYOUT_BTLMENUMAIN, "BTN_RETREAT", 3003},       {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_NOMAL", 3006},
        {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_VOLLEY", 3007}, {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_FIRE", 3008},
        {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_CHARGE", 3009},
    };
    for (const Hover& h : hovers)
        ui.messages[h.tipLine] = "tip " + std::to_string(h.tipLine);
    std::vector<std::string> tips;
    bool rightOfButton = false;
    std::string afterClick;
    std::string offTheButtons;
    std::vector<Step> steps;
    for (const Hover& h : hovers) {
        if (h.slot == LAYOUT_BTLMENUSUB_02 && std::string(h.pane) == "BTN_ATTACK_NOMAL") {
            // The group's button opens its sub-menu; the tip goes with the click.
            steps.push_back({Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_ATTACK"); }});
            steps.push_back({Shown(LAYOUT_BTLMENUSUB_02), [&] { afterClick = ShownTip(); }});
        }
        steps.push_back({Shown(h.slot), [this, h] { PointAt(h.slot, h.pane); }});
        steps.push_back({Shown(h.slot), [&, h] {
                             tips.push_back(ShownTip());
                             if (h.tipLine == 2998) {
                                 const SPaneRect frame = Rect(CommonTutorialDialog::kSlot, "ICON_BG_LINE");
                                 const SPaneRect button = Rect(h.slot, h.pane);
                                 rightOfButton = frame.left >= button.right && frame.top == button.top;
                             }
                         }});
    }
    steps.push_back({Shown(LAYOUT_BTLMENUSUB_02), [&] { ui.MovePointer(1000, 650); }});
    steps.push_back({Shown(LAYOUT_BTLMENUSUB_02), [&] {
                         offTheButtons = ShownTip();
                         ui.RightClickAt(1000, 650);
                     }});
    steps.push_back({Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT"); }});
    Script(std::move(steps));
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    ASSERT_EQ(tips.size(), std::size(hovers));
    for (size_t i = 0; i < tips.size(); ++i)
        EXPECT_EQ(tips[i], "tip " + std::to_string(hovers[i].tipLine)) << hovers[i].pane;
    EXPECT_TRUE(rightOfButton);
    EXPECT_EQ(afterClick, "<none>");
    EXPECT_EQ(offTheButtons, "<none>");
    EXPECT_FALSE(ui.IsLayoutVisible(CommonTutorialDialog::kSlot)) << "no tip is left behind on the map";
}

// Dragged by its background the main menu follows the pointer, no further than the map's area; the group's
// sub-menu opens beside it where it was left, with the main menu still on screen under it, and a cancelled
// sub-menu brings the main menu back at the same place.
TEST_F(BattleMenusGl, TheMainMenuIsDraggedByItsBackgroundAndItsSubMenusFollowIt) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    SPaneRect opened, dragged, clipped, reopened;
    orvik_plume::SSlotRect sub;
    bool mainUnderSub = false;
    // Pressed on the background's top left corner, released with the corner at (x, y).
    const auto dragTo = [this](int32_t x, int32_t y) {
        const SPaneRect bg = Rect(LAYOUT_BTLMENUMAIN, "WinBg");
        ui.DragFromTo(bg.left + 1, bg.top + 1, x + 1, y + 1);
    };
    Script({{Shown(LAYOUT_BTLMENUMAIN),
             [&] {
                 opened = Rect(LAYOUT_BTLMENUMAIN, "WinBg");
                 dragTo(opened.left - 60, opened.top + 40);
             }},
            {Shown(LAYOUT_BTLMENUMAIN),
             [&] {
                 dragged = Rect(LAYOUT_BTLMENUMAIN, "WinBg");
                 // The pointer stays on the map; the menu would pass its right edge.
                 dragTo(720, dragged.top);
             }},
            {Shown(LAYOUT_BTLMENUMAIN),
             [&] {
                 clipped = Rect(LAYOUT_BTLMENUMAIN, "WinBg");
                 ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_MOVE");
             }},
            {Shown(LAYOUT_BTLMENUSUB_01),
             [&] {
                 ui.Host().GetLayoutRect(LAYOUT_BTLMENUSUB_01, &sub);
                 mainUnderSub = ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN);
                 ui.RightClickAt(1000, 650);
             }},
            {[&] { return !ui.IsLayoutVisible(LAYOUT_BTLMENUSUB_01) && ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN); },
             [&] {
                 reopened = Rect(LAYOUT_BTLMENUMAIN, "WinBg");
                 ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT");
             }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(done, 5u);
    EXPECT_TRUE(questions.empty()) << "the right click that cancelled the sub-menu asks nothing";
    EXPECT_EQ(dragged.left - opened.left, -60);
    EXPECT_EQ(dragged.top - opened.top, 40);
    EXPECT_EQ(clipped.right, 733) << "kept inside the map's area";
    EXPECT_EQ(clipped.top, dragged.top);
    // The sub-menu opens beside the menu where it was left (left of it, near the map's right edge).
    const commands::SMenuPoint anchor =
        commands::PlaceBattleSubMenu(LAYOUT_BTLMENUSUB_01, {clipped.left, clipped.top});
    EXPECT_EQ(sub.left, anchor.x);
    EXPECT_EQ(sub.top, anchor.y);
    EXPECT_LT(anchor.x, clipped.left);
    EXPECT_TRUE(mainUnderSub);
    EXPECT_EQ(reopened.left, clipped.left);
    EXPECT_EQ(reopened.top, clipped.top);
    EXPECT_TRUE(field.b.acted);
}

// Each group's sub-menu opens level with the button that opened it (its first button on the group button's
// row), and every label of the menus stands on one line inside its button.
TEST_F(BattleMenusGl, EachSubMenuOpensLevelWithItsButtonAndEveryLabelFitsOnOneLine) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    // The labels the demo data gives the sub-menus' buttons.
    for (const auto& [line, text] : kvtest::ReadDemoMessages())
        ui.messages[static_cast<int32_t>(line)] = platform::Utf8ToShiftJis(text);
    struct SGroup {
        const char* button;
        int32_t slot;
        std::vector<const char*> items;
    };
    const std::vector<SGroup> groups = {
        {"BTN_MOVE", LAYOUT_BTLMENUSUB_01, {"BTN_MOVE_NOMAL", "BTN_MOVE_LEADING"}},
        {"BTN_ATTACK", LAYOUT_BTLMENUSUB_02,
         {"BTN_ATTACK_NOMAL", "BTN_ATTACK_VOLLEY", "BTN_ATTACK_FIRE", "BTN_ATTACK_CHARGE"}},
        {"BTN_WORK", LAYOUT_BTLMENUSUB_03, {"BTN_WORK_GOFRONT", "BTN_WORK_BETRAY"}},
        {"BTN_FUNC", LAYOUT_BTLMENUSUB_04, {"BTN_FUNC_RESTART", "BTN_FUNC_EXIT"}},
    };
    std::vector<std::string> unfit;
    std::map<std::string, int32_t> rowGap;
    const auto checkLabels = [&](int32_t slot, const std::vector<const char*>& buttons) {
        CScreenManager& screens = ui.Screens();
        for (const char* button : buttons) {
            const std::string pane = std::string(button) + "_TXT";
            const std::string text = ui.ShownPaneText(slot, pane.c_str());
            plume::scl::CPaneBase* label = screens.FindPane(slot, pane.c_str());
            const SPaneRect frame = Rect(slot, button);
            if (text.empty() || label == nullptr || screens.CountTextLines(slot, label, text.c_str()) != 1 ||
                screens.MeasureLineWidth(slot, label, text.c_str()) > std::min<int32_t>(label->GetWidth(), frame.right - frame.left))
                unfit.push_back(pane + " \"" + text + "\"");
        }
    };
    std::vector<Step> steps;
    steps.push_back({Shown(LAYOUT_BTLMENUMAIN), [&] {
                         checkLabels(LAYOUT_BTLMENUMAIN, {"BTN_MOVE", "BTN_ATTACK", "BTN_NEXT", "BTN_INFO", "BTN_WORK",
                                                          "BTN_RETREAT", "BTN_FUNC"});
                     }});
    for (const SGroup& g : groups) {
        steps.push_back({Shown(LAYOUT_BTLMENUMAIN), [&, g] { ui.ClickPane(LAYOUT_BTLMENUMAIN, g.button); }});
        steps.push_back({Shown(g.slot), [&, g] {
                             rowGap[g.button] = Rect(g.slot, g.items.front()).top - Rect(LAYOUT_BTLMENUMAIN, g.button).top;
                             checkLabels(g.slot, g.items);
                             ui.RightClickAt(1000, 650);
                         }});
        steps.push_back({[&, g] { return !ui.IsLayoutVisible(g.slot) && ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN); },
                         [] {}});
    }
    steps.push_back({Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT"); }});
    Script(std::move(steps));
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(done, 3 * groups.size() + 2);
    for (const SGroup& g : groups)
        EXPECT_EQ(rowGap[g.button], 0) << g.button << "'s sub-menu opens off its row";
    EXPECT_TRUE(unfit.empty()) << testing::PrintToString(unfit);
}

// A right click on the main menu asks whether the unit's turn ends; No leaves the menu as it was.
TEST_F(BattleMenusGl, ARightClickOnTheMainMenuAsksAndNoLeavesItOpen) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    answer = false;
    bool shownAfterNo = false;
    Script({{Shown(LAYOUT_BTLMENUMAIN),
             [&] {
                 const SPaneRect bg = Rect(LAYOUT_BTLMENUMAIN, "WinBg");
                 ui.RightClickAt(bg.left + 1, bg.top + 1);
             }},
            {[&] { return !questions.empty(); },
             [&] {
                 shownAfterNo = ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN);
                 ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT");
             }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(shownAfterNo);
    EXPECT_TRUE(field.b.acted);
}

// A button chosen shuts every button of the menu; run until stopped, the menu stays on screen so.
TEST_F(BattleMenusGl, AChosenButtonShutsTheWholeMenu) {
    CDlgHexMenu menu(LAYOUT_BTLMENUMAIN, 3, 3, [](const char*, int32_t) { return false; });
    ui.onFrame = [&](int frame) {
        if (frame > 300)
            orvik_plume::ThrowUserException();
        if (frame == 6)
            ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_INFO");
    };
    EXPECT_EQ(menu.RunUntilStopped(), 32848);
    ui.onFrame = nullptr;
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN));
    const int32_t ids[] = {commands::BATTLE_MENU_MOVE_GROUP, commands::BATTLE_MENU_ATTACK_GROUP, 32847, 32848,
                           commands::BATTLE_MENU_WORK_GROUP, commands::BATTLE_MENU_FUNC_GROUP, 32851};
    for (const int32_t id : ids) {
        const orvik_plume::CDlgItemBase* item = menu.GetDlgItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_FALSE(item->IsWindowEnabled()) << id;
    }
    menu.CloseImmediately();
}

// A unit's card from the map: drawn above the map (its panel's colour where the map lies under it) and over
// the map's middle, with the battle's header panel filled in beside it, in the side panels' place.
TEST_F(BattleMenusGl, AUnitsCardLiesAboveTheMapUnderAFilledHeader) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* own = field.Put(BATTLE_SIDE_DEFENDER, 5, 7);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    field.b.day = 4;
    uint32_t cardColour = 0;
    std::string day;
    SPaneRect card, map, header, face, title, firstRow;
    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ClickHex(own->hexPosition); }},
            {Shown(LAYOUT_BTLMENUINFO), [&] { ui.ClickPane(LAYOUT_BTLMENUINFO, "BTN_INFODIRECT"); }},
            {Shown(LAYOUT_BTLBUSHOUINFO),
             [&] {
                 // A strip of the card's panel (0xff202830 in the layout, 0x302820 on the screen) over the
                 // map, clear of its texts.
                 const SPaneRect panel = Rect(LAYOUT_BTLBUSHOUINFO, "PANEL");
                 const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [] {}, 5000);
                 cardColour = test_support::MeanColour(frame, 1280, panel.left + 4, panel.top + 2, panel.left + 120,
                                                       panel.top + 6);
                 day = ui.ShownPaneText(LAYOUT_BTLINFO2, "ST_NITI1");
                 card = panel;
                 map = Rect(LAYOUT_BTLMAP, "PANEL");
                 header = Rect(LAYOUT_BTLINFO2, "PANEL_INFO");
                 face = Rect(LAYOUT_BTLBUSHOUINFO, "IMG_FACE");
                 title = Rect(LAYOUT_BTLBUSHOUINFO, "LBL_TITLE");
                 firstRow = Rect(LAYOUT_BTLBUSHOUINFO, "LBL_HEISHI_L");
                 ui.ClickPane(LAYOUT_BTLBUSHOUINFO, "BTN_MODORU");
             }},
            {[&] { return !ui.IsLayoutVisible(LAYOUT_BTLBUSHOUINFO); },
             [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT"); }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(done, 4u);
    EXPECT_TRUE(test_support::ColourNear(cardColour, 0x302820, 8)) << std::hex << cardColour;
    EXPECT_EQ(day, "4");
    // Over the map, clear of the header panel.
    EXPECT_GE(card.left, map.left);
    EXPECT_LE(card.right, map.right);
    EXPECT_GE(card.top, map.top);
    EXPECT_LE(card.bottom, map.bottom);
    EXPECT_LE(card.right, header.left);
    // The face lies between the title and the first row of figures, over neither.
    EXPECT_GE(face.top, title.bottom);
    EXPECT_LE(face.bottom, firstRow.top);
}

}  // namespace
