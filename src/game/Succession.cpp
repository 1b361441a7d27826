/*
 * Carries out what follows a ruler's death and what happens when a governor rebels. KillRuler
 * wraps HandleRulerDeath, which announces the death, collects the candidates, picks one and calls
 * InstallSuccessor, or EndInfluence when there is none. The candidates are collected while the
 * dead man is still recorded as ruler, so he is buried only afterwards. FoundRebelInfluence is a
 * separate path: it turns a country and its governor into a new influence in a free slot and
 * decides for each follower whether he joins. Both paths edit the influence records, country
 * chains and general lists in place, so the order of their steps matters.
 */
#include "game/Succession.h"
#include "game/TurnShortcuts.h"

#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/CappedArithmetic.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/PostWarSequence.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "game/SceneBgm.h"
#include "game/InfluenceChains.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>

namespace {

constexpr uint32_t MSG_GENERAL_LEFT_NEW_LORD = 492;
constexpr uint32_t MSG_SUCCESSOR = 493;
constexpr uint32_t MSG_HUMAN_RULER_DIED = 494;
constexpr uint32_t MSG_RULER_DIED = 495;
constexpr uint32_t MSG_INFLUENCE_GONE = 496;
constexpr uint32_t MSG_REBELLION_STIRRED = 501;
constexpr uint32_t MSG_REBELLION = 502;
constexpr uint32_t MSG_NEW_INFLUENCE = 503;
constexpr int DEATH_PICTURE_KIND = 0;
constexpr int DEATH_PICTURE = 10;
constexpr int DEATH_MUSIC_FADE_MS = 1000;
constexpr int REBELLION_PICTURE_KIND = 8;
constexpr int REBELLION_PICTURE = 22;
// 192 fixed ticks, about 2.9 seconds at the default 15 ms per tick. Fast mode shortens only the
// wait in HandleRulerDeath.
constexpr uint32_t DEATH_WAIT_TICKS = 32 * 6;
constexpr uint32_t DEATH_WAIT_FAST_MS = 1000;
constexpr uint8_t COLOUR_COUNT = 60;
// The marks that go together with sleeperFor and are cleared with it.
constexpr uint8_t SLEEPER_MARKS = GENERAL_FLAG_SLEEPER | GENERAL_FLAG_SLEEPER_CONTACTED | GENERAL_FLAG_EXPOSED_SLEEPER;

using CText = orvik_plume::CFixedSizeString<256>;

void Tell(CRunningGame& game, const CText& text) { game.Presenter().ShowNotice(text); }

bool AnyLivingHumanPlays(CRunningGame& game) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        // The flag alone is not enough: a player counts only while his influence has a ruler.
        if (game.turn.humanFlags[i] != 0 && game.Influence(i)->ruler != nullptr)
            return true;
    }
    return false;
}

bool AnyInfluenceWithCountries(CRunningGame& game) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* influence = game.Influence(i);
        // A wandering influence has a ruler but no country, so the answer is false when only
        // wanderers are left.
        if (influence->ruler != nullptr && influence->firstCountry != nullptr)
            return true;
    }
    return false;
}

// The 8-bit successor score. A value that would go below 0 counts as 0 instead of wrapping to a high score.
uint32_t SuccessorScore(const SGeneralData* candidate, const SGeneralData* oldRuler) {
    // The average stat plus 50, less half the distance: a stat of 70 and a distance of 30 give 70
    // + 50 - 15 = 105. The casts make the subtraction signed, so the clamp can see a negative
    // result.
    const int32_t score = static_cast<int32_t>(GetAverageStat(candidate)) + 50 -
                          static_cast<int32_t>(CompatibilityDistance(candidate, oldRuler)) / 2;
    return static_cast<uint32_t>(std::clamp(score, 0, 255));
}

// Removes an influence whose ruler died without a successor. The human flag and a copy of the
// record are taken first, because the steps below clear both and the end still needs them. The
// record's own fields are cleared only after the country loop, which walks the chain from
// firstCountry.
void EndInfluence(CRunningGame& game, SInfluenceData* influence, SGeneralData* ruler) {
    const uint8_t number = game.IndexOf(influence);
    const bool human = game.turn.humanFlags[number] != 0;
    // The ending shows the influence as it stood, not the cleared record.
    const SInfluenceData saved = *influence;
    game.turn.humanFlags[number] = 0;
    // Sleepers refer to their master by slot number. FoundRebelInfluence can give the slot to a
    // new influence, which must not inherit them.
    ForgetSleepersOf(game, influence);
    // Whatever ends it, it leaves the battles it helped in elsewhere.
    DissolveAlliedSides(game, influence);
    for (SCountryData* country : CountriesOf(influence)) {
        if (IsGeneralServingIn(ruler, country))
            DetachGeneralFromCountry(game, country, ruler);
        // Tested after the detaching, since taking out the ruler may leave the country without a
        // governor. Such a country leaves the chain before its ownership is reset, and the map is
        // redrawn last so that it shows the new state.
        if (country->owner == number && country->governor == nullptr) {
            RemoveCountryFromChain(influence, country);
            ResetCountryOwnership(country);
            game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
        }
    }
    BuryGeneral(ruler);
    influence->ruler = nullptr;
    influence->firstCountry = nullptr;
    influence->strategist = nullptr;
    influence->location = NO_COUNTRY;
    PlayFailureSe(game);
    CText text;
    FormatText(text, GetMessageText(MSG_INFLUENCE_GONE), ruler->name);
    Tell(game, text);
    // The check keeps the 8-bit count from wrapping from 0 to 255.
    if (game.calendar.presentInfluences > 0)
        --game.calendar.presentInfluences;
    // The other influences also refer to this one by number. A rebel who later takes the slot
    // would otherwise start as their joint-front partner or main enemy.
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* other = game.Influence(i);
        if (other->jointFrontPartner == number)
            other->jointFrontPartner = NO_INFLUENCE;
        if (other->mainEnemy == number)
            other->mainEnemy = NO_INFLUENCE;
    }
    // The game ends when no influence with a country is left, or when a player's influence is gone
    // and no other player still has a ruler. This influence's flag and ruler are already cleared,
    // so it does not count itself. The end of a computer's influence meets only the first test.
    if (!AnyInfluenceWithCountries(game) || (human && !AnyLivingHumanPlays(game))) {
        game.WaitFixTicks(DEATH_WAIT_TICKS);
        ShowDefeatEnding(game, number, saved);
        game.Flow().ReturnToTitle();
    }
}

// The human player picks his dead ruler's heir among the candidates; an answer outside them keeps the
// computer's pick. A wandering ruler's player chooses with the wander panels put away (the location's panel
// stays), anyone else with the main command panels put away; they come back afterwards.
const SSuccessorCandidate* AskHumanForHeir(CRunningGame& game, SInfluenceData* influence,
                                           const std::vector<SSuccessorCandidate>& candidates,
                                           const SSuccessorCandidate* computerPick) {
    std::vector<SGeneralData*> generals;
    generals.reserve(candidates.size());
    for (const SSuccessorCandidate& c : candidates)
        generals.push_back(c.general);
    IRulesPresenter& presenter = game.Presenter();
    // Decided once before the question, so the panels hidden here are the same ones shown again
    // afterwards.
    const bool wandering = IsWanderingInfluence(influence);
    constexpr int32_t kWanderPanels[] = {LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_COMMAND, LAYOUT_MAININFO_MSG_LINE_01};
    if (wandering) {
        for (const int32_t slot : kWanderPanels)
            presenter.SetLayoutVisible(slot, false);
        presenter.SetLayoutVisible(LAYOUT_WANDER_CITY_INFO, true);
    } else {
        presenter.HideMainCommandPanels();
    }
    SGeneralData* chosen = game.Decisions().ChooseHeir(influence, generals, computerPick->general);
    if (wandering) {
        for (const int32_t slot : kWanderPanels)
            presenter.SetLayoutVisible(slot, true);
    } else {
        presenter.ShowMainCommandPanels();
    }
    // The answer is only a general, but InstallSuccessor also needs the country stored beside him,
    // so his entry is looked up again. The pointer returned leads into the caller's vector.
    for (const SSuccessorCandidate& c : candidates) {
        if (c.general == chosen)
            return &c;
    }
    return computerPick;
}

}  // namespace

// HandleRulerDeath has to run before the two fields change, because it checks that the general
// still heads his influence. For a general who is no ruler it does nothing, and he is just marked
// dead without a succession.
void KillRuler(CRunningGame& game, SGeneralData* ruler) {
    if (ruler == nullptr)
        return;
    HandleRulerDeath(game, ruler);
    ruler->influence = NO_INFLUENCE;
    ruler->status = GENERAL_STATUS_DEAD;
}

void HandleRulerDeath(CRunningGame& game, SGeneralData* ruler) {
    SInfluenceData* influence = game.InfluenceOf(ruler);
    // After a succession the influence has another ruler or none, so a second call for the same
    // man stops here.
    if (influence == nullptr || influence->ruler != ruler)
        return;
    // The mourning music plays over the death; the music it interrupts comes back afterwards.
    const int musicBefore = game.Presenter().PlayingBgm();
    CText text;
    const bool human = IsHumanInfluence(game, influence);
    FormatText(text, GetMessageText(human ? MSG_HUMAN_RULER_DIED : MSG_RULER_DIED), ruler->name);
    game.Presenter().ShowEventDialog(DEATH_PICTURE_KIND, DEATH_PICTURE, text, nullptr);
    const int32_t mourning = SceneBgmNumber(game.header, SCENE_BGM_RULER_DIED);
    if (mourning >= 0)
        game.Presenter().PlayBgm(mourning, false);
    if (game.settings.fastMode)
        game.Pump().WaitMilliseconds(DEATH_WAIT_FAST_MS);
    else
        game.WaitFixTicks(DEATH_WAIT_TICKS);
    game.Presenter().CloseEventDialog();
    influence->flags |= INFLUENCE_FLAG_TURN_INTERRUPTED;

    // The candidate search reads the carried-over battles only; the battle in progress stays as it was.
    const SBattleSetup savedBattle = game.battle;
    // ChooseSuccessor returns a pointer into this vector, which must stay alive and unchanged
    // until the heir is installed.
    const std::vector<SSuccessorCandidate> candidates = CollectSuccessorCandidates(game, influence);
    const SSuccessorCandidate* successor = ChooseSuccessor(candidates, ruler);
    // In an all-computer game the computer's pick stands, even for an influence with a human flag.
    if (successor != nullptr && human && !IsAllComputerGame(game))
        successor = AskHumanForHeir(game, influence, candidates, successor);
    if (successor != nullptr)
        InstallSuccessor(game, influence, ruler, *successor);
    else
        EndInfluence(game, influence, ruler);
    // The copy holds pointers, so this restores which records the battle refers to, not their
    // contents; changes the succession made to those generals and countries remain.
    game.battle = savedBattle;
    // A negative number means that no music was playing, so the mourning music is faded out and
    // nothing replaces it.
    if (musicBefore >= 0)
        game.Presenter().PlayBgm(musicBefore, true);
    else
        game.Presenter().StopBgm(DEATH_MUSIC_FADE_MS);
}

// Lists those who could follow the ruler, each with the country he is in. The order matters,
// because ChooseSuccessor gives a tie to the earlier entry: wanderers come in list order, the
// others by country index. Without an influence or a ruler the list is empty.
std::vector<SSuccessorCandidate> CollectSuccessorCandidates(CRunningGame& game, SInfluenceData* influence) {
    std::vector<SSuccessorCandidate> candidates;
    if (influence == nullptr || influence->ruler == nullptr)
        return candidates;
    if (IsWanderingInfluence(influence)) {
        // A wandering ruler heads the list of his followers, so everyone behind him is a
        // candidate.
        for (SGeneralData* g : ListOf(influence->ruler->next))
            candidates.push_back({g, NO_COUNTRY});
        return candidates;
    }
    const uint8_t number = game.IndexOf(influence);
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        const SCarriedBattleData* carried = game.CarriedBattle(i);
        // An own country under attack offers only the leader of its defending units, a country
        // this influence attacks only the leader of the attacking units, and a quiet own country
        // everyone serving there except the ruler. The attack test comes first, or an embattled
        // own country would be treated as a quiet one.
        if (country->owner == number && IsCountryUnderAttack(country)) {
            if (SGeneralData* leader = carried->sides[BATTLE_SIDE_DEFENDER].units)
                candidates.push_back({leader, i});
        } else if (country->attacker == number) {
            // The index stored here is that of the attacked country, which is why SeatSuccessor
            // checks the owner before it touches the chain.
            if (SGeneralData* leader = carried->sides[BATTLE_SIDE_ATTACKER].units)
                candidates.push_back({leader, i});
        } else if (country->owner == number) {
            for (SGeneralData* g : ListOf(country->governor)) {
                if (g != influence->ruler)
                    candidates.push_back({g, i});
            }
        }
    }
    return candidates;
}

// Kin go before merit: the relative with the highest ambition above 0 wins whatever his score, and
// only without one does SuccessorScore decide. Both comparisons are strict, so the earlier
// candidate keeps a tie; relatives with ambitions 5, 8 and 8 give the second.
const SSuccessorCandidate* ChooseSuccessor(const std::vector<SSuccessorCandidate>& candidates,
                                           const SGeneralData* oldRuler) {
    if (candidates.empty())
        return nullptr;
    const SSuccessorCandidate* best = nullptr;
    for (const SSuccessorCandidate& c : candidates) {
        if (AreKin(c.general, oldRuler) && c.general->ambition > 0 &&
            (best == nullptr || c.general->ambition > best->general->ambition))
            best = &c;
    }
    if (best != nullptr)
        return best;
    // Preset because a score of 0 does not beat the starting 0: if every score is clamped to 0,
    // the first candidate is taken.
    best = &candidates.front();
    uint32_t bestScore = 0;
    for (const SSuccessorCandidate& c : candidates) {
        const uint32_t score = SuccessorScore(c.general, oldRuler);
        if (score > bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    return best;
}

// Puts the heir in the old ruler's place. A wandering group only needs its list relinked and its
// loyalties reset. An influence with countries also needs the old ruler taken out of his country,
// the heir seated and the generals asked again.
void InstallSuccessor(CRunningGame& game, SInfluenceData* influence, SGeneralData* oldRuler,
                      const SSuccessorCandidate& successor) {
    SGeneralData* heir = successor.general;
    ResetConsoleCursor(game);
    PlaySuccessSe(game);
    CText text;
    FormatText(text, GetMessageText(MSG_SUCCESSOR), heir->name);
    Tell(game, text);
    ClearGeneralSecretFlags(heir);

    if (IsWanderingInfluence(influence)) {
        // The heir is unlinked first and then takes over the rest of the list: ruler A with B, C
        // and D behind him and heir C becomes C, B, D. If the heir stands right behind the ruler,
        // previous is the ruler himself. His next already points past the heir when it is copied,
        // so the heir never links to himself.
        if (SGeneralData* previous = FindPrevGeneral(oldRuler, heir))
            previous->next = heir->next;
        heir->next = oldRuler->next;
        // Cuts the dead ruler off from the list that the heir now heads.
        oldRuler->next = nullptr;
        BuryGeneral(oldRuler);
        influence->ruler = heir;
        for (SGeneralData* follower : ListOf(heir->next))
            ResetLoyaltyForNewLord(game, follower, influence);
        return;
    }
    // The old ruler is looked for only in the first country of the chain. If he was the last one
    // serving there, the country leaves the chain before its ownership is reset.
    if (SCountryData* first = influence->firstCountry; first != nullptr && IsGeneralServingIn(oldRuler, first)) {
        DetachGeneralFromCountry(game, first, oldRuler);
        first->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
        if (first->governor == nullptr) {
            RemoveCountryFromChain(influence, first);
            ResetCountryOwnership(first);
            game.Presenter().RedrawCountryOnMap(game.IndexOf(first));
        }
    }
    BuryGeneral(oldRuler);
    // Set before the next steps: ReconfirmLoyaltyAfterSuccession uses influence->ruler to pass
    // over the heir and to name the new lord in its message.
    influence->ruler = heir;
    SeatSuccessor(game, influence, successor);
    // An heir who was the strategist gives up that post, or one general would hold both places in
    // the record.
    if (influence->strategist == heir)
        influence->strategist = nullptr;
    ReconfirmLoyaltyAfterSuccession(game, influence);
}

void SeatSuccessor(CRunningGame& game, SInfluenceData* influence, const SSuccessorCandidate& successor) {
    SCountryData* country = game.Country(successor.country);
    if (country == nullptr)
        return;
    country->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
    if (IsCountryUnderAttack(country)) {
        // During a battle the heir is not reseated; his country only moves to the front of the
        // chain. The owner test leaves out a country that he is attacking, since it belongs to
        // another chain.
        if (country->owner == game.IndexOf(influence) && influence->firstCountry != country) {
            RemoveCountryFromChain(influence, country);
            country->nextCountry = influence->firstCountry;
            influence->firstCountry = country;
        }
        return;
    }
    if (!IsGeneralServingIn(successor.general, country))
        return;
    // He is taken out and put back while influence->ruler already names him, so
    // AttachGeneralToCountry places him as the ruler.
    DetachGeneralFromCountry(game, country, successor.general);
    AttachGeneralToCountry(game, country, successor.general);
}

// Resets the loyalty of the generals serving in countries not under attack, then lets the disloyal
// ones leave. The heir is passed over entirely.
void ReconfirmLoyaltyAfterSuccession(CRunningGame& game, SInfluenceData* influence) {
    for (SCountryData* country : CountriesOf(influence)) {
        if (IsCountryUnderAttack(country))
            continue;
        for (SGeneralData* general : ListOf(country->governor)) {
            if (general == influence->ruler)
                continue;
            ResetLoyaltyForNewLord(game, general, influence);
            // The governor gets his new loyalty but is not tested, so the country keeps its head
            // whoever else leaves.
            if (general == country->governor)
                continue;
            // The draw gives 0-9, so the bar lies between 20 and 29. A loyalty of 29 or more stays
            // and one below 20 leaves; a loyalty of 24 stays when the draw is 0 to 4.
            if (general->loyalty >= RandBelow(game, 10) + 20)
                continue;
            DetachGeneralFromCountry(game, country, general);
            if (IsHumanInfluence(game, influence)) {
                PlayFailureSe(game);
                CText text;
                FormatText(text, GetMessageText(MSG_GENERAL_LEFT_NEW_LORD), influence->ruler->name,
                           uint32_t{game.IndexOf(country)} + 1, general->name);
                Tell(game, text);
            }
            uint8_t real[6];
            // Neighbour places without a country are left out before the draw, so it picks among
            // real neighbours only: the places 3, 255 and 7 give n = 2 and a choice between 3 and
            // 7. Without a neighbour he is released in the country he is leaving.
            uint32_t n = 0;
            for (uint8_t neighbour : country->neighbours) {
                if (neighbour < COUNTRY_COUNT)
                    real[n++] = neighbour;
            }
            SCountryData* goal = n == 0 ? country : game.Country(real[RandBelow(game, n)]);
            ReleaseGeneral(game, goal, general);
        }
    }
}

void ForgetSleepersOf(CRunningGame& game, SInfluenceData* influence) {
    const uint8_t number = game.IndexOf(influence);
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i) {
        SGeneralData* g = game.General(i);
        if (g == nullptr || g->birthYear == 0 || g->birthYear == 0xFFFF || g->sleeperFor != number)
            continue;
        // The marks and sleeperFor are cleared together, so no general stays marked as a sleeper
        // without a master. His other flags are kept.
        g->flags &= static_cast<uint8_t>(~SLEEPER_MARKS);
        g->sleeperFor = NO_INFLUENCE;
    }
}

// Makes the governor the ruler of a new influence that holds this one country. False means that
// nothing was changed, since the checks for an owner with a ruler, a governor and a free slot come
// before the first write. The governor must head the country's list, because his followers are
// taken from governor->next.
bool FoundRebelInfluence(CRunningGame& game, SCountryData* country, SGeneralData* governor) {
    SInfluenceData* oldOwner = game.OwnerOf(country);
    if (oldOwner == nullptr || governor == nullptr || oldOwner->ruler == nullptr)
        return false;
    // Chooses the message at the end, so it is read before ClearGeneralSecretFlags runs on the
    // governor.
    const bool stirred = (governor->flags & GENERAL_FLAG_STIRRED) != 0;
    uint8_t slot = NO_INFLUENCE;
    // A slot without a ruler is free; the lowest such number is taken.
    for (uint8_t i = 0; i < INFLUENCE_COUNT && slot == NO_INFLUENCE; ++i) {
        if (game.Influence(i)->ruler == nullptr)
            slot = i;
    }
    if (slot == NO_INFLUENCE)
        return false;
    bool used[COLOUR_COUNT] = {};
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* other = game.Influence(i);
        if (other->ruler != nullptr && other->colour < COLOUR_COUNT)
            used[other->colour] = true;
    }
    uint8_t colour = 0;
    // The test reads c and then lowers it, so the body sees 59 down to 0 and the unsigned counter
    // still ends the loop. The highest unused colour wins: with 59 and 58 taken it is 57.
    for (uint8_t c = COLOUR_COUNT; c-- > 0;) {
        if (!used[c]) {
            colour = c;
            break;
        }
    }
    SInfluenceData* rebel = game.Influence(slot);
    const CText oldRulerName(oldOwner->ruler->name);

    // The country must leave the old owner's chain before it becomes the rebel's first, and its
    // link is then cleared because the new chain holds no other country.
    RemoveCountryFromChain(oldOwner, country);
    country->nextCountry = nullptr;
    // The old ruler's strategist who rebels is his strategist no more.
    if (oldOwner->strategist == governor)
        oldOwner->strategist = nullptr;
    governor->influence = slot;
    ClearGeneralSecretFlags(governor);
    rebel->colour = colour;
    rebel->ruler = governor;
    rebel->strategist = nullptr;
    rebel->firstCountry = country;
    rebel->trust = 50;
    rebel->flags = 0;
    rebel->courtedAlly = NO_INFLUENCE;
    rebel->mainEnemy = NO_INFLUENCE;
    rebel->allianceMask = 0;
    rebel->jointFrontPartner = NO_INFLUENCE;
    rebel->jointFrontTarget = NO_COUNTRY;
    rebel->jointFrontTargetOwner = NO_INFLUENCE;
    rebel->location = NO_COUNTRY;
    rebel->influenceWord2 = 0;
    rebel->influenceDword = 0;
    // A reused slot must not keep its former owner's income bonus or strong mark.
    rebel->influenceByte1 = 0;
    rebel->influenceByte2 = 0;
    rebel->strongMarkThisTurn = 0;
    country->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
    country->owner = slot;
    country->countryByte30 = NO_COUNTRY;
    country->warTarget = NO_COUNTRY;

    // Each follower either joins the rebel on a percentage roll or leaves the country.
    for (SGeneralData* general : ListOf(governor->next)) {
        const SInfluenceData* master = game.Influence(general->sleeperFor);
        int32_t chance = 0;
        if ((general->flags & GENERAL_FLAG_SLEEPER) != 0) {
            const int32_t toMaster = master != nullptr && master->ruler != nullptr
                                         ? static_cast<int32_t>(CompatibilityDistance(general, master->ruler))
                                         : 0;
            chance = std::max(0, static_cast<int32_t>(CompatibilityDistance(general, governor)) -
                                     (general->duty + toMaster));
        } else if (!AreKin(general, oldOwner->ruler)) {
            chance = 100 - (static_cast<int32_t>(CompatibilityDistance(general, oldOwner->ruler)) + general->duty) / 4;
        }
        // A chance of 0, as for the old ruler's kin who are no sleepers, cannot succeed but still
        // uses up a draw.
        if (RollPercent(game, chance)) {
            JoinInfluence(game, general, rebel);
            // Joining adds 0-19 loyalty, up to 100: a loyalty of 90 with a draw of 15 ends at 100,
            // not 105.
            general->loyalty = AddByteCapped(general->loyalty, RandBelow(game, 20), 100);
            continue;
        }
        DetachGeneralFromCountry(game, country, general);
        // One who refuses goes to the first neighbouring country that the old owner still holds
        // and that is not under attack. If there is none, he is released in the rebel's country.
        SCountryData* refuge = nullptr;
        for (uint8_t neighbour : country->neighbours) {
            SCountryData* n = game.Country(neighbour);
            if (refuge == nullptr && n != nullptr && n->owner == game.IndexOf(oldOwner) && !IsCountryUnderAttack(n))
                refuge = n;
        }
        if (refuge != nullptr)
            AttachGeneralToCountry(game, refuge, general);
        else
            ReleaseGeneral(game, country, general);
    }
    // Detaching the last follower may have dropped the country from a chain: it stays the rebel's only one.
    rebel->firstCountry = country;
    country->owner = slot;

    // Clears alliances that others may still have on record for this slot number and starts
    // hostility at 50 both ways. Only the old owner's hostility towards the rebel starts at 100.
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* other = game.Influence(i);
        rebel->hostility[i] = 50;
        other->SetAllied(slot, false);
        if (other != rebel)
            other->hostility[slot] = other == oldOwner ? 100 : 50;
    }
    // The new influence is played by the computer, and the count that EndInfluence lowers goes up
    // by one.
    game.turn.humanFlags[slot] = 0;
    ++game.calendar.presentInfluences;

    CText text;
    FormatText(text, GetMessageText(stirred ? MSG_REBELLION_STIRRED : MSG_REBELLION),
               uint32_t{game.IndexOf(country)} + 1, governor->name, oldRulerName.c_str());
    game.Presenter().ShowEventDialog(REBELLION_PICTURE_KIND, REBELLION_PICTURE, text, nullptr);
    game.WaitFixTicks(DEATH_WAIT_TICKS);
    game.Presenter().CloseEventDialog();
    game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
    PlaySuccessSe(game);
    FormatText(text, GetMessageText(MSG_NEW_INFLUENCE), governor->name);
    Tell(game, text);
    return true;
}

// The saved record is passed beside the number, because EndInfluence has already emptied the
// influence's own record by now.
void ShowDefeatEnding(CRunningGame& game, uint8_t influence, const SInfluenceData& saved) {
    game.Presenter().ReloadLayouts();
    game.Presenter().ShowEnding(EEndingKind::Destroyed, influence, &saved, game.calendar.year);
}
