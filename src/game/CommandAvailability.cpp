/*
 * Decides whether a command has anything to act on, by searching the influences, countries and
 * general lists for a match. Small templates walk the tables and take the condition as a lambda,
 * so a test written for one ruler or country also serves the search over all of them. What counts
 * as ours comes from the current influence in game.turn, except where the asking influence is
 * passed in. The code writes no game data itself.
 */
#include "game/CommandAvailability.h"

#include "game/AttackStart.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"

namespace {

// Passes over influences without a ruler and the current influence, so the predicate can rely on a
// ruler being there. The walk ends at the first true.
template <class Predicate>
bool AnyOtherRuler(CRunningGame& game, Predicate predicate) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* influence = game.Influence(i);
        if (influence->ruler != nullptr && influence != game.turn.currentInfluence && predicate(influence))
            return true;
    }
    return false;
}

template <class Predicate>
bool AnyCountry(CRunningGame& game, Predicate predicate) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        if (predicate(game.Country(i)))
            return true;
    }
    return false;
}

// The test against NO_INFLUENCE matters: without it, a general whose sleeperFor holds that value
// would match while our own number is NO_INFLUENCE.
bool IsOurSleeper(CRunningGame& game, const SGeneralData* general) {
    const uint8_t our = game.IndexOf(game.turn.currentInfluence);
    return our != NO_INFLUENCE && (general->flags & GENERAL_FLAG_SLEEPER) != 0 && general->sleeperFor == our;
}

// The step count ends the walk after GENERAL_COUNT entries, so a chain linked back on itself
// cannot loop forever. An empty list gives false.
template <class Predicate>
bool AnyInList(const SGeneralData* first, Predicate predicate) {
    int steps = 0;
    for (const SGeneralData* g = first; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (predicate(g))
            return true;
    }
    return false;
}

// One bordering country is enough. A neighbour entry for which game.Country gives null is passed
// over.
bool OwnsNeighbourOf(const SInfluenceData* influence, const SCountryData* country, CRunningGame& game) {
    const uint8_t owner = game.IndexOf(influence);
    for (uint8_t neighbour : country->neighbours) {
        const SCountryData* n = game.Country(neighbour);
        if (n != nullptr && n->owner == owner)
            return true;
    }
    return false;
}

}  // namespace

bool AnyRulerToAlly(CRunningGame& game) {
    return AnyOtherRuler(game, [&](const SInfluenceData* other) {
        return CanRulerReceiveEnvoy(game, other) && !IsAlliedWith(game, game.turn.currentInfluence, other);
    });
}

bool AnyRulerCanReceiveEnvoy(CRunningGame& game) {
    return AnyOtherRuler(game, [&](const SInfluenceData* other) { return CanRulerReceiveEnvoy(game, other); });
}

int CountRulersReceivingEnvoys(CRunningGame& game) {
    int count = 0;
    AnyOtherRuler(game, [&](const SInfluenceData* other) {
        count += CanRulerReceiveEnvoy(game, other) ? 1 : 0;
        // Returning false keeps AnyOtherRuler going past each hit, so the count covers all the
        // other rulers.
        return false;
    });
    return count;
}

bool AnyForeignTargetCountry(CRunningGame& game) {
    return AnyCountry(game, [&](const SCountryData* c) { return IsForeignTargetCountry(game, c); });
}

bool CanProposeJointFrontTo(CRunningGame& game, const SInfluenceData* ally) {
    const SInfluenceData* our = game.turn.currentInfluence;
    if (ally == nullptr || our == nullptr || !IsAlliedWith(game, our, ally) || !CanRulerReceiveEnvoy(game, ally))
        return false;
    const uint8_t ourNumber = game.IndexOf(our);
    const uint8_t allyNumber = game.IndexOf(ally);
    return AnyCountry(game, [&](const SCountryData* c) {
        return c->owner != NO_INFLUENCE && !IsCountryUnderAttack(c) && c->owner != ourNumber &&
               c->owner != allyNumber && OwnsNeighbourOf(our, c, game) && OwnsNeighbourOf(ally, c, game);
    });
}

bool AnyJointFrontPossible(CRunningGame& game) {
    return AnyOtherRuler(game, [&](const SInfluenceData* other) { return CanProposeJointFrontTo(game, other); });
}

bool CanRequestHelpFrom(CRunningGame& game, const SInfluenceData* influence, const SInfluenceData* other) {
    if (other == nullptr || other->ruler == nullptr || other == influence || !IsAlliedWith(game, other, influence) ||
        !CanRulerReceiveEnvoy(game, other))
        return false;
    int steps = 0;
    for (const SCountryData* c = other->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
         c = c->nextCountry, ++steps) {
        if (CanCountryHelpAtWar(game, c, false))
            return true;
    }
    return false;
}

// Walks the influences itself, because AnyOtherRuler would skip the current influence, which may
// be an ally of the one asking.
bool AnyAllyCanHelp(CRunningGame& game, const SInfluenceData* influence) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        if (CanRequestHelpFrom(game, influence, game.Influence(i)))
            return true;
    }
    return false;
}

bool IsStratagemTarget(CRunningGame& game, const SCountryData* country) {
    return IsForeignTargetCountry(game, country);
}

bool IsTigerWolfTarget(CRunningGame& game, const SCountryData* country) {
    return IsForeignTargetCountry(game, country) && country->governor != nullptr &&
           !IsRuler(game, country->governor);
}

bool AnyForeignGovernorNotRuler(CRunningGame& game) {
    return AnyCountry(game, [&](const SCountryData* c) { return IsTigerWolfTarget(game, c); });
}

bool AnyForeignCountryWithTargetGeneral(CRunningGame& game) {
    // A ruler is no target, but a general serving beside him is. A foreign country governed by its
    // ruler fails with 1 general in the list and passes with 2.
    return AnyCountry(game, [&](const SCountryData* c) {
        return IsTigerWolfTarget(game, c) ||
               (IsForeignTargetCountry(game, c) && CountGeneralsInList(c->governor) > 1);
    });
}

bool IsRecruitTargetCountry(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr || country->owner == NO_INFLUENCE || IsCountryUnderAttack(country))
        return false;
    // Must come before the owner test below, which would refuse the current country as our own.
    // Here the free generals are the targets; our other countries do not qualify.
    if (country == game.turn.currentCountry)
        return country->freeGenerals != nullptr;
    if (country->owner == game.IndexOf(game.turn.currentInfluence))
        return false;
    // A foreign country needs a serving general besides a ruler: either the governor himself, or a
    // second man in the list when the ruler governs.
    return (country->governor != nullptr && !IsRuler(game, country->governor)) ||
           CountGeneralsInList(country->governor) > 1;
}

bool AnyRecruitTarget(CRunningGame& game) {
    return AnyCountry(game, [&](const SCountryData* c) { return IsRecruitTargetCountry(game, c); });
}

bool HasOurSleeperServing(CRunningGame& game, const SCountryData* country) {
    if (!IsForeignTargetCountry(game, country))
        return false;
    // A ruler is passed over even if he carries the sleeper flag for us.
    return AnyInList(country->governor,
                     [&](const SGeneralData* g) { return !IsRuler(game, g) && IsOurSleeper(game, g); });
}

bool HasOurSleeperFree(CRunningGame& game, const SCountryData* country) {
    if (!IsForeignTargetCountry(game, country))
        return false;
    return AnyInList(country->freeGenerals, [&](const SGeneralData* g) { return IsOurSleeper(game, g); });
}

bool AnyOurSleeperServingAbroad(CRunningGame& game) {
    return AnyCountry(game, [&](const SCountryData* c) { return HasOurSleeperServing(game, c); });
}

bool AnyOurSleeperFreeAbroad(CRunningGame& game) {
    return AnyCountry(game, [&](const SCountryData* c) { return HasOurSleeperFree(game, c); });
}

// Starts from the country and looks up its owner, while CanRequestHelpFrom starts from the
// influence and walks its countries. Both ask for an alliance, a ruler who can receive an envoy
// and a country able to help, so a change to one condition belongs in both.
bool CanHelpForInfluence(CRunningGame& game, const SCountryData* country, const SInfluenceData* influence) {
    const SInfluenceData* owner = game.OwnerOf(country);
    return owner != nullptr && owner != influence && IsAlliedWith(game, owner, influence) &&
           CanRulerReceiveEnvoy(game, owner) && CanCountryHelpAtWar(game, country, false);
}
