/*
 * Plays one country's turn for the computer, and the turn of a ruler who wanders with a party and
 * no country. The country turn settles who acts, runs the prelude and, in the ruler's own country,
 * the diplomacy, then walks a row of planned steps, each trying a few actions of one group. The
 * action entries share a contract: true ends the country's turn, false lets it go on whether or
 * not anything was done. They also share the acting general in the game state and the look-ahead
 * in SAiTurn, which an entry must move on after someone has acted or the general list was
 * reordered.
 */
#include "game/AiTurns.h"
#include "game/GameLimits.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "app/util/TextRoutines.h"
#include "game/AiDiplomacy.h"
#include "game/AiWar.h"
#include "game/AttackStart.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/Calendar.h"
#include "game/CountryGrid.h"
#include "game/CountryTurn.h"
#include "game/EnvoyMission.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/Recruitment.h"
#include "game/RuleFormulas.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"
#include "game/TurnMachine.h"
#include "game/InfluenceChains.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {


enum class EAiGroup : uint8_t { Domestic, Personnel, Military, War };

// ChooseAiPlan picks the row, and RunAiCountryTurn reads the columns from the left. StepCount may
// stop short of five, so the groups placed late in a row, war in rows 0 and 2, are the ones that
// drop out.
constexpr EAiGroup kAiTurnPlans[3][5] = {
    {EAiGroup::Domestic, EAiGroup::Personnel, EAiGroup::Domestic, EAiGroup::Military, EAiGroup::War},
    {EAiGroup::Domestic, EAiGroup::Military, EAiGroup::War, EAiGroup::Personnel, EAiGroup::Military},
    {EAiGroup::Personnel, EAiGroup::Domestic, EAiGroup::Personnel, EAiGroup::Military, EAiGroup::War},
};

using AiEntry = bool (*)(CRunningGame&, SAiTurn&);
// RunGroup starts at a random entry and wraps round, so the order here decides only which actions
// follow one another.
constexpr std::array<AiEntry, 4> kAiMilitaryActions = {AiTrainTroops, AiConscript, AiReorganizeTroops, AiBuyWeapons};
constexpr std::array<AiEntry, 4> kAiPersonnelActions = {AiRewardGeneral, AiHireFreeGeneral, AiSearchTalent,
                                                        AiStrategistTeaches};
constexpr std::array<AiEntry, 5> kAiDomesticActions = {AiGiveCharity, AiDevelopLand, AiFloodControl, AiSellRice,
                                                       AiBuyHorses};


// The search includes the given general himself. The step limit ends the walk even if the list
// should loop back on itself.
SGeneralData* FirstAvailableFrom(SGeneralData* first) {
    int steps = 0;
    for (SGeneralData* g = first; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (IsGeneralAvailable(g))
            return g;
    }
    return nullptr;
}

// The first available general after the governor; the governor when he is alone.
SGeneralData* FirstCandidate(SCountryData* country) {
    SGeneralData* governor = country->governor;
    if (governor == nullptr)
        return nullptr;
    // A governor on his own is a candidate if available. When others serve but none of them is
    // available the result is null, and AdvanceAiActor then reports the end of the turn.
    if (governor->next == nullptr)
        return IsGeneralAvailable(governor) ? governor : nullptr;
    return FirstAvailableFrom(governor->next);
}

// Runs one plan step: perhaps sorts the generals by the skill the group needs, picks the actor
// afresh, then tries consecutive table entries from a random start. An entry that declines still
// uses up a try: at level 3 the domestic group tries 4 of its 5 entries, the military group 3/2 +
// 2 = 3 of its 4.
template <size_t N>
bool RunGroup(CRunningGame& game, SAiTurn& turn, const std::array<AiEntry, N>& table, int sortKey,
              int32_t sortChance, uint32_t tries) {
    if (Roll(game, sortChance))
        ReorderCountryGenerals(Here(game), sortKey);
    // Chosen after the sort, since a look-ahead taken from the old order could skip or repeat
    // generals.
    turn.next = FirstCandidate(Here(game));
    if (AdvanceAiActor(game, turn))
        return true;
    const uint32_t start = Rand(game, N);
    for (uint32_t i = 0; i < tries; ++i) {
        if (table[(start + i) % N](game, turn))
            return true;
    }
    return false;
}

// The sort chances of the three groups differ by level: at level 3 they are 90 here, 60 for
// personnel and 30 for the military group.
bool RunAiDomesticGroup(CRunningGame& game, SAiTurn& turn) {
    return RunGroup(game, turn, kAiDomesticActions, SORT_INTELLECT, static_cast<int32_t>(30 * Level(game)),
                    Level(game) + 1);
}
bool RunAiPersonnelGroup(CRunningGame& game, SAiTurn& turn) {
    return RunGroup(game, turn, kAiPersonnelActions, SORT_CHARM, static_cast<int32_t>(20 * Level(game)),
                    Level(game) + 1);
}
bool RunAiMilitaryGroup(CRunningGame& game, SAiTurn& turn) {
    return RunGroup(game, turn, kAiMilitaryActions, SORT_POWER, static_cast<int32_t>(10 * Level(game)),
                    Level(game) / 2 + 2);
}

// The war step: an attack when the country is fed for it, else perhaps a move of an army.
bool DecideAiWar(CRunningGame& game, SAiTurn& turn) {
    // Soldiers must number less than a third of the rice: 3000 soldiers need at least 9003.
    // Negative rice is raised to 0 before the cast, as it would otherwise become a huge limit. If
    // the food test fails the attack is not attempted and joined stays false.
    SCountryData* c = Here(game);
    bool joined = false;
    if (SumCountrySoldiers(c) < static_cast<uint32_t>(std::max(c->rice, 0)) / 3 && AttemptAiAttack(game, &joined))
        return true;
    // The attempt did not end the turn but reported joined, so the acting general is picked again
    // from the start of the list instead of trusting the old look-ahead.
    if (joined)
        return AdvanceAiActorFromStart(game, turn);
    return AiMoveArmy(game, turn);
}

// A war started by a step is fought before the turn goes on: on the map when a side present is led by its
// human ruler or computer battles are watched, else without the map.
void FightAiBattle(CRunningGame& game, SCountryData* country) {
    if ((game.turn.turnFlags & TURN_FLAG_BATTLE_PENDING) == 0)
        return;
    PlayBattleCountryBgm(game);
    AfterAttackStarted(game);
    // Sides without an influence are skipped, so an empty slot cannot force the battle onto the
    // map.
    bool onMap = (game.options.options & OPTION_WATCH_BATTLES) != 0;
    for (const SBattleSide& side : game.battle.sides)
        onMap = onMap || (side.influence != nullptr && side.computerControl == 0);
    if (onMap) {
        FightPendingBattle(game);
    } else {
        if (IBattleStage* stage = game.Battles())
            stage->RunAutoBattle(game);
        FinishBattle(game);
    }
    PlayCountryBgm(game, country);
    // Cleared last. While it stays set, the next call after a step would fight the battle again.
    game.turn.turnFlags &= static_cast<uint8_t>(~TURN_FLAG_BATTLE_PENDING);
}

bool AnyHumanPlays(CRunningGame& game) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        if (game.turn.humanFlags[i] != 0)
            return true;
    }
    return false;
}

// Gives all five steps when a human takes part or the ruler is strong. Otherwise the count is
// random: 2 to 5 under a governor with ambition of 80 or more, 3 to 5 under others.
uint32_t StepCount(CRunningGame& game) {
    if (AnyHumanPlays(game) || IsStrongRuler(game.turn.currentInfluence))
        return 5;
    if (Here(game)->governor->ambition >= 80)
        return 2 + Rand(game, 4);
    return 3 + Rand(game, 3);
}

// The owner is compared with the influence that began the turn, because a battle or a diplomatic
// step can change who holds the country.
bool TurnOver(CRunningGame& game, SCountryData* country, SInfluenceData* influence) {
    return IsCountryTurnDone(country) || country->owner == NO_INFLUENCE ||
           country->owner != game.IndexOf(influence) || ShouldEndCountryTurn(game);
}

// Marks the acting general acted and steps on.
bool ActAndAdvance(CRunningGame& game, SAiTurn& turn) {
    // The mark must come first: advancing replaces the acting general, so marking afterwards would
    // hit his successor.
    MarkGeneralActed(Actor(game));
    return AdvanceAiActor(game, turn);
}

// Land work: spend sqrt(gold) / 2 on the value through the gain function.
bool SpendOnLand(CRunningGame& game, SAiTurn& turn, uint8_t& value,
                 uint8_t (*gain)(CRunningGame&, const SGeneralData*, uint32_t)) {
    // The value is a reference into the country's own data and is capped at 100. With 10000 gold
    // the spend is 100 / 2 = 50. At level 3 a spend below 12 is refused, so the work needs about
    // 576 gold.
    SCountryData* c = Here(game);
    const uint32_t spend = Sqrt(c->gold) / 2;
    if (spend < 4 * Level(game))
        return false;
    value = AddByteCapped(value, gain(game, Actor(game), spend), 100);
    c->gold = SubWordFloor(c->gold, spend);
    return ActAndAdvance(game, turn);
}

}  // namespace

// A human player's standing policy wins: policy 1 selects row 0, policy 2 row 1, and so on, while
// 0 means none is set. Otherwise a governor with ambition below 80, or no governor, gives row 0,
// and an ambitious one row 1 or 2 at random.
int ChooseAiPlan(CRunningGame& game) {
    const SCountryData* c = Here(game);
    const uint8_t policy = c->countryFlags & COUNTRY_FLAG_POLICY_MASK;
    if (IsHumanInfluence(game, game.turn.currentInfluence) && policy != 0)
        return policy - 1;
    if (c->governor == nullptr || c->governor->ambition < 80)
        return 0;
    return 1 + static_cast<int>(Rand(game, 2));
}

// Makes the look-ahead general the acting one and finds the next available after him. It returns
// true, with the acting general cleared, only when there was no look-ahead. The last general
// therefore still gets his action, and the turn ends at the following call.
bool AdvanceAiActor(CRunningGame& game, SAiTurn& turn) {
    SGeneralData* acting = turn.next;
    game.actingGeneral = acting;
    if (acting == nullptr)
        return true;
    // Must be found now, while the acting general's place in the list is known.
    turn.next = FirstAvailableFrom(acting->next);
    if (turn.next != nullptr)
        return false;
    SGeneralData* governor = Here(game)->governor;
    // The governor closes the round. With him acting and no one left behind him, the look-ahead
    // stays null and the next advance ends the turn.
    if (acting == governor)
        return false;
    // A strong ruler's list is searched again from the governor onward, so generals still
    // available get another go. Others get only the governor as their final actor. The comparison
    // keeps a sole available general from following himself.
    if (IsStrongRuler(game.turn.currentInfluence)) {
        SGeneralData* first = FirstAvailableFrom(governor);
        turn.next = first != acting ? first : nullptr;
    } else if (governor != nullptr && IsGeneralAvailable(governor)) {
        turn.next = governor;
    }
    return false;
}

// Needed after steps that reorder the list or that act through someone other than the acting
// general. The search begins behind the governor, so a governor who serves alone yields no actor
// and the turn ends.
bool AdvanceAiActorFromStart(CRunningGame& game, SAiTurn& turn) {
    SGeneralData* governor = Here(game)->governor;
    turn.next = governor != nullptr ? FirstAvailableFrom(governor->next) : nullptr;
    return AdvanceAiActor(game, turn);
}

void RunAiCountryTurn(CRunningGame& game) {
    SCountryData* country = Here(game);
    SInfluenceData* influence = game.turn.currentInfluence;
    game.Presenter().SelectCountryOnMap(NO_COUNTRY);
    if (IsAllComputerGame(game) && game.captionCountry != country) {
        RefreshCountryPanels(game, country);
        PlayCountryBgm(game, country);
    }
    SAiTurn turn;
    turn.next = FirstCandidate(country);
    // The order of these tests matters: the prelude and diplomacy need an acting general, and
    // diplomacy runs only where the governor is the current ruler. Ownership is checked after each
    // of them, since either may end the country's turn or cost the influence the country.
    if (country->governor != nullptr && !AdvanceAiActor(game, turn) && !RunAiCountryPrelude(game, turn) &&
        !TurnOver(game, country, influence) &&
        !(country->governor == game.turn.currentRuler && RunAiCapitalDiplomacy(game, turn)) &&
        !TurnOver(game, country, influence)) {
        const int row = ChooseAiPlan(game);
        const uint32_t steps = StepCount(game);
        bool warRun = false;
        uint32_t step = 0;
        while (step < steps) {
            bool end = false;
            // A country with a war target goes to war before its plan, once, without using up a
            // step: a five-step plan then makes up to six rounds. A war step from the plan also
            // sets warRun, so a target chosen later adds no extra round.
            if (country->warTarget != NO_COUNTRY && !warRun) {
                warRun = true;
                end = DecideAiWar(game, turn);
            } else {
                switch (kAiTurnPlans[row][step++]) {
                case EAiGroup::Domestic: end = RunAiDomesticGroup(game, turn); break;
                case EAiGroup::Personnel: end = RunAiPersonnelGroup(game, turn); break;
                case EAiGroup::Military: end = RunAiMilitaryGroup(game, turn); break;
                case EAiGroup::War:
                    warRun = true;
                    end = DecideAiWar(game, turn);
                    break;
                }
            }
            // Fought before the end test, because the step that started the war may itself have
            // returned true, and the outcome decides whether the country is still held.
            FightAiBattle(game, country);
            if (end || TurnOver(game, country, influence))
                break;
        }
    }
    // Reached on every path, including a turn that ended before the first step.
    game.actingGeneral = nullptr;
    EndCountryTurn(game, country);
}

// ---- military ----

bool AiTrainTroops(CRunningGame& game, SAiTurn& turn) {
    // Passes over up to level + 1 generals. One who is already fully trained is not marked as
    // having acted but still uses up a round.
    for (uint32_t i = 0; i < Level(game) + 1; ++i) {
        SGeneralData* g = Actor(game);
        if (g->training < 100) {
            MarkGeneralActed(g);
            ApplyTraining(game, g);
        }
        if (AdvanceAiActor(game, turn))
            return true;
    }
    return false;
}

// Here a is the present troops and b the number the rice can support, both in hundreds. Rice of
// 50000 gives b = 500 * 2 / 5 = 200. With a = 60 the room is 200 - 120 = 80, and 900 gold cuts
// that to 60. Ten hundreds or fewer are not worth a draft.
bool AiConscript(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    const uint32_t a = GetCountryTroopsInHundreds(c);
    const uint32_t b = static_cast<uint32_t>(std::max(c->rice, 0) / 100) * 2 / 5;
    if (b < a)
        return false;
    if (Sqrt(c->population) * 10 < a && !Roll(game, c->landValue / 5))
        return false;
    // Also keeps the unsigned subtraction below from wrapping.
    if (b <= 2 * a)
        return false;
    const uint32_t amount = std::min({uint32_t{c->gold} / 15, GetMaxConscription(game), b - 2 * a});
    if (amount <= 10)
        return false;
    ApplyConscription(game, amount);
    // The recruits go to no one yet. They wait in the pool at training 10, and the filled flag
    // makes AiReorganizeTroops skip its random refusal and mix them with the existing troops.
    turn.poolHundreds = amount;
    turn.poolTraining = 10;
    turn.poolFilled = true;
    return AiReorganizeTroops(game, turn);
}

// Deals the pool out in list order, at most 100 hundreds to a general. For 250 among three, the
// first gets 60% = 150, cut to 100; the second 60% of 150 = 90; the last all of the remaining 60.
// The share grows by 10 after each general left below the limit. Generals reached after the pool
// is empty are not touched, so the caller must zero the soldiers first.
void HandOutTroopPool(SCountryData* country, uint32_t hundreds, uint8_t training) {
    const std::vector<SGeneralData*> serving = ServingOf(country);
    uint32_t share = 60;
    for (size_t i = 0; i < serving.size() && hundreds > 0; ++i) {
        const bool last = i + 1 == serving.size();
        const uint32_t d = std::min<uint32_t>(PercentOf(hundreds, last ? 100 : share), 100);
        serving[i]->soldiers = static_cast<uint16_t>(d * 100);
        serving[i]->training = training;
        hundreds -= d;
        if (d < 100)
            share = std::min<uint32_t>(share + 10, 100);
    }
}

bool AiReorganizeTroops(CRunningGame& game, SAiTurn& turn) {
    if (!turn.poolFilled) {
        if (Roll(game, 33))
            return false;
        turn.poolHundreds = 0;
        turn.poolTraining = 0;
    }
    SCountryData* c = Here(game);
    for (SGeneralData* g : ServingOf(c)) {
        // The extra one rounds up and gives even a general without troops some weight: 250
        // soldiers count as 3.
        const uint32_t weight = g->soldiers / 100u + 1;
        // The average uses the pool's size before this general joins it, so the size must be
        // raised afterwards.
        turn.poolTraining =
            static_cast<uint8_t>(WeightedAveragePercent(turn.poolTraining, turn.poolHundreds, g->training, weight));
        turn.poolHundreds += weight;
        g->soldiers = 0;
        g->training = 100;
    }
    MarkGeneralActed(Actor(game));
    // Loyalty is sorted last and so has the final say on the order in which the troops are dealt
    // out.
    ReorderCountryGenerals(c, SORT_POWER);
    ReorderCountryGenerals(c, SORT_LOYALTY);
    HandOutTroopPool(c, turn.poolHundreds, turn.poolTraining);
    turn.poolHundreds = 0;
    turn.poolFilled = false;
    // Weapons stay with their general, so his armed count is cut to his new number of soldiers.
    for (SGeneralData* g : ServingOf(c))
        g->armedSoldiers = std::min(g->armedSoldiers, g->soldiers);
    return AdvanceAiActorFromStart(game, turn);
}

bool AiBuyWeapons(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    if (!CurrentCountryHasMerchant(game) || c->peopleLoyalty < 50 || c->gold < 400)
        return false;
    for (uint32_t i = 0; i < Level(game) + 1; ++i) {
        SGeneralData* g = Actor(game);
        if (GetGeneralArmsPercent(g) < 100) {
            // One gold arms a hundred soldiers, rounded up: 1250 unarmed cost 13 and add 1300.
            // That rounding can leave more armed than there are soldiers, and the inner minimum
            // then keeps the difference at 0.
            const uint32_t cost = (uint32_t{g->soldiers} - std::min(g->armedSoldiers, g->soldiers) + 99) / 100;
            if (cost > 0 && cost <= c->gold) {
                MarkGeneralActed(g);
                c->gold = static_cast<uint16_t>(c->gold - cost);
                g->armedSoldiers = AddWordCapped(g->armedSoldiers, 100 * cost, SOLDIER_CAP);
            }
        }
        if (AdvanceAiActor(game, turn))
            return true;
    }
    return false;
}

// ---- personnel ----

bool AiRewardGeneral(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    SGeneralData* governor = c->governor;
    if (governor == nullptr || !IsGeneralAvailable(governor))
        return false;
    SGeneralData* receiver = nullptr;
    for (SGeneralData* g : ServingOf(c)) {
        if (g == governor && IsRuler(game, g))
            continue;
        if (g->loyalty != 100 && (g == governor || Roll(game, 120 - g->loyalty))) {
            receiver = g;
            break;
        }
    }
    if (receiver != nullptr) {
        uint32_t gold = 0;
        bool pay = true;
        if (c->horses == 0) {
            // Loyalty 85 asks for 500 - 425 = 75 gold, and 80 or less for the full 100. The inner
            // minimum stops the subtraction from wrapping. Sums under 10 are not paid, so loyalty
            // 99 gets nothing.
            gold = std::min<uint32_t>({500u - std::min<uint32_t>(5u * receiver->loyalty, 500u), c->gold, 100u});
            pay = gold >= 10;
        }
        if (pay) {
            MarkGeneralActed(governor);
            const uint32_t gain = CalcRewardLoyaltyGain(game, receiver, gold) + 1 + Rand(game, Level(game));
            receiver->loyalty = AddByteCapped(receiver->loyalty, gain, 100);
            // A horse is given in place of gold while the country has any.
            if (c->horses == 0)
                c->gold = static_cast<uint16_t>(c->gold - gold);
            else
                --c->horses;
        }
    }
    return AdvanceAiActorFromStart(game, turn);
}

bool AiHireFreeGeneral(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    SGeneralData* free = c->freeGenerals;
    if (free == nullptr)
        return false;
    // The attempt costs the acting general his action even if the free general refuses.
    MarkGeneralActed(Actor(game));
    if (Roll(game, CalcPersuadeFreeChance(game, free, Actor(game), 3)))
        RecruitGeneral(game, c, free, Actor(game));
    return AdvanceAiActor(game, turn);
}

bool AiSearchTalent(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    if (CountHiddenGenerals(c) == 0)
        return false;
    MarkGeneralActed(Actor(game));
    // The talent found is moved from the hidden to the free generals, not hired, so
    // AiHireFreeGeneral can then try to win him.
    if (Roll(game, CalcSearchChance(game, c, Actor(game)))) {
        SGeneralData* found = PickHiddenGeneral(game, c);
        RemoveHiddenGeneral(c, found);
        AddFreeGeneral(game, c, found);
    }
    return AdvanceAiActor(game, turn);
}

bool AiStrategistTeaches(CRunningGame& game, SAiTurn& turn) {
    // The step is refused on a roll of 90, so teaching is rare.
    if (Roll(game, 90))
        return false;
    const SGeneralData* strategist = GetAdvisingStrategist(game);
    if (strategist == nullptr)
        return false;
    for (SGeneralData* g : ServingOf(Here(game))) {
        // Only the first general at least two points behind gains: with a strategist at 90, one at
        // 88 rises to 89 and one at 89 learns nothing more. No general is marked as having acted.
        if (g->intellect + 1 < strategist->intellect) {
            ++g->intellect;
            break;
        }
    }
    return AdvanceAiActorFromStart(game, turn);
}

// ---- domestic ----

bool AiGiveCharity(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    const int32_t troops = static_cast<int32_t>(GetCountryTroopsInHundreds(c));
    if (c->peopleLoyalty > 99 || c->rice / 150 <= troops + 20)
        return false;
    // With 30000 rice, 100 hundreds of troops and loyalty 60, the terms are 200 - 100 = 100, 120 -
    // 60 = 60 and 100, so 6000 rice is given. The tests above keep the result at 21 or more.
    const int32_t d = std::min({c->rice / 150 - troops, 120 - int32_t{c->peopleLoyalty}, 100});
    MarkGeneralActed(Actor(game));
    c->peopleLoyalty = AddByteCapped(c->peopleLoyalty, CalcCharityGain(game, Actor(game), 100 * d), 100);
    c->rice -= 100 * d;
    return AdvanceAiActor(game, turn);
}

bool AiDevelopLand(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    // Gold must exceed the land value, and the chance shrinks as the land improves: certain up to
    // 10, only 20 at 90. Flood control follows the same pattern from 105.
    if (c->landValue >= 100 || c->landValue >= c->gold || !Roll(game, 110 - c->landValue))
        return false;
    return SpendOnLand(game, turn, c->landValue, CalcDevelopGain);
}

bool AiFloodControl(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    if (c->floodControl >= 100 || c->floodControl >= c->gold || !Roll(game, 105 - c->floodControl))
        return false;
    return SpendOnLand(game, turn, c->floodControl, CalcFloodControlGain);
}

bool AiSellRice(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    if (!CurrentCountryHasMerchant(game) || c->ricePrice == 0 || SumCountrySoldiers(c) >= uint32_t(std::max(c->rice, 0)) / 5)
        return false;
    // The price is rice per gold, so this is the rice that fits before gold reaches its cap; the
    // product is formed in 64 bits. Selling is also limited to a quarter of the stock: 20000 rice
    // at price 50 sells 5000 for 100 gold.
    const int64_t room = int64_t{GOLD_CAP - std::min<uint16_t>(c->gold, GOLD_CAP)} * c->ricePrice;
    const int32_t amount = static_cast<int32_t>(std::min<int64_t>(room, c->rice / 4));
    if (amount <= 200)
        return false;
    MarkGeneralActed(Actor(game));
    c->gold = AddWordCapped(c->gold, static_cast<uint32_t>(amount / c->ricePrice), GOLD_CAP);
    c->rice -= amount;
    return AdvanceAiActor(game, turn);
}

bool AiBuyHorses(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    // Here a successful roll means not buying, and a large stable makes that likelier: 60 horses
    // give 80.
    if (!CurrentCountryHasMerchant(game) || Roll(game, c->horses / 3 + 60) || c->gold <= 500 || c->landValue <= 70)
        return false;
    // With 5000 gold this is the root of 100, ten horses for 1000 gold. The second term keeps the
    // stable at 100 or below.
    const uint32_t n = std::min<uint32_t>(Sqrt(c->gold / 50u), 100u - std::min<uint8_t>(c->horses, 100));
    if (n == 0 || 100 * n > c->gold)
        return false;
    MarkGeneralActed(Actor(game));
    c->horses = static_cast<uint8_t>(c->horses + n);
    c->gold = static_cast<uint16_t>(c->gold - 100 * n);
    return AdvanceAiActor(game, turn);
}

// ---- the wandering computer ruler ----

namespace {

constexpr uint32_t MSG_SETTLED = 40;
constexpr uint32_t MSG_FOLLOWER_DEFECTS = 39;
constexpr int SETTLE_PICTURE_KIND = 2;
constexpr int SETTLE_PICTURE = 21;

using CText = orvik_plume::CFixedSizeString<256>;

// Lists the ruler first, then his followers. Being a copy, it stays usable while the links between
// the generals are cut or changed.
std::vector<SGeneralData*> PartyOf(SInfluenceData* influence) {
    std::vector<SGeneralData*> party;
    for (SGeneralData* g = influence->ruler; g != nullptr && party.size() < GENERAL_COUNT; g = g->next)
        party.push_back(g);
    return party;
}

// The party needs 10000 rice. A ruler with full troops then settles at once. Otherwise the party
// must match the strongest owned neighbour not under attack and hold 80 to 300 hundreds, each
// general rounded down: 4550 and 3990 soldiers count as 45 + 39 = 84.
bool StrongEnoughToSettle(CRunningGame& game, SInfluenceData* influence, SCountryData* location) {
    if (influence->influenceDword < 10000)
        return false;
    if (influence->ruler->soldiers == SOLDIER_CAP)
        return true;
    uint32_t party = 0;
    for (SGeneralData* g : PartyOf(influence))
        party += g->soldiers / 100u;
    uint32_t strongest = 0;
    for (uint8_t n : location->neighbours) {
        const SCountryData* neighbour = game.Country(n);
        if (neighbour != nullptr && !IsCountryUnowned(neighbour) && !IsCountryUnderAttack(neighbour))
            strongest = std::max(strongest, GetCountryTroopsInHundreds(neighbour));
    }
    return party >= strongest && party >= 80 && party <= 300;
}

void Settle(CRunningGame& game, SInfluenceData* influence, SCountryData* location) {
    const std::vector<SGeneralData*> party = PartyOf(influence);
    // All links are cut before anyone is attached, so no general brings the rest of the old chain
    // into the country. The party list keeps them reachable.
    for (SGeneralData* g : party)
        g->next = nullptr;
    for (SGeneralData* g : party)
        AttachGeneralToCountry(game, location, g);
    influence->location = NO_COUNTRY;
    // The wandering influence's own gold and rice go into the country's stores under their caps,
    // and are then zeroed so that they do not count twice.
    location->gold = AddWordCapped(location->gold, influence->influenceWord2, GOLD_CAP);
    location->rice = static_cast<int32_t>(
        std::min<int64_t>(int64_t{std::max(location->rice, 0)} + influence->influenceDword, RICE_CAP));
    influence->influenceWord2 = 0;
    influence->influenceDword = 0;
    CText text;
    FormatText(text, GetMessageText(MSG_SETTLED), influence->ruler->name, uint32_t{game.IndexOf(location)} + 1,
               location->name);
    game.Presenter().ShowEventDialog(SETTLE_PICTURE_KIND, SETTLE_PICTURE, text, nullptr);
    WaitByMessageSpeed(game);
    game.Presenter().CloseEventDialog();
    game.Presenter().RedrawCountryOnMap(game.IndexOf(location));
    // Replaces only the shield bits and leaves the rest of the trade byte alone.
    location->trade = static_cast<uint8_t>((location->trade & ~COUNTRY_TRADE_SHIELD_MASK) | (UNREST_SHIELD_FULL << 4));
}

// A follower of the party may be tempted away by the human ruler whose country the party entered.
void TemptFollower(CRunningGame& game, SInfluenceData* influence, SCountryData* location) {
    SInfluenceData* owner = game.OwnerOf(location);
    // The last test guarantees at least one follower, which the random pick below relies on.
    if (owner == nullptr || owner->ruler == nullptr || !IsHumanInfluence(game, owner) ||
        IsAlliedWith(game, influence, owner) || IsCountryUnderAttack(location) || influence->ruler->next == nullptr)
        return;
    const std::vector<SGeneralData*> party = PartyOf(influence);
    SGeneralData* follower = party[1 + Rand(game, static_cast<uint32_t>(party.size() - 1))];
    // With the owner's power at 90 and the follower's at 60, draws from 0 to 30 win him over and
    // 31 to 49 fail.
    if (owner->ruler->power < Rand(game, 50) + follower->power)
        return;
    // He must leave the party's chain before he is attached to the country, or his link would tie
    // the two lists together.
    FindPrevGeneral(influence->ruler, follower)->next = follower->next;
    follower->next = nullptr;
    PlaySuccessSe(game);
    CText text;
    FormatText(text, GetMessageText(MSG_FOLLOWER_DEFECTS), owner->ruler->name, uint32_t{game.IndexOf(location)} + 1,
               influence->ruler->name, follower->name);
    game.Presenter().ShowNotice(text);
    JoinInfluence(game, follower, owner);
    follower->serviceYears = 1;
    follower->savedServiceYears = 0;
    AttachGeneralToCountry(game, location, follower);
    MarkGeneralActed(follower);
}

// One grid step toward the last ownerless country (in index order) that the first ownerless one reaches:
// the neighbouring cell nearest to it, the first of equals. None when no country is ownerless.
uint8_t StepTowardOwnerlessCountry(CRunningGame& game, const SCountryData* location) {
    uint8_t grid[COUNTRY_GRID_CELLS];
    const SCountryData* first = nullptr;
    const SCountryData* goal = nullptr;
    auto distance = [&grid](const SCountryData* c) { return grid[c->gridRow * COUNTRY_GRID_COLUMNS + c->gridColumn]; };
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData* c = game.Country(i);
        if (!IsCountryUnowned(c))
            continue;
        if (first == nullptr) {
            first = c;
            ComputeCountryDistances(nullptr, first, false, grid);
        }
        if (distance(c) != GRID_UNVISITED)
            goal = c;
    }
    if (goal == nullptr)
        return NO_COUNTRY;
    // The first grid measured from the first ownerless country and served only to find the goal.
    // It is refilled with distances from the goal, so that a smaller number means nearer.
    ComputeCountryDistances(nullptr, goal, false, grid);
    uint8_t best = NO_COUNTRY;
    uint8_t bestDistance = GRID_UNVISITED;
    for (uint8_t d = 0; d < 6; ++d) {
        // Fresh copies for each direction, because GridNeighbour moves them to the neighbouring
        // cell, which is then looked up in the grid.
        uint8_t column = location->gridColumn;
        uint8_t row = location->gridRow;
        const uint8_t country = GridNeighbour(column, row, d);
        if (country == NO_COUNTRY)
            continue;
        const uint8_t dist = grid[row * COUNTRY_GRID_COLUMNS + column];
        // Starting from the unvisited mark, this strict test also passes over cells the goal
        // cannot be reached from.
        if (dist < bestDistance) {
            best = country;
            bestDistance = dist;
        }
    }
    return best;
}

}  // namespace

// Settling ends the turn at once. Otherwise the party moves, at random from ownerless land and
// toward ownerless land from a held country, and may lose a follower where it arrives. Whether or
// not it moved, it may then gather troops and supplies.
void RunWanderingInfluenceTurn(CRunningGame& game) {
    SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr || influence->ruler == nullptr)
        return;
    SCountryData* location = game.Country(influence->location);
    if (location != nullptr) {
        if (IsAllComputerGame(game))
            RefreshCountryPanels(game, location);
        if (IsCountryUnowned(location) && StrongEnoughToSettle(game, influence, location)) {
            Settle(game, influence, location);
            return;
        }
        uint8_t next = NO_COUNTRY;
        if (IsCountryUnowned(location)) {
            uint8_t real[6];
            uint32_t n = 0;
            // Entries outside the country range are unused slots, so the valid ones are packed
            // together before the draw.
            for (uint8_t neighbour : location->neighbours) {
                if (neighbour < COUNTRY_COUNT)
                    real[n++] = neighbour;
            }
            if (n > 0)
                next = real[Rand(game, n)];
        } else {
            next = StepTowardOwnerlessCountry(game, location);
        }
        if (next != NO_COUNTRY) {
            influence->location = next;
            TemptFollower(game, influence, game.Country(next));
        }
    }
    if (!Roll(game, 20))
        return;
    // Read again after the move, as a follower may just have left. The ruler is in the list, so
    // the division below has a divisor of at least 1.
    const std::vector<SGeneralData*> party = PartyOf(influence);
    for (SGeneralData* g : party) {
        // The recruits are split across the party: with four members each gains 126 to 500.
        const uint32_t gain = (Rand(game, 1500) + 500) / static_cast<uint32_t>(party.size()) + 1;
        g->soldiers = AddWordCapped(g->soldiers, gain, SOLDIER_CAP);
    }
    influence->influenceWord2 = AddWordCapped(influence->influenceWord2, Rand(game, 300) + 200, GOLD_CAP);
    influence->influenceDword = std::min<uint32_t>(influence->influenceDword + Rand(game, 7000) + 3000, RICE_CAP);
}
