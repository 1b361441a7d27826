/*
 * Works out what a levy yields and applies it to the country and its ruler's influence. The
 * calculation is kept apart from the random draws, so equal draws and values give equal gains.
 * Applying it also sets the mark that LevyRefusal tests.
 */
#include "commands/basic/LevyEffect.h"

#include "app/util/TextRoutines.h"
#include "data/SCountryData.h"
#include "data/SInfluenceData.h"
#include "game/CappedArithmetic.h"
#include "game/CRunningGame.h"
#include "game/RulesRandom.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint16_t kGoldCap = 30000;
constexpr int32_t kRiceCap = 3000000;

}  // namespace

// A population of 10000 gives a size of 100 / 10 = 10; with loyalty 80 and trust 60 the weight is
// 150, and a gold draw of 400 yields 500 * 150 / 200 = 375. A weight sum of 300 wraps to 44.
SLevyGain LevyGain(uint16_t population, uint8_t peopleLoyalty, uint8_t trust, uint32_t draw901, uint32_t draw25001,
                   uint32_t draw20001) {
    const uint32_t size = std::max<uint32_t>(7, static_cast<uint32_t>(IntSqrt(population)) / 10);
    const uint32_t weight = (uint32_t{peopleLoyalty} + trust + size) % 256;
    SLevyGain gain;
    gain.gold = MulDivChecked(draw901 + 100, weight, 200);
    gain.rice = MulDivChecked(draw25001 + draw20001 + 5000, weight, 200);
    return gain;
}

SLevyGain ApplyLevy(CRunningGame& game, SCountryData& country, SInfluenceData& influence) {
    // Drawn in separate statements because C++ does not fix the order in which function arguments
    // are evaluated; the order decides which draw gets which random number.
    const uint32_t draw901 = RandMod(game, 901);
    const uint32_t draw25001 = RandMod(game, 25001);
    const uint32_t draw20001 = RandMod(game, 20001);
    const SLevyGain gain =
        LevyGain(country.population, country.peopleLoyalty, influence.trust, draw901, draw25001, draw20001);
    country.gold = AddWordCapped(country.gold, gain.gold, kGoldCap);
    // Added in 64 bits, so the sum cannot overflow before the cap is applied.
    country.rice = static_cast<int32_t>(std::min<int64_t>(int64_t{country.rice} + gain.rice, kRiceCap));
    country.peopleLoyalty = SubByteFloor(country.peopleLoyalty, 10);
    influence.trust = SubByteFloor(influence.trust, 5);
    country.trade = static_cast<uint8_t>(country.trade | COUNTRY_TRADE_LEVY_TAKEN);
    // This is the full gain, even when a cap kept part of it out of the stores.
    return gain;
}

// Integer division groups the months by three: 6, 7 and 8 give 2, while 5 gives 1 and 9 gives 3.
bool IsLevySeasonClosed(uint8_t monthIndex) { return monthIndex / 3 == 2; }

}  // namespace commands
