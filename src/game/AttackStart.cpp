/*
 * Carries an attack from the marching order to a battle with helpers on both sides. StartAttack
 * moves generals out of their country's list into the battle. AfterAttackStarted then calls in a
 * joint-front partner and lets the defender send an envoy, whose ally answers through
 * SendRequestedHelp. Helpers are picked as marks in the shared candidate list of game.lists and
 * moved by SendHelpToBattle. Before StartAttack, game.battle.country must be set and
 * GetBattleReinforcementRoom called, because it clears or loads the state that StartAttack builds
 * on.
 */
#include "game/AttackStart.h"
#include "game/GameLimits.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/CountryTurn.h"
#include "game/CRunningGame.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr uint32_t MSG_ASK_FOR_HELP = 328;
constexpr int YES_NO_ASK_FOR_HELP = 30;
constexpr uint32_t MSG_ALLY_SENDS_HELP = 329;
constexpr uint32_t MSG_PARTNER_JOINS = 330;
constexpr uint32_t MSG_PARTNER_CANNOT_JOIN = 332;
constexpr uint32_t MSG_ASK_PARTNER = 1861;
constexpr int YES_NO_JOIN_PARTNER = 31;
constexpr uint32_t MSG_ENVOY_SENT = 334;
constexpr uint32_t MSG_ALLY_CANNOT_HELP = 337;
constexpr uint32_t MSG_NO_ENVOY = 338;
constexpr uint32_t ARMY_RIDE_MS = 1000;

using CText = orvik_plume::CFixedSizeString<256>;

// The soldiers of the marked candidates (the generals chosen to help).
uint32_t MarkedSoldiers(CRunningGame& game) {
    uint32_t sum = 0;
    for (int i = 0; i < CANDIDATE_LIST_SIZE && game.lists.candidates[i] != nullptr; ++i)
        sum += game.lists.candidateMarks[i] != 0 ? game.lists.candidates[i]->soldiers : 0u;
    return sum;
}

// Hostility stops at 100, so 98 raised by 5 becomes 100. A null influence or a number out of range
// is ignored, which lets callers pass the owner of an ownerless country.
void RaiseHostility(SInfluenceData* from, uint8_t toward, uint32_t amount) {
    if (from != nullptr && toward < INFLUENCE_COUNT)
        from->hostility[toward] = AddByteCapped(from->hostility[toward], amount, 100);
}
// At most the present value is taken off, so the byte stops at 0 and does not wrap: 7 lowered by
// 10 gives 0.
void LowerHostility(SInfluenceData* from, uint8_t toward, uint32_t amount) {
    if (from != nullptr && toward < INFLUENCE_COUNT)
        from->hostility[toward] = static_cast<uint8_t>(from->hostility[toward] - std::min<uint32_t>(amount, from->hostility[toward]));
}
void LowerTrust(SInfluenceData* influence, uint32_t amount) {
    if (influence != nullptr)
        influence->trust = static_cast<uint8_t>(influence->trust - std::min<uint32_t>(amount, influence->trust));
}

// The rules' pick of helping generals; with markActed the picked ones are marked as having acted.
int PickHelpingGenerals(CRunningGame& game, SCountryData* country, int atMost, bool markActed) {
    SWorkingLists& lists = game.lists;
    // Emptied before the early return, so a country without a governor leaves no candidates from
    // an earlier pick behind.
    lists.candidates[0] = nullptr;
    if (country == nullptr || country->governor == nullptr)
        return 0;
    int n = 0;
    // The walk starts behind the governor, so he is never offered as a helper.
    for (SGeneralData* g = country->governor->next; g != nullptr && n < CANDIDATE_LIST_SIZE; g = g->next) {
        lists.candidateMarks[n] = 0;
        lists.candidates[n++] = g;
    }
    lists.candidates[n] = nullptr;
    // The help is measured by the attackers: 20000 of them give 400, a country with 300 hundreds
    // lowers that to 300, and the threshold becomes 15000 soldiers.
    const uint32_t wanted = std::min({AttackSoldiers(game) / 50, GetCountryTroopsInHundreds(country), 1000u});
    const uint32_t threshold = 50 * wanted;
    int chosen = 0;
    uint32_t sum = 0;
    // The sum is tested before the next pick, so it may overshoot. With a threshold of 15000,
    // generals of 9000 and 8000 are both taken and the third is not.
    for (int i = 0; i < n && chosen < atMost && sum <= threshold; ++i) {
        SGeneralData* g = lists.candidates[i];
        if (g->soldiers < 3000 || !IsGeneralIdle(g))
            continue;
        // Without markActed the marks are only a proposal, which a human may still change or
        // refuse. The generals then keep their action until ChooseHumanHelp accepts them.
        if (markActed)
            MarkGeneralActed(g);
        lists.candidateMarks[i] = 1;
        sum += g->soldiers;
        ++chosen;
    }
    return chosen;
}


constexpr int HELP_PROMPT_ROUNDS = 32;

// A human helper picks the country and then the generals (the rules' pick offered first); Back returns to the
// country. Returns the number of generals marked in the candidate list and the country in chosen; 0 when
// nothing is sent. A prompt that keeps going back is taken as a refusal after a bounded number of rounds.
int ChooseHumanHelp(CRunningGame& game, const SInfluenceData* helper, SCountryData* const* countries, int count,
                    int atMost, SCountryData*& chosen) {
    SWorkingLists& lists = game.lists;
    for (int round = 0; round < HELP_PROMPT_ROUNDS && count > 0; ++round) {
        chosen = game.Decisions().ChooseHelpCountry(helper, std::span<SCountryData* const>(countries, count));
        // An answer that is not one of the offered countries counts as a refusal.
        if (std::find(countries, countries + count, chosen) == countries + count)
            break;
        // Refilled in every round, because the candidates and their marks belong to the country
        // just chosen.
        PickHelpingGenerals(game, chosen, atMost, false);
        int n = 0;
        while (n < CANDIDATE_LIST_SIZE && lists.candidates[n] != nullptr)
            ++n;
        // The answer comes back through the marks themselves, which the prompt may edit in place.
        // Only the first n entries are handed out.
        const EHelpGeneralsAnswer answer = game.Decisions().ChooseHelpGenerals(
            helper, chosen, std::span<SGeneralData* const>(lists.candidates, n),
            std::span<uint8_t>(lists.candidateMarks, n), atMost);
        if (answer == HELP_GENERALS_BACK)
            continue;
        if (answer != HELP_GENERALS_SEND)
            break;
        int picked = 0;
        for (int i = 0; i < n; ++i) {
            // The marks are checked again after the prompt. With atMost at 4 and six idle generals
            // marked, the first four stay marked and the other two are cleared.
            const bool keep = lists.candidateMarks[i] != 0 && picked < atMost && IsGeneralIdle(lists.candidates[i]);
            lists.candidateMarks[i] = keep ? 1 : 0;
            if (keep) {
                MarkGeneralActed(lists.candidates[i]);
                ++picked;
            }
        }
        return picked;
    }
    // Refusing wipes the proposal, so that no marks remain for a later SendHelpToBattle to act on.
    for (int i = 0; i < CANDIDATE_LIST_SIZE; ++i)
        lists.candidateMarks[i] = 0;
    chosen = nullptr;
    return 0;
}


// A human's delegated country counts as computer-run too, so it gets no prompts.
bool IsComputerRun(CRunningGame& game, const SCountryData* country) {
    return !IsHumanInfluence(game, game.OwnerOf(country)) || IsCountryDelegated(country);
}

// An attack strains relations with the target's owner: an alliance ends silently.
void StrainRelationsOnAttack(CRunningGame& game, SInfluenceData* us, SInfluenceData* owner) {
    if (us == nullptr || owner == nullptr)
        return;
    const uint8_t self = game.IndexOf(us);
    // Both sides' flags are cleared, so neither still counts the other as an ally. Breaking an
    // alliance costs the attacker trust and raises the owner's hostility by twice the usual
    // amount.
    if (IsAlliedWith(game, us, owner)) {
        us->SetAllied(game.IndexOf(owner), false);
        owner->SetAllied(self, false);
        LowerTrust(us, 5);
        RaiseHostility(owner, self, 10);
    } else {
        RaiseHostility(owner, self, 5);
    }
}

// The joint-front partner is called in: a computer partner decides himself, a human one is asked and picks
// the country his help comes from.
void TriggerJointFront(CRunningGame& game) {
    SInfluenceData* us = game.turn.currentInfluence;
    SCountryData* target = game.battle.country;
    SInfluenceData* partner = game.Influence(us->jointFrontPartner);
    // The agreement is used up here, before the partner has answered, so it brings one call at
    // most. The partner has to be looked up first.
    us->jointFrontPartner = NO_INFLUENCE;
    us->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_JOINT_FRONT_STARTED);
    if (partner == nullptr || partner->ruler == nullptr)
        return;
    const bool human = IsHumanInfluence(game, partner) && !IsAllComputerGame(game);
    // If no envoy can be received, the shared country list keeps older contents. That does no
    // harm, because it is read only up to helpers, which is then 0.
    const int helpers = CanRulerReceiveEnvoy(game, partner) ? CollectHelpingCountries(game, partner, false) : 0;
    SCountryData* countries[COUNTRY_COUNT + 1] = {};
    // A private copy, so the choices below do not depend on the shared list staying unchanged
    // while generals are picked and sent.
    std::copy(game.lists.countries, game.lists.countries + COUNTRY_COUNT + 1, countries);
    bool joined = false;
    if (helpers == 0) {
        if (human)
            game.Presenter().ShowNotice(GetMessageText(MSG_PARTNER_CANNOT_JOIN));
    } else if (human) {
        RefreshCountryPanels(game, partner->firstCountry);
        game.Presenter().HideMainCommandPanels();
        CText text;
        FormatText(text, GetMessageText(MSG_ASK_PARTNER), RulerName(partner), RulerName(us),
                   uint32_t{game.IndexOf(target)} + 1, target->name);
        if (game.Decisions().AskYesNo(YES_NO_JOIN_PARTNER, text)) {
            SCountryData* chosen = nullptr;
            const int count = ChooseHumanHelp(game, partner, countries, helpers, 5, chosen);
            if (count > 0) {
                SendHelpToBattle(game, chosen, 1, count);
                joined = true;
                // The partner strains his own relations with the target's owner, as if he had
                // attacked himself.
                StrainRelationsOnAttack(game, partner, game.OwnerOf(target));
            }
        }
    } else if (RollPercent(game, partner->ruler->virtue / 2 + 50)) {
        // The first country that can supply generals sends them and ends the loop. The partner
        // agrees at half his virtue plus 50, so a virtue of 60 gives 80 %.
        for (int i = 0; i < helpers && !joined; ++i) {
            const int count = ChooseHelpingGenerals(game, countries[i], 5);
            if (count == 0)
                continue;
            SendHelpToBattle(game, countries[i], 1, count);
            joined = true;
            if (!IsHumanInfluence(game, us)) {
                CText text;
                FormatText(text, GetMessageText(MSG_PARTNER_JOINS), RulerName(partner), RulerName(us),
                           uint32_t{game.IndexOf(target)} + 1);
                game.Presenter().ShowNotice(text);
            }
            StrainRelationsOnAttack(game, partner, game.OwnerOf(target));
        }
    }
    // Every way of staying out lands here, a refusal as well as having no country able to help.
    // The partner loses trust and our hostility toward him grows.
    if (!joined) {
        LowerTrust(partner, 5);
        RaiseHostility(us, game.IndexOf(partner), 5);
    }
}

// The attacker is left out even if allied with the defender. Countries count here with any idle
// general, whatever his soldiers, and the search overwrites the shared country list.
bool AnyAllyCanHelp(CRunningGame& game, const SInfluenceData* defender) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* ally = game.Influence(i);
        if (ally != nullptr && ally != defender && ally->ruler != nullptr && IsAlliedWith(game, defender, ally) &&
            i != game.battle.country->attacker && CanRulerReceiveEnvoy(game, ally) &&
            CollectHelpingCountries(game, ally, false) > 0)
            return true;
    }
    return false;
}

uint32_t MarchingCount(CRunningGame& game) {
    return static_cast<uint32_t>(CountGeneralsInList(game.battle.sides[BATTLE_SIDE_ATTACKER].units));
}

bool DefenderWantsHelp(CRunningGame& game, const SCountryData* target) {
    if (!IsComputerRun(game, target)) {
        SInfluenceData* defender = game.OwnerOf(target);
        RefreshCountryPanels(game, target);
        // A human is asked only if some ally could really send help.
        if (!AnyAllyCanHelp(game, defender))
            return false;
        game.Presenter().HideMainCommandPanels();
        const char* attackerName = RulerName(game.turn.currentInfluence);
        // Index 1 of the supplies belongs to the attacking side, index 0 to the defending one.
        int32_t rice = game.battle.supplies.rice[1];
        CText text;
        FormatText(text, GetMessageText(MSG_ASK_FOR_HELP), RulerName(defender), attackerName, attackerName,
                   MarchingCount(game), AttackSoldiers(game), static_cast<uint32_t>(std::max(rice, 0)));
        return game.Decisions().AskYesNo(YES_NO_ASK_FOR_HELP, text);
    }
    const uint32_t troops = GetCountryTroopsInHundreds(target);
    // 54000 attackers give 400, so a country with fewer than 400 hundreds asks for help. Its rice
    // must also outlast its troops: 300 hundreds need at least 36120.
    return troops < AttackSoldiers(game) / 135 && troops < static_cast<uint32_t>(std::max(target->rice, 0)) / 120;
}

// The defender sends an envoy to an ally; the ally answers when he arrives (SendRequestedHelp). The envoy
// leaves his country for good and waits with the ally to return with the help.
void RequestHelpAsDefender(CRunningGame& game, SCountryData* target) {
    SInfluenceData* defender = game.OwnerOf(target);
    SInfluenceData* attacker = game.Influence(target->attacker);
    if (defender == nullptr || target->governor == nullptr)
        return;
    // Among envoys with equally few soldiers the first in the list wins, so sorting by charm
    // beforehand prefers the more charming one.
    if (!IsHumanInfluence(game, defender))
        ReorderCountryGenerals(target, SORT_CHARM);
    SGeneralData* envoy = nullptr;
    int steps = 0;
    for (SGeneralData* g = target->governor->next; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        // The suggested envoy is the idle general with the fewest soldiers, at most 10000, which
        // costs the defence least. The governor is not considered.
        if (IsGeneralIdle(g) && g->soldiers < 10001 && (envoy == nullptr || g->soldiers < envoy->soldiers))
            envoy = g;
    }
    // Read from the side set up by StartAttack, so a human's delegated country is not human-led.
    const bool humanLed = game.battle.sides[BATTLE_SIDE_DEFENDER].computerControl == 0;
    if (envoy == nullptr) {
        if (humanLed)
            game.Presenter().ShowNotice(GetMessageText(MSG_NO_ENVOY));
        return;
    }
    // The allies that can be asked: allied rulers who can receive an envoy and have a country able to help
    // (with troops when the ally is run by the computer, for the computer's own choice).
    SInfluenceData* ally = nullptr;
    std::vector<SInfluenceData*> allies;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* candidate = game.Influence(i);
        if (candidate == nullptr || candidate->ruler == nullptr || candidate == defender || candidate == attacker ||
            !IsAlliedWith(game, defender, candidate) || !CanRulerReceiveEnvoy(game, candidate) ||
            candidate->firstCountry == nullptr)
            continue;
        if (humanLed ? CollectHelpingCountries(game, candidate, false) > 0
                     : CollectHelpingCountries(game, candidate, !IsHumanInfluence(game, candidate)) > 0) {
            allies.push_back(candidate);
            // The computer takes the first ally that fits, while a human needs the full list to
            // choose from.
            if (!humanLed)
                break;
        }
    }
    if (allies.empty())
        return;
    if (humanLed) {
        // The human defender picks the ally and the envoy; an answer outside the lists cancels the request.
        ally = game.Decisions().ChooseHelpAlly(defender, allies);
        if (std::find(allies.begin(), allies.end(), ally) == allies.end())
            return;
        std::vector<SGeneralData*> envoys;
        steps = 0;
        for (SGeneralData* g = target->governor->next; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            // A human may send any idle general, without the soldier limit that applies to the
            // suggestion.
            if (IsGeneralIdle(g))
                envoys.push_back(g);
        }
        SGeneralData* chosen = game.Decisions().ChooseHelpEnvoy(envoys, envoy);
        if (std::find(envoys.begin(), envoys.end(), chosen) == envoys.end())
            return;
        envoy = chosen;
        if (CollectHelpingCountries(game, ally, false) == 0) {
            game.Presenter().ShowNotice(GetMessageText(MSG_ALLY_CANNOT_HELP));
            return;
        }
    } else {
        ally = allies.front();
    }
    // The notice appears only when the computer leads the defence and the ally is no human
    // influence.
    if (!humanLed && !IsHumanInfluence(game, ally)) {
        CText text;
        FormatText(text, GetMessageText(MSG_ENVOY_SENT), RulerName(defender), envoy->name, RulerName(ally));
        game.Presenter().ShowNotice(text);
    }
    // The ally helps when the help chance rolls; never when it already stands with the attacker.
    const bool withAttacker = game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY].influence == ally;
    SEnvoyMission& m = game.mission;
    m = SEnvoyMission{};
    m.kind = ENVOY_HELP_REQUEST;
    m.envoy = envoy;
    m.targetCountry = ally->firstCountry;
    // An answer of 0 means the ally agrees and 1 that he declines. The chance is already rolled
    // here, before the envoy sets out.
    m.answer = RollPercent(game, withAttacker ? 0 : CalcHelpChance(game, ally, envoy)) ? 0 : 1;
    // Detached first and only then cut from the chain, so he leaves as a single general without
    // pulling the rest of the list along.
    DetachGeneralFromCountry(game, target, envoy);
    envoy->next = nullptr;
    // Kept in the battle supplies, because SendHelpToBattle reads his charm for the arrival day.
    // The day set below holds until that function works out its own.
    game.battle.supplies.waitingGeneral = envoy;
    game.battle.supplies.allyArrivalDay[0] = 2;
    SendEnvoyMission(game);
}

}  // namespace

// Holds up the game until the ride is over: one second, or half a second in fast mode. If either
// country is null, nothing is shown.
void RideArmyHorse(CRunningGame& game, const SCountryData* from, const SCountryData* to) {
    if (from == nullptr || to == nullptr)
        return;
    const uint32_t ms = game.settings.fastMode ? ARMY_RIDE_MS / 2 : ARMY_RIDE_MS;
    game.Presenter().RideHorse(game.IndexOf(from), game.IndexOf(to), true, false, ms);
    game.Pump().WaitMilliseconds(ms);
    game.Pump().PumpFrame();
    game.Presenter().HideHorse();
}

// Counts only the attacker's main unit list. Reinforcements waiting in the support slots and
// allied units are not included.
uint32_t AttackSoldiers(CRunningGame& game) {
    uint32_t sum = 0;
    int steps = 0;
    for (const SGeneralData* g = game.battle.sides[BATTLE_SIDE_ATTACKER].units; g != nullptr && steps < GENERAL_COUNT;
         g = g->next, ++steps)
        sum += g->soldiers;
    return sum;
}

// Besides giving the number of generals who may still come, this prepares game.battle. A fresh
// target clears the sides and supplies, a besieged one loads them, and joining and joinSide are
// set for StartAttack.
int GetBattleReinforcementRoom(CRunningGame& game) {
    SBattleSetup& battle = game.battle;
    const SCountryData* target = battle.country;
    battle.joinSide = BATTLE_SIDE_ATTACKER;
    battle.joining = false;
    if (target == nullptr)
        return 0;
    if (!IsCountryUnderAttack(target)) {
        std::memset(battle.sides, 0, sizeof(battle.sides));
        std::memset(&battle.supplies, 0, sizeof(battle.supplies));
        battle.outcome = BATTLE_UNDECIDED;
        battle.winner = BATTLE_UNDECIDED;
        return 5;
    }
    // The battle under way waits in the target's carried-over record.
    battle.joining = true;
    // Loaded before the counting below, which needs the units of this battle and not those of the
    // one handled before.
    LoadCarriedBattleState(game, game.IndexOf(target));
    int limit = 5;
    // Whoever owns the besieged country reinforces the defence, which holds ten generals. Anyone
    // else joins the attackers, who hold five.
    if (game.turn.currentCountry != nullptr && target->owner == game.turn.currentCountry->owner) {
        battle.joinSide = BATTLE_SIDE_DEFENDER;
        limit = 10;
    }
    const int coalition = battle.joinSide == BATTLE_SIDE_DEFENDER ? 0 : 1;
    int present = CountGeneralsInList(battle.sides[battle.joinSide].units);
    // Generals waiting in the slots of all directions count as present. A defence with seven has
    // room for three, and one with two still admits only five at a time.
    for (SGeneralData* slot : battle.supplies.supportUnits[coalition])
        present += CountGeneralsInList(slot);
    return present >= limit ? 0 : std::min(limit - present, 5);
}

void LoadCarriedBattleState(CRunningGame& game, uint8_t country) {
    if (const SCarriedBattleData* record = game.CarriedBattle(country)) {
        std::copy(std::begin(record->sides), std::end(record->sides), game.battle.sides);
        game.battle.supplies = record->supplies;
    }
}

// Only the sides and supplies are kept. The joining flag and the joined side are worked out anew
// by GetBattleReinforcementRoom.
void StoreCarriedBattleState(CRunningGame& game, uint8_t country) {
    if (SCarriedBattleData* record = game.CarriedBattle(country)) {
        std::copy(std::begin(game.battle.sides), std::end(game.battle.sides), record->sides);
        record->supplies = game.battle.supplies;
    }
}

void StartAttack(CRunningGame& game, const SAttackOrder& order) {
    SCountryData* home = game.turn.currentCountry;
    SCountryData* target = game.battle.country;
    SInfluenceData* us = game.turn.currentInfluence;
    // Everything is checked before the first list is touched, so a refused order leaves the
    // country and the battle unchanged.
    if (home == nullptr || target == nullptr || us == nullptr || order.marchingCount == 0 ||
        order.commander >= order.marchingCount)
        return;
    const bool computerRun = IsComputerRun(game, home);
    // Compared before the detaching below, which can change who governs home. The order must list
    // the governor first for this to be noticed.
    const bool governorMarches = order.marching[0] == home->governor;
    SBattleSide& attacker = game.battle.sides[BATTLE_SIDE_ATTACKER];
    SBattleSide& defender = game.battle.sides[BATTLE_SIDE_DEFENDER];
    // The commander heads the attacking side's unit list, or, joining a battle under way, the army waits in
    // the joined side's reinforcement slot of the direction it comes from (a ruler ahead of the slot's
    // units). The others follow him in list order.
    const bool joining = game.battle.joining;
    const int coalition = game.battle.joinSide == BATTLE_SIDE_DEFENDER ? 0 : 1;
    int direction = 0;
    for (int slot = 0; slot < 6; ++slot) {
        // The slot number is the place of home among the target's neighbours. It stays 0 if home
        // is not found there.
        if (target->neighbours[slot] == game.IndexOf(home)) {
            direction = slot;
            break;
        }
    }
    SGeneralData* commander = order.marching[order.commander];
    MarkGeneralActed(commander);
    DetachGeneralFromCountry(game, home, commander);
    commander->next = nullptr;
    SGeneralData* tail = commander;
    for (int i = 0; i < order.marchingCount; ++i) {
        SGeneralData* g = order.marching[i];
        // The commander already heads the chain, and adding him again would close it into a loop.
        if (g == nullptr || g == commander)
            continue;
        MarkGeneralActed(g);
        DetachGeneralFromCountry(game, home, g);
        g->next = nullptr;
        tail->next = g;
        tail = g;
    }
    if (!joining) {
        attacker.units = commander;
    } else {
        // A reference, so the assignments below change the slot in the battle supplies itself.
        SGeneralData*& slot = game.battle.supplies.supportUnits[coalition][direction];
        if (slot == nullptr) {
            slot = commander;
        } else if (IsRuler(game, commander)) {
            // The whole army goes in front: its last general is linked to those already waiting
            // before the slot is turned to the commander.
            tail->next = slot;
            slot = commander;
        } else {
            LastGeneralInList(slot)->next = commander;
        }
    }
    RideArmyHorse(game, home, target);
    // servingCount was taken before anyone left, so reaching it means that the country is empty
    // and loses its owner.
    if (order.marchingCount >= order.servingCount) {
        us->flags |= INFLUENCE_FLAG_COUNTRIES_CHANGED;
        ResetCountryOwnership(home);
        game.Presenter().RedrawCountryOnMap(game.IndexOf(home));
    }
    if (governorMarches && home->governor != nullptr) {
        // A human ruler picks the new governor with the country's caption shown.
        if (home->governor->next != nullptr) {
            // With only one general left there is nothing to choose, which is why this runs for
            // two or more.
            if (!computerRun)
                ShowCountryCaption(game, home);
            ReappointGovernor(game, home);
        }
        EndCountryTurn(game, home);
        us->flags |= INFLUENCE_FLAG_COUNTRIES_CHANGED;
    }
    // A negative order counts as zero and no more than the stock is taken, so the unsigned gold
    // cannot wrap below zero. The rice is treated alike.
    home->gold = static_cast<uint16_t>(home->gold - std::min<uint32_t>(std::max<int16_t>(order.gold, 0), home->gold));
    home->rice -= std::min(std::max(order.rice, 0), std::max(home->rice, 0));
    if (joining) {
        SBattleSupplies& supplies = game.battle.supplies;
        supplies.supportCountries[coalition][direction] = home;
        // The stocks rise up to their caps; a stock already above a cap is not cut down to it.
        const uint32_t gold = uint32_t{supplies.gold[coalition]} + static_cast<uint32_t>(std::max<int16_t>(order.gold, 0));
        const int64_t rice = int64_t{supplies.rice[coalition]} + std::max(order.rice, 0);
        // The sum is formed in a wider type and capped before it is narrowed back. The outer max
        // keeps the old stock if that was already above the cap.
        supplies.gold[coalition] = std::max(supplies.gold[coalition], static_cast<uint16_t>(std::min<uint32_t>(gold, GOLD_CAP)));
        supplies.rice[coalition] = std::max(supplies.rice[coalition], static_cast<int32_t>(std::min<int64_t>(rice, RICE_CAP)));
        // One human-run army is enough to put the joined side under human control. A computer army
        // leaves the setting as it is.
        if (!computerRun)
            game.battle.sides[game.battle.joinSide].computerControl = 0;
        // The battle under way lives in the target's record, so the changed state has to be
        // written back. The set-up of a new war below must not run for it.
        StoreCarriedBattleState(game, game.IndexOf(target));
        return;
    }
    attacker.influence = us;
    attacker.country = home;
    game.battle.supplies.gold[1] = static_cast<uint16_t>(std::clamp<int32_t>(order.gold, 0, GOLD_CAP));
    game.battle.supplies.rice[1] = std::clamp<int32_t>(order.rice, 0, RICE_CAP);
    SInfluenceData* owner = game.OwnerOf(target);
    defender.influence = owner;
    defender.country = target;
    // The target's own stocks stay in place for now, because DefenderWantsHelp still reads its
    // rice. AfterAttackStarted empties them.
    game.battle.supplies.gold[0] = target->gold;
    game.battle.supplies.rice[0] = target->rice;
    game.battle.supplies.weather = static_cast<uint8_t>(RandBelowByte(game, 4));
    game.battle.supplies.wind = static_cast<uint8_t>(RandBelowByte(game, 7));
    // Supplies and occupancy of an earlier battle over this country are wiped, so they cannot leak
    // into the new one.
    if (SCarriedBattleData* carried = game.CarriedBattle(game.IndexOf(target))) {
        std::memset(&carried->supplies, 0, sizeof(carried->supplies));
        std::memset(carried->occupancy, 0, sizeof(carried->occupancy));
    }
    StrainRelationsOnAttack(game, us, owner);
    attacker.computerControl = computerRun ? 1 : 0;
    // The search for helpers reads the attacker from here, so it must be set before
    // AfterAttackStarted runs.
    target->attacker = game.IndexOf(us);
    ReorderCountryGenerals(target, SORT_SOLDIERS);
    defender.computerControl = IsHumanInfluence(game, owner) && !IsCountryDelegated(target) ? 0 : 1;
}

void AfterAttackStarted(CRunningGame& game) {
    SCountryData* target = game.battle.country;
    SInfluenceData* us = game.turn.currentInfluence;
    if (target == nullptr || us == nullptr)
        return;
    // The partner is called before the defender asks for help, so RequestHelpAsDefender can see an
    // ally who already stands with the attacker.
    if (us->jointFrontPartner != NO_INFLUENCE && us->jointFrontTarget == game.IndexOf(target))
        TriggerJointFront(game);
    // An ownerless target (a war target left without an owner) has nobody to ask for help.
    if (game.OwnerOf(target) != nullptr && DefenderWantsHelp(game, target)) {
        // The request runs as the defender.
        SInfluenceData* savedInfluence = game.turn.currentInfluence;
        SGeneralData* savedRuler = game.turn.currentRuler;
        SCountryData* savedCountry = game.turn.currentCountry;
        SInfluenceData* defender = game.OwnerOf(target);
        // SendRequestedHelp takes the defender from game.turn, and SendHelpToBattle uses the trust
        // found there. All three values must be put back afterwards, or the attacker's turn would
        // go on as the defender.
        game.turn.currentInfluence = defender;
        game.turn.currentRuler = defender->ruler;
        game.turn.currentCountry = target;
        RequestHelpAsDefender(game, target);
        game.turn.currentInfluence = savedInfluence;
        game.turn.currentRuler = savedRuler;
        game.turn.currentCountry = savedCountry;
    }
    // StartAttack copied these stocks into the battle supplies, so leaving them here would count
    // them twice. This comes last, because the wish for help depends on the rice.
    target->gold = 0;
    target->rice = 0;
}

// A helper must border the target, not be besieged itself and have an idle general besides its
// governor. With needTroops that general must lead at least 3000 soldiers, the same minimum as in
// PickHelpingGenerals.
bool CanCountryHelpAtWar(CRunningGame& game, const SCountryData* country, bool needTroops) {
    const SCountryData* target = game.battle.country;
    if (country == nullptr || target == nullptr || IsCountryUnderAttack(country))
        return false;
    const uint8_t targetNumber = game.IndexOf(target);
    bool borders = false;
    for (uint8_t neighbour : country->neighbours)
        borders = borders || (neighbour == targetNumber);
    if (!borders || country->governor == nullptr)
        return false;
    int steps = 0;
    for (const SGeneralData* g = country->governor->next; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (IsGeneralIdle(g) && (!needTroops || g->soldiers >= 3000))
            return true;
    }
    return false;
}

int CollectHelpingCountries(CRunningGame& game, const SInfluenceData* influence, bool needTroops) {
    int count = 0;
    if (influence != nullptr) {
        // One step per country at most: a damaged chain that loops without a helper still ends.
        int steps = 0;
        for (SCountryData* c = influence->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
             c = c->nextCountry, ++steps) {
            if (CanCountryHelpAtWar(game, c, needTroops))
                game.lists.countries[count++] = c;
        }
    }
    // The list ends with a null entry, so a full one takes COUNTRY_COUNT + 1 places, which is the
    // size the callers copy. Each call overwrites the previous result.
    game.lists.countries[count] = nullptr;
    return count;
}

int ChooseHelpingGenerals(CRunningGame& game, SCountryData* country, int atMost) {
    return PickHelpingGenerals(game, country, atMost, true);
}

// Moves the marked candidates into the ally units of the defender (allySide 0) or the attacker
// (1). The marks must come from a pick made for this same country.
void SendHelpToBattle(CRunningGame& game, SCountryData* country, int allySide, int count) {
    SInfluenceData* owner = game.OwnerOf(country);
    if (owner == nullptr || allySide < 0 || allySide > 1)
        return;
    SBattleSide& side = game.battle.sides[allySide == 0 ? BATTLE_SIDE_DEFENDER_ALLY : BATTLE_SIDE_ATTACKER_ALLY];
    side.influence = owner;
    side.country = country;
    // The helper gains one point of trust for each general sent, up to 100.
    owner->trust = AddByteCapped(owner->trust, static_cast<uint32_t>(count), 100);
    SGeneralData*& head = game.battle.supplies.allyUnits[allySide];
    SGeneralData* tail = LastGeneralInList(head);
    int moved = 0;
    for (int i = 0; i < CANDIDATE_LIST_SIZE && game.lists.candidates[i] != nullptr && moved < count; ++i) {
        SGeneralData* g = game.lists.candidates[i];
        // Membership is checked again, so a mark on a general who no longer serves in this country
        // is passed over.
        if (game.lists.candidateMarks[i] == 0 || !IsGeneralInList(country->governor, g))
            continue;
        // Clearing the mark keeps the same general from being sent by a later call.
        game.lists.candidateMarks[i] = 0;
        ++moved;
        MarkGeneralActed(g);
        DetachGeneralFromCountry(game, country, g);
        g->next = nullptr;
        (tail == nullptr ? head : tail->next) = g;
        tail = g;
    }
    // The go-between: the envoy who asked for help, or the ruler who called his partner in.
    const SGeneralData* goBetween = allySide == 0 ? game.battle.supplies.waitingGeneral : game.turn.currentRuler;
    SInfluenceData* helped = game.battle.sides[allySide == 0 ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER].influence;
    // The attacker resents whoever helps the defender. For a joint-front partner the matching
    // strain is applied by TriggerJointFront.
    if (allySide == 0)
        RaiseHostility(game.battle.sides[BATTLE_SIDE_ATTACKER].influence, game.IndexOf(owner), 5);
    LowerHostility(helped, game.IndexOf(owner), 10);
    side.computerControl = IsHumanInfluence(game, owner) && !IsCountryDelegated(country) ? 0 : 1;
    const uint32_t trust = game.turn.currentInfluence != nullptr ? game.turn.currentInfluence->trust : 0;
    const uint32_t charm = goBetween != nullptr ? goBetween->charm : 0;
    // Trust and charm speed the help up: 70 and 80 make 150, three steps of 50, so it arrives on
    // day 3 and not on day 6. The inner min keeps the result from dropping below 0.
    game.battle.supplies.allyArrivalDay[allySide] = static_cast<uint8_t>(6 - std::min<uint32_t>((trust + charm) / 50, 6));
}

// Expects the defender as the current influence, which AfterAttackStarted arranges for its
// request.
void SendRequestedHelp(CRunningGame& game, SInfluenceData* ally) {
    SInfluenceData* defender = game.turn.currentInfluence;
    SCountryData* target = game.battle.country;
    if (ally == nullptr || defender == nullptr || target == nullptr)
        return;
    SInfluenceData* attacker = game.Influence(target->attacker);
    const bool human = IsHumanInfluence(game, ally) && !IsAllComputerGame(game);
    // A human ally is offered every country with an idle general, while the computer needs one
    // where somebody leads at least 3000 soldiers.
    const int helpers = CollectHelpingCountries(game, ally, !human);
    SCountryData* countries[COUNTRY_COUNT + 1] = {};
    std::copy(game.lists.countries, game.lists.countries + COUNTRY_COUNT + 1, countries);
    bool sent = false;
    if (human) {
        // The human ally picks the country the help comes from and the generals (none: he sends nothing).
        SCountryData* chosen = nullptr;
        const int count = ChooseHumanHelp(game, ally, countries, helpers, 4, chosen);
        if (count > 0) {
            SendHelpToBattle(game, chosen, 0, count);
            sent = true;
        }
    } else {
        for (int i = 0; i < helpers && !sent; ++i) {
            const int count = ChooseHelpingGenerals(game, countries[i], 4);
            if (count == 0)
                continue;
            // Counted before the sending, because SendHelpToBattle clears the marks this sum
            // relies on.
            const uint32_t soldiers = MarkedSoldiers(game);
            SendHelpToBattle(game, countries[i], 0, count);
            sent = true;
            // The notice is for onlookers and appears only when neither the attacker nor the
            // defender is a human influence.
            if (!IsHumanInfluence(game, attacker) && !IsHumanInfluence(game, defender)) {
                CText text;
                FormatText(text, GetMessageText(MSG_ALLY_SENDS_HELP), RulerName(ally), RulerName(defender), soldiers);
                game.Presenter().ShowNotice(text);
            }
        }
    }
    // An ally who sends nobody loses trust and earns the defender's hostility, whether he was
    // unwilling or unable.
    if (!sent) {
        LowerTrust(ally, 5);
        RaiseHostility(defender, game.IndexOf(ally), 5);
    }
}

// Only the references in the battle are dropped. The envoy himself is not put back into any
// country's list, so a caller that still needs him must take the pointer first.
void CancelRequestedHelp(CRunningGame& game) {
    game.battle.supplies.waitingGeneral = nullptr;
    game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].country = nullptr;
}
