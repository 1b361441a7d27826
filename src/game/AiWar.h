#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// The computer ruler's attacks from the current country.

// roll(ambition) for an ambition of 80 or more, else roll(ambition / 3 + 2).
bool RollRulerAmbition(CRunningGame& game);
// A foreign neighbour not under attack, or null when the computer refrains. A strong influence measures the
// neighbours by attack strength and refrains less when its capital or all its countries are safe.
SCountryData* ChooseAiAttackTarget(CRunningGame& game);
// Chooses a target, selects the attackers and launches the attack; true when a new war started (the
// battle-pending bit is set and the turn of the country ends). Sending the army into a battle under way at
// the war target returns false and sets *joined.
bool AttemptAiAttack(CRunningGame& game, bool* joined = nullptr);
// A neighbour the army may move to: ownerless, or ours, not under attack, governed by our ruler and holding
// fewer than 5 generals; null when none.
SCountryData* FindAiMoveTarget(CRunningGame& game);
// One grid step toward the nearest other country of ours on the frontier (bordering an ownerless or foreign
// country); null when there is none or the step would not land on a country of ours or an ownerless one.
SCountryData* FindAiFrontierStep(CRunningGame& game);
// The army moves of the war step (after the attack was not launched): true when the turn must end.
bool AiMoveArmy(CRunningGame& game, struct SAiTurn& turn);
