/*
 * Puts a battle's units on the hex map, by the player's picks or by the computer's rules. At the
 * start the units already stand in their side's list and only need a hex; arrivals wait in the
 * pending lists of the supplies, get a hex first and are then moved to a side list. The
 * hexPosition field links the two steps, since a pending unit still at HEX_OFF_MAP counts as not
 * placed. Free entry hexes are collected again for each unit because every placement puts a marker
 * on the map. List walks stop after GENERAL_COUNT steps.
 */
#include "battle/Deployment.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/HexAttacks.h"
#include "battle/HexMovement.h"
#include "battle/IBattlePlayer.h"
#include "battle/UnitWithdrawal.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int MSG_SUPPORT_ARRIVES = 484;
constexpr int MSG_WAITING_GENERAL = 485;
constexpr int MSG_WAITING_GENERAL_WITH_UNITS = 486;
constexpr int MSG_WAITING_GENERAL_TAIL = 487;
constexpr int MSG_ALLY_ARRIVES = 488;
constexpr int SE_ARRIVAL = 65;
constexpr uint32_t CALL_PAUSE_MS = 300;
constexpr uint32_t SUPPORT_NOTICE_MS = 2070;
// The two limits bind only the player's placement at the start. The computer goes on until the
// units or the free entry hexes run out, and arrivals placed by the player are limited by the
// number of free hexes.
constexpr int SIDE0_LIMIT = 10;
constexpr int SIDE2_LIMIT = 5;
constexpr uint32_t FADE_IN_MS = 1000;
constexpr uint32_t FADE_IN_FAST_MS = 250;

uint8_t CountryNumber(CHexBattle& battle, const SCountryData* country) { return battle.game.IndexOf(country); }

// A snapshot of the country's free entry hexes at the moment of construction. It goes stale as
// soon as a unit is placed, so it is built anew for each unit, and a count of 0 must be ruled out
// before a random pick.
struct SFreeEntries {
    uint8_t list[BATTLE_MAP_CELLS];
    int count = 0;
    SFreeEntries(CHexBattle& battle, const SCountryData* country) {
        count = battle.map.CollectFreeEntries(CountryNumber(battle, country), list);
    }
};

// A unit not in a side list yet takes the hex with the side's marker.
void SetOnHex(CHexBattle& battle, SGeneralData* unit, uint8_t position, uint8_t side) {
    unit->hexPosition = position;
    // The castle tests in PlaceDefenderAtStart and CallDefender read the markers, so this is what
    // keeps a second unit off the same hex.
    battle.PlaceMarker(HexColumn(position), HexRow(position), side);
    unit->flags |= GENERAL_FLAG_ACTED;
}

// The list must not be empty, because its count is the range of the random index: with 7 free
// hexes the index runs from 0 to 6.
uint8_t RandomFreeEntry(CHexBattle& battle, const SFreeEntries& free) {
    return free.list[RandMod(battle.game, static_cast<uint32_t>(free.count))];
}

bool IsSideHumanPlaced(CHexBattle& battle, uint8_t side) {
    const SBattleSide& s = battle.Side(side);
    // All three must hold: the side has units, it is not handed to the computer, and its influence
    // is a human one. A human's side under computer control is therefore placed by the computer.
    return s.units != nullptr && s.computerControl == 0 && IsHumanInfluence(battle.game, s.influence);
}

// The first entry hex of the country in index order; HEX_OFF_MAP when it has none.
uint8_t FirstEntryHex(const CHexBattle& battle, uint8_t country) {
    // The placement map stores the country number plus one, so country 4 is looked for as 5 and a
    // 0 matches no country. Cells run row by row, which is why the column is the remainder and the
    // row the quotient.
    for (uint8_t i = 0; i < BATTLE_MAP_CELLS; ++i)
        if (battle.map.placement[i] == country + 1)
            return HexPosition(static_cast<uint8_t>(i % BATTLE_MAP_COLUMNS), static_cast<uint8_t>(i / BATTLE_MAP_COLUMNS));
    return HEX_OFF_MAP;
}

// The player places the units in list order up to the limit: each on a free entry hex of the country, the
// cursor first on the given hex.
int PlaceByPlayer(CHexBattle& battle, SGeneralData* units, uint8_t side, int limit, const SCountryData* country,
                  uint8_t cursorHex) {
    const uint8_t number = CountryNumber(battle, country);
    battle.player->BeginPlacement(battle, cursorHex);
    int placed = 0;
    int steps = 0;
    for (SGeneralData* g = units; g != nullptr && placed < limit && steps < GENERAL_COUNT; g = g->next, ++steps) {
        // Taken off the map before a hex is asked for, so that a unit at which the loop breaks
        // reads as not placed and MovePlacedIntoSide stops at it.
        g->hexPosition = HEX_OFF_MAP;
        if (SFreeEntries(battle, country).count == 0)
            break;
        uint8_t position = HEX_OFF_MAP;
        // An invalid click is ignored and another awaited.
        for (int tries = 0; tries < 1000; ++tries) {
            position = battle.player->PickPlacementHex(battle, g, number);
            if (position != HEX_OFF_MAP && !battle.map.IsEntryBlocked(number, HexColumn(position), HexRow(position)))
                break;
            // Forgets a refused pick. Without this a blocked hex from the last of the 1000 tries
            // would pass the test below and be used; as it is, the placement ends and the
            // remaining units get no hex.
            position = HEX_OFF_MAP;
        }
        if (position == HEX_OFF_MAP)
            break;
        g->movePoints = 0;
        battle.game.Presenter().PlaySe(0);
        SetOnHex(battle, g, position, side);
        ++placed;
    }
    // The loop is left only by its condition or a break, so every BeginPlacement is matched by
    // this call.
    battle.player->EndPlacement(battle);
    return placed;
}

// The castle's neighbour nearest the attacker gives the direction; the first free entry hex of the battle
// country around the castle in closeness order takes the unit.
uint8_t FindCastleRingHex(CHexBattle& battle, uint8_t countryNumber) {
    // Needs a castle on the map and the path costs that PlaceSideByComputer has searched
    // beforehand, since GetPathCost only has meaning after that search.
    const uint8_t cc = HexColumn(battle.castleHex);
    const uint8_t cr = HexRow(battle.castleHex);
    uint8_t nearest = 0;
    uint16_t best = 0xFFFF;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = cc;
        uint8_t r = cr;
        // The strict comparison lets the lower direction number win a tie. If no neighbour costs
        // less than 0xFFFF, direction 0 stays chosen.
        if (GetHexNeighbour(c, r, d) && GetPathCost(battle, c, r) < best) {
            best = GetPathCost(battle, c, r);
            nearest = d;
        }
    }
    for (uint8_t rank = 0; rank < HEX_DIRECTIONS; ++rank) {
        // GetHexNeighbour moves the coordinates in place, so each rank has to start again from the
        // castle.
        uint8_t c = cc;
        uint8_t r = cr;
        if (GetHexNeighbour(c, r, kHexClosenessOrder[nearest][rank]) && !battle.map.IsEntryBlocked(countryNumber, c, r))
            return HexPosition(c, r);
    }
    return HEX_OFF_MAP;
}

// Tries three places in turn: the castle, a hex of the ring around it, then the cheapest entry
// hex. Each place has its own rule for GENERAL_FLAG_ASSAULT, which the caller must have cleared,
// because this method only ever sets it.
void PlaceDefenderAtStart(CHexBattle& battle, SGeneralData* unit, const SCountryData* country, const SFreeEntries& free) {
    CRunningGame& game = battle.game;
    const uint8_t castle = battle.castleHex;
    // The first unit to find the castle free takes it and returns without the assault flag,
    // whatever its strength.
    if (castle != HEX_OFF_MAP && battle.map.MarkerAt(HexColumn(castle), HexRow(castle)) == 0) {
        SetOnHex(battle, unit, castle, BATTLE_SIDE_DEFENDER);
        return;
    }
    const uint32_t daysOfRice = GetDaysOfRice(battle, 0);
    const SGeneralData* enemyCommander = battle.Side(BATTLE_SIDE_ATTACKER).units;
    // Only the soldiers of the first unit in the attacker's list count here, not the sum of the
    // army. With no attacker the value is 0, and both rules below then set the assault flag.
    const uint32_t enemySoldiers = enemyCommander != nullptr ? enemyCommander->soldiers : 0;
    // With 30 days of rice or fewer the ring is skipped, and the unit goes to the cheapest entry
    // hex instead.
    if (castle != HEX_OFF_MAP && daysOfRice > 30) {
        const uint8_t ring = FindCastleRingHex(battle, CountryNumber(battle, country));
        if (ring != HEX_OFF_MAP) {
            SetOnHex(battle, unit, ring, BATTLE_SIDE_DEFENDER);
            const int attackers = CountCoalitionUnits(battle, BATTLE_SIDE_ATTACKER, nullptr);
            const int defenders = CountCoalitionUnits(battle, BATTLE_SIDE_DEFENDER, nullptr);
            const SGeneralData* commander = battle.Side(BATTLE_SIDE_DEFENDER).units;
            bool assault = true;
            if (enemySoldiers >= 1000) {
                // The chance is held as a signed value: with many attackers it stays impossible.
                const bool cautious = !RollPercent(game, 80 - 10 * attackers) && unit->power < 85;
                // Any one of these is enough to drop the assault: a unit of 1999 soldiers, 4
                // attackers against 4 defenders, or a commander down to 700 soldiers.
                if (cautious || unit->soldiers < 2000 || attackers >= defenders ||
                    (commander != nullptr && commander->soldiers <= 700))
                    assault = false;
            }
            if (assault)
                unit->flags |= GENERAL_FLAG_ASSAULT;
            return;
        }
    }
    int chosen = -1;
    for (int i = 0; i < free.count; ++i) {
        const uint8_t c = HexColumn(free.list[i]);
        const uint8_t r = HexRow(free.list[i]);
        if (chosen < 0) {
            chosen = i;
            continue;
        }
        const uint8_t bc = HexColumn(free.list[chosen]);
        const uint8_t br = HexRow(free.list[chosen]);
        const uint16_t cost = GetPathCost(battle, c, r);
        const uint16_t best = GetPathCost(battle, bc, br);
        // The lowest path cost wins, and on equal cost the higher or equal terrain value. Two
        // hexes with the same cost and the same terrain therefore go to the later one in the list.
        if (cost < best ||
            (cost == best && battle.map.terrain[HexIndex(c, r)] >= battle.map.terrain[HexIndex(bc, br)]))
            chosen = i;
    }
    if (chosen >= 0) {
        const uint8_t position = free.list[chosen];
        SetOnHex(battle, unit, position, BATTLE_SIDE_DEFENDER);
        const bool forest = battle.map.IsTerrain(HexColumn(position), HexRow(position), HEX_FOREST);
        // The flag is left off only when all three parts hold. With 60 days of rice, 1200 enemy
        // soldiers and a unit of 1400 on open ground it stays off; with 50 days of rice the same
        // unit gets it.
        if (!(daysOfRice > 54 && enemySoldiers > 999 && (forest || unit->soldiers < 1500)))
            unit->flags |= GENERAL_FLAG_ASSAULT;
        return;
    }
    SetOnHex(battle, unit, RandomFreeEntry(battle, free), BATTLE_SIDE_DEFENDER);
    unit->flags |= GENERAL_FLAG_ASSAULT;
}

// Arriving units placed by the computer at random free entry hexes; returns how many were placed.
int PlaceArrivalsByComputer(CHexBattle& battle, SGeneralData* units, uint8_t side, const SCountryData* country) {
    int placed = 0;
    int steps = 0;
    for (SGeneralData* g = units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        g->movePoints = 0;
        g->hexPosition = HEX_OFF_MAP;
        const SFreeEntries free(battle, country);
        if (free.count == 0)
            break;
        // Clears what an earlier battle or order may have left, so the 50 percent roll below alone
        // decides the flag.
        g->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ASSAULT);
        SetOnHex(battle, g, RandomFreeEntry(battle, free), side);
        if (RollPercent(battle.game, 50))
            g->flags |= GENERAL_FLAG_ASSAULT;
        ++placed;
    }
    return placed;
}

int PlaceArrivals(CHexBattle& battle, SGeneralData* units, uint8_t side, const SCountryData* country) {
    // Only the defender's and attacker's own sides can be placed by hand, and only when the
    // arriving units belong to a human influence too, judged by the first of the list. Allied
    // sides go to the computer even if a human stands behind them.
    if ((side == BATTLE_SIDE_DEFENDER || side == BATTLE_SIDE_ATTACKER) && IsSideHumanPlaced(battle, side) &&
        units != nullptr && IsHumanInfluence(battle.game, battle.game.InfluenceOf(units))) {
        // The arrivals are placed with their country's entry hexes marked and the rest of the map dimmed.
        const uint8_t number = CountryNumber(battle, country);
        battle.player->MarkEntryHexes(battle, number, true);
        battle.player->DimOutsideEntries(battle, number);
        const int placed = PlaceByPlayer(battle, units, side, SFreeEntries(battle, country).count, country,
                                         FirstEntryHex(battle, number));
        battle.player->MarkEntryHexes(battle, number, false);
        battle.player->DimOutsideEntries(battle, HEX_OFF_MAP);
        return placed;
    }
    return PlaceArrivalsByComputer(battle, units, side, country);
}

// The placed units at the front of the pending list join the side (a ruler at its head).
void MovePlacedIntoSide(CHexBattle& battle, SGeneralData*& pending, uint8_t side) {
    // Works on the caller's list through the reference, so whatever is left in it stays pending.
    // With five pending units and three free hexes, the computer places three and sets the fourth
    // to HEX_OFF_MAP; three join the side and two wait for a later call.
    int steps = 0;
    while (pending != nullptr && pending->hexPosition != HEX_OFF_MAP && steps++ < GENERAL_COUNT) {
        SGeneralData* g = pending;
        // The rest of the list must be saved before the link is cut, because AppendToSideList uses
        // the same link for the side's list.
        pending = g->next;
        g->next = nullptr;
        AppendToSideList(battle.game, battle.Side(side), g);
    }
}

}  // namespace

void DeploySides(CHexBattle& battle) {
    const SCountryData* country = battle.Setup().country;
    if (country == nullptr)
        return;
    IBattlePlayer* player = battle.player;
    if (player != nullptr)
        player->FadeInMap(battle, battle.game.settings.fastMode ? FADE_IN_FAST_MS : FADE_IN_MS);
    // Comes after the fade-in, so that a carried-over battle is shown on screen as well.
    if ((country->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE) != 0)
        return;
    const SCountryData* attackerCountry = battle.Side(BATTLE_SIDE_ATTACKER).country;
    const bool defenderByPlayer = player != nullptr && IsSideHumanPlaced(battle, BATTLE_SIDE_DEFENDER);
    const bool attackerByPlayer = player != nullptr && IsSideHumanPlaced(battle, BATTLE_SIDE_ATTACKER);
    // The player sees where his own units may stand and where the enemy comes in.
    if (defenderByPlayer)
        player->MarkEntryHexes(battle, CountryNumber(battle, country), true);
    if ((defenderByPlayer || attackerByPlayer) && attackerCountry != nullptr)
        player->MarkEntryHexes(battle, CountryNumber(battle, attackerCountry), true);
    for (uint8_t side : {BATTLE_SIDE_DEFENDER, BATTLE_SIDE_ATTACKER}) {
        SBattleSide& s = battle.Side(side);
        // The defender enters on the entry hexes of the battle country, the attacker on those of
        // the country he comes from.
        const SCountryData* entryCountry = side == BATTLE_SIDE_DEFENDER ? country : s.country;
        if (s.units == nullptr || entryCountry == nullptr)
            continue;
        const uint8_t number = CountryNumber(battle, entryCountry);
        if (player != nullptr)
            player->DimOutsideEntries(battle, number);
        if (side == BATTLE_SIDE_DEFENDER ? defenderByPlayer : attackerByPlayer) {
            PlaceByPlayer(battle, s.units, side, side == BATTLE_SIDE_DEFENDER ? SIDE0_LIMIT : SIDE2_LIMIT, entryCountry,
                          side == BATTLE_SIDE_DEFENDER ? battle.castleHex : battle.attackerEntryHex);
            player->MarkEntryHexes(battle, number, false);
        } else {
            PlaceSideByComputer(battle, side, s.units, entryCountry);
            // Only the attacker's marks need clearing here, since they are also shown to a
            // defending player. The defender's hexes are marked only when the player places them,
            // and the branch above clears those.
            if (side == BATTLE_SIDE_ATTACKER && player != nullptr)
                player->MarkEntryHexes(battle, number, false);
        }
    }
    if (player != nullptr)
        player->DimOutsideEntries(battle, HEX_OFF_MAP);
}

void PlaceSideByComputer(CHexBattle& battle, uint8_t side, SGeneralData* units, const SCountryData* country) {
    // Fills the path costs between the castle and the attacker's entry hex, which the defender's
    // placement compares. It overwrites the battle's shared destination, so a destination set
    // earlier does not survive this call.
    if (battle.castleHex != HEX_OFF_MAP && battle.attackerEntryHex != HEX_OFF_MAP) {
        battle.destinationColumn = HexColumn(battle.attackerEntryHex);
        battle.destinationRow = HexRow(battle.attackerEntryHex);
        SearchPath(battle, HexColumn(battle.castleHex), HexRow(battle.castleHex), false);
    }
    int steps = 0;
    for (SGeneralData* g = units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        g->movePoints = 0;
        g->hexPosition = HEX_OFF_MAP;
        const SFreeEntries free(battle, country);
        if (free.count == 0)
            break;
        g->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ASSAULT);
        if (side == BATTLE_SIDE_DEFENDER) {
            PlaceDefenderAtStart(battle, g, country, free);
        } else {
            SetOnHex(battle, g, RandomFreeEntry(battle, free), side);
            // Attackers placed by the computer all get the assault flag and a random hex; only
            // defenders are placed by judgement.
            g->flags |= GENERAL_FLAG_ASSAULT;
        }
    }
}

void BringInArrivals(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SBattleSupplies& supplies = battle.Supplies();
    auto allyDue = [&](int ally) {
        const bool pending = supplies.allyUnits[ally] != nullptr || (ally == 0 && supplies.waitingGeneral != nullptr);
        // Tests for the day or later, not the exact day, so units that found no free hex are due
        // again on the next call. The waiting general shares the arrival day of ally 0.
        return pending && battle.day >= supplies.allyArrivalDay[ally];
    };
    auto supportInUse = [&](int coalition) {
        return std::any_of(supplies.supportCountries[coalition], supplies.supportCountries[coalition] + 6,
                           [](const SCountryData* c) { return c != nullptr; });
    };
    if (!allyDue(0) && !allyDue(1) && !supportInUse(0) && !supportInUse(1))
        return;
    for (uint8_t side = 0; side < 4; ++side) {
        // Odd side numbers are the allies, who come on their arrival day; even ones are the
        // defender and attacker, who receive support troops.
        if ((side & 1) != 0) {
            const int ally = side == BATTLE_SIDE_DEFENDER_ALLY ? 0 : 1;
            const SCountryData* country = battle.Side(side).country;
            // With no free entry hex the ally is passed over before the sound and notice, so
            // nothing is announced that cannot enter. The units stay pending.
            if (!allyDue(ally) || country == nullptr || SFreeEntries(battle, country).count == 0)
                continue;
            if (side == BATTLE_SIDE_DEFENDER_ALLY && supplies.waitingGeneral != nullptr) {
                SGeneralData* general = supplies.waitingGeneral;
                game.Presenter().PlaySe(SE_ARRIVAL);
                orvik_plume::CFixedSizeString<256> text;
                FormatText(text, "%s%s",
                           GetMessageText(supplies.allyUnits[0] != nullptr ? MSG_WAITING_GENERAL_WITH_UNITS : MSG_WAITING_GENERAL),
                           GetMessageText(MSG_WAITING_GENERAL_TAIL));
                orvik_plume::CFixedSizeString<256> notice;
                // The joined message serves as the format here and receives the general's name, so
                // its texts may hold one string placeholder and no other.
                FormatText(notice, text.GetBuffer(), general->name);
                game.Presenter().ShowNotice(notice);
                const SFreeEntries free(battle, country);
                general->movePoints = 0;
                // He enters through the ally's country but is placed and listed as a unit of the
                // defender, and takes his hex before the ally's own units are placed.
                SetOnHex(battle, general, RandomFreeEntry(battle, free), BATTLE_SIDE_DEFENDER);
                supplies.waitingGeneral = nullptr;
                general->next = nullptr;
                AppendToSideList(game, battle.Side(BATTLE_SIDE_DEFENDER), general);
            } else if (side == BATTLE_SIDE_ATTACKER_ALLY) {
                game.Presenter().PlaySe(SE_ARRIVAL);
                const SInfluenceData* influence = battle.Side(side).influence;
                orvik_plume::CFixedSizeString<256> text;
                FormatText(text, "%s%s", influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "",
                           GetMessageText(MSG_ALLY_ARRIVES));
                game.Presenter().ShowNotice(text);
            }
            // Also runs after the waiting general alone has come; the list is then null and nobody
            // is placed.
            PlaceArrivals(battle, supplies.allyUnits[ally], side, country);
            MovePlacedIntoSide(battle, supplies.allyUnits[ally], side);
            continue;
        }
        const int coalition = side == BATTLE_SIDE_DEFENDER ? 0 : 1;
        if (!supportInUse(coalition))
            continue;
        CollectNeighbourCountries(game, nullptr);  // reshuffles the shared direction order
        bool first = true;
        for (int i = 0; i < 6; ++i) {
            const uint8_t slot = game.lists.directionOrder[i];
            const SCountryData* country = supplies.supportCountries[coalition][slot];
            if (country == nullptr)
                continue;
            // The notice is shown once for each side and only on day 1, however many countries
            // send troops. Later arrivals enter silently.
            if (battle.day == 1 && first) {
                game.Presenter().PlaySe(SE_ARRIVAL);
                game.Presenter().ShowNotice(GetMessageText(MSG_SUPPORT_ARRIVES));
                if ((game.options.options & OPTION_SOUND_EFFECTS) != 0)
                    game.Pump().WaitMilliseconds(SUPPORT_NOTICE_MS);
            }
            first = false;
            PlaceArrivals(battle, supplies.supportUnits[coalition][slot], side, country);
            MovePlacedIntoSide(battle, supplies.supportUnits[coalition][slot], side);
            // A slot is released only when its last unit has entered. Until then its country
            // pointer keeps supportInUse true, and the rest try again on the next call.
            if (supplies.supportUnits[coalition][slot] == nullptr)
                supplies.supportCountries[coalition][slot] = nullptr;
        }
    }
}

bool HasIdleDefender(CHexBattle& battle) {
    const SCountryData* country = battle.Setup().country;
    int steps = 0;
    for (SGeneralData* g = country != nullptr ? country->governor : nullptr; g != nullptr && steps < GENERAL_COUNT;
         g = g->next, ++steps) {
        // A ruler is called only with at least 2000 soldiers; at 1999 he is passed over.
        // CallDefender repeats this test, and the two must agree or a promised defender would not
        // come.
        if (IsGeneralIdle(g) && (!IsRuler(battle.game, g) || g->soldiers >= 2000))
            return true;
    }
    return false;
}

bool CallDefender(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SCountryData* country = battle.Setup().country;
    // Checked before anything is changed, so a failed call leaves the general in his country, and
    // the random entry hex at the end has a list to draw from.
    if (country == nullptr || SFreeEntries(battle, country).count == 0)
        return false;
    SGeneralData* general = nullptr;
    int steps = 0;
    for (SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (IsGeneralIdle(g) && (!IsRuler(game, g) || g->soldiers >= 2000)) {
            general = g;
            break;
        }
    }
    if (general == nullptr)
        return false;
    game.Pump().WaitMilliseconds(CALL_PAUSE_MS);
    DetachGeneralFromCountry(game, country, general);
    general->next = nullptr;
    // Must be read before the append, which may hang the new general behind the current unit and
    // make its next link non-null.
    const bool lastOfList = battle.currentUnit != nullptr && battle.currentUnit->next == nullptr;
    AppendToSideList(game, battle.Side(BATTLE_SIDE_DEFENDER), general);
    // When the current unit was the last, no successor may have been noted, so the newcomer is
    // entered as the next one. A ruler is left out because he joins at the head of the list, and a
    // successor already set is kept.
    if (lastOfList && !IsRuler(game, general) && battle.nextUnit == nullptr)
        battle.nextUnit = general;
    general->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ASSAULT);
    general->movePoints = 0;
    const uint8_t castle = battle.castleHex;
    if (castle != HEX_OFF_MAP && battle.map.MarkerAt(HexColumn(castle), HexRow(castle)) == 0 &&
        !battle.map.IsBurning(HexColumn(castle), HexRow(castle))) {
        SetOnHex(battle, general, castle, BATTLE_SIDE_DEFENDER);
        return true;
    }
    // Six random draws, not a walk round the castle: a direction can come up twice, so a free
    // neighbour may be missed and the general then starts on an entry hex.
    for (int tries = 0; castle != HEX_OFF_MAP && tries < 6; ++tries) {
        uint8_t c = HexColumn(castle);
        uint8_t r = HexRow(castle);
        // GetHexNeighbour has to come first, as it moves c and r to the neighbour that the
        // remaining tests look at.
        if (GetHexNeighbour(c, r, static_cast<uint8_t>(RandMod(game, HEX_DIRECTIONS))) && battle.map.MarkerAt(c, r) == 0 &&
            !battle.map.IsTerrain(c, r, HEX_HIGH_MOUNTAIN) && !battle.map.IsBurning(c, r)) {
            SetOnHex(battle, general, HexPosition(c, r), BATTLE_SIDE_DEFENDER);
            return true;
        }
    }
    const SFreeEntries free(battle, country);
    SetOnHex(battle, general, RandomFreeEntry(battle, free), BATTLE_SIDE_DEFENDER);
    // Only a general who lands on an entry hex may get the assault flag; at the castle or beside
    // it the flag stays cleared.
    if (RollPercent(game, 50))
        general->flags |= GENERAL_FLAG_ASSAULT;
    return true;
}

void KeepEndedAlliesAway(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SBattleSupplies& supplies = battle.Supplies();
    for (uint8_t side : {BATTLE_SIDE_DEFENDER_ALLY, BATTLE_SIDE_ATTACKER_ALLY}) {
        const uint8_t changed = side == BATTLE_SIDE_DEFENDER_ALLY ? ALLIANCE_SIDE1_CHANGED : ALLIANCE_SIDE3_CHANGED;
        const uint8_t ended = side == BATTLE_SIDE_DEFENDER_ALLY ? ALLIANCE_SIDE1_ENDED : ALLIANCE_SIDE3_ENDED;
        SInfluenceData* ally = battle.Side(side).influence;
        const SInfluenceData* partner = battle.Side(side == BATTLE_SIDE_DEFENDER_ALLY ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER).influence;
        if (ally == nullptr || partner == nullptr || (supplies.allianceFlags & changed) != 0)
            continue;
        const uint8_t partnerNumber = game.IndexOf(partner);
        // The ally's mask holds one bit for each influence, so partner 5 is tested with 1 << 5 =
        // 32. A number of 16 or more has no bit here and counts as no alliance.
        if (partnerNumber < 16 && (ally->allianceMask & (1u << partnerNumber)) != 0)
            continue;
        // Set before the pending list is looked at, so the end of the alliance is recorded even
        // when no units are waiting.
        supplies.allianceFlags |= ended;
        // A reference to the supply slot itself: sending the units off empties it, and
        // BringInArrivals then finds no allied units to bring in.
        SGeneralData*& pending = supplies.allyUnits[side == BATTLE_SIDE_DEFENDER_ALLY ? 0 : 1];
        if (pending == nullptr)
            continue;
        // Home: the side's country while it still has generals of the ally, else a neighbour of the battle
        // country that the ally holds out of war (or nobody holds), else the ally's first country.
        const uint8_t allyNumber = game.IndexOf(ally);
        SCountryData* home = battle.Side(side).country;
        // The governor's influence decides, not the country's owner. If the country has no
        // governor, or one of another influence, a new home is searched.
        if (home == nullptr || home->governor == nullptr || home->governor->influence != allyNumber) {
            home = nullptr;
            for (uint8_t n : battle.Setup().country->neighbours) {
                SCountryData* c = game.Country(n);
                // The first match in neighbour order is taken, so an unowned country listed
                // earlier is preferred to one the ally holds.
                if (c != nullptr && ((c->owner == allyNumber && c->attacker == NO_INFLUENCE) || IsCountryUnowned(c))) {
                    home = c;
                    break;
                }
            }
        }
        if (home == nullptr)
            home = ally->firstCountry;
        // An ally left without any country: its generals stay behind in the battle country as free generals
        // (a sleeper among them goes home to his master when he can).
        if (home == nullptr) {
            int left = 0;
            while (pending != nullptr && left++ < GENERAL_COUNT) {
                SGeneralData* g = pending;
                pending = g->next;
                g->next = nullptr;
                g->hexPosition = HEX_OFF_MAP;
                ReleaseGeneral(game, battle.Setup().country, g);
            }
            pending = nullptr;
            continue;
        }
        int steps = 0;
        while (pending != nullptr && steps++ < GENERAL_COUNT) {
            SGeneralData* g = pending;
            pending = g->next;
            g->next = nullptr;
            g->hexPosition = HEX_OFF_MAP;
            // Each general is cut from the pending list and taken off the map first, so he reaches
            // the home country as a single unit without a battle position.
            AttachGeneralToCountry(game, home, g);
        }
    }
}
