/*
 * Shoots the battle's general lists over a small battle staged in the demo world. Four of the
 * entries go through SPickerStage, whose SetUp fills the game's battle setup, places the units and
 * cuts each side's list of generals after the last one placed; its destructor joins the lists
 * again. An entry shoots only when SetUp returned true. The defenders' list needs no battle on the
 * map and works on the world alone.
 */
#include "BattlePickerShots.h"
#include "CGalleryWorld.h"
#include "GalleryBattleFields.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "battle/CHexBattle.h"
#include "commands/battle/BattleGeneralPickers.h"
#include "commands/battle/CBattleScreens.h"
#include "commands/battle/CMainGoFrontGeneralDialog.h"
#include "orvik_plume/DialogIds.h"

#include <memory>

namespace gallery {

namespace picker_shots {

// The demo world's state 6 attacked from state 2: up to three units a side on the map.
constexpr uint8_t kPickerBattleState = 6;
constexpr uint8_t kPickerAttackerState = 2;
constexpr int kPickerUnits = 3;

// Holds the world, the battle and the screens for the length of one entry. The lists opened by an
// entry work on this battle, so the stage has to outlive them.
struct SPickerStage {
    explicit SPickerStage(CGalleryStage& s) : world(s), battle(world.game) {}

    bool SetUp(CGalleryStage& s) {
        if (!world.Ready())
            return false;
        CRunningGame& game = world.game;
        home = game.Country(kPickerBattleState);
        SCountryData* enemy = game.Country(kPickerAttackerState);
        // The governor is the head of his country's list of generals, so this check also makes
        // sure that each side has at least one unit to place and that last is not null after the
        // loop below.
        if (home == nullptr || enemy == nullptr || home->governor == nullptr || enemy->governor == nullptr)
            return false;
        homeGovernor = home->governor;
        SBattleSetup& setup = game.battle;
        // The whole setup is cleared first, so that fields not set here keep nothing from an
        // earlier battle.
        setup = SBattleSetup{};
        setup.country = home;
        setup.sides[BATTLE_SIDE_DEFENDER] = {game.InfluenceOf(home->governor), home, home->governor, nullptr, 0};
        setup.sides[BATTLE_SIDE_ATTACKER] = {game.InfluenceOf(enemy->governor), enemy, enemy->governor, nullptr, 0};
        setup.supplies.gold[0] = 420;
        setup.supplies.gold[1] = 180;
        setup.supplies.rice[0] = 5200;
        setup.supplies.rice[1] = 2600;
        setup.supplies.wind = 2;
        battle.day = 3;
        UseDefaultBattleFields(s, game);
        battle.map.Load(game.BattleField(kPickerBattleState));
        // Indexed by side, then by unit, then the two coordinates given to PlaceUnit: the
        // defender's first unit goes to 5, 4 and the attacker's first to 3, 4.
        const uint8_t places[2][kPickerUnits][2] = {{{5, 4}, {5, 6}, {6, 8}}, {{3, 4}, {3, 6}, {2, 8}}};
        for (int side = 0; side < 2; ++side) {
            int n = 0;
            SGeneralData* last = nullptr;
            // The sides filled above are read as entries 0 and 2. With five generals A to E the
            // walk places A, B and C, keeps D in savedNext and ends the list at C; with two it
            // places both and savedNext is null.
            for (SGeneralData* g = setup.sides[side * 2].units; g != nullptr && n < kPickerUnits; g = g->next, ++n) {
                battle.PlaceUnit(g, places[side][n][0], places[side][n][1]);
                last = g;
            }
            // Only the units placed take part; the others stay at home, out of the list.
            savedNext[side] = last->next;
            lastUnit[side] = last;
            last->next = nullptr;
        }
        battle.currentUnit = setup.sides[BATTLE_SIDE_DEFENDER].units;
        commands::CBattleScreens::SHooks hooks;
        // The hook has nothing to do here, as the view is activated by hand just below.
        hooks.switchToBattleView = [] {};
        screens = std::make_unique<commands::CBattleScreens>(s.Screens(), std::move(hooks));
        screens->OnViewActivated(true);
        screens->OnBattleBegin(battle);
        return true;
    }
    ~SPickerStage() {
        // Pairs with the activation in SetUp; screens is still null when SetUp gave up early.
        if (screens != nullptr)
            screens->OnViewActivated(false);
        if (home != nullptr)
            home->governor = homeGovernor;
        // A side whose list was never cut has a null lastUnit and is passed over. For the others
        // the link taken out by SetUp is put back, or the generals behind it would stay out of
        // their country's list.
        for (int side = 0; side < 2; ++side)
            if (lastUnit[side] != nullptr)
                lastUnit[side]->next = savedNext[side];
        world.game.battle = SBattleSetup{};
    }

    // The battle is constructed from world.game, so world must stay declared above it.
    CGalleryWorld world;
    CHexBattle battle;
    std::unique_ptr<commands::CBattleScreens> screens;
    SCountryData* home = nullptr;
    SGeneralData* homeGovernor = nullptr;
    // The link cut on each side: lastUnit is the general the list now ends at, savedNext the one
    // who followed him, or null if nobody did.
    SGeneralData* savedNext[2] = {};
    SGeneralData* lastUnit[2] = {};
};

const std::vector<int32_t> kPickerBeside = {LAYOUT_BTLMAP, LAYOUT_BTLINFO2, LAYOUT_BTLBG};

}  // namespace picker_shots

std::vector<SGalleryEntry> BattlePickerEntries() {
    using picker_shots::SPickerStage;
    using picker_shots::kPickerBeside;
    return {
        {"battle_betray_list",
         [](CGalleryStage& s) {
             SPickerStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // Declared after the stage, so the list is destroyed first, while the battle it was
             // given still stands.
             commands::CBattleBetrayGeneralDialog list(stage.battle, s.Screens(), 0, 100, nullptr);
             s.ShootModal(list, "battle_betray_list", LAYOUT_BTLGOFRONTLIST, {}, 40, kPickerBeside);
         }},
        {"battle_info_list",
         [](CGalleryStage& s) {
             SPickerStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // The general looked at is the defender's first unit, which SetUp made the current
             // one.
             commands::CBattleGeneralInfoDialog list(stage.battle, s.Screens(), stage.battle.currentUnit);
             s.ShootModal(list, "battle_info_list", LAYOUT_BTLGOFRONTLIST, {}, 40, kPickerBeside);
         }},
        {"battle_duel_list",
         [](CGalleryStage& s) {
             SPickerStage stage(s);
             if (!stage.SetUp(s))
                 return;
             commands::CBattle1VS1GeneralDialog list(stage.battle, s.Screens(), BATTLE_SIDE_DEFENDER, nullptr);
             // The second tab: the soldiers stay in their place, loyalty, training and arms take the others.
             s.ShootModal(list, "battle_duel_list", LAYOUT_BTLGOFRONTLIST,
                          [&](int frame) {
                              // The tab's command is sent straight to the list instead of clicking
                              // its pane, and early enough for the new columns to be drawn before
                              // the picture.
                              if (frame == 5)
                                  list.OnCommand(commands::CBattleColumnTabs::kSecondTabId);
                          },
                          40, kPickerBeside);
         }},
        {"battle_gofront_list",
         [](CGalleryStage& s) {
             SPickerStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // The demo state's generals are all on the field: the list shows the state with the most generals.
             CRunningGame& game = stage.world.game;
             // The demo state itself is the fallback when no other state has a general.
             SCountryData* richest = stage.home;
             int most = 0;
             for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
                 SCountryData* country = game.Country(n);
                 int count = 0;
                 // A missing country counts as 0 and can't be chosen. The walk stops at 64, so
                 // longer lists all count as 64.
                 for (const SGeneralData* g = country != nullptr ? country->governor : nullptr; g != nullptr && count < 64;
                      g = g->next)
                     ++count;
                 // Only a larger count replaces the choice, so on a tie the lower state number
                 // stays: counts of 3, 5 and 5 give the second. The attacker's list is already
                 // cut, so he counts three at most.
                 if (country != stage.home && count > most) {
                     most = count;
                     richest = country;
                 }
             }
             commands::CBattleGoFrontGeneralDialog list(stage.battle, s.Screens(), richest, true);
             s.ShootModal(list, "battle_gofront_list", LAYOUT_BTLGOFRONTLIST_MUL, {}, 40, kPickerBeside);
         }},
        {"battle_defenders_list",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             // The country is asked for only when the world is ready; one null check then covers
             // both failures. No stage is set up, so the governor's list is at its full length
             // here.
             SCountryData* home = world.Ready() ? world.game.Country(picker_shots::kPickerBattleState) : nullptr;
             if (home == nullptr || home->governor == nullptr)
                 return;
             commands::CMainGoFrontGeneralDialog list(world.game, home, home->governor);
             s.ShootModal(list, "battle_defenders_list", LAYOUT_BUSYOU_02_MUL);
         }},
    };
}

}  // namespace gallery
