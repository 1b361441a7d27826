#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// The success formulas shared by the computer rulers and the player's commands, and the strength values of
// generals. "Our" influence is the current influence. Every chance is a percentage in 0-255 for
// RollPercent: a difference that would go below 0 floors at 0, and a value above 255 saturates instead of
// wrapping around as a byte.

void AddTrust(SInfluenceData* influence, int32_t delta);
void AddHostility(CRunningGame& game, SInfluenceData* influence, const SInfluenceData* other, int32_t delta);

// Serving generals of the current country who have neither acted nor are busy.
int CountAvailableGenerals(CRunningGame& game);
int CountHiddenGenerals(const SCountryData* country);
// The strategist's intellect, else 80 % of the ruler's.
uint32_t GetInsight(const SInfluenceData* influence);
uint32_t CalcUnitAttackValue(const SGeneralData* general);

int32_t CalcAllianceChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy);
// kind 1 weighs the target ruler's virtue, kind 2 his ambition; third is the influence the proposal is
// against.
int32_t CalcProposalChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy, int kind,
                           const SInfluenceData* third);
int32_t CalcJointFrontChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy);
int32_t CalcHelpChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy);
int32_t CalcForgedLetterChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* general,
                               const SGeneralData* envoy);
int32_t CalcTigerWolfChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* governor,
                            const SGeneralData* envoy);
int32_t CalcTigerStratagemChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* envoy);
int32_t CalcDoubleCrossChance(CRunningGame& game, const SInfluenceData* target, const SGeneralData* general,
                              const SGeneralData* envoy);
int32_t CalcSearchChance(CRunningGame& game, const SCountryData* country, const SGeneralData* searcher);
int32_t CalcRecruitChance(CRunningGame& game, const SGeneralData* general, const SGeneralData* recruiter, int kind);
int32_t CalcPersuadeFreeChance(CRunningGame& game, const SGeneralData* general, const SGeneralData* recruiter,
                               int kind);
// base x (c + our trust) / (50 x level + 150), c by kind: 0 intellect + charm; 1 power x 3 - charm;
// 2 ambition - charm - 2 x duty + 200; 3 and above the recruiter's charm + 2 x our trust.
int32_t CalcPersuasion(CRunningGame& game, const SGeneralData* general, const SGeneralData* recruiter, int kind,
                       int32_t base);

// Message 201-204 for a delegation policy, or the empty text.
const char* GetCountryPolicyText(CRunningGame& game, const SCountryData* country);
// Reports how a mission of kind 1-4 to the country went: a notice when the envoy is a ruler, else the
// messenger's report.
void ReportMissionResult(CRunningGame& game, int kind, const SCountryData* country, const SGeneralData* envoy);
