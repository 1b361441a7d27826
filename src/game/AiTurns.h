#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// The computer ruler's turn of the current country: a short plan of action groups run by the serving
// generals who can still act. Diplomacy and attacks are not taken yet (see AiTurns.cpp).
void RunAiCountryTurn(CRunningGame& game);
// A computer wandering ruler's turn at his location: he settles in an ownerless country when strong enough,
// else moves on toward one.
void RunWanderingInfluenceTurn(CRunningGame& game);

// The plan row 0-2 of the current country.
int ChooseAiPlan(CRunningGame& game);

// The acting general and the next candidate of a computer country turn, with the reorganisation pool.
struct SAiTurn {
    SGeneralData* next = nullptr;
    uint32_t poolHundreds = 0;
    uint8_t poolTraining = 0;
    bool poolFilled = false;
};

// The acting general (game.actingGeneral) steps on; true when nobody is left to act.
bool AdvanceAiActor(CRunningGame& game, SAiTurn& turn);
bool AdvanceAiActorFromStart(CRunningGame& game, SAiTurn& turn);

// The action entries: false when they did not apply or another general is left to act, true when the turn
// must end.
bool AiTrainTroops(CRunningGame& game, SAiTurn& turn);
bool AiConscript(CRunningGame& game, SAiTurn& turn);
bool AiReorganizeTroops(CRunningGame& game, SAiTurn& turn);
bool AiBuyWeapons(CRunningGame& game, SAiTurn& turn);
bool AiRewardGeneral(CRunningGame& game, SAiTurn& turn);
bool AiHireFreeGeneral(CRunningGame& game, SAiTurn& turn);
bool AiSearchTalent(CRunningGame& game, SAiTurn& turn);
bool AiStrategistTeaches(CRunningGame& game, SAiTurn& turn);
bool AiGiveCharity(CRunningGame& game, SAiTurn& turn);
bool AiDevelopLand(CRunningGame& game, SAiTurn& turn);
bool AiFloodControl(CRunningGame& game, SAiTurn& turn);
bool AiSellRice(CRunningGame& game, SAiTurn& turn);
bool AiBuyHorses(CRunningGame& game, SAiTurn& turn);

// Hands a pool of hundreds with its training out to the serving generals in list order: 60 % of what is
// left to the first, 10 points more to each next one after a share below 100, all that is left to the last.
void HandOutTroopPool(SCountryData* country, uint32_t hundreds, uint8_t training);
