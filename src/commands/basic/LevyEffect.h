#pragma once
#include <cstdint>

class CRunningGame;
struct SCountryData;
struct SInfluenceData;

namespace commands {

// What a levy takes from the people.
struct SLevyGain {
    uint32_t gold = 0;
    uint32_t rice = 0;
};

// The gains for the given draws (draw901 of 0..900, draw25001 of 0..25000, draw20001 of 0..20000): the size
// term is the integer square root of the population / 10, at least 7; the weight is loyalty + trust + size
// taken modulo 256.
SLevyGain LevyGain(uint16_t population, uint8_t peopleLoyalty, uint8_t trust, uint32_t draw901, uint32_t draw25001,
                   uint32_t draw20001);

// The levy on the country: the gains drawn (gold's draw, then rice's two), added capped (gold 30,000, rice
// 3,000,000), loyalty -10 and trust -5 (not below 0), and the country's levy mark set.
SLevyGain ApplyLevy(CRunningGame& game, SCountryData& country, SInfluenceData& influence);

// Whether the levy is refused in this month: autumn (month index 6, 7 or 8).
bool IsLevySeasonClosed(uint8_t monthIndex);

}  // namespace commands
