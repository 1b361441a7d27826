#pragma once
#include "data/GameTables.h"
#include "game/SBattleSetup.h"

#include <cstdint>

class CRunningGame;

// Settles a battle that produced an outcome at game.battle.country: the winner keeps or takes the country,
// the captives are dealt with (a captured ruler's fate included), allied units go home, the war marks are
// cleared, the winner's ally gets its share of the spoils and a human conqueror may find an item.
void RunPostWarSequence(CRunningGame& game);
// A destroyed (or wandering) influence's allied sides in the carried-over battles of other countries are
// dissolved: its men there become free generals of that country, its captives pass to the coalition's leader.
void DissolveAlliedSides(CRunningGame& game, const SInfluenceData* gone);

// The country the influence's units go home to from the battle: a neighbour of the battle country of its
// own not under attack, else one of its own or an ownerless one; null when none.
SCountryData* FindHomeNeighbour(CRunningGame& game, SInfluenceData* influence);
// The side's country when it is ownerless or still the side's, else FindHomeNeighbour, else the
// influence's first country.
SCountryData* FindSideHome(CRunningGame& game, SInfluenceData* influence, SCountryData* country);
// Attaches each unit of the list at the side's home (free generals in the battle country without one);
// returns the number of units.
int SendUnitsHome(CRunningGame& game, const SBattleSide& side, SGeneralData* first);
// The computer captor's judgement of a captured ruler: spared when roll((his charm - the captor's
// hostility toward the loser + 100) / 2) succeeds before year 200.
bool ComputerSparesRuler(CRunningGame& game, const SGeneralData* ruler, const SInfluenceData* captor,
                         const SInfluenceData* loser);
// Gives the winner's ally n tenths of the battle country's stocks; nothing without an ally country.
void ShareSpoilsWithAlly(CRunningGame& game, SInfluenceData* winner, const SBattleSide& ally, uint32_t n);
