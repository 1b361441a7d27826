#pragma once
// The battle view over a battle under way on the small war's field, run by the UI driver: the rules' frame
// pump steps the driver and the view as the program's main loop does, and a test scripts its clicks.
#include "battle/HexField.h"

#include "app/screen/LayoutSlots.h"
#include "battle/CHexBattleRules.h"
#include "commands/battle/CBattleScreens.h"
#include "commands/battle/CHexWarView.h"
#include "commands/info/DemoGame.h"
#include "game/IFramePump.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace battle_view_test {

// The rules' frame pump in the test: the driver's frame, then the view's frame step.
class CBattleViewPump : public IFramePump {
public:
    CBattleViewPump(test_support::UiDriver& ui, CBaseView& view) : m_ui(ui), m_view(view) {}
    void PumpFrame() override {
        m_ui.Frame();
        m_view.OnFrame();
    }
    void WaitMilliseconds(uint32_t ms) override { m_ui.Advance(ms); }

private:
    test_support::UiDriver& m_ui;
    CBaseView& m_view;
};

class BattleViewFixture : public ::testing::Test {
protected:
    using Step = std::pair<std::function<bool()>, std::function<void()>>;

    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        field.w.game.SetPorts({.pump = &pump, .presenter = &field.w.presenter, .battles = &field.w.stage});
        field.b.rules = &rules;
        field.b.player = &screens;
        field.b.Side(BATTLE_SIDE_DEFENDER).computerControl = 0;
        screens.OnBattleBegin(field.b);
        view.OnActivateView(true);
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        view.OnActivateView(false);
    }

    // Each step waits until its condition holds and the input before it was delivered, then acts once.
    void Script(std::vector<Step> steps) {
        done = 0;
        ui.onFrame = [this, steps = std::move(steps), settled = 0](int frame) mutable {
            if (frame > 3000)
                orvik_plume::ThrowUserException();
            if (done >= steps.size() || ui.InputPending() || !steps[done].first()) {
                settled = 0;
                return;
            }
            if (++settled < 5)
                return;
            settled = 0;
            steps[done++].second();
        };
    }
    std::function<bool()> Shown(int32_t slot) {
        return [this, slot] { return ui.IsLayoutVisible(slot); };
    }
    std::function<bool()> Waiting() {
        return [this] { return screens.WaitingForHex(); };
    }
    // Whether the player is asked to place a unit; a click on the first free entry hex of its country.
    std::function<bool()> Placing() {
        return [this] { return screens.PlacingCountry() != HEX_OFF_MAP; };
    }
    void ClickFreeEntry() {
        uint8_t free[BATTLE_MAP_CELLS];
        if (field.b.map.CollectFreeEntries(screens.PlacingCountry(), free) > 0)
            ClickHex(free[0]);
    }
    void ClickHex(uint8_t position) {
        const commands::SMenuPoint p = commands::CBattleScreens::HexCentre(HexColumn(position), HexRow(position));
        ui.ClickAt(p.x, p.y);
    }
    static std::string Row(int row) {
        char name[24];
        std::snprintf(name, sizeof(name), "NLIST_ROW_%02d", row);
        return name;
    }
    // The text of a list row's cell as it was written (with its colour mark-up).
    std::string Cell(int32_t slot, int row, int column) {
        return ui.PaneText(slot, (Row(row) + "_CELLS_" + std::to_string(column)).c_str());
    }

    // The lists' rows come from the game heap.
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    kvtest::HexField field{7};
    CHexBattleRules rules;
    std::vector<int32_t> keypadMaximums;
    // The keypad's answer: the maximum, or a cancel while cancelKeypad is set (once).
    bool cancelKeypad = false;
    // The questions asked, answered with `answer`.
    std::vector<std::string> questions;
    bool answer = true;
    // The commands posted to the main loop.
    std::vector<uint32_t> posted;
    // The rectangles the pointer was held in, and how many holds are still on.
    std::vector<std::array<int32_t, 4>> heldAreas;
    int mouseHolds = 0;
    size_t done = 0;
    commands::CBattleScreens screens{
        ui.Screens(),
        {.switchToBattleView = [] {},
         .ask =
             [this](const char* text, int32_t) {
                 questions.push_back(text);
                 return answer;
             },
         .runKeypad =
             [this](const std::string&, int32_t, int32_t maximum, int32_t, int32_t, int32_t& value) {
                 keypadMaximums.push_back(maximum);
                 value = maximum;
                 if (cancelKeypad) {
                     cancelKeypad = false;
                     return static_cast<int32_t>(orvik_plume::IDCANCEL);
                 }
                 return static_cast<int32_t>(orvik_plume::IDOK);
             },
         .postCommand = [this](uint32_t command) { posted.push_back(command); },
         .holdMouse =
             [this](int32_t x, int32_t y, int32_t width, int32_t height) {
                 heldAreas.push_back({x, y, width, height});
                 ++mouseHolds;
                 return std::shared_ptr<void>(this, [this](void*) { --mouseHolds; });
             }}};
    commands::CHexWarView view{screens};
    CBattleViewPump pump{ui, view};
};

}  // namespace battle_view_test
