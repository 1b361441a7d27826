/*
 * Works out where the battle's menus open, from the hex, the size and the parent menu's position.
 * The functions are pure arithmetic and keep no state; the dialogs move themselves to the result.
 */
#include "commands/battle/BattleMenuPlacement.h"

#include "app/screen/LayoutSlots.h"

namespace commands {

namespace {

constexpr int32_t kHex = 48;
constexpr int32_t kLastColumn = 12;
constexpr int32_t kFirstBottomRow = 8;
constexpr int32_t kMenuRightEdge = 733;
constexpr int32_t kFunctionMenuBottom = 599;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
constexpr int32_t kMapBottom = 673;

}  // namespace

// Column 3, row 2 gives x 288 and y 180. From row 8 the menu is placed by its bottom edge, and in
// the last column by its right edge.
SMenuPoint PlaceHexMenu(int32_t column, int32_t row, int32_t width, int32_t height) {
    SMenuPoint p;
    const bool odd = (column & 1) != 0;
    p.x = column >= kLastColumn ? 672 - width : (column + 3) * kHex;
    if (row < kFirstBottomRow)
        p.y = row * kHex + (odd ? 84 : 60);
    else
        p.y = (odd ? 636 : 660) - height;
    return p;
}

SMenuPoint PlaceBattleSubMenu(int32_t slot, SMenuPoint menu, int32_t width) {
    SMenuPoint p;
    // Flipped, the sub-menu ends a pixel left of the menu (117 for the usual width of 116).
    p.x = menu.x + 180 > kMenuRightEdge ? menu.x - width - 1 : menu.x + 61;
    p.y = menu.y + 23;
    switch (slot) {
    case LAYOUT_BTLMENUSUB_02: p.y += 26; break;
    case LAYOUT_BTLMENUSUB_03: p.y += 104; break;
    // With menu.y 400 the sub-menu lands at 579; with 430, 453 + 156 passes 599, so it lands at
    // 559.
    case LAYOUT_BTLMENUSUB_04: p.y += p.y + 156 > kFunctionMenuBottom ? 106 : 156; break;
    default: break;
    }
    return p;
}

SMenuPoint KeepSubMenuOnScreen(SMenuPoint anchor, int32_t width, int32_t height) {
    SMenuPoint p = anchor;
    if (p.x + width > kScreenWidth)
        p.x -= width;
    // Flips above the anchor, or rests on the bottom edge where flipping would pass the top.
    if (p.y + height > kScreenHeight)
        p.y = p.y - height >= 0 ? p.y - height : kScreenHeight - height;
    return p;
}

SMenuPoint PlaceRetreatMenu(int32_t column, int32_t row, int32_t width, int32_t height, int32_t heightSaved) {
    SMenuPoint p;
    // Columns 8 and 9 both meet at 528, one opening rightwards and the other leftwards.
    p.x = column <= 8 ? (column + 1) * kHex + 96 : column * kHex + 96 - width;
    const bool odd = (column & 1) != 0;
    p.y = row * kHex + (odd ? 84 : 60);
    if (p.y + height > kMapBottom)
        p.y = (odd ? 636 : 660) - height;
    p.y -= heightSaved / 2;
    return p;
}

}  // namespace commands
