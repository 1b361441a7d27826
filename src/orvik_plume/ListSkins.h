#pragma once
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

// Texture ids of a look set, by EListLook (normal, pressed, hover, selected, disabled); 0 where a part has
// no such look.
struct SLookTextures {
    int32_t ids[5] = {};
    int32_t For(EListLook look) const { return ids[static_cast<int32_t>(look)]; }
};

// The N-list's 24 textures of one skin style.
struct SNListSkin {
    SLookTextures header;  // normal, pressed, hover
    int32_t sortAscending = 0;
    int32_t sortDescending = 0;
    SLookTextures checkBox;  // unchecked, pressed, hover, checked
    SLookTextures row;
    SLookTextures up;  // normal, pressed, hover, -, disabled
    SLookTextures down;
    SLookTextures mark;  // normal, pressed, hover, on a selected row
    int32_t markCellOff = 0;
    int32_t markCellOn = 0;
};

// Style 0 (the constructor's) or 1 (the music lists'); another style leaves the skin as it is.
bool GetNListSkin(int32_t style, SNListSkin* skin);

// The tile grid's pictures of one skin (0 or 1); construction uses skin 0 with the pressed tile 191 and no
// header or check-cell pictures.
struct STileGridSkin {
    SLookTextures header;
    int32_t sortState1 = 0;
    int32_t sortState2 = 0;
    SLookTextures tile;
    SLookTextures up;
    SLookTextures down;
    SLookTextures checkCell;
};
STileGridSkin ConstructedTileGridSkin();
bool GetTileGridSkin(int32_t style, STileGridSkin* skin);

// Empty tile slots: the faces grid's picture child shows 52, the items grid's 534.
constexpr int32_t kEmptyFaceTilePicture = 52;
constexpr int32_t kEmptyItemTilePicture = 534;

// The message line of a selection order label (orders 1-4), or 0 for an empty label.
constexpr int32_t SelectionOrderMessage(int32_t order) { return (order >= 1 && order <= 4) ? 2511 + order : 0; }

}  // namespace orvik_plume
