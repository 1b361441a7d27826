// A human war on the demo data, clicked as a user does from the command phase to the end: the war command's
// pages start the attack, the battle view switches in, the player's units move and attack by clicks on hexes
// (the presented frame shows the moved unit at its new hex), then the army withdraws through the retreat
// menus; the war's result is settled and the command phase carries on until the turn is ended.
#include "app/PresentedFrame.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/LayoutSlots.h"
#include "battle/CBattleStage.h"
#include "battle/CHexBattle.h"
#include "battle/HexGeometry.h"
#include "battle/HexAttacks.h"
#include "commands/battle/CBattleScreens.h"
#include "commands/battle/CHexWarView.h"
#include "commands/basic/BasicCommands.h"
#include "commands/info/DemoGame.h"
#include "commands/war/WarCommand.h"
#include "e2e/FramePng.h"
#include "game/CHeadlessHumanTurn.h"
#include "game/CRecordingPresenter.h"
#include "game/CountryTurn.h"
#include "game/GameDataOps.h"
#include "game/IFramePump.h"
#include "game/TurnMachine.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using commands::CBattleScreens;

// The program's frame pump as the main loop runs it: the window's frame, then the current view's step.
class CWarViewPump : public IFramePump {
public:
    CWarViewPump(test_support::UiDriver& ui, CBaseView& view) : m_ui(ui), m_view(view) {}
    void PumpFrame() override {
        m_ui.Frame();
        m_view.OnFrame();
    }
    void WaitMilliseconds(uint32_t ms) override { m_ui.Advance(ms); }

private:
    test_support::UiDriver& m_ui;
    CBaseView& m_view;
};

int HexDistance(uint8_t a, uint8_t b) {
    // Offset columns (odd columns shifted down half a hex) to cube coordinates.
    auto cube = [](uint8_t position, int& x, int& z) {
        const int column = HexColumn(position);
        const int row = HexRow(position);
        x = column;
        z = row - (column - (column & 1)) / 2;
    };
    int ax = 0, az = 0, bx = 0, bz = 0;
    cube(a, ax, az);
    cube(b, bx, bz);
    const int dx = ax - bx;
    const int dz = az - bz;
    return (std::abs(dx) + std::abs(dz) + std::abs(dx + dz)) / 2;
}

// What the player does next, decided from the battle as the screens show it.
enum class EOrder { None, Move, Attack, Retreat, Wait };

class HumanWarGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        ui.waitForRenderEveryFrame = false;
        game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        // The war starts from state 2, which borders the rival's state 6, with a third general brought in.
        home = game->Country(2);
        SGeneralData* third = game->Country(0)->governor->next->next;
        DetachGeneralFromCountry(*game, game->Country(0), third);
        AttachGeneralToCountry(*game, home, third);
        game->turn.currentCountry = home;
        game->settings.fastMode = true;
        // The demo scenario brings no battlefields: the program's default set is the demo world's.
        std::vector<uint8_t> text;
        ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text));
        const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
        ASSERT_GE(world.battleFields.size(), size_t{COUNTRY_COUNT});
        std::copy_n(world.battleFields.begin(), COUNTRY_COUNT, game->BattleFields());
        game->SetPorts({.pump = &pump, .presenter = &presenter, .humanTurn = &turn, .battles = &stage});
    }

    SGeneralData* Unit() { return screens.Battle() != nullptr ? screens.Battle()->currentUnit : nullptr; }

    // The unit of the other coalition nearest the player's unit, and its distance.
    SGeneralData* NearestEnemy(SGeneralData* unit, int* distance) {
        CHexBattle& b = *screens.Battle();
        const uint8_t ours = GetUnitCoalition(b, unit);
        SGeneralData* best = nullptr;
        *distance = 1000;
        for (uint8_t side = 0; side < 4; ++side) {
            int steps = 0;
            for (SGeneralData* g = b.Side(side).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
                if (g->hexPosition == HEX_OFF_MAP || GetUnitCoalition(b, g) == ours)
                    continue;
                const int d = HexDistance(unit->hexPosition, g->hexPosition);
                if (d < *distance) {
                    *distance = d;
                    best = g;
                }
            }
        }
        return best;
    }

    // The neighbour of the unit's hex the player clicks to step towards the nearest enemy; HEX_OFF_MAP when
    // no step brings him closer.
    uint8_t StepTowardsEnemy(SGeneralData* unit) {
        CHexBattle& b = *screens.Battle();
        int distance = 0;
        SGeneralData* enemy = NearestEnemy(unit, &distance);
        if (enemy == nullptr)
            return HEX_OFF_MAP;
        uint8_t best = HEX_OFF_MAP;
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t c = HexColumn(unit->hexPosition);
            uint8_t r = HexRow(unit->hexPosition);
            if (!GetHexNeighbour(c, r, d) || b.map.MarkerAt(c, r) != 0 || b.map.IsBurning(c, r) ||
                b.CanEnterHex(c, r, unit->movePoints))
                continue;
            const int next = HexDistance(HexPosition(c, r), enemy->hexPosition);
            if (next < distance) {
                distance = next;
                best = HexPosition(c, r);
            }
        }
        return best;
    }

    // The enemy hex next to the unit, HEX_OFF_MAP when none.
    uint8_t AdjacentEnemy(SGeneralData* unit) {
        int distance = 0;
        SGeneralData* enemy = NearestEnemy(unit, &distance);
        return enemy != nullptr && distance == 1 ? enemy->hexPosition : HEX_OFF_MAP;
    }

    void ClickHex(uint8_t position) {
        const commands::SMenuPoint p = CBattleScreens::HexCentre(HexColumn(position), HexRow(position));
        ui.ClickAt(p.x, p.y);
    }

    // The presented frame's pixel at the middle of a unit marker on the hex.
    uint32_t MarkerPixel(uint8_t position) {
        const SLayoutSlot& slot = ui.Screens().GetSlot(LAYOUT_BTLMAP);
        float chipX = 0.0f;
        float chipY = 0.0f;
        CBattleMapLayer::GetChipTranslation(HexColumn(position), HexRow(position), slot.width, slot.height, &chipX,
                                            &chipY);
        const int x = slot.originX + slot.width / 2 + static_cast<int>(chipX);
        const int y = slot.originY + slot.height / 2 - static_cast<int>(chipY) - 4;
        ui.Screens().Redraw();
        ui.WaitForRenderedFrames(3);
        const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [this] { ui.PumpMessages(); });
        if (frame.size() != size_t{1280} * 720)
            return 0;
        test_support::WriteFramePng("human_war_" + std::to_string(position), frame, 1280, 720);
        return frame[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] & 0xFFFFFF;
    }

    // The battle's script, one look per frame once the input before was delivered and the screen settled.
    void PlayBattle(int frame) {
        if (frame > kFrameLimit)
            orvik_plume::ThrowUserException();
        if (screens.Battle() == nullptr || ui.InputPending())
            return;
        sawBattleMap = sawBattleMap || ui.IsLayoutVisible(LAYOUT_BTLMAP);
        if (++settled < 4)
            return;
        if (screens.PlacingCountry() != HEX_OFF_MAP) {
            // The army takes the field on its first free entry hex, one unit at a time.
            settled = 0;
            uint8_t free[BATTLE_MAP_CELLS];
            if (screens.Battle()->map.CollectFreeEntries(screens.PlacingCountry(), free) > 0)
                ClickHex(free[0]);
            return;
        }
        SGeneralData* unit = Unit();
        if (screens.WaitingForHex() && unit != nullptr) {
            settled = 0;
            if (order == EOrder::Move) {
                const uint8_t step = StepTowardsEnemy(unit);
                if (step == HEX_OFF_MAP) {
                    ui.RightClickAt(600, 600);
                    return;
                }
                if (firstMove.unit == nullptr) {
                    firstMove.unit = unit;
                    firstMove.from = unit->hexPosition;
                    firstMove.to = step;
                    firstMove.groundBefore = MarkerPixel(step);
                }
                ClickHex(step);
            } else if (order == EOrder::Attack) {
                const uint8_t at = AdjacentEnemy(unit);
                if (at == HEX_OFF_MAP) {
                    ui.RightClickAt(600, 600);
                    return;
                }
                attack.unit = unit;
                attack.target = screens.Battle()->FindUnitAtHex(HexColumn(at), HexRow(at));
                attack.soldiersBefore = unit->soldiers + (attack.target != nullptr ? attack.target->soldiers : 0);
                ClickHex(at);
            }
            return;
        }
        if (ui.IsLayoutVisible(LAYOUT_SUBBATTLE_6)) {
            settled = 0;
            ++retreatMenus;
            ui.ClickPane(LAYOUT_SUBBATTLE_6, "BTN_SUBCOMMAND_1");
            return;
        }
        if (ui.IsLayoutVisible(LAYOUT_BTLMENUSUB_01) && order == EOrder::Move) {
            settled = 0;
            ui.ClickPane(LAYOUT_BTLMENUSUB_01, "BTN_MOVE_NOMAL");
            return;
        }
        if (ui.IsLayoutVisible(LAYOUT_BTLMENUSUB_02) && order == EOrder::Attack) {
            settled = 0;
            ui.ClickPane(LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_NOMAL");
            return;
        }
        if (!ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN) || unit == nullptr)
            return;
        settled = 0;
        if (firstMove.unit != nullptr && !firstMove.checked && firstMove.unit->hexPosition != firstMove.from) {
            firstMove.checked = true;
            firstMove.at = firstMove.unit->hexPosition;
            firstMove.shown = MarkerPixel(firstMove.unit->hexPosition);
        }
        if (attack.unit != nullptr && !attack.checked) {
            attack.checked = true;
            attack.soldiersAfter =
                attack.unit->soldiers + (attack.target != nullptr ? attack.target->soldiers : 0);
        }
        // One command per unit and day: after it, the unit waits (a move that ran out of steps changes
        // nothing else).
        if (unit == lastUnit && screens.Battle()->day == lastDay) {
            order = EOrder::Wait;
            ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT");
            return;
        }
        lastUnit = unit;
        lastDay = screens.Battle()->day;
        if (attack.checked) {
            order = EOrder::Retreat;
            ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_RETREAT");
        } else if (AdjacentEnemy(unit) != HEX_OFF_MAP) {
            order = EOrder::Attack;
            ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_ATTACK");
        } else if (unit->movePoints >= 2 && StepTowardsEnemy(unit) != HEX_OFF_MAP) {
            order = EOrder::Move;
            ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_MOVE");
        } else {
            order = EOrder::Wait;
            ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT");
        }
    }

    // The war command's pages: the first target state, the second and third serving generals, the third as
    // commander; 100 gold and all the rice, and yes to going to battle.
    void GiveWarCommand() {
        commands::SWarCommandHooks hooks;
        int keypads = 0;
        // 100 gold, and all the rice the state can give so that the army does not starve.
        hooks.wizard.runKeypad = [&](const std::string&, int32_t, int32_t maximum, int32_t, int32_t, int32_t& value) {
            value = keypads++ == 0 ? 100 : maximum;
            return static_cast<int32_t>(orvik_plume::IDOK);
        };
        hooks.askGoToBattle = [](const std::string&) { return true; };
        int step = 0;
        int seenAt = -1;
        auto ready = [&](int32_t slot, int frame) {
            if (!ui.IsLayoutVisible(slot) || ui.InputPending())
                return false;
            if (seenAt < 0)
                seenAt = frame;
            if (frame - seenAt < 20)
                return false;
            seenAt = -1;
            return true;
        };
        ui.onFrame = [&](int frame) {
            if (frame > kFrameLimit)
                orvik_plume::ThrowUserException();
            if (step == 0 && ready(LAYOUT_MOVE_KUNI, frame)) {
                ui.ClickPane(LAYOUT_MOVE_KUNI, "NLIST_ROW_00");
                ++step;
            } else if (step == 1 && ready(LAYOUT_MOVE_BUSYOU_MUL, frame)) {
                ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "NLIST_ROW_01");
                ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "NLIST_ROW_02");
                ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT");
                ++step;
            } else if (step == 2 && ready(LAYOUT_MOVE_BUSYOU, frame)) {
                ui.ClickPane(LAYOUT_MOVE_BUSYOU, "NLIST_ROW_01");
                ++step;
            }
        };
        commands::SCommandContext context{*game, ui.Screens()};
        commands::OnWar(context, hooks);
        // The battle that follows is played by the battle's script.
        ui.onFrame = [this](int frame) { PlayBattle(frame); };
    }

    static constexpr int kFrameLimit = 60000;

    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    std::unique_ptr<CRunningGame> game;
    SCountryData* home = nullptr;
    CRecordingPresenter presenter;
    CHeadlessHumanTurn turn;
    std::vector<std::string> questions;
    CBattleScreens screens{ui.Screens(),
                           {.switchToBattleView = [this] { view.OnActivateView(true); },
                            // Only the whole army's withdrawal is agreed to; duels and the like are declined.
                            .ask =
                                [this](const char* text, int32_t) {
                                    questions.emplace_back(text);
                                    return order == EOrder::Retreat;
                                },
                            .runKeypad = {},
                            .postCommand = {},
                            .holdMouse = {}}};
    commands::CHexWarView view{screens};
    CWarViewPump pump{ui, view};
    CBattleStage stage{nullptr, &screens};

    EOrder order = EOrder::None;
    int settled = 0;
    const SGeneralData* lastUnit = nullptr;
    int lastDay = -1;
    int retreatMenus = 0;
    bool sawBattleMap = false;
    struct {
        SGeneralData* unit = nullptr;
        uint8_t from = HEX_OFF_MAP;
        uint8_t to = HEX_OFF_MAP;
        uint8_t at = HEX_OFF_MAP;
        uint32_t groundBefore = 0;
        uint32_t shown = 0;
        bool checked = false;
    } firstMove;
    struct {
        SGeneralData* unit = nullptr;
        SGeneralData* target = nullptr;
        uint32_t soldiersBefore = 0;
        uint32_t soldiersAfter = 0;
        bool checked = false;
    } attack;
};

TEST_F(HumanWarGl, AWarClickedFromTheCommandPhaseIsFoughtOnTheMapAndTheTurnCarriesOn) {
    const uint8_t us = home->owner;
    SCountryData* target = game->Country(6);
    const uint8_t targetOwner = target->owner;
    std::vector<SGeneralData*> army = {home->governor->next, home->governor->next->next};
    int commandFrames = 0;
    int framesAfterBattle = 0;
    turn.commandFrame = [&](CRunningGame& g) {
        ++commandFrames;
        if (commandFrames == 1) {
            GiveWarCommand();
            return;
        }
        // Back in the command phase after the battle: the turn goes on, and the player ends it.
        ++framesAfterBattle;
        EndCountryTurn(g, home);
    };
    game->turn.currentInfluence = game->Influence(us);
    game->turn.currentRuler = game->Influence(us)->ruler;
    RunHumanCountryTurn(*game);
    ui.onFrame = nullptr;

    EXPECT_TRUE(sawBattleMap);
    // The first move stepped the unit onto the clicked hex, and the frame shows its marker there.
    ASSERT_NE(firstMove.unit, nullptr);
    EXPECT_TRUE(firstMove.checked);
    EXPECT_EQ(firstMove.at != HEX_OFF_MAP, true);
    EXPECT_EQ(HexDistance(firstMove.from, firstMove.to), 1);
    EXPECT_NE(firstMove.shown, firstMove.groundBefore) << std::hex << firstMove.shown;
    // An attack was clicked and cost soldiers.
    ASSERT_NE(attack.unit, nullptr);
    EXPECT_TRUE(attack.checked);
    EXPECT_LT(attack.soldiersAfter, attack.soldiersBefore);
    // The army withdrew through the retreat menus: the defender keeps the state.
    EXPECT_GT(retreatMenus, 0);
    EXPECT_EQ(game->battle.outcome, OUTCOME_ATTACKER_GONE);
    EXPECT_EQ(game->battle.winner, WINNER_DEFENDER);
    auto happened = [&](const std::string& event) {
        return std::any_of(presenter.events.begin(), presenter.events.end(),
                           [&](const std::string& e) { return e.rfind(event, 0) == 0; });
    };
    EXPECT_TRUE(happened("warend:lost:"));
    EXPECT_TRUE(happened("view:command"));
    EXPECT_EQ(target->owner, targetOwner);
    EXPECT_FALSE(IsCountryUnderAttack(target));
    // The campaign carried on: the command phase took frames after the battle until the turn was ended.
    EXPECT_GT(framesAfterBattle, 0);
    EXPECT_TRUE(IsCountryTurnDone(home));
    EXPECT_EQ(game->turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
    for (SGeneralData* g : army) {
        const SCountryData* at = nullptr;
        for (uint8_t c = 0; c < COUNTRY_COUNT && at == nullptr; ++c) {
            int steps = 0;
            for (const SGeneralData* s = game->Country(c)->governor; s != nullptr && steps < GENERAL_COUNT;
                 s = s->next, ++steps)
                if (s == g)
                    at = game->Country(c);
        }
        // Each marcher serves in a state again, or is held by the enemy; none is lost on the map.
        EXPECT_TRUE(at != nullptr || g->hexPosition == HEX_OFF_MAP) << g->name;
    }
}

}  // namespace
