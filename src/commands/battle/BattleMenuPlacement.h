#pragma once
#include <cstdint>

namespace commands {

// Where the battle's menus open, in screen pixels (the top-left corner of their layouts). The map's hexes
// are 48 pixels; odd columns lie half a hex lower.
struct SMenuPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The command menu beside the cursor hex (column 0-12, row 0-11), for a menu of the given size.
SMenuPoint PlaceHexMenu(int32_t column, int32_t row, int32_t width, int32_t height);
// The usual width of a group's sub-menu.
inline constexpr int32_t kBattleSubMenuWidth = 116;
// A group's sub-menu (layout slots 31-34) of the given width from the command menu's position.
SMenuPoint PlaceBattleSubMenu(int32_t slot, SMenuPoint menu, int32_t width = kBattleSubMenuWidth);
// A sub-menu kept on the screen: it flips to the other side of its anchor when it would pass the right or
// bottom edge.
SMenuPoint KeepSubMenuOnScreen(SMenuPoint anchor, int32_t width, int32_t height);
// The withdrawal menu beside the cursor hex, for a background of the given size, raised by half the height
// its missing rows saved.
SMenuPoint PlaceRetreatMenu(int32_t column, int32_t row, int32_t width, int32_t height, int32_t heightSaved);

}  // namespace commands
