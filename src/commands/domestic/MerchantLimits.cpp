/*
 * Holds the merchant's arithmetic and the conditions under which a trade is refused. The maximum
 * functions work from the country and general they are given and change nothing. MerchantRefusal
 * looks at the running game and returns the first condition that fails, or an empty refusal when
 * the trade may go ahead. Its checks per kind go with the maximum of the same trade, so it has to
 * run before a wizard offers an amount.
 */
#include "commands/domestic/MerchantLimits.h"

#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kRefuseAllArmed = 3024;
constexpr uint32_t kRefuseNoRiceToSell = 3018;
constexpr uint32_t kRefuseRiceFull = 3020;
constexpr uint32_t kRefuseHorsesFull = 3021;
constexpr uint8_t kMaxHorses = 100;
constexpr uint16_t kFullyArmed = 10000;

// A negative room, as when a store already exceeds its limit, becomes 0 instead of a negative
// keypad bound.
int32_t ToInt(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

// Serving generals of the current country who may act and whose unit is not fully armed.
bool AnyGeneralToArm(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    int steps = 0;
    // The step count ends the walk even if the list were to loop back on itself. Arms are compared
    // in whole hundreds: 9,950 gives 99 against 100, so that general still counts as one to arm.
    for (const SGeneralData* g = country != nullptr ? country->governor : nullptr; g != nullptr && steps < GENERAL_COUNT;
         g = g->next, ++steps)
        if (IsGeneralAvailable(g) && g->armedSoldiers / 100 != kFullyArmed / 100)
            return true;
    return false;
}

}  // namespace

int32_t ArmsMaximum(const SCountryData& country, const SGeneralData& general) {
    // Adding 99 to the cap rounds the room up to whole hundreds. With 4,030 armed it is 6,069 /
    // 100 = 60 units, the last of them partly filled; with 10,000 armed it is 0.
    const int64_t room = (int64_t{10099} - general.armedSoldiers) / 100;
    return ToInt(std::max<int64_t>(1, std::min<int64_t>(room, country.gold)));
}

int32_t HorseMaximum(const SCountryData& country) {
    const int64_t room = int64_t{kMaxHorses} - country.horses;
    return ToInt(std::min<int64_t>(country.gold / kHorsePrice, room));
}

int32_t BuyRiceMaximum(const SCountryData& country) {
    // With 200 gold at a price of 50 the purse allows 10,000 rice, but a store of 2,995,000 has
    // room for 5,000, which is the result.
    return ToInt(std::min<int64_t>(int64_t{country.gold} * country.ricePrice, int64_t{kMaxCountryRice} - country.rice));
}

int32_t SellRiceMaximum(const SCountryData& country) {
    // The room in the purse is turned into rice: at 29,990 gold and a price of 50 the last 10 gold
    // limit the sale to 500 rice.
    return ToInt(std::min<int64_t>((int64_t{kMaxCountryGold} - country.gold) * country.ricePrice, country.rice));
}

uint32_t RiceSaleGold(int32_t amount, uint8_t price) {
    if (price == 0 || amount <= 0)
        return 0;
    return static_cast<uint32_t>(amount) / price;
}

SRefusal MerchantRefusal(CRunningGame& game, EMerchantKind kind) {
    const SCountryData* country = game.turn.currentCountry;
    if (country == nullptr)
        return SRefusal::Coded(kRefuseNoAvailableGeneral);
    // The order decides which message the player sees when several conditions fail. The lambdas
    // state what must hold, not what is wrong.
    const SRefusal common = FirstRefusal({
        {[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
        {[&] { return CurrentCountryHasMerchant(game); }, SRefusal::Coded(kRefuseNoMerchant)},
    });
    if (common.Refused())
        return common;
    switch (kind) {
    case EMerchantKind::BuyArms:
        return FirstRefusal({
            {[&] { return AnyGeneralToArm(game); }, SRefusal::Coded(kRefuseAllArmed)},
            {[&] { return country->gold != 0; }, SRefusal::Coded(kRefuseNoGold)},
        });
    case EMerchantKind::BuyHorses:
        return FirstRefusal({
            {[&] { return country->horses < kMaxHorses; }, SRefusal::Coded(kRefuseHorsesFull)},
            {[&] { return country->gold >= kHorsePrice; }, SRefusal::Coded(kRefuseNoGold)},
        });
    case EMerchantKind::BuyRice:
        return FirstRefusal({
            {[&] { return country->rice != kMaxCountryRice; }, SRefusal::Coded(kRefuseRiceFull)},
            {[&] { return int64_t{country->gold} * country->ricePrice >= 100 && country->gold != 0; },
             SRefusal::Coded(kRefuseNoGold)},
        });
    case EMerchantKind::SellRice:
        // A price of 0 would sell rice for nothing (and divide by zero): refused like an empty store.
        return FirstRefusal({
            {[&] {
                 // Rice of at least one price unit means that a sale can bring in 1 gold or more.
                 return country->ricePrice != 0 && int64_t{country->rice} >= country->ricePrice &&
                        country->gold != kMaxCountryGold;
             },
             SRefusal::Coded(kRefuseNoRiceToSell)},
        });
    }
    return {};
}

}  // namespace commands
