#pragma once
#include <cstdint>

struct SGeneralData;

// What the battle map's presentation reads of the running battle, and nothing it may change: terrain,
// fire and occupancy of hexes, the neighbour rule and which rank a unit's marker shows.
class IHexBattleMapQuery {
public:
    virtual ~IHexBattleMapQuery() = default;
    virtual bool IsHexTerrain(uint8_t column, uint8_t row, uint8_t kind) const = 0;
    virtual bool IsHexBurning(uint8_t column, uint8_t row) const = 0;
    // The coalition marker of the unit on the hex; 0 when the hex holds none.
    virtual uint8_t GetHexUnitMarker(uint8_t column, uint8_t row) const = 0;
    // Units on both hexes of the same side or, with countAllies, of allied sides.
    virtual bool AreHexUnitsAllied(uint8_t column1, uint8_t row1, uint8_t column2, uint8_t row2,
                                   bool countAllies) const = 0;
    // Moves the position to its neighbour in the direction (0-5); false, unchanged, off the map.
    virtual bool GetHexNeighbour(uint8_t& column, uint8_t& row, uint8_t direction) const = 0;
    // 0 for the ruler of a side's influence, 1 for the head of a side's unit list, 2 for any other unit; the
    // four sides are looked at in order.
    virtual uint8_t GetUnitMarkerRank(const SGeneralData* unit) const = 0;
    // Whether the player sees the unit though it stands in a forest: it fights in the coalition of a side a
    // human ruler leads. A forest hides only the others.
    virtual bool IsUnitSeenInForest(const SGeneralData* unit) const = 0;
};
