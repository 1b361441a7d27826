/*
 * Works out how much gold and rice the current country may send to a destination, and what the
 * destination holds. Both questions first look for a battle going on at the destination. If there
 * is one, the supplies in slot 0 count together with the country's own store; if not, the maximum
 * comes from the general transfer rules and the holdings are the store alone.
 */
#include "commands/personnel/TransportLimits.h"

#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"

#include <algorithm>

namespace commands {

namespace {

constexpr int64_t kShipmentGoldCap = 30000;
constexpr int64_t kShipmentRiceCap = 3000000;

// The defender's supplies of the battle still going on at the country.
const SBattleSupplies* BattleSuppliesAt(CRunningGame& game, const SCountryData* country) {
    // The null test comes first, so callers may pass no country. Null is also returned when a
    // country under attack has no carried battle, and it is then treated like a peaceful one.
    if (country == nullptr || !IsCountryUnderAttack(country))
        return nullptr;
    const SCarriedBattleData* battle = game.CarriedBattle(game.IndexOf(country));
    return battle != nullptr ? &battle->supplies : nullptr;
}

}  // namespace

// The sum is done in signed 64 bits so that a full destination gives a negative room, not a
// wrapped one. With 2,000 gold at hand, 29,000 in the store and 500 in the battle, the room is 500
// and so is the result.
int32_t BesiegedGoldRoom(uint32_t currentGold, uint32_t destinationGold, uint32_t battleGold) {
    const int64_t room = kShipmentGoldCap - int64_t{destinationGold} - int64_t{battleGold};
    return static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(currentGold, room), 0, kShipmentGoldCap));
}

// With 2,900,000 rice in the store and 150,000 in the battle the room is -50,000, which the clamp
// turns into 0.
int32_t BesiegedRiceRoom(int32_t currentRice, int32_t destinationRice, int32_t battleRice) {
    const int64_t room = kShipmentRiceCap - int64_t{destinationRice} - int64_t{battleRice};
    return static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(currentRice, room), 0, kShipmentRiceCap));
}

int32_t TransportGoldMaximum(CRunningGame& game, const SCountryData* destination) {
    const SCountryData* current = game.turn.currentCountry;
    if (current == nullptr || destination == nullptr)
        return 0;
    if (const SBattleSupplies* supplies = BattleSuppliesAt(game, destination))
        return BesiegedGoldRoom(current->gold, destination->gold, supplies->gold[0]);
    return GetMaxGoldTransfer(game, destination);
}

int32_t TransportRiceMaximum(CRunningGame& game, const SCountryData* destination) {
    const SCountryData* current = game.turn.currentCountry;
    if (current == nullptr || destination == nullptr)
        return 0;
    if (const SBattleSupplies* supplies = BattleSuppliesAt(game, destination))
        return BesiegedRiceRoom(current->rice, destination->rice, supplies->rice[0]);
    return GetMaxRiceTransfer(game, destination);
}

uint32_t DestinationGold(CRunningGame& game, const SCountryData* destination) {
    if (destination == nullptr)
        return 0;
    const SBattleSupplies* supplies = BattleSuppliesAt(game, destination);
    // Widened before adding, so the sum is not held to the width of the store's field.
    return uint32_t{destination->gold} + (supplies != nullptr ? supplies->gold[0] : 0u);
}

int64_t DestinationRice(CRunningGame& game, const SCountryData* destination) {
    if (destination == nullptr)
        return 0;
    const SBattleSupplies* supplies = BattleSuppliesAt(game, destination);
    return int64_t{destination->rice} + (supplies != nullptr ? supplies->rice[0] : 0);
}

}  // namespace commands
