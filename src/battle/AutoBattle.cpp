#include "battle/AutoBattle.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "game/AttackStart.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>

namespace {

constexpr int MSG_SECRET_DEFECTION = 538;
constexpr int MSG_DEFECTION = 539;
constexpr int MSG_GOVERNOR_DEFECTED = 540;
constexpr int SE_FIGHT_START = 7;
constexpr int SE_FIGHT = 8;
constexpr int EXCHANGES = 6;
constexpr int MAX_JOINING = 9;

template <class F>
void ForEachUnit(SGeneralData* first, F&& f) {
    int steps = 0;
    for (SGeneralData* g = first; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
        f(g);
}

uint32_t CoalitionSoldiers(CHexBattle& battle, uint8_t coalition) {
    const uint8_t main = coalition == 0 ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER;
    return SumListSoldiers(battle.Side(main).units, false) + SumListSoldiers(battle.Side(main + 1).units, false);
}

uint32_t Weighted(uint32_t soldiers) { return soldiers + soldiers / 5; }

uint32_t Ratio(CHexBattle& battle) {
    return Weighted(CoalitionSoldiers(battle, 1)) / (Weighted(CoalitionSoldiers(battle, 0)) + 1);
}

const char* DefenderRulerName(CHexBattle& battle) {
    const SInfluenceData* influence = battle.Side(BATTLE_SIDE_DEFENDER).influence;
    return influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "";
}

// Takes the rice of one exchange; true when the stock did not exceed it (the coalition starves).
bool UseRice(int32_t& rice, uint32_t use) {
    const int64_t before = rice;
    rice = static_cast<int32_t>(before - std::min<int64_t>(std::max<int64_t>(before, 0), use));
    return before <= static_cast<int64_t>(use);
}

void LoseSoldiersAndArms(SGeneralData* g, uint32_t loss) {
    const uint32_t armedPercent = GetGeneralArmsPercent(g);
    const uint32_t armedLoss = loss * armedPercent / 100;
    g->armedSoldiers = static_cast<uint16_t>(g->armedSoldiers - std::min<uint32_t>(g->armedSoldiers, armedLoss));
    g->soldiers = static_cast<uint16_t>(g->soldiers - std::min<uint32_t>(g->soldiers, loss));
    if (g->soldiers == 0)
        g->training = 100;
}

void ArriveAllies(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SBattleSupplies& supplies = battle.Supplies();
    for (int ally = 0; ally < 2; ++ally) {
        const uint8_t side = ally == 0 ? BATTLE_SIDE_DEFENDER_ALLY : BATTLE_SIDE_ATTACKER_ALLY;
        if (supplies.allyUnits[ally] == nullptr)
            continue;
        SGeneralData*& units = battle.Side(side).units;
        if (units == nullptr)
            units = supplies.allyUnits[ally];
        else
            LastGeneralInList(units)->next = supplies.allyUnits[ally];
        supplies.allyUnits[ally] = nullptr;
        // The messenger horse brings them from the ally's country to the battle on the strategic map.
        RideArmyHorse(game, battle.Side(side).country, battle.Setup().country);
    }
    if (battle.Side(BATTLE_SIDE_DEFENDER_ALLY).influence != nullptr && supplies.waitingGeneral != nullptr) {
        AppendToSideList(game, battle.Side(BATTLE_SIDE_DEFENDER), supplies.waitingGeneral);
        supplies.waitingGeneral = nullptr;
    }
}

// The exchanges; leaves the outcome code.
void Fight(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SBattleSetup& setup = battle.Setup();
    setup.outcome = OUTCOME_DEFENDER_STARVED;
    battle.gaveWay = false;
    const uint32_t d0 = (RandMod(game, 3) + 4) * GetAutoBattleStrength(battle, BATTLE_SIDE_DEFENDER) + 1;
    const uint32_t a0 = (RandMod(game, 2) + 3) * GetAutoBattleStrength(battle, BATTLE_SIDE_ATTACKER) + 1;
    uint32_t share = GetAutoBattleShare(d0, a0);
    ApplyAutoBattleLosses(battle, share, 100 - share);
    game.Presenter().PlaySe(SE_FIGHT_START);
    const uint8_t country = setup.country != nullptr ? game.IndexOf(setup.country) : NO_COUNTRY;
    if (setup.country != nullptr)
        game.Presenter().PlayMapBattleMarker(country, 0, true);
    if (SumListSoldiers(battle.Side(BATTLE_SIDE_DEFENDER).units, false) == 0) {
        setup.outcome = OUTCOME_DEFENDER_GONE;
        return;
    }
    if (SumListSoldiers(battle.Side(BATTLE_SIDE_ATTACKER).units, false) == 0) {
        setup.outcome = OUTCOME_ATTACKER_GONE;
        return;
    }
    if (Ratio(battle) >= 6 && FindDefenderRefuge(battle) != nullptr) {
        battle.gaveWay = true;
        setup.outcome = OUTCOME_CASTLE_TAKEN;
        return;
    }
    ArriveAllies(battle);
    game.Presenter().PlaySe(SE_FIGHT);
    SBattleSupplies& supplies = battle.Supplies();
    for (int exchange = 1; exchange <= EXCHANGES; ++exchange) {
        // The swords cross again at every exchange; in fast mode only at the first.
        if (setup.country != nullptr && (!game.settings.fastMode || exchange == 1))
            game.Presenter().PlayMapBattleMarker(country, static_cast<uint8_t>(game.settings.fastMode ? 1 : exchange),
                                                 !game.settings.fastMode && exchange < EXCHANGES);
        const uint32_t inCountry = setup.country != nullptr ? SumCountrySoldiers(setup.country) : 0;
        if (UseRice(supplies.rice[0], (CoalitionSoldiers(battle, 0) + inCountry) / 6 + 5)) {
            setup.outcome = OUTCOME_DEFENDER_STARVED;
            return;
        }
        if (UseRice(supplies.rice[1], CoalitionSoldiers(battle, 1) / 6 + 5)) {
            setup.outcome = OUTCOME_ATTACKER_STARVED;
            return;
        }
        uint32_t x = (RandMod(game, 2) + 4) * GetAutoBattleStrength(battle, BATTLE_SIDE_DEFENDER);
        x += (RandMod(game, 2) + 3) * GetAutoBattleStrength(battle, BATTLE_SIDE_DEFENDER_ALLY) + 2;
        uint32_t y = (RandMod(game, 2) + 3) * GetAutoBattleStrength(battle, BATTLE_SIDE_ATTACKER_ALLY);
        y += (RandMod(game, 2) + 3) * GetAutoBattleStrength(battle, BATTLE_SIDE_ATTACKER) + 2;
        share = GetAutoBattleShare(x, y);
        ApplyAutoBattleLosses(battle, share, 100 - share);
        if (CoalitionSoldiers(battle, 0) == 0) {
            setup.outcome = OUTCOME_DEFENDER_GONE;
            return;
        }
        if (CoalitionSoldiers(battle, 1) == 0) {
            setup.outcome = OUTCOME_ATTACKER_GONE;
            return;
        }
        if (Ratio(battle) > 5 && FindDefenderRefuge(battle) != nullptr) {
            setup.outcome = OUTCOME_CASTLE_TAKEN;
            return;
        }
    }
    setup.outcome = Ratio(battle) < 7 ? OUTCOME_ATTACKER_GONE : OUTCOME_CASTLE_TAKEN;
}

}  // namespace

uint32_t GetAutoBattleStrength(CHexBattle& battle, uint8_t side) {
    uint32_t strength = 0;
    ForEachUnit(battle.Side(side).units, [&](const SGeneralData* g) {
        const uint32_t merit = g->training / 3u + GetGeneralArmsPercent(g) / 4 + g->intellect / 2u + g->power;
        strength += merit * (g->soldiers / 100u + 1) / 50;
    });
    return strength;
}

uint32_t GetAutoBattleShare(uint32_t x, uint32_t y) {
    if (x == 0 && y == 0)
        return 50;
    const uint64_t share = static_cast<uint64_t>(x) * 100 / (static_cast<uint64_t>(x) + y);
    return static_cast<uint32_t>(std::clamp<uint64_t>(share, 1, 99));
}

void ApplyAutoBattleLosses(CHexBattle& battle, uint32_t a, uint32_t b) {
    CRunningGame& game = battle.game;
    a = std::max<uint32_t>(a, 1);
    b = std::max<uint32_t>(b, 1);
    const uint32_t q = a * a + b * b;
    for (uint8_t side = 0; side < 4; ++side) {
        const bool defender = side < BATTLE_SIDE_ATTACKER;
        const uint32_t own = defender ? a : b;
        const uint32_t other = defender ? b : a;
        const uint32_t k = other / (3 * own);
        ForEachUnit(battle.Side(side).units, [&](SGeneralData* g) {
            const uint32_t f = (g->soldiers / 100u + 1) * (85 + RandMod(game, 31)) / 100;
            const uint32_t gg = f * other * other / q;
            const uint8_t h = static_cast<uint8_t>(gg / (3 + RandMod(game, 3)) + k + 1);
            const uint32_t l = 100u * h;
            uint32_t loss = g->soldiers;
            if (g->soldiers >= l + RandMod(game, 100))
                loss = l + RandMod(game, 100);
            LoseSoldiersAndArms(g, loss);
        });
    }
}

SCountryData* FindDefenderRefuge(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    const SCountryData* country = battle.Setup().country;
    const SInfluenceData* defender = battle.Side(BATTLE_SIDE_DEFENDER).influence;
    if (country == nullptr)
        return nullptr;
    SCountryData* ownerless = nullptr;
    for (uint8_t slot = 0; slot < 6; ++slot) {
        SCountryData* neighbour = game.Country(country->neighbours[slot]);
        if (neighbour == nullptr)
            continue;
        if (defender != nullptr && game.OwnerOf(neighbour) == defender)
            return neighbour;
        if (ownerless == nullptr && IsCountryUnowned(neighbour))
            ownerless = neighbour;
    }
    return ownerless;
}

bool DefectBeforeBattle(CHexBattle& battle, SGeneralData* general) {
    CRunningGame& game = battle.game;
    SCountryData* country = battle.Setup().country;
    const SInfluenceData* attacker = game.InfluenceOf(battle.Side(BATTLE_SIDE_ATTACKER).units);
    if (attacker == nullptr)
        attacker = battle.Side(BATTLE_SIDE_ATTACKER).influence;
    const uint8_t attackerNumber = game.IndexOf(attacker);
    int message = 0;
    if ((general->flags & GENERAL_FLAG_SLEEPER) != 0 && attackerNumber != NO_INFLUENCE && general->sleeperFor == attackerNumber)
        message = MSG_SECRET_DEFECTION;
    else if ((general->busy >> 4) == 0 || attackerNumber == NO_INFLUENCE)
        return false;
    else
        message = MSG_DEFECTION;
    DetachGeneralFromCountry(game, country, general);
    general->influence = attackerNumber;
    general->serviceYears = 1;
    general->sleeperFor = NO_INFLUENCE;
    general->loyalty = 100;
    ClearGeneralSecretFlags(general);
    general->busy &= 0x0F;
    general->next = nullptr;
    SGeneralData*& side2 = battle.Side(BATTLE_SIDE_ATTACKER).units;
    if (side2 == nullptr)
        side2 = general;
    else
        LastGeneralInList(side2)->next = general;
    orvik_plume::CFixedSizeString<256> text;
    FormatText(text, GetMessageText(static_cast<uint32_t>(message)), DefenderRulerName(battle), general->name);
    game.Presenter().ShowNotice(text);
    return true;
}

bool PrepareAutoBattleDefenders(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SCountryData* country = battle.Setup().country;
    SBattleSide& side0 = battle.Side(BATTLE_SIDE_DEFENDER);
    SGeneralData* governor = country->governor;
    if (governor == nullptr)
        return false;
    if (DefectBeforeBattle(battle, governor)) {
        int steps = 0;
        while (country->governor != nullptr && steps++ < GENERAL_COUNT) {
            SGeneralData* g = country->governor;
            if (DefectBeforeBattle(battle, g))
                continue;
            DetachGeneralFromCountry(game, country, g);
            AppendToSideList(game, side0, g);
        }
        SetBattleWinner(game, WINNER_ATTACKER, OUTCOME_DEFENDER_GONE);
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_GOVERNOR_DEFECTED), DefenderRulerName(battle));
        game.Presenter().ShowNotice(text);
        return true;
    }
    DetachGeneralFromCountry(game, country, governor);
    governor->next = side0.units;
    side0.units = governor;
    int joined = 0;
    SGeneralData* g = country->governor;
    int steps = 0;
    while (g != nullptr && joined < MAX_JOINING && steps++ < GENERAL_COUNT) {
        SGeneralData* next = g->next;
        if (!DefectBeforeBattle(battle, g) && IsGeneralIdle(g) && g->soldiers >= 100) {
            DetachGeneralFromCountry(game, country, g);
            AppendToSideList(game, side0, g);
            ++joined;
        }
        g = next;
    }
    return false;
}

bool RollAutoBattleEscape(CHexBattle& battle, const SGeneralData* general) {
    CRunningGame& game = battle.game;
    uint32_t f = RandMod(game, 50) + general->soldiers / 10u + general->training + general->power + general->intellect;
    f /= RandMod(game, 3) + 5;
    if (battle.gaveWay)
        f += 50;
    if (IsRuler(game, general) || general->exFlag3 == 1)
        f += 20;
    return RandMod(game, 100) < f;
}

void DistributeAutoBattleLosers(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    const uint8_t outcome = battle.Setup().outcome & 0x7F;
    const bool attackerWon = outcome <= 3;
    const uint8_t losingMain = attackerWon ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER;
    const uint8_t captorMain = attackerWon ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
    const uint8_t captorAlly = static_cast<uint8_t>(captorMain + 1);
    SCountryData* refuge = attackerWon ? FindDefenderRefuge(battle) : nullptr;
    for (uint8_t side = losingMain; side <= losingMain + 1; ++side) {
        SGeneralData* g = battle.Side(side).units;
        battle.Side(side).units = nullptr;
        SCountryData* destination = side == BATTLE_SIDE_DEFENDER && attackerWon ? refuge : battle.Side(side).country;
        int steps = 0;
        while (g != nullptr && steps++ < GENERAL_COUNT) {
            SGeneralData* next = g->next;
            g->next = nullptr;
            if (destination != nullptr && RollAutoBattleEscape(battle, g)) {
                AttachGeneralToCountry(game, destination, g);
                if (IsCountryUnowned(destination)) {
                    battle.gaveWay = true;
                    game.Presenter().RedrawCountryOnMap(game.IndexOf(destination));
                }
            } else {
                uint8_t captor = captorMain;
                if (battle.Side(captorAlly).influence != nullptr &&
                    RollPercent(game, static_cast<int32_t>(GetAutoBattleShare(GetAutoBattleStrength(battle, captorAlly),
                                                                              GetAutoBattleStrength(battle, captorMain)))))
                    captor = captorAlly;
                AddPrisoner(game, battle.Side(captor), g);
            }
            g = next;
        }
    }
}

void RunAutoBattle(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SetBattleWinner(game, BATTLE_UNDECIDED, BATTLE_UNDECIDED);
    battle.gaveWay = false;
    if (!PrepareAutoBattleDefenders(battle)) {
        Fight(battle);
        game.Presenter().HideMapBattleMarker();
        // The fight's effects end with it (the screens let them play out for the first one's length).
        if (game.settings.fastMode) {
            game.Presenter().StopSe(-1, 0);
        } else {
            game.Presenter().StopSe(SE_FIGHT_START, 100);
            game.Presenter().StopSe(SE_FIGHT, 100);
        }
    }
    const uint8_t outcome = battle.Setup().outcome;
    DistributeAutoBattleLosers(battle);
    SetBattleWinner(game, outcome <= 3 ? WINNER_ATTACKER : WINNER_DEFENDER, static_cast<uint8_t>(outcome | OUTCOME_WITHOUT_MAP));
    battle.Supplies().allianceFlags = 0;
}
