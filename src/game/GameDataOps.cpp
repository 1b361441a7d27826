/*
 * Keeps the links between influences, countries and generals consistent and answers questions
 * about them. An influence chains its countries through nextCountry, and a country holds serving,
 * free and hidden generals in lists threaded through the general's single next pointer, so a
 * general belongs in one list at a time and must be unlinked before he is added elsewhere. The
 * head of the serving list is the governor, and the country a ruler governs is moved to the front
 * of his chain. Walks are capped by the general or country count, so a looped list can't hang the
 * game.
 */
#include "game/GameDataOps.h"
#include "game/TurnShortcuts.h"
#include "game/GameLimits.h"

#include "app/util/TextRoutines.h"
#include "game/CRunningGame.h"
#include "game/MessageOutput.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"

#include <cstring>
#include <vector>

namespace {

// The flags ClearGeneralSecretFlags wipes together when a general is freed or changes lord.
constexpr uint8_t SECRET_FLAGS = GENERAL_FLAG_SLEEPER | GENERAL_FLAG_SLEEPER_CONTACTED | GENERAL_FLAG_STIRRED |
                                 GENERAL_FLAG_EXPOSED_SLEEPER;

// Unlinks the general from the list that starts at head; true when he was in it.
bool UnlinkFromList(SGeneralData*& head, const SGeneralData* general) {
    // Link points at the pointer that leads to the current entry, so removing the head and
    // removing a later entry are the same write. The general's own next is left as it was; callers
    // clear or overwrite it.
    SGeneralData** link = &head;
    for (int steps = 0; *link != nullptr && steps < GENERAL_COUNT; ++steps) {
        if (*link == general) {
            *link = general->next;
            return true;
        }
        link = &(*link)->next;
    }
    return false;
}

// Overwrites the general's next pointer, so he must already be out of his former list; otherwise
// everyone behind him there would be cut off.
void AppendToList(SGeneralData*& head, SGeneralData* general) {
    general->next = nullptr;
    if (head == nullptr) {
        head = general;
        return;
    }
    LastGeneralInList(head)->next = general;
}

// A sleeper whose master influence still has a ruler.
SInfluenceData* SleeperMaster(CRunningGame& game, const SGeneralData* general) {
    if ((general->flags & GENERAL_FLAG_SLEEPER) == 0)
        return nullptr;
    SInfluenceData* master = game.Influence(general->sleeperFor);
    return master != nullptr && master->ruler != nullptr ? master : nullptr;
}

// Reads the master's ruler without a test, which holds because SleeperMaster returns a master only
// when he has one.
void NotifyHumanMaster(CRunningGame& game, SInfluenceData* master, const SGeneralData* general) {
    if (!IsHumanInfluence(game, master))
        return;
    orvik_plume::CFixedSizeString<256> text;
    FormatText(text, GetMessageText(587), master->ruler->name, general->name);
    PlayFailureSe(game);
    game.Presenter().ShowNotice(text);
    PlayFailureSe(game);
    game.Presenter().ShowNotice(GetMessageText(588));
}

// Frees the general as a plain free general of the country.
void FreeIntoCountry(CRunningGame& game, SCountryData* country, SGeneralData* general) {
    // The sleeper link goes too, so a general freed this way no longer returns to a master later.
    // With no country he is marked free but linked into no list.
    ClearGeneralSecretFlags(general);
    general->influence = NO_INFLUENCE;
    general->status = GENERAL_STATUS_FREE;
    general->country = game.IndexOf(country);
    if (country != nullptr)
        AppendToList(country->freeGenerals, general);
}

}  // namespace

// Links a general into the serving list and, if he is the first there, claims the country for his
// influence. His influence must be set before the call, since it decides whether he is a ruler and
// who gets the country.
void AttachGeneralToCountry(CRunningGame& game, SCountryData* country, SGeneralData* general) {
    if (country == nullptr || general == nullptr)
        return;
    // Read before he is linked in, because afterwards the list is never empty.
    const bool hadNoGeneral = country->governor == nullptr;
    const bool underAttack = IsCountryUnderAttack(country);
    const bool ruler = IsRuler(game, general);
    // A ruler goes to the head and so becomes governor at once, which also ends delegation; others
    // queue at the end and leave the present governor in place.
    if (ruler) {
        general->next = country->governor;
        country->governor = general;
        country->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
    } else {
        AppendToList(country->governor, general);
    }
    general->status = GENERAL_STATUS_SERVING;
    general->country = game.IndexOf(country);

    SInfluenceData* influence = game.InfluenceOf(general);
    // During an attack the general is linked in, but the owner and the chain order stay untouched.
    if (underAttack || influence == nullptr)
        return;
    if (hadNoGeneral) {
        // Replaces just the shield bits, which start at bit 4, with the full value; the other
        // trade bits survive.
        country->trade = static_cast<uint8_t>((country->trade & ~COUNTRY_TRADE_SHIELD_MASK) | (UNREST_SHIELD_FULL << 4));
        AttachCountryToInfluence(game, influence, country);
    }
    // Covers a ruler arriving in a country his influence already owns: it moves to the front of
    // the chain, where CanRulerReceiveEnvoy looks for him. A country claimed just above is already
    // placed there.
    if (ruler && country->owner == game.IndexOf(influence) && influence->firstCountry != country) {
        RemoveCountryFromChain(influence, country);
        country->nextCountry = influence->firstCountry;
        influence->firstCountry = country;
    }
}

void AttachCountryToInfluence(CRunningGame& game, SInfluenceData* influence, SCountryData* country) {
    if (influence == nullptr || country == nullptr)
        return;
    // A country is never linked twice: relinking it would close the chain into a loop, and a country
    // still in its former owner's chain would be counted, walked and moved by both.
    if (SInfluenceData* former = game.OwnerOf(country); former != influence)
        RemoveCountryFromChain(former, country);
    // Also taken out of the new owner's own chain, so calling this for a country he already holds
    // just places it again.
    RemoveCountryFromChain(influence, country);
    country->owner = game.IndexOf(influence);
    country->nextCountry = nullptr;
    if (influence->firstCountry == nullptr) {
        influence->firstCountry = country;
    } else if (influence->ruler != nullptr && country->governor == influence->ruler) {
        // The country governed by the ruler goes first; others join at the end, so the existing
        // order is kept.
        country->nextCountry = influence->firstCountry;
        influence->firstCountry = country;
    } else {
        LastCountryInChain(influence->firstCountry)->nextCountry = country;
    }
}

// Does nothing when the country isn't in this chain. The owner field stays as it is;
// ResetCountryOwnership or a new attachment changes that.
void RemoveCountryFromChain(SInfluenceData* influence, SCountryData* country) {
    if (influence == nullptr || country == nullptr)
        return;
    SCountryData** link = FindCountryLink(influence, country);
    if (link == nullptr)
        return;
    *link = country->nextCountry;
    country->nextCountry = nullptr;
}

// Takes the general out of the serving list; the next in line, if there is one, becomes governor.
// His influence, status and country fields keep their values until a later call sets them.
void DetachGeneralFromCountry(CRunningGame& game, SCountryData* country, SGeneralData* general) {
    if (country == nullptr || general == nullptr)
        return;
    if (!UnlinkFromList(country->governor, general))
        return;
    general->next = nullptr;
    // A country without serving generals leaves its owner's chain, so the counts and walks over
    // that chain no longer see it.
    if (country->governor == nullptr)
        RemoveCountryFromChain(game.OwnerOf(country), country);
}

// Sends a general out of service: a sleeper goes home to his master if that master has a country
// not under attack, and otherwise he becomes a free general here. He must already be unlinked from
// his old list, as both ways relink him.
void ReleaseGeneral(CRunningGame& game, SCountryData* country, SGeneralData* general) {
    if (general == nullptr)
        return;
    StopBeingStrategist(game, general);
    general->soldiers = 0;
    general->training = 100;
    if (SInfluenceData* master = SleeperMaster(game, general)) {
        // Set before AttachGeneralToCountry, which reads the influence. If no home is found,
        // FreeIntoCountry overwrites it with NO_INFLUENCE.
        general->influence = game.IndexOf(master);
        SCountryData* home = nullptr;
        int steps = 0;
        for (SCountryData* c = master->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
             c = c->nextCountry, ++steps) {
            // The first country in chain order that isn't under attack wins, so the ruler's own
            // seat is preferred when it stands at the front.
            if (!IsCountryUnderAttack(c)) {
                home = c;
                break;
            }
        }
        if (home != nullptr) {
            ClearGeneralSecretFlags(general);
            // The years served before and during his time away are joined, less one: 3 years now
            // and 6 saved give 8.
            general->serviceYears =
                static_cast<uint8_t>(general->serviceYears + general->savedServiceYears - 1);
            general->loyalty = 100;
            AttachGeneralToCountry(game, home, general);
            NotifyHumanMaster(game, master, general);
            return;
        }
    }
    FreeIntoCountry(game, country, general);
}

// Unlike FreeIntoCountry, this leaves the secret flags alone, so a sleeper placed here stays a
// sleeper.
void AddFreeGeneral(CRunningGame& game, SCountryData* country, SGeneralData* general) {
    if (country == nullptr || general == nullptr)
        return;
    general->soldiers = 0;
    general->influence = NO_INFLUENCE;
    general->training = 100;
    general->status = GENERAL_STATUS_FREE;
    general->country = game.IndexOf(country);
    AppendToList(country->freeGenerals, general);
}

// Changes just the status, the country and the list; soldiers, influence and flags are kept.
void HideGeneral(CRunningGame& game, SCountryData* country, SGeneralData* general) {
    if (country == nullptr || general == nullptr)
        return;
    general->status = GENERAL_STATUS_HIDDEN;
    general->country = game.IndexOf(country);
    AppendToList(country->hiddenGenerals, general);
}

void RemoveFreeGeneral(SCountryData* country, SGeneralData* general) {
    if (country != nullptr && general != nullptr && UnlinkFromList(country->freeGenerals, general))
        general->next = nullptr;
}

void RemoveHiddenGeneral(SCountryData* country, SGeneralData* general) {
    if (country != nullptr && general != nullptr && UnlinkFromList(country->hiddenGenerals, general))
        general->next = nullptr;
}

// Marks the general dead but doesn't unlink him, so the caller has to take him out of whichever
// list holds him.
void BuryGeneral(SGeneralData* general) {
    if (general == nullptr)
        return;
    general->birthYear = 0;
    general->influence = NO_INFLUENCE;
    general->status = GENERAL_STATUS_DEAD;
}

// Changes the lord but not the place: no list is touched, and AttachGeneralToCountry does the
// linking afterwards.
void JoinInfluence(CRunningGame& game, SGeneralData* general, SInfluenceData* influence) {
    if (general == nullptr || influence == nullptr)
        return;
    StopBeingStrategist(game, general);
    const uint8_t number = game.IndexOf(influence);
    // Decided before the secret flags are cleared, because clearing them erases both the sleeper
    // flag and the master's number.
    const bool returningSleeper = (general->flags & GENERAL_FLAG_SLEEPER) != 0 && general->sleeperFor == number;
    general->influence = number;
    if (returningSleeper) {
        general->serviceYears = static_cast<uint8_t>(general->serviceYears + general->savedServiceYears - 1);
        general->loyalty = 100;
    } else {
        // Works from the loyalty he had to his former lord, so that value must still be in place
        // here.
        ResetLoyaltyForNewLord(game, general, influence);
        general->serviceYears = 1;
    }
    ClearGeneralSecretFlags(general);
}

// The loss is the square root of the compatibility distance times half the old loyalty, so a
// general who was loyal before and suits the new ruler badly loses most. Distance 40 and loyalty
// 80 give 40 x 40 = 1600, a loss of 40, and so 60 less the small roll.
void ResetLoyaltyForNewLord(CRunningGame& game, SGeneralData* general, SInfluenceData* influence) {
    if (general == nullptr || influence == nullptr)
        return;
    const int32_t distance = static_cast<int32_t>(CompatibilityDistance(general, influence->ruler));
    const int32_t loss = IntSqrt(distance * (general->loyalty / 2));
    const int32_t loyalty = 100 - loss - static_cast<int32_t>(RandBelow(game, 5));
    // Clamped before the cast, since a negative number would wrap to a high loyalty.
    general->loyalty = static_cast<uint8_t>(loyalty < 0 ? 0 : loyalty);
}

void ClearGeneralSecretFlags(SGeneralData* general) {
    if (general == nullptr)
        return;
    general->flags &= static_cast<uint8_t>(~SECRET_FLAGS);
    // Clears the upper half of the busy byte; the lower half, which IsGeneralIdle tests, is kept.
    general->busy &= 0x0F;
    general->sleeperFor = NO_INFLUENCE;
}

// Drops the whole serving list at once without touching the generals in it, and leaves nextCountry
// as it is. The generals must be rehoused and the country taken off its owner's chain separately.
// Free and hidden generals stay.
void ResetCountryOwnership(SCountryData* country) {
    if (country == nullptr)
        return;
    country->trade &= COUNTRY_TRADE_MERCHANT_STAYS | COUNTRY_TRADE_MERCHANT_VISITS;
    country->governor = nullptr;
    country->countryFlags = 0;
    country->owner = NO_INFLUENCE;
    country->countryByte30 = NO_COUNTRY;
    country->warTarget = NO_COUNTRY;
}

// Moves a general who already serves here to the head of the list; the others keep their order.
// One who isn't in the list changes nothing.
void MakeGovernor(SCountryData* country, SGeneralData* general) {
    if (country == nullptr || general == nullptr || country->governor == general)
        return;
    if (!UnlinkFromList(country->governor, general))
        return;
    general->next = country->governor;
    country->governor = general;
}

SGeneralData* ChooseGovernorCandidate(CRunningGame& game, SCountryData* country) {
    SInfluenceData* owner = game.OwnerOf(country);
    const SGeneralData* ruler = owner != nullptr ? owner->ruler : nullptr;
    SGeneralData* best = nullptr;
    int32_t bestScore = -1;
    int steps = 0;
    for (SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        // The first relative of the ruler is taken at once, whatever his score. The ruler himself
        // is skipped in this test, since he would count as his own kin.
        if (ruler != nullptr && g != ruler && AreKin(g, ruler))
            return g;
        const int32_t years = g->serviceYears * 5;
        // Stats 80, 70 and 60 give 210 / 6 = 35; with loyalty 90 and 12 years (60 points) the
        // score is 185. Service stops counting at 100 points, which is 20 years. On a tie the
        // earlier general in the list stays ahead.
        const int32_t score = (g->intellect + g->power + g->charm) / 6 + g->loyalty + (years < 100 ? years : 100);
        if (score > bestScore) {
            best = g;
            bestScore = score;
        }
    }
    return best;
}

// Picks the governor anew. Nothing happens with fewer than two serving generals or while a ruler
// governs. The computed choice stands unless a human owner of an undelegated country gives another
// valid answer.
void ReappointGovernor(CRunningGame& game, SCountryData* country) {
    if (country == nullptr || country->governor == nullptr || country->governor->next == nullptr ||
        IsRuler(game, country->governor))
        return;
    SInfluenceData* owner = game.OwnerOf(country);
    SGeneralData* chosen = ChooseGovernorCandidate(game, country);
    if (IsHumanInfluence(game, owner) && !IsCountryDelegated(country)) {
        std::vector<SGeneralData*> serving;
        int steps = 0;
        for (SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
            serving.push_back(g);
        // The prompt marks the country as the one involved while it runs; restored on every way out.
        struct SRelatedCountryScope {
            CRunningGame& game;
            SCountryData* saved;
            ~SRelatedCountryScope() { game.relatedCountry = saved; }
        } scope{game, game.relatedCountry};
        // A country already marked is left alone, and the country being commanded needs no mark.
        if (game.relatedCountry == nullptr && country != game.commandCountry)
            game.relatedCountry = country;
        game.Presenter().HideMainCommandPanels();
        SGeneralData* answer = game.Decisions().ChooseGovernor(game.IndexOf(country), serving, chosen);
        // Only a general of this country's serving list can become its governor.
        if (answer != nullptr && IsGeneralInList(country->governor, answer))
            chosen = answer;
    }
    MakeGovernor(country, chosen);
}

// Returns null both for the first general and for one who isn't in the list, so callers can't tell
// these apart. Searching for null yields the last general.
SGeneralData* FindPrevGeneral(SGeneralData* first, const SGeneralData* general) {
    int steps = 0;
    for (SGeneralData* g = first; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (g->next == general)
            return g;
    }
    return nullptr;
}

SGeneralData* LastGeneralInList(SGeneralData* first) {
    SGeneralData* last = first;
    int steps = 0;
    while (last != nullptr && last->next != nullptr && steps < GENERAL_COUNT) {
        last = last->next;
        ++steps;
    }
    return last;
}

int CountGeneralsInList(const SGeneralData* first) {
    int count = 0;
    for (const SGeneralData* g = first; g != nullptr && count < GENERAL_COUNT; g = g->next)
        ++count;
    return count;
}

SCountryData* LastCountryInChain(SCountryData* country) {
    int steps = 0;
    while (country != nullptr && country->nextCountry != nullptr && steps < COUNTRY_COUNT) {
        country = country->nextCountry;
        ++steps;
    }
    return country;
}

// Returns the address of the pointer that leads to the country, either firstCountry or the
// nextCountry before it, so a caller can cut the country out by writing through it. Null means it
// isn't in the chain.
SCountryData** FindCountryLink(SInfluenceData* influence, const SCountryData* country) {
    if (influence == nullptr)
        return nullptr;
    SCountryData** link = &influence->firstCountry;
    for (int steps = 0; *link != nullptr && steps < COUNTRY_COUNT; ++steps) {
        if (*link == country)
            return link;
        link = &(*link)->nextCountry;
    }
    return nullptr;
}

bool IsGeneralInList(const SGeneralData* first, const SGeneralData* general) {
    int steps = 0;
    for (const SGeneralData* g = first; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (g == general)
            return true;
    }
    return false;
}

// Goes by membership in the serving, free and hidden lists, so a stale country byte costs a longer
// search but doesn't give a wrong country.
SCountryData* FindCountryOfGeneral(CRunningGame& game, const SGeneralData* general) {
    if (general == nullptr)
        return nullptr;
    auto holds = [general](const SCountryData* c) {
        return IsGeneralInList(c->governor, general) || IsGeneralInList(c->freeGenerals, general) ||
               IsGeneralInList(c->hiddenGenerals, general);
    };
    // His own country byte is the likely place; the walk over all countries is the rule.
    if (SCountryData* own = game.Country(general->country); own != nullptr && holds(own))
        return own;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        if (holds(game.Country(i)))
            return game.Country(i);
    }
    return nullptr;
}

// Turns a number into a general, giving null for records with no face or no content, so callers
// need a single test.
SGeneralData* GetGeneral(CRunningGame& game, uint32_t number) {
    SGeneralData* general = game.General(number);
    if (general == nullptr || general->faceId == 0 || IsGeneralEmpty(*general))
        return nullptr;
    return general;
}

EGeneralPost GetGeneralStatus(CRunningGame& game, const SGeneralData* general) {
    return GeneralPostIn(game.InfluenceOf(general), general);
}

uint32_t GetGeneralArmsPercent(const SGeneralData* general) {
    // No soldiers counts as fully armed, which also avoids dividing by zero. Otherwise 300 armed
    // of 400 gives 75, capped at 100.
    if (general == nullptr || general->soldiers == 0)
        return 100;
    const uint32_t percent = general->armedSoldiers * 100u / general->soldiers;
    return percent > 100 ? 100 : percent;
}

// Counts the serving list; free and hidden generals add nothing.
uint32_t SumCountrySoldiers(const SCountryData* country) {
    uint32_t sum = 0;
    if (country == nullptr)
        return 0;
    int steps = 0;
    for (const SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
        sum += g->soldiers;
    return sum;
}

// Rounds down: 12350 soldiers give 123.
uint32_t GetCountryTroopsInHundreds(const SCountryData* country) { return SumCountrySoldiers(country) / 100; }

int CountCountriesOfInfluence(const SInfluenceData* influence) {
    int count = 0;
    if (influence == nullptr)
        return 0;
    for (const SCountryData* c = influence->firstCountry; c != nullptr && count < COUNTRY_COUNT; c = c->nextCountry)
        ++count;
    return count;
}

// Counts the influence's generals without its ruler.
int CountInfluenceGenerals(const SInfluenceData* influence) {
    if (influence == nullptr)
        return 0;
    // Without a country there is no serving list to walk, so the followers are those linked behind
    // the ruler himself.
    if (influence->firstCountry == nullptr)
        return influence->ruler != nullptr ? CountGeneralsInList(influence->ruler->next) : 0;
    int count = 0;
    int steps = 0;
    for (const SCountryData* c = influence->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
         c = c->nextCountry, ++steps) {
        int inList = 0;
        for (const SGeneralData* g = c->governor; g != nullptr && inList < GENERAL_COUNT; g = g->next, ++inList) {
            if (g != influence->ruler)
                ++count;
        }
    }
    return count;
}

uint32_t GetAverageStat(const SGeneralData* general) {
    return general == nullptr ? 0 : (general->intellect + general->power + general->charm) / 3u;
}

uint32_t GetHighestStat(const SGeneralData* general) {
    if (general == nullptr)
        return 0;
    uint32_t best = general->intellect;
    if (general->power > best)
        best = general->power;
    if (general->charm > best)
        best = general->charm;
    return best;
}

const char* GetCountryExtraText(const SCountryData*) { return ""; }

uint32_t CompatibilityDistance(const SGeneralData* a, const SGeneralData* b) {
    if (a == nullptr || b == nullptr)
        return 0;
    // Subtracts the smaller from the larger because the result is unsigned: 20 and 75 give 55 in
    // either order.
    return a->compatibility > b->compatibility ? a->compatibility - b->compatibility
                                               : b->compatibility - a->compatibility;
}

// Two generals without a family both hold NO_GENERAL, so that value is ruled out first or they
// would count as kin.
bool AreKin(const SGeneralData* a, const SGeneralData* b) {
    return a != nullptr && b != nullptr && a->family != NO_GENERAL && a->family == b->family;
}

bool IsCountryDelegated(const SCountryData* country) {
    return country != nullptr && (country->countryFlags & COUNTRY_FLAG_DELEGATED) != 0;
}

bool IsCountryTurnDone(const SCountryData* country) {
    return country != nullptr && (country->countryFlags & COUNTRY_FLAG_ACTED) != 0;
}

bool IsCountryUnderAttack(const SCountryData* country) {
    return country != nullptr && country->attacker != NO_INFLUENCE;
}

bool IsCountryUnowned(const SCountryData* country) { return country == nullptr || country->owner == NO_INFLUENCE; }

// Compares the owner numbers alone, so two unowned countries also count as having the same owner.
bool HaveSameOwner(const SCountryData* a, const SCountryData* b) {
    return a != nullptr && b != nullptr && a->owner == b->owner;
}

bool IsGeneralServingIn(const SGeneralData* general, const SCountryData* country) {
    return general != nullptr && country != nullptr && IsGeneralInList(country->governor, general);
}

bool HasGeneralActed(const SGeneralData* general) {
    return general != nullptr && (general->flags & GENERAL_FLAG_ACTED) != 0;
}

bool IsGeneralIdle(const SGeneralData* general) { return general != nullptr && (general->busy & 0x0F) == 0; }

// Null is not available: it passes the first test but fails IsGeneralIdle.
bool IsGeneralAvailable(const SGeneralData* general) { return !HasGeneralActed(general) && IsGeneralIdle(general); }

void MarkGeneralActed(SGeneralData* general) {
    if (general != nullptr)
        general->flags |= GENERAL_FLAG_ACTED;
}

bool IsRuler(CRunningGame& game, const SGeneralData* general) {
    const SInfluenceData* influence = game.InfluenceOf(general);
    return influence != nullptr && influence->ruler == general;
}

bool IsWanderingInfluence(const SInfluenceData* influence) {
    return influence != nullptr && influence->ruler != nullptr && influence->location != NO_COUNTRY;
}

bool IsHumanInfluence(CRunningGame& game, const SInfluenceData* influence) {
    const uint8_t number = game.IndexOf(influence);
    // The number is tested first because NO_INFLUENCE is no valid index into the human flags.
    return number != NO_INFLUENCE && game.turn.humanFlags[number] != 0;
}

bool IsAllComputerGame(CRunningGame& game) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* influence = game.Influence(i);
        // A human flag left on an influence without a ruler doesn't count.
        if (influence->ruler != nullptr && game.turn.humanFlags[i] != 0)
            return false;
    }
    return true;
}

bool IsStrongRuler(const SInfluenceData* influence) {
    return influence != nullptr && influence->strongMarkThisTurn == 1;
}

bool IsTurnInterrupted(const SInfluenceData* influence) {
    return influence != nullptr && (influence->flags & INFLUENCE_FLAG_TURN_INTERRUPTED) != 0;
}

// Asks a's side of the alliance and doesn't check that b agrees.
bool IsAlliedWith(CRunningGame& game, const SInfluenceData* a, const SInfluenceData* b) {
    return a != nullptr && b != nullptr && a->IsAllied(game.IndexOf(b));
}

bool HasAnyAlly(const SInfluenceData* influence) { return influence != nullptr && influence->allianceMask != 0; }

// The ruler must be governing the first country of his chain, and it must not be under attack.
// This relies on the attach methods keeping his seat at the front.
bool CanRulerReceiveEnvoy(CRunningGame& game, const SInfluenceData* influence) {
    if (influence == nullptr || influence->ruler == nullptr || influence->firstCountry == nullptr)
        return false;
    if (influence->firstCountry->governor != influence->ruler || IsCountryUnderAttack(influence->firstCountry))
        return false;
    const uint8_t current = game.IndexOf(game.turn.currentInfluence);
    int steps = 0;
    for (const SCountryData* c = influence->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
         c = c->nextCountry, ++steps) {
        // The influence now taking its turn can't send an envoy while it is attacking one of this
        // ruler's countries.
        if (current != NO_INFLUENCE && c->attacker == current)
            return false;
    }
    return true;
}

bool IsForeignTargetCountry(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr || country->owner == NO_INFLUENCE || IsCountryUnderAttack(country))
        return false;
    const SCountryData* current = game.turn.currentCountry;
    // With no current country there is no owner to compare, so a country that passed the tests
    // above counts as foreign.
    return current == nullptr || country->owner != current->owner;
}
