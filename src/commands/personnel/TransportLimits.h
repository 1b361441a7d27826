#pragma once
#include <cstdint>

class CRunningGame;
struct SCountryData;

namespace commands {

// How much a shipment may carry to a country under attack, whose battle supplies count with its store
// against the caps (30,000 gold, 3,000,000 rice): the current country's stock, at most the room left. A
// destination already over its cap has no room: the bound is 0, never a wrapped-around huge one.
int32_t BesiegedGoldRoom(uint32_t currentGold, uint32_t destinationGold, uint32_t battleGold);
int32_t BesiegedRiceRoom(int32_t currentRice, int32_t destinationRice, int32_t battleRice);

// The keypad bounds of the transport's gold and rice pages for the destination (the current country sends).
int32_t TransportGoldMaximum(CRunningGame& game, const SCountryData* destination);
int32_t TransportRiceMaximum(CRunningGame& game, const SCountryData* destination);

// The destination's gold and rice as the transport panel shows them: with its battle supplies while it is
// under attack.
uint32_t DestinationGold(CRunningGame& game, const SCountryData* destination);
int64_t DestinationRice(CRunningGame& game, const SCountryData* destination);

}  // namespace commands
