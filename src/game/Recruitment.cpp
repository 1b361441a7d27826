/*
 * Brings generals over to the current influence, rehomes the officers a departing governor leaves
 * behind and draws from a country's hidden list. RecruitGeneral branches on the general's post: a
 * free one goes through RecruitFreeGeneral, which settles loyalty and the sleeper mark, while a
 * governor's country changes owner only after its officers have been dealt with. The current
 * country, influence and ruler come from game.turn, so they must be set before a call.
 */
#include "game/Recruitment.h"

#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int RECRUIT_KIND_LETTER = 3;

// A free general taken into the current country's serving list, with the sleeper's secret weighed.
void RecruitFreeGeneral(CRunningGame& game, SGeneralData* g, const SGeneralData* recruiter) {
    SCountryData* here = game.turn.currentCountry;
    SInfluenceData* current = game.turn.currentInfluence;
    SInfluenceData* lord = game.InfluenceOf(recruiter);
    if (lord == nullptr)
        lord = current;
    RemoveFreeGeneral(here, g);
    g->influence = game.IndexOf(lord);
    g->loyalty = 40;
    ResetLoyaltyForNewLord(game, g, lord);
    if ((g->flags & GENERAL_FLAG_SLEEPER) != 0) {
        const SInfluenceData* master = game.Influence(g->sleeperFor);
        const SGeneralData* ruler = game.turn.currentRuler;
        auto clearSleeper = [g] {
            g->flags &= static_cast<uint8_t>(~GENERAL_FLAG_SLEEPER);
            g->sleeperFor = NO_INFLUENCE;
        };
        if (master == current) {
            g->loyalty = 100;
            ClearGeneralSecretFlags(g);
        } else if (master == nullptr || master->ruler == nullptr || AreKin(g, ruler)) {
            clearSleeper();
        } else if (CompatibilityDistance(g, ruler) < CompatibilityDistance(g, master->ruler) &&
                   RollPercent(game, 33 - g->duty / 3)) {
            clearSleeper();
        } else {
            // He remains a sleeper but gains loyalty up to a drawn ceiling: 80 with draws of 15
            // and 4 becomes min(95, 91) = 91.
            const uint32_t raised = g->loyalty + RandBelowByte(game, 20);
            const uint32_t ceiling = 95 - RandBelowByte(game, 10);
            g->loyalty = static_cast<uint8_t>(std::min(raised, ceiling));
        }
    }
    g->serviceYears = 1;
    MarkGeneralActed(g);
    AttachGeneralToCountry(game, here, g);
}

// Returns a copy of the chain, since the caller detaches officers while it goes through them. The
// copy holds at most GENERAL_COUNT entries.
std::vector<SGeneralData*> ServingAfter(SCountryData* country, const SGeneralData* skip) {
    std::vector<SGeneralData*> list;
    for (SGeneralData* g = country->governor; g != nullptr && list.size() < GENERAL_COUNT; g = g->next) {
        if (g != skip)
            list.push_back(g);
    }
    return list;
}

}  // namespace

void RecruitGeneral(CRunningGame& game, SCountryData* source, SGeneralData* general, const SGeneralData* recruiter) {
    if (general == nullptr)
        return;
    SInfluenceData* current = game.turn.currentInfluence;
    const EGeneralPost post = GetGeneralStatus(game, general);
    if (post == GENERAL_POST_FREE) {
        RecruitFreeGeneral(game, general, recruiter);
        return;
    }
    // A ruler never changes sides: his influence would be left without its head.
    if (source == nullptr || post == GENERAL_POST_RULER)
        return;
    const bool governor = post == GENERAL_POST_GOVERNOR && source->governor == general;
    if (governor) {
        SInfluenceData* oldOwner = game.OwnerOf(source);
        // Officers are settled while the source still has its old owner, because
        // MoveToOwnNeighbour looks for neighbours sharing the source's owner.
        for (SGeneralData* g : ServingAfter(source, general)) {
            if (RollPercent(game, CalcRecruitChance(game, g, recruiter, RECRUIT_KIND_LETTER))) {
                JoinInfluence(game, g, current);
            } else if (!MoveToOwnNeighbour(game, source, g)) {
                DetachGeneralFromCountry(game, source, g);
                ReleaseGeneral(game, source, g);
            }
        }
        RemoveCountryFromChain(oldOwner, source);
        JoinInfluence(game, general, current);
        AttachCountryToInfluence(game, current, source);
    } else {
        DetachGeneralFromCountry(game, source, general);
        JoinInfluence(game, general, current);
        AttachGeneralToCountry(game, game.turn.currentCountry, general);
        MarkGeneralActed(general);
        // The source country keeps its owner in this case, so the redraw and the order resets
        // below don't apply.
        return;
    }
    game.Presenter().RedrawCountryOnMap(game.IndexOf(source));
    source->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
    source->countryByte30 = NO_COUNTRY;
    source->warTarget = NO_COUNTRY;
    // The source has just joined the current influence, so the current country must not go on
    // targeting it.
    if (SCountryData* here = game.turn.currentCountry; here != nullptr && here->warTarget == game.IndexOf(source))
        here->warTarget = NO_COUNTRY;
}

SGeneralData* PickHiddenGeneral(CRunningGame& game, SCountryData* country) {
    const int count = CountHiddenGenerals(country);
    if (count == 0)
        return nullptr;
    SGeneralData* found = country->hiddenGenerals;
    // The draw is the number of steps from the head: 2 out of 3 gives the third general.
    for (uint32_t n = RandBelowWord(game, static_cast<uint32_t>(count)); n > 0 && found->next != nullptr; --n)
        found = found->next;
    return found;
}

bool MoveToOwnNeighbour(CRunningGame& game, SCountryData* source, SGeneralData* general) {
    if (source == nullptr || general == nullptr)
        return false;
    const int count = CollectNeighbourCountries(game, source);
    // The first suitable neighbour wins. The function returns right after the move, so the shared
    // neighbour list isn't read again once the attach has run.
    for (int i = 0; i < count; ++i) {
        SCountryData* neighbour = game.lists.neighbours[i];
        if (neighbour != nullptr && !IsCountryUnowned(neighbour) && HaveSameOwner(neighbour, source) &&
            !IsCountryUnderAttack(neighbour)) {
            DetachGeneralFromCountry(game, source, general);
            AttachGeneralToCountry(game, neighbour, general);
            return true;
        }
    }
    return false;
}
