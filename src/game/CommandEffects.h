#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// The effects of the domestic, economic and military commands, shared by the player's command handlers and
// the computer rulers. They work on the turn's current country and influence. The effects never check the
// cost: callers check funds and limits first and pay.

// Gold and rice carried along with an envoy or an army.
struct SShipment {
    uint16_t gold = 0;
    int32_t rice = 0;
};

// The current influence's strategist when he serves in the current country, else null.
SGeneralData* GetAdvisingStrategist(CRunningGame& game);
// The strategist's prediction of the true outcome: right unless a roll of 200 - 2 x intellect succeeds (and,
// when cautious, a second roll of 30 succeeds too). False for a null strategist.
bool StrategistForecast(CRunningGame& game, const SGeneralData* strategist, bool outcome, bool cautious);
bool NoCountryUnderAttack(CRunningGame& game);
bool IsNeighbourCountry(const SCountryData* country, uint8_t number);
bool CurrentCountryHasMerchant(CRunningGame& game);
// Ends the current influence's joint front when its target changed hands.
void ValidateJointFront(CRunningGame& game);
// Reorders the serving list behind the governor, descending by key: 1 intellect, 2 power, 3 charm,
// 4 soldiers, 5 loyalty, 6 armed soldiers. Fewer than 3 serving generals: unchanged.
// The orders ReorderCountryGenerals sorts a country's generals by.
inline constexpr int SORT_INTELLECT = 1;
inline constexpr int SORT_POWER = 2;
inline constexpr int SORT_CHARM = 3;
inline constexpr int SORT_SOLDIERS = 4;
inline constexpr int SORT_LOYALTY = 5;
void ReorderCountryGenerals(SCountryData* country, int key);
uint16_t GetMaxGoldTransfer(CRunningGame& game, const SCountryData* target);
int32_t GetMaxRiceTransfer(CRunningGame& game, const SCountryData* target);
void DeliverShipment(SCountryData* country, const SShipment& shipment);
void LoadShipment(SCountryData* country, const SShipment& shipment);

// The gains return at most 255; 0 means the command has no effect. The caller adds them capped at 100.
// A gain that computes above 255 is the largest gain, never "no effect".
uint8_t CalcCharityGain(CRunningGame& game, const SGeneralData* general, int32_t rice);
uint8_t CalcDevelopGain(CRunningGame& game, const SGeneralData* general, uint32_t gold);
uint8_t CalcFloodControlGain(CRunningGame& game, const SGeneralData* general, uint32_t gold);
// The development formula on a current value (land value or flood control).
uint8_t CalcDevelopmentFormula(CRunningGame& game, const SGeneralData* general, uint32_t gold, uint8_t value);
// gold 0 stands for a horse worth 100.
uint8_t CalcRewardLoyaltyGain(CRunningGame& game, const SGeneralData* general, uint32_t gold);
// Pays ceil(amount / rice price) gold for the rice.
void BuyRice(CRunningGame& game, int32_t amount);
// The cost of levying n hundreds of soldiers to the current country.
void ApplyConscription(CRunningGame& game, uint32_t hundreds);
uint32_t GetMaxConscription(CRunningGame& game);
uint32_t GetConscriptionRoom(CRunningGame& game);
void FillUnitsToFullStrength(CRunningGame& game);
uint32_t CalcTrainingGain(CRunningGame& game, const SGeneralData* trainer);
// True when some serving general's training rose.
bool ApplyTraining(CRunningGame& game, const SGeneralData* trainer);
// Moves the marked generals among the first count candidates, with the shipment, to the target.
void MoveArmyToCountry(CRunningGame& game, SCountryData* target, int count, const SShipment& shipment);
