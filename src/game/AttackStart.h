#pragma once
#include "data/GameTables.h"

class CRunningGame;

// The part of the war start that the other rules ask about: which countries can send help to the battle of
// game.battle.country (the war target).

// Not under attack, borders the war target and has an idle serving general other than the governor (with at
// least 3,000 soldiers when troops are needed).
bool CanCountryHelpAtWar(CRunningGame& game, const SCountryData* country, bool needTroops);
// Fills the working country list with the influence's countries that can help; returns the count.
int CollectHelpingCountries(CRunningGame& game, const SInfluenceData* influence, bool needTroops);
// The follow-up of a started attack (joint front, help request, the defender's stocks). Until the war start
// that fills the battle's stocks is in place it leaves the defender's stocks where they are.
void AfterAttackStarted(CRunningGame& game);
