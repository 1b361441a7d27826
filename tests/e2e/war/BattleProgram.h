// The campaign program with the hex battles on their screens, as kavrel wires them, and the user's hands on a
// battle: the whole-program tests of wars and help requests play on it.
#pragma once
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/MessageTable.h"
#include "battle/CHexBattle.h"
#include "battle/HexAttacks.h"
#include "battle/HexGeometry.h"
#include "commands/battle/CBattleScreens.h"
#include "e2e/CampaignProgram.h"
#include "e2e/ProgramUser.h"
#include "game/CRunningGame.h"
#include "game/NewGameSetup.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

namespace program_user {

// The campaign program with the battle view and its screens taking the human's decisions in hex battles. The
// new game is seeded with `seed` once the title's set-up is done, so that the computer rulers play the same
// month each run, and `setUp` (when given) arranges the world on the program's main thread before the first
// month runs.
struct BattleCampaignProgram {
    explicit BattleCampaignProgram(uint32_t seed, std::function<void(CRunningGame&)> setUp = {})
        : m_seed(seed), m_setUp(std::move(setUp)) {
        program.services.battle = &battleScreens;
        program.campaign.SetBattlePlayer(&battleScreens);
        program.shellScreens.SetCampaignStart([this] {
            const bool begun = program.campaign.BeginNewCampaign();
            SeedNewGame(program.game, m_seed);
            if (m_setUp)
                m_setUp(program.game);
            return begun;
        });
    }
    ~BattleCampaignProgram() { program.campaign.SetBattlePlayer(nullptr); }
    BattleCampaignProgram(const BattleCampaignProgram&) = delete;
    BattleCampaignProgram& operator=(const BattleCampaignProgram&) = delete;

    CampaignProgram program;
    commands::CBattleScreens battleScreens{program.screens};

private:
    uint32_t m_seed;
    std::function<void(CRunningGame&)> m_setUp;
};

// Whether the placed yes/no question shows the message line: its text lies in the plain or the battle-style
// text pane, by the question's placement.
inline bool QuestionShows(CScreenManager& screens, uint32_t line) {
    if (!Shown(screens, CCommonYesNoSafeDialog::kSlot))
        return false;
    const std::string text = GetMessageText(line);
    return PaneText(screens, CCommonYesNoSafeDialog::kSlot, "TEXT_COMMON") == text ||
           PaneText(screens, CCommonYesNoSafeDialog::kSlot, "TEXT_BATTLE") == text;
}

// Hex steps between two positions of the battle map (odd columns lie half a hex lower).
inline int BattleHexDistance(uint8_t a, uint8_t b) {
    auto cube = [](uint8_t position, int& x, int& z) {
        const int column = HexColumn(position);
        x = column;
        z = HexRow(position) - (column + (column & 1)) / 2;
    };
    int ax = 0, az = 0, bx = 0, bz = 0;
    cube(a, ax, az);
    cube(b, bx, bz);
    const int dx = ax - bx;
    const int dz = az - bz;
    return (std::abs(dx) + std::abs(dz) + std::abs(dx + dz)) / 2;
}

// A right click at (x, y) of the window: on the battle map it takes back a wait for a hex.
inline void PushRightClickAt(uint32_t windowId, int32_t x, int32_t y) { PushClick(windowId, x, y, SDL_BUTTON_RIGHT); }

// The keypad's number brought to `target` by its own buttons, one press a look: the next digit, Clear after a
// wrong one, then OK. A press is taken as seen once the number shown changed (or after `patience` looks), so
// that a loaded machine does not get a digit twice. The keypad is first given a few looks to take input: a
// keypad that opens at its maximum would otherwise get its OK in the frame it shows. True once OK was pressed.
struct SKeypadUser {
    std::string shownAtPress = "-";
    int waited = 0;
    int patience = 20;
    int firstLooks = 0;

    bool Step(CScreenManager& screens, uint32_t id, const std::string& target) {
        if (!Shown(screens, LAYOUT_NUMKEYBOARD) || ++firstLooks < 5)
            return false;
        std::string shown = PaneText(screens, LAYOUT_NUMKEYBOARD, "COUNT_TXT");
        if (shown == "0")
            shown.clear();
        if (shown == shownAtPress && ++waited < patience)
            return false;
        shownAtPress = shown;
        waited = 0;
        std::string pane;
        if (shown == target) {
            pane = "BTN_OK";
        } else if (shown.size() < target.size() && target.compare(0, shown.size(), shown) == 0) {
            pane = std::string("BTN_NUM") + target[shown.size()];
        } else {
            pane = "BTN_CLEAR";
            patience = std::min(patience * 2, 200);
        }
        int32_t x = 0;
        int32_t y = 0;
        if (!PaneCentre(screens, LAYOUT_NUMKEYBOARD, pane.c_str(), &x, &y))
            return false;
        PushClick(id, x, y);
        return shown == target;
    }
};

// The user on the battle map, one look at a time: each of his units in turn steps towards the nearest enemy
// and attacks it once it stands next to one; after the first attack (or, with no enemy in reach, after
// `patienceDays` days) the army withdraws through the retreat menus. A watching user only lets each unit wait.
// Questions are answered no, except the withdrawal's own. What happened is kept for the test.
class CBattleUser {
public:
    enum class EPlay { Fight, Watch };
    explicit CBattleUser(commands::CBattleScreens& battle, int patienceDays = 6, EPlay play = EPlay::Fight)
        : m_battle(battle), m_patienceDays(patienceDays), m_play(play) {}

    // One look: true when the battle took the look (a battle is on, or its last question shows).
    bool Step(CScreenManager& screens, uint32_t id) {
        CHexBattle* b = m_battle.Battle();
        const bool mapShown = Shown(screens, LAYOUT_BTLMAP);
        if (b == nullptr || !mapShown)
            return false;
        sawMap = true;
        if (country < 0 && b->Setup().country != nullptr)
            country = b->game.IndexOf(b->Setup().country);
        int32_t x = 0;
        int32_t y = 0;
        if (Shown(screens, CCommonYesNoSafeDialog::kSlot)) {
            const bool withdraw = m_order == EOrder::Retreat && QuestionShows(screens, kRetreatQuestion);
            if (Settled() && PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, withdraw ? "BTN_YES" : "BTN_NO", &x, &y)) {
                PushClick(id, x, y);
                Clicked();
            }
            return true;
        }
        if (PaneCentre(screens, LAYOUT_SUBBATTLE_6, "BTN_SUBCOMMAND_1", &x, &y)) {
            if (Settled()) {
                ++retreatMenus;
                PushClick(id, x, y);
                Clicked();
            }
            return true;
        }
        if (m_battle.PlacingCountry() != HEX_OFF_MAP) {
            // The army takes the field on its first free entry hex, one unit at a time.
            if (Settled()) {
                uint8_t free[BATTLE_MAP_CELLS];
                if (b->map.CollectFreeEntries(m_battle.PlacingCountry(), free) > 0) {
                    const commands::SMenuPoint p = commands::CBattleScreens::HexCentre(HexColumn(free[0]), HexRow(free[0]));
                    PushClick(id, p.x, p.y);
                }
                Clicked();
            }
            return true;
        }
        SGeneralData* unit = b->currentUnit;
        if (m_battle.WaitingForHex() && unit != nullptr) {
            if (!Settled())
                return true;
            uint8_t hex = HEX_OFF_MAP;
            if (m_order == EOrder::Move)
                hex = StepTowardsEnemy(*b, unit);
            else if (m_order == EOrder::Attack)
                hex = AdjacentEnemy(*b, unit);
            if (hex == HEX_OFF_MAP) {
                PushRightClickAt(id, 600, 600);
            } else {
                if (m_order == EOrder::Move)
                    m_cameFrom[unit] = unit->hexPosition;
                if (m_order == EOrder::Move && moved.unit == nullptr) {
                    moved.unit = unit;
                    moved.from = unit->hexPosition;
                    moved.to = hex;
                }
                if (m_order == EOrder::Attack) {
                    attack.unit = unit;
                    attack.target = b->FindUnitAtHex(HexColumn(hex), HexRow(hex));
                    attack.soldiersBefore = unit->soldiers + (attack.target != nullptr ? attack.target->soldiers : 0);
                }
                const commands::SMenuPoint p = commands::CBattleScreens::HexCentre(HexColumn(hex), HexRow(hex));
                PushClick(id, p.x, p.y);
            }
            Clicked();
            return true;
        }
        for (const auto& sub : {std::pair{LAYOUT_BTLMENUSUB_01, "BTN_MOVE_NOMAL"}, std::pair{LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_NOMAL"}}) {
            if (!Shown(screens, sub.first))
                continue;
            const bool wanted = (sub.first == LAYOUT_BTLMENUSUB_01) == (m_order == EOrder::Move);
            if (Settled()) {
                // A sub-menu the user did not mean to open is taken back with a right click.
                if (wanted && PaneCentre(screens, sub.first, sub.second, &x, &y))
                    PushClick(id, x, y);
                else if (!wanted && PaneCentre(screens, sub.first, sub.second, &x, &y))
                    PushRightClickAt(id, x, y);
                Clicked();
            }
            return true;
        }
        if (!PaneCentre(screens, LAYOUT_BTLMENUMAIN, "BTN_NEXT", &x, &y) || unit == nullptr)
            return true;
        if (!Settled())
            return true;
        if (moved.unit != nullptr && !moved.checked && moved.unit->hexPosition != moved.from) {
            moved.checked = true;
            moved.at = moved.unit->hexPosition;
        }
        if (attack.unit != nullptr && !attack.checked) {
            attack.checked = true;
            attack.soldiersAfter = attack.unit->soldiers + (attack.target != nullptr ? attack.target->soldiers : 0);
        }
        if (firstDay < 0)
            firstDay = b->day;
        const char* button = "BTN_NEXT";
        const bool askedAgain = unit == m_lastUnit && b->day == m_lastDay;
        // A move or attack whose click a loaded machine lost (the unit asks again where it stood, with no attack
        // made) is ordered again, a few times: waiting instead would make this battle another one than the
        // seeded game plays.
        const bool orderLost = askedAgain && m_retries < 3 &&
                               ((m_order == EOrder::Move && unit->hexPosition == m_orderedFrom) ||
                                (m_order == EOrder::Attack && attack.unit == nullptr));
        if (orderLost) {
            ++m_retries;
            button = m_order == EOrder::Move ? "BTN_MOVE" : "BTN_ATTACK";
        } else if (m_play == EPlay::Watch || askedAgain) {
            // One command a unit and day: asked again, the unit waits.
            m_order = EOrder::Wait;
        } else if (attack.checked || b->day - firstDay >= m_patienceDays) {
            m_order = EOrder::Retreat;
            button = "BTN_RETREAT";
        } else if (AdjacentEnemy(*b, unit) != HEX_OFF_MAP) {
            m_order = EOrder::Attack;
            button = "BTN_ATTACK";
        } else if (unit->movePoints >= 2 && StepTowardsEnemy(*b, unit) != HEX_OFF_MAP) {
            m_order = EOrder::Move;
            button = "BTN_MOVE";
        } else {
            m_order = EOrder::Wait;
        }
        if (!askedAgain)
            m_retries = 0;
        m_lastUnit = unit;
        m_lastDay = b->day;
        m_orderedFrom = unit->hexPosition;
        if (PaneCentre(screens, LAYOUT_BTLMENUMAIN, button, &x, &y)) {
            if (std::getenv("KV_E2E_TRACE") != nullptr) {
                int distance = 0;
                NearestEnemy(*b, unit, &distance);
                std::fprintf(stderr, "battle day %d: unit %s at %d, %d move points, enemy %d hexes away: %s\n",
                             static_cast<int>(b->day), unit->name, static_cast<int>(unit->hexPosition),
                             static_cast<int>(unit->movePoints), distance, button);
            }
            PushClick(id, x, y);
            Clicked();
        }
        return true;
    }

    bool sawMap = false;
    int country = -1;  // the battle's country, as its set-up named it
    int retreatMenus = 0;
    int firstDay = -1;
    struct {
        SGeneralData* unit = nullptr;
        uint8_t from = HEX_OFF_MAP;
        uint8_t to = HEX_OFF_MAP;
        uint8_t at = HEX_OFF_MAP;
        bool checked = false;
    } moved;
    struct {
        SGeneralData* unit = nullptr;
        SGeneralData* target = nullptr;
        uint32_t soldiersBefore = 0;
        uint32_t soldiersAfter = 0;
        bool checked = false;
    } attack;

private:
    enum class EOrder { None, Move, Attack, Retreat, Wait };
    static constexpr uint32_t kRetreatQuestion = 420;

    // A screen is acted on once it has shown for a few looks and the last click has had time to take effect.
    bool Settled() {
        if (++m_looks < 3)
            return false;
        return m_pacer.Ready(std::chrono::milliseconds(900));
    }
    void Clicked() { m_looks = 0; }

    static SGeneralData* NearestEnemy(CHexBattle& b, SGeneralData* unit, int* distance) {
        const uint8_t ours = GetUnitCoalition(b, unit);
        SGeneralData* best = nullptr;
        *distance = 1000;
        for (uint8_t side = 0; side < 4; ++side) {
            int steps = 0;
            for (SGeneralData* g = b.Side(side).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
                if (g->hexPosition == HEX_OFF_MAP || GetUnitCoalition(b, g) == ours)
                    continue;
                const int d = BattleHexDistance(unit->hexPosition, g->hexPosition);
                if (d < *distance) {
                    *distance = d;
                    best = g;
                }
            }
        }
        return best;
    }

    // The neighbour of the unit's hex that brings it closer to the nearest enemy, else one as near that it did
    // not come from (around what blocks the way); HEX_OFF_MAP when none does.
    uint8_t StepTowardsEnemy(CHexBattle& b, SGeneralData* unit) {
        int distance = 0;
        SGeneralData* enemy = NearestEnemy(b, unit, &distance);
        if (enemy == nullptr || unit->hexPosition == HEX_OFF_MAP)
            return HEX_OFF_MAP;
        uint8_t best = HEX_OFF_MAP;
        uint8_t aside = HEX_OFF_MAP;
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t c = HexColumn(unit->hexPosition);
            uint8_t r = HexRow(unit->hexPosition);
            if (!GetHexNeighbour(c, r, d) || b.map.MarkerAt(c, r) != 0 || b.map.IsBurning(c, r) ||
                b.CanEnterHex(c, r, unit->movePoints))
                continue;
            const int next = BattleHexDistance(HexPosition(c, r), enemy->hexPosition);
            if (next < distance) {
                distance = next;
                best = HexPosition(c, r);
            } else if (next == distance && aside == HEX_OFF_MAP && HexPosition(c, r) != m_cameFrom[unit]) {
                aside = HexPosition(c, r);
            }
        }
        return best != HEX_OFF_MAP ? best : aside;
    }

    static uint8_t AdjacentEnemy(CHexBattle& b, SGeneralData* unit) {
        int distance = 0;
        SGeneralData* enemy = NearestEnemy(b, unit, &distance);
        return enemy != nullptr && distance == 1 && unit->hexPosition != HEX_OFF_MAP ? enemy->hexPosition : HEX_OFF_MAP;
    }

    commands::CBattleScreens& m_battle;
    int m_patienceDays;
    EPlay m_play;
    std::map<const SGeneralData*, uint8_t> m_cameFrom;
    EOrder m_order = EOrder::None;
    const SGeneralData* m_lastUnit = nullptr;
    int m_lastDay = -1;
    uint8_t m_orderedFrom = HEX_OFF_MAP;  // where the unit stood when it was last ordered
    int m_retries = 0;                    // lost orders given again to this unit today
    int m_looks = 0;
    SClickPacer m_pacer;
};

}  // namespace program_user
