#pragma once
#include <cstdint>

class CRunningGame;
struct SCountryData;

enum ERuleSound : int {
    SE_SUCCESS = 9,
    SE_FAILURE = 10,
    SE_NOTICE = 11,
};

void PlayNoticeSe(CRunningGame& game);
void PlaySuccessSe(CRunningGame& game);
void PlayFailureSe(CRunningGame& game);
// The country's music, looping (nothing for null).
void PlayCountryBgm(CRunningGame& game, const SCountryData* country);
// The battle country's battle music, looping.
void PlayBattleCountryBgm(CRunningGame& game);
// The music of the country in hand while the rulers act; -1 in the other phases or without a country.
int32_t CurrentCountryBgm(const CRunningGame& game);
