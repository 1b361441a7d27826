/*
 * Runs what happens once a day in a battle. The start of a day sets the wind and brings in
 * arrivals. The end first settles loyalty, with defections on the two main sides and turncoat
 * intents on the two ally sides; then come rice, weather and fire in that order, so a change to
 * rain puts the fires out the same evening. Wind, weather, rice and intents are kept in the
 * battle's supplies, fire in the occupancy bits of the map.
 */
#include "battle/BattleDays.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/Deployment.h"
#include "battle/HexAttacks.h"
#include "battle/UnitWithdrawal.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

#include <vector>

namespace {

constexpr int MSG_OUT_OF_RICE = 400;

// Spread directions by wind 0-5.
constexpr uint8_t kSpreadDirections[HEX_DIRECTIONS][4] = {
    {4, 5, 255, 255}, {3, 4, 5, 255}, {3, 4, 255, 255}, {1, 2, 255, 255}, {0, 1, 2, 255}, {0, 1, 255, 255},
};

// Entry i of the row of the current weather is compared for the new weather i.
constexpr uint8_t kWeatherThresholds[4][4] = {
    {6, 9, 10, 0},
    {1, 3, 6, 10},
    {0, 1, 2, 10},
    {5, 7, 8, 10},
};

bool IsCommanderHumanPlayed(CHexBattle& battle, uint8_t side) {
    const SGeneralData* head = battle.Side(side).units;
    return head != nullptr && battle.Side(side).computerControl == 0 &&
           IsHumanInfluence(battle.game, battle.game.InfluenceOf(head));
}

// A fire on a hex with a marker is less likely to go out than one on a hex without.
int GoOutChance(CHexBattle& battle, int index) {
    return (battle.map.occupancy[index] & HEX_MARKER_MASK) != 0 ? 20 : 50;
}

}  // namespace

void StartBattleDay(CHexBattle& battle) {
    // The battle view shows the new day in its panels at its next frame. What the enemy generals are is
    // learnt again each day.
    ClearKnownGenerals(battle.game);
    // The roll gives 0-6. Winds 0-5 have a row in kSpreadDirections; 6 is a calm, in which
    // RunFireStep spreads nothing.
    if (battle.day % 3 == 1)
        battle.Supplies().wind = static_cast<uint8_t>(RandMod(battle.game, 7));
    BringInArrivals(battle);
}

void EndBattleDay(CHexBattle& battle) {
    SBattleSupplies& supplies = battle.Supplies();
    for (uint8_t side = 0; side < 4; ++side) {
        if (side == BATTLE_SIDE_DEFENDER || side == BATTLE_SIDE_ATTACKER) {
            RunDefectionCheck(battle, side);
            continue;
        }
        const uint8_t intent = side == BATTLE_SIDE_DEFENDER_ALLY ? ALLIANCE_SIDE1_TURNCOAT_INTENT : ALLIANCE_SIDE3_TURNCOAT_INTENT;
        // A side whose intent is already set rolls no more, and a side led by a human gets no
        // intent here. The others need the 30 % roll and then the test, which rolls again itself.
        if ((supplies.allianceFlags & intent) != 0 || battle.Side(side).units == nullptr || IsCommanderHumanPlayed(battle, side))
            continue;
        if (RollPercent(battle.game, 30) && PassesTurncoatIntentTest(battle, side))
            supplies.allianceFlags |= intent;
    }
    EatRice(battle);
    ChangeWeather(battle);
    RunFireStep(battle);
    // Checked after the fire step, so a castle fire that went out this evening burns no stocks.
    if (battle.castleHex != HEX_OFF_MAP && battle.map.IsBurning(HexColumn(battle.castleHex), HexRow(battle.castleHex)))
        BurnStocks(battle, 0);
}

void DefectUnit(CHexBattle& battle, SGeneralData* unit) {
    CRunningGame& game = battle.game;
    SInfluenceData* influence = game.InfluenceOf(unit);
    if (influence != nullptr && influence->strategist == unit)
        influence->strategist = nullptr;
    // The new side follows from the coalition the unit stands in now, so it is worked out before
    // he is taken off his list.
    const uint8_t to = GetUnitCoalition(battle, unit) == 0 ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
    RemoveUnitFromSide(battle, unit, battle.GetUnitMarker(unit));
    unit->next = nullptr;
    AppendToSideList(game, battle.Side(to), unit);
    unit->influence = game.IndexOf(battle.Side(to).influence);
    if (unit->hexPosition != HEX_OFF_MAP)
        battle.PlaceMarker(HexColumn(unit->hexPosition), HexRow(unit->hexPosition), to);
}

void RunDefectionCheck(CHexBattle& battle, uint8_t side) {
    CRunningGame& game = battle.game;
    std::vector<SGeneralData*> units;
    int steps = 0;
    for (SGeneralData* g = battle.Side(side).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
        units.push_back(g);
    // Starts at 1 to leave out the commander at the head. The units were copied first because
    // DefectUnit relinks the list.
    for (size_t i = 1; i < units.size(); ++i) {
        SGeneralData* unit = units[i];
        if (GetUnitSide(battle, unit) != side || (unit->flags & GENERAL_FLAG_SLEEPER) != 0 || (unit->busy >> 4) != 0 ||
            unit->loyalty >= 50)
            continue;
        // With loyalty 20, c is 0-79. A c of 60 and a second roll of 45 give 55, which is below
        // 60, and he goes over; a second roll of 50 gives 60 and he stays. A c of 10 or less keeps
        // him in any case.
        const uint32_t c = RandMod(game, 100u - unit->loyalty);
        if (RandMod(game, 100) + 10 >= c)
            continue;
        DefectUnit(battle, unit);
        game.Presenter().PlaySe(SE_DEFECTION);
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_DEFECTED), unit->name);
        game.Presenter().ShowNotice(text);
        // Side 0 is checked before side 2, so a general who has just gone over is already in the
        // list that is checked next. The new loyalty of 90-99 is above the limit of 50 and keeps
        // him from going straight back.
        unit->loyalty = static_cast<uint8_t>(90 + RandMod(game, 10));
        unit->serviceYears = 1;
        ClearGeneralSecretFlags(unit);
    }
}

bool PassesTurncoatIntentTest(CHexBattle& battle, uint8_t allySide) {
    CRunningGame& game = battle.game;
    const uint8_t partnerSide = allySide == BATTLE_SIDE_DEFENDER_ALLY ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER;
    const uint8_t enemySide = partnerSide == BATTLE_SIDE_DEFENDER ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
    const SInfluenceData* ally = battle.Side(allySide).influence;
    const SInfluenceData* partner = battle.Side(partnerSide).influence;
    const SInfluenceData* enemy = battle.Side(enemySide).influence;
    if (ally == nullptr || partner == nullptr)
        return false;
    const uint8_t partnerNumber = game.IndexOf(partner);
    if (ally->mainEnemy == partnerNumber)
        return RollPercent(game, 50);
    const uint8_t enemyNumber = game.IndexOf(enemy);
    const int towardsEnemy = enemyNumber < INFLUENCE_COUNT ? ally->hostility[enemyNumber] : 0;
    // An ally who is no more hostile to his partner than to the enemy stays; a tie counts as
    // staying.
    if (partnerNumber >= INFLUENCE_COUNT || ally->hostility[partnerNumber] <= towardsEnemy)
        return false;
    const int virtue = ally->ruler != nullptr ? ally->ruler->virtue : 0;
    // Trust and virtue lower the chance. A partner's trust of 60, a ruler's virtue of 75 and an
    // own trust of 30 give 100 - 20 - 25 - 10 = 45 %.
    return RollPercent(game, 100 - partner->trust / 3 - virtue / 3 - ally->trust / 3);
}

void EatRice(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SBattleSupplies& supplies = battle.Supplies();
    // The attacker eats first. If both stores run out on one day, his defeat is recorded first,
    // and the IsDecided test keeps the defender's from replacing it.
    for (int coalition = 1; coalition >= 0; --coalition) {
        uint32_t soldiers = GetCoalitionSoldiersOnMap(battle, static_cast<uint8_t>(coalition));
        if (coalition == 0 && battle.Setup().country != nullptr)
            soldiers += SumListSoldiers(battle.Setup().country->governor, false);
        // 3100 soldiers eat 3100 / 30 = 103. With only 80 in store the rice drops to 0 and not
        // below, and the battle is lost. A store that comes out at exactly 0 counts as run out
        // too.
        const int32_t use = static_cast<int32_t>(std::max<uint32_t>(1, soldiers / 30));
        supplies.rice[coalition] -= std::max<int32_t>(0, std::min(supplies.rice[coalition], use));
        if (supplies.rice[coalition] > 0 || battle.IsDecided())
            continue;
        const bool attacker = coalition == 1;
        DecideBattle(game, attacker ? WINNER_DEFENDER : WINNER_ATTACKER,
                     attacker ? OUTCOME_ATTACKER_STARVED : OUTCOME_DEFENDER_STARVED);
        const SInfluenceData* influence = battle.Side(attacker ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER).influence;
        const char* ruler = influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "";
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_OUT_OF_RICE), ruler);
        game.Presenter().ShowNotice(text);
    }
}

void ChangeWeather(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SBattleSupplies& supplies = battle.Supplies();
    if (!RollPercent(game, 40))
        return;
    supplies.weather = GetNextWeather(supplies.weather, RandMod(game, 10));
}

// The row is read from the left, skipping the current weather. From weather 3, a b of 6 fails
// entry 0 (5) and takes 1 (7), while 8 and 9 fail all three and leave the weather as it is. The
// mask keeps the row index within the table.
uint8_t GetNextWeather(uint8_t current, uint32_t b) {
    current &= 3;
    for (uint8_t i = 0; i < 4; ++i) {
        if (i != current && b < kWeatherThresholds[current][i])
            return i;
    }
    return current;
}

// Works in two passes so that a fire started today does not spread further today: the first only
// marks hexes as catching fire, the second turns the marks into fires and lets old fires go out. A
// new fire gets no roll to go out on its first evening.
void RunFireStep(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    uint8_t* occupancy = battle.map.occupancy;
    if (battle.Supplies().weather == WEATHER_RAIN) {
        for (int i = 0; i < BATTLE_MAP_CELLS; ++i)
            occupancy[i] &= static_cast<uint8_t>(~(HEX_BURNING | HEX_CATCHING_FIRE));
        return;
    }
    const uint8_t wind = battle.Supplies().wind;
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        if ((occupancy[i] & HEX_BURNING) == 0)
            continue;
        // In a calm a fire faces this roll and the one in the second pass. On a hex without a
        // marker it survives both with a chance of 50 % of 50 %, that is 25 %.
        if (wind >= HEX_DIRECTIONS) {
            if (RollPercent(game, GoOutChance(battle, i)))
                occupancy[i] &= static_cast<uint8_t>(~HEX_BURNING);
            continue;
        }
        for (uint8_t d : kSpreadDirections[wind]) {
            if (d == 255)
                break;
            uint8_t c = static_cast<uint8_t>(i % BATTLE_MAP_COLUMNS);
            uint8_t r = static_cast<uint8_t>(i / BATTLE_MAP_COLUMNS);
            if (!GetHexNeighbour(c, r, d) || battle.map.IsBurning(c, r) || battle.map.IsTerrain(c, r, HEX_CASTLE))
                continue;
            const int chance = AdjustIgnitionForUnit(battle, GetIgnitionChance(battle, c, r), c, r);
            if (RollPercent(game, chance))
                battle.map.Occupancy(c, r) |= HEX_CATCHING_FIRE;
        }
    }
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        if ((occupancy[i] & HEX_BURNING) == 0) {
            if ((occupancy[i] & HEX_CATCHING_FIRE) != 0)
                occupancy[i] = static_cast<uint8_t>((occupancy[i] & ~HEX_CATCHING_FIRE) | HEX_BURNING);
        } else if (RollPercent(game, GoOutChance(battle, i))) {
            occupancy[i] &= static_cast<uint8_t>(~HEX_BURNING);
        }
    }
}
