#pragma once
#include <cstdint>

namespace orvik_plume {

// One field update of a list row (N-list) or tile (tile grid): which fields the mask names are applied.
struct SListItem {
    static constexpr uint32_t kText = 1;
    static constexpr uint32_t kImage = 2;
    static constexpr uint32_t kData = 4;

    uint32_t mask = 0;
    int32_t row = 0;
    int32_t column = 0;
    const char* text = nullptr;
    int32_t image = 0;
    uint32_t data = 0;
};

// Row and tile state bit of a selected entry.
constexpr int32_t kListStateSelected = 2;

// Left-button state of a pass as the dialog cooks it from the mouse snapshot.
enum class EButtonEdge : int32_t { Up = 0, Released = 1, Held = 2, Pressed = 3 };

constexpr bool IsButtonUp(EButtonEdge edge) { return edge == EButtonEdge::Up || edge == EButtonEdge::Released; }

// A screen rectangle (y grows downwards) used for hit tests by the list controls.
struct SListRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool Contains(int32_t px, int32_t py) const {
        return width > 0 && height > 0 && px >= x && px < x + width && py >= y && py < y + height;
    }
    int32_t Bottom() const { return y + height; }
};

// Look of a row, tile, header or arrow after an input pass; the item turns it into the skin's texture.
enum class EListLook : int32_t { Normal, Pressed, Hover, Selected, Disabled };

}  // namespace orvik_plume
