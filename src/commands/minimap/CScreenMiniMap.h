#pragma once
#include "commands/minimap/IMiniMapScreen.h"

#include <functional>

class CScreenManager;

namespace commands {

// The mini-map on the program's screens: the battle map layer's chips and hex cursor, the render thread's
// mouse snapshot, and the sound effects through the given player.
class CScreenMiniMap : public IMiniMapScreen {
public:
    CScreenMiniMap(CScreenManager& screens, std::function<void(int32_t)> playSe)
        : m_screens(screens), m_playSe(std::move(playSe)) {}

    void SetChip(int32_t column, int32_t row, int32_t chip) override;
    void MoveCursor(int32_t column, int32_t row) override;
    void ShowCursor(bool show) override;
    void Redraw() override;
    void GetMouse(int32_t* x, int32_t* y) override;
    bool HexFromScreenPoint(int32_t x, int32_t y, int32_t* column, int32_t* row) override;
    void PlaySe(int32_t id) override;

private:
    CScreenManager& m_screens;
    std::function<void(int32_t)> m_playSe;
};

}  // namespace commands
