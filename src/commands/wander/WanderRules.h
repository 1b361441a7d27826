#pragma once
#include <cstdint>
#include <vector>

class CRunningGame;
struct SCountryData;
struct SGeneralData;
struct SInfluenceData;

namespace commands {

// What the wanderer's panels show: where he stays, the soldiers of his party and its size.
struct SWanderSummary {
    SCountryData* location = nullptr;
    uint32_t soldiers = 0;
    uint16_t generals = 0;
};

// The wandering ruler (the current influence's) and his followers, ruler first.
std::vector<SGeneralData*> WanderParty(CRunningGame& game);
SWanderSummary BuildWanderSummary(CRunningGame& game);

// The chance, in percent, that a follower stays with his lord when an owner courts him. It is computed in a
// byte as the old rules did: when the owner's hostility outweighs his virtue the value wraps high and the
// follower always stays.
uint8_t WanderLoyaltyChance(const SGeneralData* ownerRuler, const SInfluenceData* owner, uint8_t wanderer);

// Arrival in an owned country: a follower may go over to its owner.
void WanderArrivalEvent(CRunningGame& game, SCountryData* country, const std::vector<SGeneralData*>& party);
// Arrival in an unowned country: the people may rob the party, give it gold and rice, or join its ranks.
void WanderUnownedCountryEvent(CRunningGame& game, SCountryData* country, const std::vector<SGeneralData*>& party);

// The wanderer travels to a neighbouring country: his location moves and the arrival's event follows.
void MoveWanderer(CRunningGame& game, SCountryData* destination);

// Whether the wanderer may raise his banner where he stays: only in an unowned country.
bool CanRaiseBanner(CRunningGame& game);
// The wanderer founds his realm again where he stays: he governs the country with his followers serving,
// what he carries is added to its stock, and the influence has a country again.
void RaiseBanner(CRunningGame& game);

}  // namespace commands
