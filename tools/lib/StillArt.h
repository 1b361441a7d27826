#pragma once
#include "tools/lib/CCanvas.h"

namespace kvtools {

// The demo data's event stills, composed from a sky, a horizon, a silhouette, a symbol and the season's
// weather, one per still number the program shows: 0 a ruler's death, 1 a flood, 2 a banner raised,
// 3 a riot, 4 locusts, 5 a storm, 6 a river bursting its banks, 7 an army marching out, 8 a rebellion,
// 9 a death foretold, 10 a war won, 11 a war lost, 12 a realm fallen. Other numbers draw a quiet
// landscape.
CCanvas DrawEventStill(int still, int32_t width, int32_t height);
// The picture shown as the program closes: a moonlit castle over the sea of clouds, the day's end.
CCanvas DrawClosingStill(int32_t width, int32_t height);
// The won ending's tall scrolling picture: a sky at the top down to the unified land at the bottom.
CCanvas DrawEndingScroll(int32_t width, int32_t height);
// A sheet of columns x rows cells for the won ending's effects: with birds, a bird in flight whose wings
// beat from cell to cell; without, a soft round glow (the lens flare and the sunlight), fading in and out
// along the cells.
CCanvas DrawEndingSheet(int32_t cell, int32_t columns, int32_t rows, bool birds);
// The item pictures of the demo world, by picture number: 0 a sword, 1 a lens, 2 a jade seal, 3 a pass,
// 4 a crowned gem, 5 a war drum, 6 a bow, 7 a star chart, 8 a fan, 9 a book; others a plain chest.
CCanvas DrawItemPicture(int picture, int32_t size);

}  // namespace kvtools
