#pragma once
#include "data/GameTables.h"

class CRunningGame;

namespace commands {

// How many more generals (0-5) the country `from` may send to `target`, read from the target's carried-over
// battle without loading it into the game's battle tables: 5 for a new war; for a battle under way the
// defender side (limit 10) when both countries have one owner, else the attacker side (limit 5), less the
// generals already in that side's units and reinforcement slots.
int ReinforcementRoomFor(CRunningGame& game, const SCountryData* from, const SCountryData* target);

// Whether `from` may send an army to `target`: an owned neighbour; one of the same owner only while it is
// under attack and its battle has room; a foreign one when its battle-fought bit is clear and it is either
// not under attack or attacked by `from`'s owner with room left. The reference country is a parameter so
// that a delegated country's targets are tested without touching the turn's current country.
bool IsWarTarget(CRunningGame& game, const SCountryData* from, const SCountryData* target);

}  // namespace commands
