#pragma once
#include "game/SBattleSetup.h"

#include <cstdint>
#include <vector>

namespace commands {

// Soldiers and units of one battle side's unit list.
struct SBattleSideTotals {
    uint32_t soldiers = 0;
    int units = 0;
};
SBattleSideTotals SideTotals(const SBattleSide& side);

// The allies' two columns of the battle situation: the sides each shows (0, 1 or 2 of sides 1 and 3, only
// those present). Side 1 stands with the defender on the left, side 3 with the attacker on the right; an
// ally that has changed coalition moves to the other column, where it is summed with the ally already there.
struct SAllyColumns {
    std::vector<uint8_t> left;
    std::vector<uint8_t> right;
};
SAllyColumns ArrangeAllyColumns(const SBattleSide (&sides)[4], uint8_t allianceFlags);

}  // namespace commands
