/*
 * Supplies the eight envoy commands as data for the common envoy flow. A table entry joins a
 * mission kind with its chance function, advice lines, report pieces and the hooks it needs. The
 * chance functions adapt the rule formulas to one signature, and the hooks edit the shared mission
 * record, the treasury or the target general at fixed points of the flow. The surrender rule is
 * worked out here in full. EnvoyFlowSpec builds the table on its first call and hands out
 * references into it.
 */
#include "commands/envoy/EnvoyFlows.h"

#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"

#include <algorithm>
#include <array>

namespace commands {

namespace {

constexpr uint32_t kEnvoyQuestionLine = 41;
constexpr int kSeNoticeSound = 11;

// The stratagems aim at a country and a general, so their chance functions take the opposing
// influence from the country's owner and not from target.ruler.
const SInfluenceData* TargetOwner(CRunningGame& game, const SEnvoyTarget& target) {
    return game.OwnerOf(target.country);
}

int32_t AllianceChance(CRunningGame& game, const SEnvoyTarget& target, const SGeneralData* envoy) {
    return CalcAllianceChance(game, target.ruler, envoy);
}
int32_t SurrenderChance(CRunningGame& game, const SEnvoyTarget& target, const SGeneralData*) {
    return CalcSurrenderChance(game, target.ruler);
}
int32_t JointFrontChance(CRunningGame& game, const SEnvoyTarget& target, const SGeneralData* envoy) {
    return CalcJointFrontChance(game, target.ruler, envoy);
}
int32_t ForgedLetterChance(CRunningGame& game, const SEnvoyTarget& target, const SGeneralData* envoy) {
    return CalcForgedLetterChance(game, TargetOwner(game, target), target.general, envoy);
}
int32_t TigerWolfChance(CRunningGame& game, const SEnvoyTarget& target, const SGeneralData* envoy) {
    return CalcTigerWolfChance(game, TargetOwner(game, target), target.general, envoy);
}
int32_t SowDiscordChance(CRunningGame& game, const SEnvoyTarget& target, const SGeneralData* envoy) {
    return CalcDoubleCrossChance(game, TargetOwner(game, target), target.general, envoy);
}

// Replaces the third influence that the flow has just copied from the target with the ruler who is
// asked to surrender.
void FillSurrender(CRunningGame& game, const SEnvoyTarget& target) { game.mission.thirdInfluence = target.ruler; }

// The gift leaves the treasury as the envoy sets out.
void FillGift(CRunningGame& game, const SEnvoyTarget& target) {
    // The flow has cleared the mission's gold before this hook, so the amount has to be written
    // here.
    game.mission.gold = target.gold;
    game.mission.rice = 0;
    // The amount is held at 0 or above before the cast, because a negative number would become a
    // huge unsigned one and empty the treasury.
    if (SCountryData* country = game.turn.currentCountry; country != nullptr)
        country->gold = SubWordFloor(country->gold, static_cast<uint32_t>(std::max(target.gold, 0)));
}

// A gift turned back, refused or saved by an escape comes home; one taken by a ruler on the way is lost.
void RefundGift(CRunningGame& game, const SEnvoyTarget& target) {
    // Decides from both the ride's result and the answer, so it must run after the ride. A country
    // with 800 gold that sends 300 drops to 500 and is back at 800 if one of these conditions
    // holds.
    const SEnvoyMission& m = game.mission;
    const bool back = m.result == ENVOY_TURNED_BACK || m.result == ENVOY_ESCAPED || m.answer == 1 || m.answer == 3;
    if (!back)
        return;
    if (SCountryData* country = game.turn.currentCountry; country != nullptr)
        country->gold = AddWordCapped(country->gold, static_cast<uint32_t>(std::max(target.gold, 0)), 0xFFFF);
}

// The sleeper answers as our man only while he still is one.
uint8_t SleeperAnswer(CRunningGame& game, const SEnvoyTarget& target) {
    const SGeneralData* g = target.general;
    // Two things must hold: the general still carries the sleeper flag, and he is marked for the
    // influence whose turn it is. A missing general counts as a refusal.
    const bool ours = g != nullptr && (g->flags & GENERAL_FLAG_SLEEPER) != 0 &&
                      g->sleeperFor == game.IndexOf(game.turn.currentInfluence);
    return ours ? 0 : 1;
}

// Clears the one flag bit and leaves the general's other flags as they are. As the afterFailure
// hook it runs once the failure report has been told.
void DropSleeperMark(CRunningGame&, const SEnvoyTarget& target) {
    if (target.general != nullptr)
        target.general->flags &= static_cast<uint8_t>(~GENERAL_FLAG_SLEEPER);
}

using R = EPieceFor;
constexpr EPieceKind kRuler = EPieceKind::TargetRuler;
constexpr EPieceKind kGeneral = EPieceKind::TargetGeneral;
constexpr EPieceKind kGeneralsRuler = EPieceKind::TargetGeneralsRuler;

constexpr std::array kAllianceYes{LineBy(668, 0), Name(kRuler, R::Ruler), LineBy(699, 700)};
constexpr std::array kAllianceNo{Line(701), Name(kRuler), LineBy(702, 703)};
constexpr std::array kSurrenderYes{LineBy(708, 709), Name(kRuler), Line(710)};
constexpr std::array kSurrenderNo{Name(kRuler), LineBy(711, 712)};
constexpr std::array kJointYes{Name(kRuler), LineBy(716, 717)};
constexpr std::array kJointNo{LineBy(0, 719), Name(kRuler), LineBy(718, 720)};
constexpr std::array kGiftYes{LineBy(668, 723), Name(kRuler), LineBy(722, 724)};
constexpr std::array kGiftNo{Name(kRuler), LineBy(725, 726)};
constexpr std::array kForgedYes{Line(668), Name(kGeneralsRuler), LineBy(142, 782), Name(kGeneral), Line(783)};
constexpr std::array kForgedNo{LineBy(741, 784), Line(785)};
constexpr std::array kTigerWolfYes{Line(668), Name(kGeneral), LineBy(739, 740)};
constexpr std::array kTigerWolfNo{LineBy(741, 742), Name(kGeneral), LineBy(743, 744)};
constexpr std::array kDiscordYes{LineBy(668, 776), Name(kGeneral), LineBy(775, 777)};
constexpr std::array kDiscordNo{LineBy(741, 0), Name(kGeneral), LineBy(778, 779)};
constexpr std::array kSleeperYes{LineBy(750, 751)};
constexpr std::array kSleeperNo{Line(752), Name(kGeneral), LineBy(753, 754)};

// Sets what the commands have in common. The hooks stay null and the sounds keep the defaults of
// SEnvoyFlowSpec until the table changes them for single entries.
SEnvoyFlowSpec MakeSpec(uint8_t kind, int32_t (*chance)(CRunningGame&, const SEnvoyTarget&, const SGeneralData*),
                        SAdviceTexts advice, std::span<const SReportPiece> success,
                        std::span<const SReportPiece> failure) {
    SEnvoyFlowSpec spec;
    spec.kind = kind;
    spec.chance = chance;
    spec.advice = advice;
    spec.success = success;
    spec.failure = failure;
    return spec;
}

}  // namespace

// Gives 0 as soon as a condition fails, and works out a percentage when all of them hold. A target
// with more than one country, or any country under attack, rules the demand out from the start.
int32_t CalcSurrenderChance(CRunningGame& game, const SInfluenceData* target) {
    if (target == nullptr || target->ruler == nullptr || target->ruler->exFlag2 == 1 || !NoCountryUnderAttack(game) ||
        CountCountriesOfInfluence(target) > 1)
        return 0;
    const SCountryData* capital = target->firstCountry;
    const SInfluenceData* we = game.turn.currentInfluence;
    if (capital == nullptr || we == nullptr)
        return 0;
    uint32_t ours = 0;
    for (uint8_t number : capital->neighbours) {
        if (number == NO_COUNTRY)
            continue;
        const SCountryData* neighbour = game.Country(number);
        // A single unowned neighbour ends the check with 0, however strong our troops in the other
        // neighbours are.
        if (neighbour == nullptr || IsCountryUnowned(neighbour))
            return 0;
        // Adds up our troops around the capital, in hundreds, leaving out countries of ours that
        // are themselves under attack.
        if (game.OwnerOf(neighbour) == we && !IsCountryUnderAttack(neighbour))
            ours += GetCountryTroopsInHundreds(neighbour);
    }
    // The ceiling falls by 500 with each level: 1,500 at level 1, 500 at level 3 and 0 from level
    // 4 on, where max stops it from going negative before the cast.
    const uint32_t limit = static_cast<uint32_t>(std::max(0, 2000 - 500 * int32_t{game.options.level}));
    // A sixth of our neighbouring troops, cut to the ceiling, must at least match the capital's.
    // With 1,200 of ours the sixth is 200, which is enough against 150 but not against 210.
    if (std::min(ours / 6, limit) < GetCountryTroopsInHundreds(capital))
        return 0;
    // A trust of 90 and an ambition of 60 give 30 - 60 + 100 = 70.
    return int32_t{we->trust} / 3 - int32_t{target->ruler->ambition} + 100;
}

const SEnvoyFlowSpec& EnvoyFlowSpec(EEnvoyFlow flow) {
    // A function-local static is built once and lives to the end of the program, so callers may
    // keep the returned reference. The flow's numeric value is the index, so the entries must
    // stand in the order of EEnvoyFlow.
    static const std::array<SEnvoyFlowSpec, 8> kTable = [] {
        std::array<SEnvoyFlowSpec, 8> t{};
        t[0] = MakeSpec(ENVOY_ALLIANCE, AllianceChance, {696, 695, kEnvoyQuestionLine}, kAllianceYes, kAllianceNo);
        t[1] = MakeSpec(ENVOY_SURRENDER_DEMAND, SurrenderChance, {705, 704, kEnvoyQuestionLine}, kSurrenderYes,
                        kSurrenderNo);
        t[1].fill = FillSurrender;
        t[2] = MakeSpec(ENVOY_JOINT_FRONT, JointFrontChance, {714, 713, kEnvoyQuestionLine}, kJointYes, kJointNo);
        // With no chance function there is no roll and no strategist. No fixedAnswer is set
        // either, so the gift sets out with answer 0.
        t[3] = MakeSpec(ENVOY_GIFT, nullptr, {}, kGiftYes, kGiftNo);
        t[3].fill = FillGift;
        t[3].afterRide = RefundGift;
        t[4] = MakeSpec(ENVOY_FORGED_LETTER, ForgedLetterChance, {781, 780, kEnvoyQuestionLine}, kForgedYes,
                        kForgedNo);
        t[5] = MakeSpec(ENVOY_TIGER_WOLF, TigerWolfChance, {738, 737, kEnvoyQuestionLine}, kTigerWolfYes,
                        kTigerWolfNo);
        t[6] = MakeSpec(ENVOY_SOW_DISCORD, SowDiscordChance, {774, 773, kEnvoyQuestionLine}, kDiscordYes, kDiscordNo);
        // Has no chance either, but its answer comes from SleeperAnswer, which is asked before the
        // envoy sets out.
        t[7] = MakeSpec(ENVOY_SLEEPER_CONTACT, nullptr, {}, kSleeperYes, kSleeperNo);
        t[7].fixedAnswer = SleeperAnswer;
        t[7].successSound = kSeNoticeSound;
        t[7].afterFailure = DropSleeperMark;
        return t;
    }();
    return kTable[static_cast<size_t>(flow)];
}

}  // namespace commands
