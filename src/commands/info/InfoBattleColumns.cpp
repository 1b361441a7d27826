/*
 * Adds up the unit list of a battle side and sorts allied sides 1 and 3 into a left and a right
 * column according to the alliance flags.
 */
#include "commands/info/InfoBattleColumns.h"

#include "battle/BattleSides.h"
#include "game/GameDataOps.h"

namespace commands {

namespace {

constexpr uint8_t kSide1Changed = 0x02;
constexpr uint8_t kSide3Changed = 0x08;

}  // namespace

SBattleSideTotals SideTotals(const SBattleSide& side) {
    SBattleSideTotals totals;
    totals.soldiers = SumListSoldiers(side.units, false);
    totals.units = CountGeneralsInList(side.units);
    return totals;
}

SAllyColumns ArrangeAllyColumns(const SBattleSide (&sides)[4], uint8_t allianceFlags) {
    const bool side1Changed = (allianceFlags & kSide1Changed) != 0;
    const bool side3Changed = (allianceFlags & kSide3Changed) != 0;
    std::vector<uint8_t> left;
    std::vector<uint8_t> right;
    // If both allies have changed, they swap places: flags 0x0A give left 3 and right 1. With 0x02
    // alone, side 1 joins side 3 on the right and the left stays empty.
    if (side1Changed && side3Changed) {
        left = {3};
        right = {1};
    } else if (side1Changed) {
        right = {1, 3};
    } else if (side3Changed) {
        left = {1, 3};
    } else {
        left = {1};
        right = {3};
    }
    SAllyColumns columns;
    // Absent sides are dropped after the sorting, so either column may end up empty.
    for (uint8_t side : left)
        if (sides[side].influence != nullptr)
            columns.left.push_back(side);
    for (uint8_t side : right)
        if (sides[side].influence != nullptr)
            columns.right.push_back(side);
    return columns;
}

}  // namespace commands
