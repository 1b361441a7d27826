/*
 * Supplies the texture ids that the N-list and the tile grid draw with, chosen by skin style 0 or
 * 1. Both getters check their arguments first and then fill the caller's struct completely, so a
 * false return means nothing was written. The grid's construction skin is built from style 0 and
 * then altered.
 */
#include "orvik_plume/ListSkins.h"

namespace orvik_plume {

namespace {
// Pressed comes before hover in the arguments, so Looks(198, 200, 199, 0, 0) means pressed 200 and
// hover 199.
SLookTextures Looks(int32_t normal, int32_t pressed, int32_t hover, int32_t selected, int32_t disabled) {
    SLookTextures looks;
    looks.ids[static_cast<int32_t>(EListLook::Normal)] = normal;
    looks.ids[static_cast<int32_t>(EListLook::Pressed)] = pressed;
    looks.ids[static_cast<int32_t>(EListLook::Hover)] = hover;
    looks.ids[static_cast<int32_t>(EListLook::Selected)] = selected;
    looks.ids[static_cast<int32_t>(EListLook::Disabled)] = disabled;
    return looks;
}
}  // namespace

bool GetNListSkin(int32_t style, SNListSkin* skin) {
    if (skin == nullptr || (style != 0 && style != 1))
        return false;
    const bool zero = style == 0;
    skin->header = zero ? Looks(198, 200, 199, 0, 0) : Looks(79, 81, 80, 0, 0);
    skin->sortAscending = zero ? 232 : 108;
    skin->sortDescending = zero ? 233 : 109;
    skin->checkBox = zero ? Looks(194, 196, 195, 197, 0) : Looks(101, 103, 102, 104, 0);
    skin->row = zero ? Looks(188, 190, 189, 192, 0) : Looks(95, 97, 96, 99, 0);
    skin->up = zero ? Looks(252, 254, 253, 0, 255) : Looks(128, 130, 129, 0, 131);
    skin->down = zero ? Looks(247, 249, 248, 0, 250) : Looks(123, 125, 124, 0, 126);
    // The mark looks are the same in both styles and equal the row looks of style 1.
    skin->mark = Looks(95, 97, 96, 99, 0);
    skin->markCellOff = 596;
    skin->markCellOn = 597;
    return true;
}

bool GetTileGridSkin(int32_t style, STileGridSkin* skin) {
    if (skin == nullptr || (style != 0 && style != 1))
        return false;
    const bool zero = style == 0;
    skin->header = zero ? Looks(198, 200, 199, 0, 0) : Looks(79, 81, 80, 0, 0);
    skin->sortState1 = zero ? 232 : 108;
    skin->sortState2 = zero ? 233 : 109;
    skin->tile = zero ? Looks(188, 190, 189, 192, 0) : Looks(95, 97, 96, 99, 0);
    skin->up = zero ? Looks(252, 254, 253, 0, 255) : Looks(128, 130, 129, 0, 131);
    skin->down = zero ? Looks(247, 249, 248, 0, 250) : Looks(123, 125, 124, 0, 126);
    // Shared by both styles, with the same ids as the N-list's style 1 check box.
    skin->checkCell = Looks(101, 103, 102, 104, 0);
    return true;
}

STileGridSkin ConstructedTileGridSkin() {
    STileGridSkin skin;
    GetTileGridSkin(0, &skin);
    // The clearing must follow the call above, which writes every field. The arrows and the other
    // tile looks stay as style 0 gave them.
    skin.header = SLookTextures();
    skin.sortState1 = skin.sortState2 = 0;
    skin.checkCell = SLookTextures();
    // Replaces style 0's pressed tile, 190.
    skin.tile.ids[static_cast<int32_t>(EListLook::Pressed)] = 191;
    return skin;
}

}  // namespace orvik_plume
