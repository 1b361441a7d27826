#pragma once
#include <cstdint>

// Where the battlefield editor shows the map it edits: the chips and the numbered zone markers of the
// battle-map layer. Tests record the calls.
class IBattleMapDisplay {
public:
    virtual ~IBattleMapDisplay() = default;
    virtual void ShowChip(int32_t column, int32_t row, uint8_t kind) = 0;
    virtual void ShowMarker(int32_t column, int32_t row, uint8_t value) = 0;
    virtual void RemoveMarker(int32_t column, int32_t row) = 0;
    // Every chip plain and every marker gone.
    virtual void ClearMap() = 0;
};
