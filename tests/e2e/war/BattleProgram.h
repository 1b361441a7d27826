// The campaign program with the hex battles on their screens, as kavrel wires them, and the user's hands on a
// battle: the whole-program tests of wars and help requests play on it.
#pragma once
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "battle/CHexBattle.h"
#include "battle/HexAttacks.h"
#include "battle/HexGeometry.h"
#include "commands/battle/CBattleScreens.h"
#include "e2e/CampaignProgram.h"
#include "e2e/ProgramUser.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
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
#include <vector>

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
        m_screens = &screens;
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

    // A screen is acted on once it has shown for a few looks and the last click has taken effect (the screen
    // changed and held still a moment), or, should the click have been lost, after a while.
    bool Settled() {
        if (++m_looks < 3)
            return false;
        return m_pacer.Ready(*m_screens);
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
    CScreenManager* m_screens = nullptr;  // the screens of this look
    SScreenPacer m_pacer{.fallback = std::chrono::milliseconds(900)};
};

// The demo world's war of the whole-program tests: the human's state that borders a rival (Corveth), the
// rival's state next to it (Galdin), and the officer (FennRook) brought to Corveth from the human's second
// state so that two generals besides the governor can march, the commander chosen on his own page.
inline constexpr uint8_t kWarHome = 2;
inline constexpr uint8_t kWarTarget = 6;
inline constexpr uint16_t kWarMarcher = 5;
inline void BringSecondOfficer(CRunningGame& game) {
    SGeneralData* officer = game.General(kWarMarcher);
    SCountryData* from = game.Country(1);
    if (officer == nullptr || from == nullptr || !IsGeneralInList(from->governor, officer))
        return;
    DetachGeneralFromCountry(game, from, officer);
    AttachGeneralToCountry(game, game.Country(kWarHome), officer);
}

// A war declared from the human's state `home` on the first state the war menu lists, one look at a time:
// the war menu, the target, the two officers below the governor ticked (each tick checked), the second as
// commander, 100 gold and all the rice, Yes to going to battle; the battle on the map (the army steps towards
// the enemy, attacks, withdraws), its result clicked away; over once the home state's command view shows
// again. A page is turned again only once the click before has shown its page (or long after): on a loaded
// machine a second click would land on the page the first opened (a row of the general list ticked by mistake).
struct SWarWalk {
    SWarWalk(commands::CBattleScreens& battleScreens, uint8_t homeState) : battle(battleScreens, 10), home(homeState) {}
    static constexpr uint32_t kGoToBattleLine = 1796;

    enum EStep { MENU, TARGET, GENERALS, COMMANDER, GOLD, RICE, BATTLE, AFTER, OVER };
    // True once the walk is over.
    bool Step(CScreenManager& screens, uint32_t id, CRunningGame& game, bool menuReady) {
        int32_t x = 0;
        int32_t y = 0;
        const auto turnPage = [&] {
            if (pages.Ready(screens))
                PushClick(id, x, y);
        };
        if (step >= RICE && step <= BATTLE) {
            if (battle.sawMap && (Shown(screens, LAYOUT_BTLRESULT) || Shown(screens, LAYOUT_EVENT_NEW))) {
                step = AFTER;
            } else if (battle.Step(screens, id)) {
                step = BATTLE;
                return false;
            }
        }
        if (step == AFTER && (Shown(screens, LAYOUT_BTLRESULT) || Shown(screens, LAYOUT_EVENT_NEW))) {
            resultShown = true;
            if (pacer.Ready())
                PushClick(id, 640, 360);
            return false;
        }
        switch (step) {
        case MENU:
            if (Shown(screens, LAYOUT_MOVE_KUNI))
                step = TARGET;
            else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_NO", &x, &y) && pacer.Ready())
                PushClick(id, x, y);  // a Wait of the state before, taken late
            else if (menuReady && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_SENSOU", &x, &y)) {
                goldBefore = game.Country(home)->gold;
                turnPage();
            }
            break;
        case TARGET:
            if (Shown(screens, LAYOUT_MOVE_BUSYOU_MUL))
                step = GENERALS;
            else if (PaneCentre(screens, LAYOUT_MOVE_KUNI, "NLIST_ROW_00", &x, &y))
                turnPage();
            break;
        case GENERALS:
            // Rows 1 and 2 ticked and no other (each tick checked: a lost or doubled click would march
            // another army), then Next to the commander's page once no tick click can still land.
            if (Shown(screens, LAYOUT_MOVE_BUSYOU)) {
                commanderPage = true;
                step = COMMANDER;
            } else if (Shown(screens, LAYOUT_NUMKEYBOARD)) {
                step = GOLD;
            } else if (Shown(screens, LAYOUT_MOVE_BUSYOU_MUL)) {
                ticks.Watch(Marks(screens));
                if (const char* row = RowToTick(screens)) {
                    // The next row as soon as the last one's tick shows; a row again only when its click
                    // was taken and has had long enough to show.
                    if (++listLooks > 15 && ticks.MayClick() &&
                        PaneCentre(screens, LAYOUT_MOVE_BUSYOU_MUL, row, &x, &y)) {
                        ticks.Clicked();
                        PushClick(id, x, y);
                    }
                } else if (ticks.Settled() && PaneCentre(screens, LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT", &x, &y)) {
                    turnPage();
                }
            }
            break;
        case COMMANDER:
            if (Shown(screens, LAYOUT_NUMKEYBOARD))
                step = GOLD;
            else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU, "NLIST_ROW_01", &x, &y))
                turnPage();
            break;
        case GOLD:
            if (!Shown(screens, LAYOUT_NUMKEYBOARD))
                break;
            if (goldMaximum.empty())
                goldMaximum = PaneText(screens, LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT");
            if (goldKeypad.Step(screens, id, "100"))
                step = RICE;
            break;
        case RICE:
        case BATTLE: {
            // The rice page's keypad, told from the gold page's by its maximum; then Yes to going to battle.
            const std::string maximum = PaneText(screens, LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT");
            if (Shown(screens, LAYOUT_NUMKEYBOARD) && !maximum.empty()) {
                if (maximum == goldMaximum)
                    goldKeypad.Step(screens, id, "100");
                else
                    riceKeypad.Step(screens, id, maximum);
            } else if (QuestionShows(screens, kGoToBattleLine) &&
                       PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y) && pacer.Ready()) {
                if (!askedToGo) {
                    // Who marches: the officers of the home state besides its governor.
                    const SCountryData* country = game.Country(home);
                    governor = country->governor;
                    for (SGeneralData* g = governor; g != nullptr; g = g->next) {
                        if (g != governor) {
                            marchers.push_back(g);
                            soldiersSent += g->soldiers;
                        }
                    }
                }
                askedToGo = true;
                PushClick(id, x, y);
            }
            break;
        }
        case AFTER:
            // A question the war's end brings (an ally to call, say) is answered No; over once Corveth's
            // command view shows again.
            if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_NO", &x, &y)) {
                if (pacer.Ready())
                    PushClick(id, x, y);
            } else if (menuReady && !Shown(screens, LAYOUT_BTLMAP) && game.turn.currentCountry == game.Country(home) &&
                       ++settle > 3) {
                goldAfter = game.Country(home)->gold;
                step = OVER;
            }
            break;
        case OVER: return true;
        }
        return false;
    }

    // The general list's ticks, one character a row.
    static std::string Marks(CScreenManager& screens) {
        std::string marks;
        for (int row = 0; row < 8; ++row) {
            const std::string mark = "NLIST_ROW_0" + std::to_string(row) + "_MARK";
            marks += PaneVisible(screens, LAYOUT_MOVE_BUSYOU_MUL, mark.c_str()) ? '1' : '0';
        }
        return marks;
    }

    // The general list's row whose tick is not as wanted (rows 1 and 2 ticked, no other), or null.
    static const char* RowToTick(CScreenManager& screens) {
        static constexpr const char* kRows[] = {"NLIST_ROW_00", "NLIST_ROW_01", "NLIST_ROW_02", "NLIST_ROW_03",
                                                "NLIST_ROW_04", "NLIST_ROW_05", "NLIST_ROW_06", "NLIST_ROW_07"};
        for (int row = 0; row < 8; ++row) {
            const std::string mark = std::string(kRows[row]) + "_MARK";
            if (PaneVisible(screens, LAYOUT_MOVE_BUSYOU_MUL, mark.c_str()) != (row == 1 || row == 2))
                return kRows[row];
        }
        return nullptr;
    }

    CBattleUser battle;
    uint8_t home;
    int step = MENU;
    bool commanderPage = false;
    bool askedToGo = false;
    std::vector<SGeneralData*> marchers;  // as the army was sent off
    SGeneralData* governor = nullptr;
    uint32_t soldiersSent = 0;  // the marchers' soldiers as they set off
    bool resultShown = false;
    int32_t goldBefore = -1;
    int32_t goldAfter = -1;
    std::string goldMaximum;
    SKeypadUser goldKeypad;
    SKeypadUser riceKeypad;
    SClickPacer pacer;
    SScreenPacer pages{.fallback = std::chrono::milliseconds(5000), .learns = true};
    SToggleClicks ticks;  // the general list's
    int listLooks = 0;
    int settle = 0;
};

}  // namespace program_user
