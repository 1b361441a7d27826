#pragma once
#include <cstdint>

namespace commands {

// What the battle mini-map needs of the screens: the hex chips and cursor of the battle map layer, the
// mouse, and the tick sound. The program's implementation is CScreenMiniMap; tests record the calls.
class IMiniMapScreen {
public:
    virtual ~IMiniMapScreen() = default;
    virtual void SetChip(int32_t column, int32_t row, int32_t chip) = 0;
    virtual void MoveCursor(int32_t column, int32_t row) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void Redraw() = 0;
    // The mouse position in screen pixels.
    virtual void GetMouse(int32_t* x, int32_t* y) = 0;
    // The battle map's hex under a screen point; false when there is none.
    virtual bool HexFromScreenPoint(int32_t x, int32_t y, int32_t* column, int32_t* row) = 0;
    virtual void PlaySe(int32_t id) = 0;
};

}  // namespace commands
