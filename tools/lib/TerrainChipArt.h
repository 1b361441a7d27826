#pragma once
#include "tools/lib/CCanvas.h"

namespace kvtools {

// The battle map's hex chips, one per terrain kind (0 plain, 1 forest, 2 low mountain, 3 high mountain,
// 4 river, 5 fort, 6 castle): a ground colour of its own and a simple mark (trees, ridges, a snowy peak,
// water, a palisade, walls with a keep), so that each kind is told apart at a glance. A kind out of range
// draws plain ground.
CCanvas DrawTerrainChip(int kind, int32_t size);

}  // namespace kvtools
