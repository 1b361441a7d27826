/*
 * Makes the computer ruler's peaceful decisions: a prelude for the country whose turn it is, and a
 * longer round of diplomacy for the capital. Us, Here and Actor supply the influence, country and
 * general that act. The envoy actions share the one mission slot in the running game: Prepare
 * fills it, SendEnvoyMission plays it, and any result is read back from the slot afterwards. An
 * action that has used its general normally ends by advancing to the next actor and returns what
 * that advance reports. In the capital's round a true return stops everything, while false lets
 * the next action try.
 */
#include "game/AiDiplomacy.h"
#include "game/GameLimits.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/CountryTurn.h"
#include "game/CRunningGame.h"
#include "game/DiplomaticEffects.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"
#include "game/InfluenceChains.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using CText = orvik_plume::CFixedSizeString<256>;
using DiplomacyEntry = bool (*)(CRunningGame&, SAiTurn&);

// The order matters, because the capital's round starts at one of the first three entries and
// wraps around. Starting at entry 2 with four tries gives recruiting, scheming, contacting a
// sleeper and then seeking an ally.
constexpr std::array<DiplomacyEntry, 5> kAiDiplomacyActions = {AiSeekAlly, AiProposeJointFront,
                                                               AiRecruitForeignGeneral, AiScheme, AiContactSleeper};

constexpr uint32_t MSG_RECRUITED_FROM_HUMAN = 35;
constexpr uint32_t MSG_RECRUITED = 36;
constexpr uint32_t MSG_GAVE_UP_REALM = 37;
constexpr uint16_t WANDER_GOLD = 50;
constexpr uint32_t WANDER_RICE = 5000;

uint8_t UsNumber(CRunningGame& game) { return game.IndexOf(Us(game)); }

// The test against NO_INFLUENCE makes sure an ownerless country is never taken for ours.
bool IsOurCountry(CRunningGame& game, const SCountryData* country) {
    return country != nullptr && country->owner != NO_INFLUENCE && country->owner == UsNumber(game);
}

// Ownerless neighbours count here, while HasForeignNeighbour leaves them out. Neighbour numbers
// that give no country are skipped.
bool BordersForeignOrOwnerless(CRunningGame& game, const SCountryData* country) {
    for (uint8_t n : country->neighbours) {
        const SCountryData* neighbour = game.Country(n);
        if (neighbour != nullptr && !HaveSameOwner(neighbour, country))
            return true;
    }
    return false;
}

bool HasForeignNeighbour(CRunningGame& game, const SCountryData* country) {
    for (uint8_t n : country->neighbours) {
        const SCountryData* neighbour = game.Country(n);
        if (neighbour != nullptr && !IsCountryUnowned(neighbour) && !HaveSameOwner(neighbour, country))
            return true;
    }
    return false;
}

bool BordersOurs(CRunningGame& game, const SCountryData* country) {
    for (uint8_t n : country->neighbours) {
        if (IsOurCountry(game, game.Country(n)))
            return true;
    }
    return false;
}

// Fills the mission for the acting general and sends him.
SEnvoyMission& Prepare(CRunningGame& game, uint8_t kind, SCountryData* target, uint8_t answer) {
    SEnvoyMission& m = game.mission;
    // The whole slot is reset first, so that gold, a bribe or a target general from the previous
    // mission cannot leak into this one.
    m = SEnvoyMission{};
    m.kind = kind;
    m.envoy = Actor(game);
    m.targetCountry = target;
    m.targetInfluence = game.OwnerOf(target);
    m.answer = answer;
    // Callers add what their kind of mission needs, such as gold or a target general, and then
    // call SendEnvoyMission themselves.
    return m;
}

// 0 means yes and 1 means no. The reply is settled before the envoy leaves, which is how
// recruiting can drop a mission that is bound to be refused.
uint8_t Answer(CRunningGame& game, int32_t chance) { return RollPercent(game, chance) ? 0 : 1; }

bool GiftReceived(const SEnvoyMission& m) {
    if (m.result == ENVOY_TURNED_BACK || m.result == ENVOY_ESCAPED)
        return false;
    // Results below ENVOY_TURNED_BACK depend on the answer, and 1 or 3 means the gift was
    // declined. Any result above it other than an escape counts as received, so that gold stays
    // spent.
    return !(m.result < ENVOY_TURNED_BACK && (m.answer == 1 || m.answer == 3));
}

// A gift of gold to the influence's capital; the gold comes back when the gift was not received.
void SendGift(CRunningGame& game, SInfluenceData* target, uint16_t gold) {
    SCountryData* here = Here(game);
    SEnvoyMission& m = Prepare(game, ENVOY_GIFT, target->firstCountry, 0);
    m.gold = gold;
    // The gold leaves the treasury before the mission is played; callers have already checked that
    // there is an acting general and enough gold.
    here->gold = SubWordFloor(here->gold, gold);
    MarkGeneralActed(Actor(game));
    SendEnvoyMission(game);
    // The result is known only after the send, as Prepare leaves it at its default. A refund stops
    // at 30,000.
    if (!GiftReceived(game.mission))
        here->gold = AddWordCapped(here->gold, gold, 30000);
}

// A general another ruler might be turned from: not a ruler nor his kin, not a sleeper, his loyalty shaky.
bool IsWorkableGeneral(CRunningGame& game, SGeneralData* g, const SCountryData* country) {
    const SInfluenceData* his = game.InfluenceOf(g);
    const SGeneralData* ruler = his != nullptr ? his->ruler : nullptr;
    // The loyalty roll throws most loyal men out early: at loyalty 90 about nine in ten fail here.
    // As it is rolled anew on each call, the same general can pass once and fail the next time.
    if (IsRuler(game, g) || AreKin(g, ruler) || RollPercent(game, g->loyalty) ||
        (g->flags & GENERAL_FLAG_SLEEPER) != 0)
        return false;
    // With a distance of 5 the limit is 85, so loyalty 84 passes and 90 does not.
    if (g->loyalty < CompatibilityDistance(g, ruler) + 80)
        return true;
    // A governor gets a second chance that grows as his loyalty falls: at loyalty 90 it is 10
    // percent.
    return country->governor == g && RollPercent(game, 100 - g->loyalty);
}

SGeneralData* FindWorkableGeneral(CRunningGame& game, const SCountryData* country) {
    // The first general in list order who passes is taken, not the least loyal one.
    for (SGeneralData* g : ServingOf(country)) {
        if (IsWorkableGeneral(game, g, country))
            return g;
    }
    return nullptr;
}

// Hands the general's soldiers to the other serving generals of the country in list order, each up to
// 10,000; what does not fit is lost. He keeps none, with training 100.
void HandSoldiersOn(SCountryData* country, SGeneralData* from) {
    uint32_t left = from->soldiers;
    for (SGeneralData* g : ServingOf(country)) {
        if (g == from || left == 0)
            continue;
        // Limiting the count to the cap first keeps the subtraction from going below zero. With
        // 12,000 to hand on, a general with 4,000 takes 6,000, one with 9,500 takes 500, and the
        // other 5,500 are lost if nobody follows.
        const uint32_t room = SOLDIER_CAP - std::min<uint16_t>(g->soldiers, SOLDIER_CAP);
        const uint32_t given = std::min(room, left);
        g->soldiers = static_cast<uint16_t>(g->soldiers + given);
        left -= given;
    }
    from->soldiers = 0;
    from->training = 100;
}

bool IsUnreliable(CRunningGame& game, const SGeneralData* g) {
    // Sleepers are judged from the side of the influence whose turn it is, not the country's
    // owner. A sleeper of ours in a foreign country therefore lowers that country's computed
    // strength, while another ruler's sleeper does not by that alone.
    const bool ourSleeper = (g->flags & GENERAL_FLAG_SLEEPER) != 0 && g->sleeperFor == UsNumber(game);
    // The upper four bits of busy mark a general as unreliable whatever his loyalty. Otherwise
    // loyalty 70 with duty 30 makes 100, which is under the limit.
    return (g->busy >> 4) != 0 || ourSleeper || g->loyalty + g->duty < 105;
}

void KeepWarTargetUp(CRunningGame& game) {
    SCountryData* here = Here(game);
    const uint8_t us = UsNumber(game);
    if (const SCountryData* t = game.Country(here->warTarget)) {
        // A target of our own is kept only while it is under attack with a weak defender. A
        // foreign target is kept while it is at peace, or while we are the attacker there and
        // flagged weak. An ownerless one is dropped at once.
        bool stale;
        if (IsCountryUnowned(t))
            stale = true;
        else if (t->owner == us)
            stale = !(IsCountryUnderAttack(t) && (t->countryFlags & COUNTRY_FLAG_DEFENDER_WEAK) != 0);
        else
            stale = IsCountryUnderAttack(t) &&
                    !(t->attacker == us && (t->countryFlags & COUNTRY_FLAG_ATTACKER_WEAK) != 0);
        if (stale)
            here->warTarget = NO_COUNTRY;
    }
    // This second pass may replace a target that was still valid: a neighbouring battle in which
    // our side is weak comes first, and the first one found wins. The neighbours sit in a shared
    // working list, so nothing in the loop may refill it.
    const int count = CollectNeighbourCountries(game, here);
    for (int i = 0; i < count; ++i) {
        const SCountryData* n = game.lists.neighbours[i];
        if (!IsCountryUnderAttack(n))
            continue;
        const bool oursWeak = n->owner == us && (n->countryFlags & COUNTRY_FLAG_DEFENDER_WEAK) != 0;
        const bool ourAttack = n->attacker == us && (n->countryFlags & COUNTRY_FLAG_ATTACKER_WEAK) != 0;
        if (oursWeak || ourAttack) {
            here->warTarget = game.IndexOf(n);
            break;
        }
    }
}

}  // namespace

// The governor counts most, and unreliable generals are subtracted. A governor with 7,000 soldiers
// gives 100, a reliable general with 9,000 adds 100 and an unreliable one with 9,000 takes 60 off,
// leaving 140. The floor at 0 applies at each step, so list order can change the sum. Without a
// governor the strength is 0.
uint32_t CalcDefenceStrength(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr || country->governor == nullptr)
        return 0;
    int64_t strength = country->governor->soldiers / 70;
    for (SGeneralData* g : ServingOf(country)) {
        if (g == country->governor)
            continue;
        if (IsUnreliable(game, g))
            strength = std::max<int64_t>(0, strength - g->soldiers / 150);
        else
            strength += g->soldiers / 90;
    }
    return static_cast<uint32_t>(strength);
}

// Works like CalcDefenceStrength, but on unit attack values with divisors 7, 9 and 15. Each
// division drops its remainder for each general separately.
uint32_t CalcAttackStrength(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr || country->governor == nullptr)
        return 0;
    int64_t strength = CalcUnitAttackValue(country->governor) / 7;
    for (SGeneralData* g : ServingOf(country)) {
        if (g == country->governor)
            continue;
        if (IsUnreliable(game, g))
            strength = std::max<int64_t>(0, strength - CalcUnitAttackValue(g) / 15);
        else
            strength += CalcUnitAttackValue(g) / 9;
    }
    return static_cast<uint32_t>(strength);
}

// ---- prelude ----

bool RunAiCountryPrelude(CRunningGame& game, SAiTurn& turn) {
    // Runs ahead of the random exit below, so the war target is brought up to date even when the
    // rest of the prelude is skipped.
    KeepWarTargetUp(game);
    if (IsAllComputerGame(game) && !IsStrongRuler(Us(game)) && RollPercent(game, 35))
        return false;
    for (auto step : {AiBuyRiceForTroops, AiSendTransport, AiSendGiftToAlly}) {
        // A step returns -1 when it did nothing, 0 when it acted and the country's turn can go on,
        // and 1 when the advance to another actor ended it. At most one step acts per prelude, and
        // after a 0 the two closing steps still run.
        const int acted = step(game, turn);
        if (acted == 1)
            return true;
        if (acted == 0)
            break;
    }
    ChooseCourtedAlly(game);
    // The chance is 25 percent per level, so level 2 gives 50.
    if (!IsHumanInfluence(game, Us(game)) && RollPercent(game, static_cast<int32_t>(25 * Level(game))))
        ReappointGovernor(game, Here(game));
    return false;
}

int AiBuyRiceForTroops(CRunningGame& game, SAiTurn& turn) {
    SCountryData* c = Here(game);
    if (Actor(game) == nullptr || !CurrentCountryHasMerchant(game) || c->ricePrice == 0)
        return -1;
    // The need, a, is never below 200. With a of 300, virtue 100 and 70,000 rice, the divisor is
    // 700 and stock is 100, so 200 units are lacking.
    const uint32_t a = std::max<uint32_t>(GetCountryTroopsInHundreds(c), 200);
    const uint32_t virtue = game.turn.currentRuler != nullptr ? game.turn.currentRuler->virtue : 0;
    // Negative rice is treated as none before the unsigned cast, and the constant 400 keeps the
    // divisor above zero even without a current ruler.
    const uint32_t stock = static_cast<uint32_t>(std::max(c->rice, 0)) / (virtue * 3 + 400);
    if (stock >= a)
        return -1;
    const uint32_t byGold = PercentOf(PercentOf(c->gold, 60), c->ricePrice);
    const uint32_t byRoom = static_cast<uint32_t>(RICE_CAP - std::clamp(c->rice, 0, RICE_CAP)) / 100;
    // The purchase is held to three limits: what 60 percent of the gold pays for, the room left
    // under the rice cap, and the shortage itself.
    const uint32_t g = std::min({byGold, byRoom, a - stock});
    // A small purchase is not worth a general's action: with a of 300, anything up to 60 units is
    // skipped.
    if (g <= a / 5)
        return -1;
    MarkGeneralActed(Actor(game));
    BuyRice(game, static_cast<int32_t>(100 * g));
    return AdvanceAiActor(game, turn) ? 1 : 0;
}

int AiSendTransport(CRunningGame& game, SAiTurn& turn) {
    SCountryData* here = Here(game);
    if (Actor(game) == nullptr)
        return -1;
    SCountryData* destination = nullptr;
    bool besiegedHelp = false;
    SShipment cargo;
    // Without a fixed destination in countryByte30 our other countries are searched in chain
    // order, and the first that qualifies is taken.
    if (here->countryByte30 == NO_COUNTRY) {
        for (SCountryData* c : CountriesOf(Us(game))) {
            if (c == here)
                continue;
            if (IsCountryUnderAttack(c)) {
                // A besieged country gets help only while flagged short of rice. It receives a
                // third of our rice and no gold, and this path skips the random refusal and the
                // treasury checks further down. The flag is cleared only three times in ten, so
                // further transports may follow.
                if ((c->trade & COUNTRY_TRADE_SHORT_OF_RICE) == 0)
                    continue;
                destination = c;
                besiegedHelp = true;
                cargo.gold = 0;
                cargo.rice = std::max(here->rice, 0) / 3;
                if (RollPercent(game, 30))
                    c->trade &= static_cast<uint8_t>(~COUNTRY_TRADE_SHORT_OF_RICE);
                break;
            }
            const size_t serving = ServingOf(c).size();
            // Six serving generals make a country short below 900 gold, and 10,000 soldiers make
            // it short below 20,000 rice.
            const bool short_ = c->gold < 150 * serving || std::max(c->rice, 0) / 2 < static_cast<int32_t>(SumCountrySoldiers(c));
            if (!short_)
                continue;
            // A country surrounded by our own land is usually passed over, with a 15 percent
            // chance of being supplied anyway.
            if (BordersForeignOrOwnerless(game, c) || RollPercent(game, 15)) {
                destination = c;
                break;
            }
        }
        if (destination == nullptr)
            return -1;
    } else {
        SCountryData* help = game.Country(here->countryByte30);
        // A fixed destination that is no longer ours is cleared, so that the next call goes back
        // to searching. One that is merely under attack keeps its place and gets nothing for now.
        if (help == nullptr || IsCountryUnowned(help) || !IsOurCountry(game, help)) {
            here->countryByte30 = NO_COUNTRY;
            return -1;
        }
        if (IsCountryUnderAttack(help))
            return -1;
        destination = help;
    }
    if (!besiegedHelp) {
        if (RollPercent(game, 75))
            return -1;
        const uint32_t serving = static_cast<uint32_t>(ServingOf(here).size());
        // A country with a foreign neighbour must hold at least 2,000 gold before it gives any
        // away, and every sender must hold 200 per serving general.
        if (!(!HasForeignNeighbour(game, here) || here->gold >= 2000) || here->gold < 200 * serving)
            return -1;
        // Gold and rice are rolled separately, each at 20 to 39 percent of the largest transfer
        // allowed. The rice product is formed in 64 bits so that it cannot overflow.
        cargo.gold = static_cast<uint16_t>(PercentOf(GetMaxGoldTransfer(game, destination), RandBelow(game, 20) + 20));
        cargo.rice = static_cast<int32_t>(int64_t{GetMaxRiceTransfer(game, destination)} *
                                          (RandBelow(game, 20) + 20) / 100);
    }
    MarkGeneralActed(Actor(game));
    LoadShipment(here, cargo);
    SEnvoyMission& m = Prepare(game, ENVOY_TRANSPORT, destination, 0);
    m.gold = cargo.gold;
    m.rice = static_cast<uint32_t>(cargo.rice);
    SendEnvoyMission(game);
    // Only an envoy who escaped brings the cargo home; after any other result it is not credited
    // back here.
    if (game.mission.result == ENVOY_ESCAPED)
        DeliverShipment(here, cargo);
    return AdvanceAiActor(game, turn) ? 1 : 0;
}

int AiSendGiftToAlly(CRunningGame& game, SAiTurn& turn) {
    SCountryData* here = Here(game);
    SInfluenceData* us = Us(game);
    if (Actor(game) == nullptr || here->gold < 2000 || RollPercent(game, 85))
        return -1;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* other = game.Influence(i);
        if (other == us || other->ruler == nullptr || !IsAlliedWith(game, us, other) ||
            !CanRulerReceiveEnvoy(game, other) || other->strength < us->strength)
            continue;
        // The limit is rolled between 10 and 50, so allies who resent us more are likelier to get
        // a gift. At hostility 30, 20 of the 41 possible rolls pass.
        if (HostilityToward(game, other, us) <= static_cast<int32_t>(RandBelow(game, 41)) + 10)
            continue;
        // The check for 2,000 gold above keeps the bound positive. With exactly 2,000 the roll
        // spans 100 to 1,999 and is then cut to 1,000, so gifts of the full 1,000 are common.
        const uint16_t gold = static_cast<uint16_t>(std::min<uint32_t>(RandBelow(game, here->gold - 100u) + 100, 1000));
        SendGift(game, other, gold);
        return AdvanceAiActor(game, turn) ? 1 : 0;
    }
    return -1;
}

void ChooseCourtedAlly(CRunningGame& game) {
    SInfluenceData* us = Us(game);
    // A choice already made is kept; AiCourtRuler clears it once the alliance exists.
    if (us->courtedAlly != NO_INFLUENCE)
        return;
    const SCountryData* best = nullptr;
    uint32_t bestStrength = 0;
    for (uint8_t n : Here(game)->neighbours) {
        const SCountryData* c = game.Country(n);
        if (c == nullptr || IsCountryUnowned(c) || IsOurCountry(game, c) || IsCountryUnderAttack(c) ||
            IsAlliedWith(game, us, game.OwnerOf(c)))
            continue;
        uint32_t strength = CalcDefenceStrength(game, c);
        // Human neighbours count half as strong again, so they are picked more readily: 100
        // becomes 150.
        if (IsHumanInfluence(game, game.OwnerOf(c)))
            strength = strength * 150 / 100;
        if (best == nullptr || strength > bestStrength) {
            best = c;
            bestStrength = strength;
        }
    }
    if (best == nullptr)
        return;
    // The neighbour is courted only if it outweighs us by a margin. With 100 hundreds of troops
    // its strength must exceed 120, or 150 when our ruler is strong.
    const uint32_t ours = GetCountryTroopsInHundreds(Here(game)) * (IsStrongRuler(us) ? 15 : 12);
    if (ours < 10 * bestStrength)
        us->courtedAlly = best->owner;
}

// ---- the capital's diplomacy ----

bool RunAiCapitalDiplomacy(CRunningGame& game, SAiTurn& turn) {
    SInfluenceData* us = Us(game);
    // Comes first because seeking allies, courting and scheming all read mainEnemy.
    UpdateAiEnemies(game);
    // Level 3 gives a 50 percent chance of the housekeeping below. Wandering is considered first,
    // since giving up the realm leaves no capital to run the rest for.
    if (RollPercent(game, static_cast<int32_t>(10 * Level(game) + 20))) {
        if (AiConsiderWandering(game))
            return true;
        ChooseAiStrategist(game);
        if (ExposeSleepers(game, turn))
            return true;
    }
    uint32_t tries;
    if (IsStrongRuler(us))
        tries = 6;
    else if (IsAllComputerGame(game))
        tries = 2 + RandBelow(game, 2 * Level(game) - 1);
    else
        tries = 2 * Level(game);
    // Half the serving generals, plus 0 or 1, can be spent: seven give 3 or 4. An action that
    // returns false without sending anyone uses up its share too.
    uint32_t budget = static_cast<uint32_t>(ServingOf(Here(game)).size()) / 2 + RandBelow(game, 2);
    const uint32_t start = RandBelow(game, 3);
    // Each call spends one try and one of the budget's envoys.
    for (uint32_t i = 0; i < tries && budget > 0; ++i, --budget) {
        if (kAiDiplomacyActions[(start + i) % kAiDiplomacyActions.size()](game, turn))
            return true;
        // An action may return false after its mission was played, so ownership and the end of the
        // turn are checked again before the next one.
        if (Here(game)->owner != UsNumber(game) || ShouldEndCountryTurn(game))
            return true;
    }
    return false;
}

void UpdateAiEnemies(CRunningGame& game) {
    SInfluenceData* us = Us(game);
    const int32_t level = static_cast<int32_t>(Level(game));
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* other = game.Influence(i);
        if (other == us || other->ruler == nullptr)
            continue;
        // At level 2 hostility above 80 makes a main enemy, and it is forgotten only below 25. The
        // wide gap keeps the choice from flipping back and forth. An existing alliance is broken
        // before the enemy is set.
        if (us->hostility[i] > 90 - 5 * level && us->mainEnemy == NO_INFLUENCE) {
            if (IsAlliedWith(game, us, other))
                BreakAlliance(game, us, other, true);
            us->mainEnemy = i;
        }
        SInfluenceData* enemy = game.Influence(us->mainEnemy);
        // The null test has to come before hostility is indexed, because mainEnemy may be
        // NO_INFLUENCE.
        if (enemy != nullptr && us->hostility[us->mainEnemy] < 35 - 5 * level)
            ForgetGrudgeAgainst(game, us, enemy);
    }
}

bool AiConsiderWandering(CRunningGame& game) {
    SInfluenceData* us = Us(game);
    SCountryData* here = Here(game);
    // Only a ruler down to his last country, with discontented people and an almost empty
    // treasury, thinks of leaving.
    if (us->firstCountry != here || here->nextCountry != nullptr || here->peopleLoyalty > 20 || here->gold > 100)
        return false;
    uint32_t strongest = 0;
    for (uint8_t n : here->neighbours) {
        const SCountryData* c = game.Country(n);
        if (c != nullptr && !IsCountryUnowned(c) && !IsOurCountry(game, c))
            strongest = std::max(strongest, CalcDefenceStrength(game, c));
    }
    // A strongest neighbour of 300 gives 100, so a ruler with more than 100 hundreds of troops
    // stays. The cap of 450 means that above 150 hundreds no neighbour can drive him out.
    if (std::min<uint32_t>(strongest, 450) / 3 < GetCountryTroopsInHundreds(here))
        return false;
    // A battle anywhere on the map puts the decision off; up to this point nothing has been
    // changed.
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        if (IsCountryUnderAttack(game.Country(i)))
            return false;
    }
    const uint8_t number = UsNumber(game);
    us->jointFrontPartner = NO_INFLUENCE;
    // Joint fronts are cancelled from both sides, so that no other ruler keeps a partner without a
    // realm.
    CancelJointFrontsOn(game, number);
    // The serving list goes with the ruler as his party.
    for (SGeneralData* g : ServingOf(here))
        g->country = NO_COUNTRY;
    RemoveCountryFromChain(us, here);
    ResetCountryOwnership(here);
    game.Presenter().RedrawCountryOnMap(game.IndexOf(here));
    us->location = game.IndexOf(here);
    // The wandering party starts with fixed amounts of gold and rice, whatever the abandoned
    // country still held.
    us->influenceWord2 = WANDER_GOLD;
    us->influenceDword = WANDER_RICE;
    us->flags |= INFLUENCE_FLAG_GAVE_UP_COUNTRIES;
    PlayFailureSe(game);
    CText text;
    FormatText(text, GetMessageText(MSG_GAVE_UP_REALM), us->ruler != nullptr ? us->ruler->name : "");
    game.Presenter().ShowNotice(text);
    return true;
}

void ChooseAiStrategist(CRunningGame& game) {
    SInfluenceData* us = Us(game);
    SGeneralData* best = nullptr;
    int steps = 0;
    // The step count bounds the walk, so even a chain that loops back on itself ends.
    for (SCountryData* c = Here(game); c != nullptr && steps < COUNTRY_COUNT; c = c->nextCountry, ++steps) {
        for (SGeneralData* g : ServingOf(c)) {
            if (g != us->ruler && g->intellect >= 80 && (best == nullptr || g->intellect > best->intellect))
                best = g;
        }
    }
    // On a tie the first one met is kept. If nobody reaches intellect 80, the present strategist
    // stays.
    if (best != nullptr)
        us->strategist = best;
}

bool ExposeSleepers(CRunningGame& game, SAiTurn& turn) {
    SInfluenceData* us = Us(game);
    const uint8_t usNumber = UsNumber(game);
    const int32_t insight = static_cast<int32_t>(GetInsight(us));
    bool exposedAny = false;
    for (SCountryData* c : CountriesOf(us)) {
        if (IsCountryUnderAttack(c))
            continue;
        for (SGeneralData* g : ServingOf(c)) {
            // Governors are never examined, so a sleeper who has risen to governor stays hidden
            // from this check.
            if (g == c->governor)
                continue;
            bool exposed = false;
            bool disarmed = false;
            if ((g->flags & GENERAL_FLAG_SLEEPER) != 0 && g->sleeperFor != usNumber) {
                if ((g->flags & GENERAL_FLAG_EXPOSED_SLEEPER) != 0) {
                    exposed = RollPercent(game, 100);
                } else {
                    // The sleeper's intellect is averaged with his master's insight. With our
                    // insight 80 against 60 and 70, theirs is 65 and the edge 15, giving 30 to 34
                    // percent. With no edge there is still a chance of 0 to 4.
                    const int32_t theirs = (g->intellect + static_cast<int32_t>(GetInsight(game.Influence(g->sleeperFor)))) / 2;
                    const int32_t edge = std::max(0, insight - theirs);
                    exposed = RollPercent(game, 2 * edge + static_cast<int32_t>(RandBelow(game, 5)));
                }
            } else if ((g->busy >> 4) != 0) {
                // Such a general loses only his soldiers and stays in service. At insight 90 the
                // chance is 30 percent.
                disarmed = RollPercent(game, insight / 3);
            }
            if (!exposed && !disarmed)
                continue;
            // The soldiers are shared out before he is detached, so that the country keeps as many
            // as its other generals can hold.
            HandSoldiersOn(c, g);
            if (exposed) {
                exposedAny = true;
                DetachGeneralFromCountry(game, c, g);
                ReleaseGeneral(game, c, g);
            }
        }
    }
    // Removing generals changes who can act, so the choice of actor starts over. If nobody was
    // exposed, the actor is left alone.
    return exposedAny && AdvanceAiActorFromStart(game, turn);
}

// ---- the diplomacy entries ----

bool AiSeekAlly(CRunningGame& game, SAiTurn& turn) {
    SInfluenceData* us = Us(game);
    if (us->courtedAlly == NO_INFLUENCE || us->courtedAlly == us->mainEnemy)
        return false;
    return AiCourtRuler(game, turn, game.Influence(us->courtedAlly));
}

bool AiCourtRuler(CRunningGame& game, SAiTurn& turn, SInfluenceData* target) {
    SInfluenceData* us = Us(game);
    if (Actor(game) == nullptr)
        return AdvanceAiActor(game, turn);
    if (target == nullptr)
        return false;
    // Reached again after a successful courtship, this clears the goal, which lets
    // ChooseCourtedAlly pick another ruler.
    if (IsAlliedWith(game, us, target)) {
        us->courtedAlly = NO_INFLUENCE;
        return false;
    }
    if (!CanRulerReceiveEnvoy(game, target) || us->mainEnemy == game.IndexOf(target))
        return false;
    SCountryData* here = Here(game);
    // A hostile ruler may be softened with a gift instead of being asked outright. More than 300
    // gold keeps the bound below positive: with 500 the gift is 100 to 399.
    if (HostilityToward(game, target, us) > 60 && here->gold > 300 && RollPercent(game, 30)) {
        const uint16_t gold = static_cast<uint16_t>(std::min<uint32_t>(RandBelow(game, here->gold - 200u) + 100, 1000));
        SendGift(game, target, gold);
    } else {
        Prepare(game, ENVOY_ALLIANCE, target->firstCountry, Answer(game, CalcAllianceChance(game, target, Actor(game))));
        MarkGeneralActed(Actor(game));
        SendEnvoyMission(game);
    }
    return AdvanceAiActor(game, turn);
}

bool AiRecruitForeignGeneral(CRunningGame& game, SAiTurn& turn) {
    SInfluenceData* us = Us(game);
    SGeneralData* envoy = Actor(game);
    if (envoy == nullptr)
        return AdvanceAiActor(game, turn);
    SGeneralData* target = nullptr;
    SCountryData* targetCountry = nullptr;
    // Each attempt draws an influence at random, possibly the same one again, and searches its
    // countries until one workable general is found. Higher levels get more attempts.
    for (uint32_t attempt = 0; attempt < Level(game) && target == nullptr; ++attempt) {
        const int count = CollectInfluences(game, false, false);
        if (count == 0)
            break;
        SInfluenceData* victim = game.lists.influences[RandBelow(game, static_cast<uint32_t>(count))];
        for (SCountryData* c : CountriesOf(victim)) {
            if (IsCountryUnderAttack(c))
                continue;
            if ((target = FindWorkableGeneral(game, c)) != nullptr) {
                targetCountry = c;
                break;
            }
        }
    }
    if (target == nullptr)
        return false;
    SCountryData* here = Here(game);
    // The first case that applies wins: the ruler's own visit, then a horse, then gold, with the
    // plain letter as the fallback.
    uint8_t bribe = BRIBE_LETTER;
    if (IsRuler(game, envoy) && RollPercent(game, envoy->power))
        bribe = BRIBE_NONE_RULER;
    else if (here->horses > 0 && RollPercent(game, target->power))
        bribe = BRIBE_HORSE;
    else if (here->gold > 500 && RollPercent(game, 10))
        bribe = BRIBE_GOLD;
    const uint8_t answer = Answer(game, CalcRecruitChance(game, target, envoy, bribe));
    // A strategist foresees most refusals. At a 30 percent chance of success, 70 in 100 attempts
    // would fail, 56 of those are called off, and only 14 still go out in vain.
    if (us->strategist != nullptr && answer != 0 && RollPercent(game, 80))
        return false;
    SInfluenceData* victim = game.OwnerOf(targetCountry);
    SEnvoyMission& m = Prepare(game, ENVOY_RECRUIT, targetCountry, answer);
    m.bribeKind = bribe;
    m.targetGeneral = target;
    if (bribe == BRIBE_GOLD)
        m.gold = 100;
    MarkGeneralActed(envoy);
    SendEnvoyMission(game);
    const uint8_t result = game.mission.result;
    // The bribe is spent once the envoy has got through, even if the general refuses; one who was
    // turned back or escaped still has it.
    if (result != ENVOY_TURNED_BACK && result != ENVOY_ESCAPED) {
        if (bribe == BRIBE_HORSE && here->horses > 0)
            --here->horses;
        else if (bribe == BRIBE_GOLD)
            here->gold = SubWordFloor(here->gold, 100);
    }
    if (result < ENVOY_TURNED_BACK && answer == 0) {
        const bool human = IsHumanInfluence(game, victim);
        CText text;
        FormatText(text, GetMessageText(human ? MSG_RECRUITED_FROM_HUMAN : MSG_RECRUITED),
                   victim != nullptr && victim->ruler != nullptr ? victim->ruler->name : "", target->name,
                   us->ruler != nullptr ? us->ruler->name : "");
        // The sound takes the human player's side: losing a general to us is a failure for him.
        if (human)
            PlayFailureSe(game);
        else
            PlaySuccessSe(game);
        game.Presenter().ShowNotice(text);
    }
    return AdvanceAiActor(game, turn);
}

bool AiScheme(CRunningGame& game, SAiTurn& turn) {
    SInfluenceData* enemy = game.Influence(Us(game)->mainEnemy);
    if (enemy == nullptr || enemy->ruler == nullptr)
        return false;
    for (SCountryData* c : CountriesOf(enemy)) {
        // Only the first suitable border country is tried; if the scheme there comes to nothing,
        // later countries are not considered.
        if (!IsCountryUnderAttack(c) && BordersOurs(game, c))
            return AiSchemeAgainst(game, turn, c);
    }
    return false;
}

bool AiSchemeAgainst(CRunningGame& game, SAiTurn& turn, SCountryData* country) {
    SGeneralData* envoy = Actor(game);
    if (country == nullptr || IsCountryUnderAttack(country) || envoy == nullptr)
        return false;
    SGeneralData* mark = FindWorkableGeneral(game, country);
    if (mark == nullptr)
        return false;
    if (RollPercent(game, 20)) {
        // The result is ignored: whether or not an agent left, the actor is chosen again from the
        // start, as the serving list may have lost a man.
        AiSendSleeperAgent(game, turn, country);
        return AdvanceAiActorFromStart(game, turn);
    }
    SInfluenceData* owner = game.OwnerOf(country);
    if (IsAlliedWith(game, Us(game), owner) && RollPercent(game, 50))
        return false;
    uint8_t kind;
    SGeneralData* worked;
    int32_t chance;
    // Half the time discord is sown. Otherwise the governor decides: if he is a ruler, a forged
    // letter goes to the workable general, and if not, the scheme is aimed at the governor
    // himself, who need not have passed the workable test.
    if (RollPercent(game, 50)) {
        kind = ENVOY_SOW_DISCORD;
        worked = mark;
        chance = CalcDoubleCrossChance(game, owner, mark, envoy);
    } else if (IsRuler(game, country->governor)) {
        kind = ENVOY_FORGED_LETTER;
        worked = mark;
        chance = CalcForgedLetterChance(game, owner, mark, envoy);
    } else {
        kind = ENVOY_TIGER_WOLF;
        worked = country->governor;
        chance = CalcTigerWolfChance(game, owner, worked, envoy);
    }
    SEnvoyMission& m = Prepare(game, kind, country, Answer(game, chance));
    m.targetGeneral = worked;
    MarkGeneralActed(envoy);
    SendEnvoyMission(game);
    return AdvanceAiActor(game, turn);
}

bool AiSendSleeperAgent(CRunningGame& game, SAiTurn&, SCountryData* target) {
    SCountryData* here = Here(game);
    const std::vector<SGeneralData*> serving = ServingOf(here);
    if (serving.size() < 6 || target == nullptr)
        return false;
    SGeneralData* agent = nullptr;
    // The first general in the list is never sent. The agent must be fully loyal and have no stat
    // of 80 or more, so the country gives up nobody outstanding.
    for (size_t i = 1; i < serving.size(); ++i) {
        SGeneralData* g = serving[i];
        if (g->loyalty == 100 && IsGeneralAvailable(g) && GetHighestStat(g) < 80 &&
            !AreKin(g, game.turn.currentRuler)) {
            agent = g;
            break;
        }
    }
    if (agent == nullptr)
        return false;
    const uint8_t us = UsNumber(game);
    const std::vector<SGeneralData*> there = ServingOf(target);
    const size_t planted = static_cast<size_t>(std::count_if(there.begin(), there.end(), [us](const SGeneralData* g) {
        return (g->flags & GENERAL_FLAG_SLEEPER) != 0 && g->sleeperFor == us;
    }));
    // With eight generals there, two of our sleepers still allow a third, but three do not. All
    // refusals come before the agent is detached, so a false return leaves the game unchanged.
    if (planted > there.size() / 4)
        return false;
    DetachGeneralFromCountry(game, here, agent);
    agent->flags &= static_cast<uint8_t>(~GENERAL_FLAG_STIRRED);
    agent->busy &= 0x0F;
    if (Us(game)->strategist == agent)
        Us(game)->strategist = nullptr;
    // A man already working for another ruler is not turned into our sleeper; he is simply
    // released in the target country.
    if ((agent->flags & GENERAL_FLAG_SLEEPER) != 0 && agent->sleeperFor != us) {
        ReleaseGeneral(game, target, agent);
        return true;
    }
    HandSoldiersOn(here, agent);
    agent->savedServiceYears = agent->serviceYears;
    AddFreeGeneral(game, target, agent);
    agent->flags |= GENERAL_FLAG_SLEEPER;
    // The flag and sleeperFor belong together, as the checks in this code read sleeperFor only
    // when the flag is set.
    agent->sleeperFor = us;
    return true;
}

bool AiProposeJointFront(CRunningGame& game, SAiTurn& turn) {
    SInfluenceData* us = Us(game);
    if (Actor(game) == nullptr)
        return AdvanceAiActor(game, turn);
    // An outdated agreement is sorted out first, because a partner that still stands blocks any
    // new proposal.
    ValidateJointFront(game);
    if (us->jointFrontPartner != NO_INFLUENCE)
        return false;
    const int32_t level = static_cast<int32_t>(Level(game));
    for (SCountryData* c : CountriesOf(us)) {
        SCountryData* target = game.Country(c->warTarget);
        if (IsCountryUnderAttack(c) || target == nullptr)
            continue;
        // A target that is ownerless or already ours is cleared, and the search goes on with our
        // next country. A target under attack ends the whole search instead.
        if (IsCountryUnowned(target) || IsOurCountry(game, target)) {
            c->warTarget = NO_COUNTRY;
            continue;
        }
        if (IsCountryUnderAttack(target))
            return false;
        SInfluenceData* partner = nullptr;
        for (uint8_t n : target->neighbours) {
            const SCountryData* side = game.Country(n);
            if (side == nullptr || IsCountryUnowned(side) || IsOurCountry(game, side) ||
                side->owner == target->owner || IsCountryUnderAttack(side))
                continue;
            SInfluenceData* owner = game.OwnerOf(side);
            int32_t hostility = HostilityToward(game, owner, us);
            // The main enemy's hostility counts double: at level 3 the limit is 60, so his 35
            // becomes 70 and rules him out unless he is allied with us.
            if (us->mainEnemy == side->owner)
                hostility *= 2;
            if (IsAlliedWith(game, us, owner) || hostility < 90 - 10 * level) {
                partner = owner;
                break;
            }
        }
        if (partner == nullptr || RollPercent(game, 30))
            return AiSchemeAgainst(game, turn, target);
        if (!CanRulerReceiveEnvoy(game, partner))
            return true;
        // For a ruler who is already an ally this returns false at once without spending an envoy.
        // Otherwise it sends a gift or an alliance request, so the alliance and the acting general
        // must both be checked again before the joint front is proposed.
        if (AiCourtRuler(game, turn, partner))
            return true;
        if (!IsAlliedWith(game, us, partner) || Actor(game) == nullptr)
            return false;
        SEnvoyMission& m =
            Prepare(game, ENVOY_JOINT_FRONT, partner->firstCountry, Answer(game, CalcJointFrontChance(game, partner, Actor(game))));
        m.jointTargetCountry = target;
        MarkGeneralActed(Actor(game));
        SendEnvoyMission(game);
        return AdvanceAiActor(game, turn);
    }
    return false;
}

bool AiContactSleeper(CRunningGame& game, SAiTurn& turn) {
    if (Actor(game) == nullptr)
        return false;
    const uint8_t us = UsNumber(game);
    // Every country is searched, our own included, and the first sleeper of ours not yet contacted
    // is visited. Answer 0 is passed directly, so no chance is rolled here for his reply.
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* c = game.Country(i);
        if (IsCountryUnderAttack(c))
            continue;
        for (SGeneralData* g : ServingOf(c)) {
            if ((g->flags & GENERAL_FLAG_SLEEPER) == 0 || g->sleeperFor != us ||
                (g->flags & GENERAL_FLAG_SLEEPER_CONTACTED) != 0)
                continue;
            SEnvoyMission& m = Prepare(game, ENVOY_SLEEPER_CONTACT, c, 0);
            m.targetGeneral = g;
            MarkGeneralActed(Actor(game));
            SendEnvoyMission(game);
            return AdvanceAiActor(game, turn);
        }
    }
    return false;
}
