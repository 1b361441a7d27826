#pragma once
#include "commands/kit/Refusals.h"

#include <cstdint>

class CRunningGame;
struct SCountryData;
struct SGeneralData;

namespace commands {

enum class EMerchantKind : uint8_t { BuyArms = 0, BuyHorses = 1, BuyRice = 2, SellRice = 3 };

inline constexpr uint32_t kMaxCountryGold = 30000;
inline constexpr int32_t kMaxCountryRice = 3000000;
inline constexpr uint32_t kHorsePrice = 100;

// The keypad's upper bound of each trade (what the stock, the purse and the store's room allow).
// Arms: hundreds of soldiers to arm, 1 gold each: max(1, min((10,099 - armed) / 100, gold)).
int32_t ArmsMaximum(const SCountryData& country, const SGeneralData& general);
// Horses at 100 gold each: min(gold / 100, 100 - horses).
int32_t HorseMaximum(const SCountryData& country);
// Rice bought at the rice price per gold: min(gold x price, 3,000,000 - rice).
int32_t BuyRiceMaximum(const SCountryData& country);
// Rice sold: min((30,000 - gold) x price, rice).
int32_t SellRiceMaximum(const SCountryData& country);

// The trade's refusal in order: no general (3012), no merchant (3017), then by kind: every general fully
// armed (3024) or no gold (3013); horses full (3021) or gold below 100 (3013); rice store full (3020) or gold
// that buys less than 100 rice (3013); too little rice to sell, a full purse or no rice price (3018).
SRefusal MerchantRefusal(CRunningGame& game, EMerchantKind kind);

// Gold for rice sold: amount / price, 0 at a price of 0 (a scenario may hold one; the trade is refused).
uint32_t RiceSaleGold(int32_t amount, uint8_t price);

}  // namespace commands
