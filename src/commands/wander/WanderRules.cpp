/*
 * Holds the rules for a ruler without a country who travels with his followers. The party is the
 * linked list that starts at the current influence's ruler, and the gold and rice he carries sit
 * in influenceWord2 and influenceDword. MoveWanderer changes his location and then runs the
 * arrival event, which in an owned country may cost him a follower and in an unowned one may
 * change his stores or his soldiers. RaiseBanner ends the wandering by turning the party and its
 * stores into those of the country where he stays.
 */
#include "commands/wander/WanderRules.h"

#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "game/AttackStart.h"
#include "game/CappedArithmetic.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/GameLimits.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kDefectLine = 1487;
constexpr uint32_t kPeopleRoseLine = 439;
constexpr uint32_t kRobbedLine = 440;
constexpr uint32_t kGiftLine = 441;
constexpr uint32_t kVolunteersLine = 442;
constexpr int kSeRising = 7;
constexpr int kRisingMarkerRounds = 6;
constexpr int kSeStopFadeMs = 100;
constexpr uint16_t kSoldierCap = 10000;
constexpr uint8_t kNoLocation = 255;

// The buffer is terminated first, so a missing general gives an empty name.
void WandererName(char (&out)[32], const SGeneralData* general) {
    out[0] = '\0';
    if (general != nullptr)
        CopyNameAsPlainText(out, sizeof(out), general->name, sizeof(general->name));
}

}  // namespace

std::vector<SGeneralData*> WanderParty(CRunningGame& game) {
    std::vector<SGeneralData*> party;
    const SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr)
        return party;
    // The size limit ends the walk even if the links form a loop.
    for (SGeneralData* g = influence->ruler; g != nullptr && party.size() < GENERAL_COUNT; g = g->next)
        party.push_back(g);
    return party;
}

SWanderSummary BuildWanderSummary(CRunningGame& game) {
    SWanderSummary summary;
    const SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr)
        return summary;
    summary.location = game.Country(influence->location);
    for (const SGeneralData* g : WanderParty(game)) {
        summary.soldiers += g->soldiers;
        ++summary.generals;
    }
    return summary;
}

// Virtue 80 and hostility 40 give 40 - 20 + 50 = 70. Virtue 20 and hostility 140 give -10, which
// the byte turns into 246, above any percentage. A missing ruler or an out-of-range wanderer
// number counts as 0 in the sum.
uint8_t WanderLoyaltyChance(const SGeneralData* ownerRuler, const SInfluenceData* owner, uint8_t wanderer) {
    const int virtue = ownerRuler != nullptr ? ownerRuler->virtue : 0;
    const int hostility = owner != nullptr && wanderer < INFLUENCE_COUNT ? owner->hostility[wanderer] : 0;
    // Kept in 8 bits on purpose: a hostile owner's courting fails outright.
    return static_cast<uint8_t>(virtue / 2 - hostility / 2 + 50);
}

void WanderArrivalEvent(CRunningGame& game, SCountryData* country, const std::vector<SGeneralData*>& party) {
    SInfluenceData* wanderer = game.turn.currentInfluence;
    if (country == nullptr || wanderer == nullptr || party.empty())
        return;
    // This comes before the test for a lone ruler, so he meets the people of an unowned country
    // too.
    if (IsCountryUnowned(country)) {
        WanderUnownedCountryEvent(game, country, party);
        return;
    }
    SInfluenceData* owner = game.Influence(country->owner);
    const size_t count = party.size();
    if (owner == nullptr || count == 1 || IsCountryUnderAttack(country) || IsAlliedWith(game, owner, wanderer))
        return;
    // Entry 0 is the ruler himself and must not be drawn: a party of four draws 0 to 2 and picks
    // entry 1 to 3. The return above for a party of one also keeps the modulus from being 0.
    SGeneralData* follower = party[RandMod(game, static_cast<uint32_t>(count - 1)) + 1];
    const SGeneralData* ownerRuler = owner->ruler;
    const uint32_t ownerPower = ownerRuler != nullptr ? ownerRuler->power : 0;
    // A follower whose power exceeds that of the owner's ruler stays whatever the roll; a weaker
    // one may still stay when the roll lifts him above it.
    if (RandBelow(game, 20) + follower->power > ownerPower)
        return;
    if (RollPercent(game, WanderLoyaltyChance(ownerRuler, owner, game.IndexOf(wanderer))))
        return;
    game.Presenter().PlaySe(kSeFailure);
    char lord[32], name[32], courter[32];
    WandererName(lord, wanderer->ruler);
    WandererName(name, follower);
    WandererName(courter, ownerRuler);
    char text[256];
    FormatLine(text, sizeof(text), kDefectLine, static_cast<const char*>(lord), static_cast<const char*>(name),
               static_cast<const char*>(courter));
    ShowNotice(game, text);
    // The follower is unlinked while his next pointer still leads to the rest of the party;
    // clearing it first would cut off everyone behind him. Only then does he take the new owner
    // and join the country's generals.
    if (SGeneralData* previous = FindPrevGeneral(wanderer->ruler, follower))
        previous->next = follower->next;
    follower->next = nullptr;
    follower->influence = country->owner;
    ClearGeneralSecretFlags(follower);
    AttachGeneralToCountry(game, country, follower);
    ResetLoyaltyForNewLord(game, follower, owner);
    follower->serviceYears = 1;
    follower->savedServiceYears = 0;
    MarkGeneralActed(follower);
}

void WanderUnownedCountryEvent(CRunningGame& game, SCountryData* country, const std::vector<SGeneralData*>& party) {
    SInfluenceData* wanderer = game.turn.currentInfluence;
    if (country == nullptr || wanderer == nullptr)
        return;
    // The more loyal the people, the likelier a quiet arrival: loyalty 60 gives 53 percent,
    // loyalty 0 still gives 33.
    if (RollPercent(game, country->peopleLoyalty / 3 + 33))
        return;
    char ruler[32];
    WandererName(ruler, wanderer->ruler);
    char text[256];
    FormatLine(text, sizeof(text), kPeopleRoseLine, static_cast<const char*>(ruler));
    ShowNotice(game, text);
    // The people fight: the crossed swords over the country, six rounds (once in fast mode), the last hidden.
    // The rising's sound then plays out its length, except in fast mode, which silences every effect at once.
    game.Presenter().PlaySe(kSeRising);
    const uint8_t place = game.IndexOf(country);
    const int rounds = game.settings.fastMode ? 1 : kRisingMarkerRounds;
    for (int round = 1; round <= rounds; ++round)
        game.Presenter().PlayMapBattleMarker(place, 0, round < rounds);
    if (game.settings.fastMode)
        game.Presenter().StopSe(-1, kSeStopFadeMs);
    else
        game.Presenter().LetSePlayOut(kSeRising, kSeStopFadeMs);
    // Once the people rise, a quarter of the cases end in robbery; the rest split evenly between a
    // gift and volunteers.
    if (RollPercent(game, 25)) {
        game.Presenter().PlaySe(kSeFailure);
        ShowNotice(game, GetMessageText(kRobbedLine));
        // The share is what the party keeps, 70 to 89 percent, drawn separately for gold and rice.
        const uint32_t goldShare = RandMod(game, 20) + 70;
        wanderer->influenceWord2 = static_cast<uint16_t>(PercentOf(wanderer->influenceWord2, goldShare));
        const uint32_t riceShare = RandMod(game, 20) + 70;
        // The product is formed in 64 bits so that a large store cannot overflow: 10000 rice at a
        // share of 75 leaves 7500.
        wanderer->influenceDword = static_cast<uint32_t>(uint64_t{wanderer->influenceDword} * riceShare / 100);
        return;
    }
    const bool gift = RollPercent(game, 50);
    game.Presenter().PlaySe(kSeSuccess);
    if (gift) {
        ShowNotice(game, GetMessageText(kGiftLine));
        wanderer->influenceWord2 = AddWordCapped(wanderer->influenceWord2, RandMod(game, 700) + 300, GOLD_CAP);
        const uint64_t rice = uint64_t{wanderer->influenceDword} + RandMod(game, 3000) + 2000;
        wanderer->influenceDword = static_cast<uint32_t>(std::min<uint64_t>(rice, RICE_CAP));
        return;
    }
    ShowNotice(game, GetMessageText(kVolunteersLine));
    uint32_t d = RandMod(game, 1500);
    const size_t count = party.size();
    if (count == 0)
        return;
    // Between 500 and 1999 volunteers are divided over the party, and each general gets one more
    // than his share. A draw of 700 with four generals gives 1200 / 4 + 1 = 301 each, up to the
    // soldier cap.
    d = (d + 500) / static_cast<uint32_t>(count);
    for (SGeneralData* g : party)
        g->soldiers = AddWordCapped(g->soldiers, d + 1, kSoldierCap);
}

void MoveWanderer(CRunningGame& game, SCountryData* destination) {
    SInfluenceData* wanderer = game.turn.currentInfluence;
    if (destination == nullptr || wanderer == nullptr)
        return;
    const std::vector<SGeneralData*> party = WanderParty(game);
    // The ride needs the old location as its start, so it comes before the location changes.
    RideArmyHorse(game, game.Country(wanderer->location), destination);
    wanderer->location = game.IndexOf(destination);
    WanderArrivalEvent(game, destination, party);
}

bool CanRaiseBanner(CRunningGame& game) {
    const SInfluenceData* wanderer = game.turn.currentInfluence;
    const SCountryData* location = wanderer != nullptr ? game.Country(wanderer->location) : nullptr;
    return location != nullptr && IsCountryUnowned(location) && wanderer->ruler != nullptr;
}

// Does nothing unless CanRaiseBanner holds, which also guarantees the ruler and the country used
// below.
void RaiseBanner(CRunningGame& game) {
    if (!CanRaiseBanner(game))
        return;
    SInfluenceData* wanderer = game.turn.currentInfluence;
    SCountryData* country = game.Country(wanderer->location);
    const uint8_t number = game.IndexOf(country);
    // The ruler governs and his followers, linked behind him, serve.
    country->governor = wanderer->ruler;
    for (SGeneralData* g = wanderer->ruler; g != nullptr; g = g->next) {
        g->country = number;
        g->status = GENERAL_STATUS_SERVING;
    }
    AttachCountryToInfluence(game, wanderer, country);
    wanderer->strategist = nullptr;
    // From here on his place is the country he holds, so the wandering location is given up.
    wanderer->location = kNoLocation;
    country->gold = AddWordCapped(country->gold, wanderer->influenceWord2, GOLD_CAP);
    // The sum is taken in 64 bits and capped before it is narrowed, so it cannot overflow the
    // country's signed rice.
    country->rice = static_cast<int32_t>(
        std::min<int64_t>(int64_t{country->rice} + int64_t{wanderer->influenceDword}, RICE_CAP));
    game.Presenter().RedrawCountryOnMap(number);
    country->trade |= COUNTRY_TRADE_SHIELD_MASK;
}

}  // namespace commands
