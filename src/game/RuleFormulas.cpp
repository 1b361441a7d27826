/*
 * Turns the stats of generals, the trust and hostility of influences and the difficulty level into
 * percentages, and words the outcome of missions. Most formulas set our trust and the envoy's
 * stats against the target's, then pass the result through Chance. The joint front and help
 * chances are special cases of CalcProposalChance, and both recruiting chances share
 * CalcPersuasion, differing in the base they hand it. Several formulas draw a random number
 * themselves, so asking twice can give two answers and also advances the random sequence.
 */
#include "game/RuleFormulas.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/AttackStart.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

namespace {

int32_t FloorZero(int32_t value) { return value < 0 ? 0 : value; }
// Takes 64 bits so that a large persuasion product is clamped before it is narrowed.
int32_t Chance(int64_t value) { return value < 0 ? 0 : (value > 255 ? 255 : static_cast<int32_t>(value)); }


SInfluenceData* Our(CRunningGame& game) { return game.turn.currentInfluence; }

int32_t OurTrust(CRunningGame& game) { return Our(game) != nullptr ? Our(game)->trust : 0; }

// A missing general counts as 0, so the formulas also work without an envoy.
int32_t Stat(const SGeneralData* general, uint8_t SGeneralData::*field) {
    return general != nullptr ? general->*field : 0;
}

}  // namespace

void AddTrust(SInfluenceData* influence, int32_t delta) {
    if (influence == nullptr)
        return;
    // The sum is made in 32 bits and clamped before it goes back into a byte: 95 + 10 stores 100,
    // and 3 - 5 stores 0 instead of wrapping.
    const int32_t value = influence->trust + delta;
    influence->trust = static_cast<uint8_t>(value < 0 ? 0 : (value > 100 ? 100 : value));
}

void AddHostility(CRunningGame& game, SInfluenceData* influence, const SInfluenceData* other, int32_t delta) {
    const uint8_t number = game.IndexOf(other);
    // NO_INFLUENCE must not reach the hostility table as an index. Only this influence's feeling
    // toward the other changes, not the reverse.
    if (influence == nullptr || number == NO_INFLUENCE)
        return;
    const int32_t value = influence->hostility[number] + delta;
    influence->hostility[number] = static_cast<uint8_t>(value < 0 ? 0 : (value > 100 ? 100 : value));
}

int CountAvailableGenerals(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    if (country == nullptr)
        return 0;
    int count = 0;
    int steps = 0;
    // The limit counts generals visited, not those found available, so the walk ends even if the
    // chain loops.
    for (const SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (IsGeneralAvailable(g))
            ++count;
    }
    return count;
}

int CountHiddenGenerals(const SCountryData* country) {
    return country != nullptr ? CountGeneralsInList(country->hiddenGenerals) : 0;
}

uint32_t GetInsight(const SInfluenceData* influence) {
    if (influence == nullptr)
        return 0;
    // A strategist is used even when the ruler is cleverer. Without one, a ruler's intellect of 90
    // gives 72.
    if (influence->strategist != nullptr)
        return influence->strategist->intellect;
    return influence->ruler != nullptr ? influence->ruler->intellect * 80u / 100u : 0;
}

uint32_t CalcUnitAttackValue(const SGeneralData* general) {
    if (general == nullptr)
        return 0;
    // Each share is truncated separately. Arms 80, training 60, intellect 70 and power 85 give 20
    // + 20 + 35 + 85 = 160; with 1000 soldiers that is 160 * 11 / 50 = 35. The + 1 lets a unit
    // below 100 men still count.
    const uint32_t base = GetGeneralArmsPercent(general) / 4 + general->training / 3u + general->intellect / 2u +
                          general->power;
    return base * (general->soldiers / 100u + 1) / 50;
}

int32_t CalcAllianceChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy) {
    if (target == nullptr)
        return 0;
    const SInfluenceData* our = Our(game);
    const uint8_t ourNumber = game.IndexOf(our);
    // Trust 60, charm 80, hostility 45 and level 1 give 70 - (15 + 5) = 50. Being courted doubles
    // it to 100; being the main enemy cuts it to 16.
    int32_t x = (OurTrust(game) + Stat(envoy, &SGeneralData::charm)) / 2 -
                (HostilityToward(game, target, our) / 3 + 5 * SignedLevel(game));
    x = FloorZero(x);
    // Without the NO_INFLUENCE test, a target field holding that same marker would match us by
    // accident.
    if (ourNumber != NO_INFLUENCE && target->courtedAlly == ourNumber)
        x *= 2;
    if (ourNumber != NO_INFLUENCE && target->mainEnemy == ourNumber)
        x /= 3;
    return Chance(x);
}

int32_t CalcProposalChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy, int kind,
                           const SInfluenceData* third) {
    if (target == nullptr || target->ruler == nullptr)
        return 0;
    if (CollectHelpingCountries(game, target, true) == 0)
        return 0;
    const int32_t personal = kind == 1 ? target->ruler->virtue : target->ruler->ambition;
    // Hostility toward the third party helps at two thirds of its value, while hostility toward us
    // counts in full. With 70 personal, 60 toward the third, trust 50, charm 80, level 1 and 30
    // toward us: 106 - 3 + 12 - 30 = 85.
    const int32_t x = (personal + 2 * HostilityToward(game, target, third) + OurTrust(game) +
                       Stat(envoy, &SGeneralData::charm)) / 3 -
                      3 * SignedLevel(game) + 12 - HostilityToward(game, target, Our(game));
    return Chance(x);
}

int32_t CalcJointFrontChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy) {
    // Kind 2 brings in the ruler's ambition, and the proposal is aimed at the owner of the battle
    // country.
    return CalcProposalChance(game, target, envoy, 2, game.OwnerOf(game.battle.country));
}

int32_t CalcHelpChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy) {
    // An influence already standing as the attacker's ally can't be asked to help against that
    // attacker.
    if (target != nullptr && target == game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY].influence)
        return 0;
    return CalcProposalChance(game, target, envoy, 1, game.battle.sides[BATTLE_SIDE_ATTACKER].influence);
}

int32_t CalcForgedLetterChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* general,
                               const SGeneralData* envoy) {
    const int32_t roll = static_cast<int32_t>(RandBelow(game, 20));
    const int32_t ours =
        (OurTrust(game) / 2 + Stat(envoy, &SGeneralData::intellect) / 2 + static_cast<int32_t>(GetInsight(Our(game)))) / 2;
    // The defence is a third of four terms, plus the level. Trust 50, intellect 60, loyalty 70 and
    // insight 72 give 162 / 3 + 3 = 57 at level 1; against 80 on our side and a roll of 10, the
    // chance is 33.
    const int32_t theirs = ((target != nullptr ? target->trust : 0) / 2 + Stat(general, &SGeneralData::intellect) / 2 +
                            Stat(general, &SGeneralData::loyalty) / 2 + static_cast<int32_t>(GetInsight(target))) / 3 +
                           3 * SignedLevel(game);
    return Chance(roll + ours - theirs);
}

int32_t CalcTigerWolfChance(CRunningGame& game, const SInfluenceData*, const SGeneralData* governor,
                            const SGeneralData* envoy) {
    if (game.calendar.presentInfluences >= INFLUENCE_COUNT || governor == nullptr ||
        (governor->flags & GENERAL_FLAG_SLEEPER) != 0)
        return 0;
    // Ambition works for the envoy, loyalty and duty against him. Charm 80, ambition 90, loyalty
    // 90, duty 40 and level 1 give 206 - 135 = 71.
    const int32_t x = Stat(envoy, &SGeneralData::charm) / 5 + governor->ambition + 100 -
                      (5 * SignedLevel(game) + governor->loyalty + governor->duty);
    return Chance(x);
}

int32_t CalcTigerStratagemChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy) {
    const int32_t roll = static_cast<int32_t>(RandBelow(game, 30));
    // The target's insight counts double and ours once, so a clever strategist on the other side
    // weighs heavily.
    const int32_t x = roll + (OurTrust(game) + Stat(envoy, &SGeneralData::intellect)) / 2 +
                      static_cast<int32_t>(GetInsight(Our(game))) + 25 -
                      (3 * SignedLevel(game) + 2 * static_cast<int32_t>(GetInsight(target)));
    return Chance(x);
}

int32_t CalcDoubleCrossChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* general,
                              const SGeneralData* envoy) {
    const int32_t roll = static_cast<int32_t>(RandBelow(game, 20));
    const SInfluenceData* his = game.InfluenceOf(general);
    // The distance is measured to the general's own ruler, so a man ill matched with his lord is
    // easier to turn.
    const int32_t distance =
        static_cast<int32_t>(CompatibilityDistance(general, his != nullptr ? his->ruler : nullptr));
    const int32_t ours = (OurTrust(game) + 2 * distance + Stat(envoy, &SGeneralData::charm) +
                          static_cast<int32_t>(GetInsight(Our(game)))) / 4;
    const int32_t theirs = (Stat(general, &SGeneralData::duty) / 2 + (target != nullptr ? target->trust : 0) +
                            Stat(general, &SGeneralData::loyalty)) / 3 +
                           3 * SignedLevel(game);
    return Chance(roll + ours - theirs);
}

int32_t CalcSearchChance(CRunningGame& game, const SCountryData* country, const SGeneralData* searcher) {
    if (country == nullptr || country->hiddenGenerals == nullptr)
        return 0;
    // The draw is subtracted here: intellect 75 and charm 80 give 25 + 40, and a draw of 12 leaves
    // 53.
    const int32_t x = Stat(searcher, &SGeneralData::intellect) / 3 + Stat(searcher, &SGeneralData::charm) / 2 -
                      static_cast<int32_t>(RandBelow(game, 20));
    return Chance(x);
}

int32_t CalcRecruitChance(CRunningGame& game, const SGeneralData* general, const SGeneralData* recruiter, int kind) {
    if (general == nullptr)
        return 0;
    // The sleeper test comes before kinship and loyalty, so our own sleeper returns at 100 percent
    // however loyal he seems, and another's can't be won.
    if ((general->flags & GENERAL_FLAG_SLEEPER) != 0)
        return general->sleeperFor == game.IndexOf(Our(game)) ? 100 : 0;
    const SInfluenceData* his = game.InfluenceOf(general);
    if ((his != nullptr && AreKin(general, his->ruler)) || general->loyalty >= 100)
        return 0;
    // The base is the loyalty he lacks. Loyalty 70, kind 3, charm 80, trust 60 and level 1 give 30
    // * 260 / 200 = 39, or 42 when the recruiter is a ruler.
    int64_t x = CalcPersuasion(game, general, recruiter, kind, 100 - general->loyalty);
    if (IsRuler(game, recruiter))
        x = x * 110 / 100;
    return Chance(x);
}

int32_t CalcPersuadeFreeChance(CRunningGame& game, const SGeneralData* general, const SGeneralData* recruiter,
                               int kind) {
    if (general == nullptr)
        return 0;
    const SInfluenceData* our = Our(game);
    const int32_t distance =
        static_cast<int32_t>(CompatibilityDistance(general, our != nullptr ? our->ruler : nullptr));
    // With no loyalty to overcome, the base depends on how well he suits our ruler: a distance of
    // 40 and a draw of 5 give 95.
    const int32_t base = 120 - distance / 2 - static_cast<int32_t>(RandBelow(game, 10));
    int64_t x = CalcPersuasion(game, general, recruiter, kind, base);
    if ((general->flags & GENERAL_FLAG_SLEEPER) != 0)
        x *= 2;
    return Chance(x);
}

int32_t CalcPersuasion(CRunningGame& game, const SGeneralData* general, const SGeneralData* recruiter, int kind,
                       int32_t base) {
    if (general == nullptr)
        return 0;
    const int32_t trust = OurTrust(game);
    int32_t c = 0;
    switch (kind) {
    case 0:
        c = general->intellect + general->charm;
        break;
    case 1:
        c = general->power * 3 - general->charm;
        break;
    case 2:
        c = general->ambition - general->charm - 2 * general->duty + 200;
        break;
    default:
        c = Stat(recruiter, &SGeneralData::charm) + 2 * trust;
        break;
    }
    // Trust is added for every kind, so it counts three times in the default one. The divisor
    // grows with the level, from 150 at 0 to 200 at 1, and a negative product ends as 0.
    const int64_t x = int64_t{base} * (c + trust) / (50 * SignedLevel(game) + 150);
    return Chance(x);
}

const char* GetCountryPolicyText(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr)
        return "";
    // A ruler governing in person is tested first, so the delegation flag has no effect on his
    // country's text.
    if (country->governor != nullptr && IsRuler(game, country->governor))
        return GetMessageText(201);
    if (IsCountryDelegated(country))
        return GetMessageText(201 + (country->countryFlags & COUNTRY_FLAG_POLICY_MASK));
    return "";
}

void ReportMissionResult(CRunningGame& game, int kind, const SCountryData* country, const SGeneralData* envoy) {
    if (kind < 1 || kind > 4)
        return;
    const bool envoyIsRuler = IsRuler(game, envoy);
    const SInfluenceData* owner = game.OwnerOf(country);
    const char* rulerName = owner != nullptr && owner->ruler != nullptr ? owner->ruler->name : "";
    orvik_plume::CFixedSizeString<1024> text;
    FormatText(text, GetMessageText(kind == 4 || !envoyIsRuler ? 2579 : 2580), rulerName);
    orvik_plume::CFixedSizeString<1024> report;
    // Kind 4 goes through the messenger even for a ruler envoy, and it returns before the failure
    // sound.
    if (kind == 4) {
        report.Format("%s%s", text.c_str(), GetMessageText(51));
        game.Presenter().ShowMessengerReport(report);
        return;
    }
    // Kinds 1-3: messages 45/46, 47/48, 49/50, the first of each pair for a ruler envoy.
    const uint32_t line = 45 + 2 * static_cast<uint32_t>(kind - 1) + (envoyIsRuler ? 0 : 1);
    // Kind 3 with an ordinary envoy takes 45 + 4 + 1 = 50. The finished text is passed as an
    // argument, so a percent sign in it isn't read as a format.
    report.Format("%s%s", text.c_str(), GetMessageText(line));
    PlayFailureSe(game);
    if (envoyIsRuler)
        game.Presenter().ShowNotice(report);
    else
        game.Presenter().ShowMessengerReport(report);
}
