#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// How a general changes sides or is found. They work for the current influence and country; callers have
// rolled their own chances first.

// Brings the general of the source country to the current influence: a free general of the current country
// joins its serving list, a governor brings his country (his officers are asked one by one), anyone else
// moves to the current country.
void RecruitGeneral(CRunningGame& game, SCountryData* source, SGeneralData* general, const SGeneralData* recruiter);
// A random general of the country's hidden list; null when nobody hides there.
SGeneralData* PickHiddenGeneral(CRunningGame& game, SCountryData* country);
// Moves the general to a neighbour of the same owner that is not under attack; false when there is none.
bool MoveToOwnNeighbour(CRunningGame& game, SCountryData* source, SGeneralData* general);
