#pragma once
#include "editor/battlefield/IBattleMapDisplay.h"

class CScreenManager;

// The battlefield editor's map on the battle-map layer of the screens: chips as the layer's hex chips,
// zone marks as its numbered markers.
class CScreenBattleMapDisplay : public IBattleMapDisplay {
public:
    explicit CScreenBattleMapDisplay(CScreenManager& screens) : m_screens(screens) {}

    void ShowChip(int32_t column, int32_t row, uint8_t kind) override;
    void ShowMarker(int32_t column, int32_t row, uint8_t value) override;
    void RemoveMarker(int32_t column, int32_t row) override;
    void ClearMap() override;

private:
    CScreenManager& m_screens;
};
