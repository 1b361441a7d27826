#pragma once
#include "tools/lib/CCanvas.h"

namespace kvtools {

// The battle panel's weather icons: 0 clear (a sun), 1 fair (a sun behind a cloud), 2 cloudy (two
// clouds), 3 rain (a dark cloud with rain).
CCanvas DrawWeatherIcon(int weather, int32_t size);
// The wind icons: an arrow towards where the wind blows on the hex map (0 lower left, 1 down, 2 lower
// right, 3 upper left, 4 up, 5 upper right); 6 calm, a still circle.
CCanvas DrawWindIcon(int direction, int32_t size);
// The strip of ten digits 0-9 side by side that the map's number panes show cells of: light digits with a
// dark outline on a clear ground.
CCanvas DrawDigitStrip(int32_t cellWidth, int32_t cellHeight);
// The plate the numbers stand on (under a unit marker, on a numbered hex): dark, with a light rim.
CCanvas DrawNumberPlate(int32_t width, int32_t height);
// The unit marker sheet: 3 columns (a still frame and two frames of the current unit's pulse) by 12 rows,
// row = 4 x rank + order (rank 0 the side's ruler, 1 its commander, 2 any other unit; order 0 the
// attacker, 1 his ally, 2 the defender, 3 his ally). The defender's coalition is blue, the attacker's red
// (an ally a lighter shade with a white band); a ruler wears a gold crown and border, a commander a white
// banner.
CCanvas DrawUnitMarkerSheet(int32_t cell);
// The mark of a chosen radio button (the battlefield editor's brushes): an amber dot in a dark ring on a
// clear ground.
CCanvas DrawRadioMark(int32_t size);
// The sheet of a burning hex: 8 x 8 cells of the given size, each a frame of flames rising from a bed of
// embers at the cell's foot on a clear ground (a cell taller than the hex lets them rise above it); the
// flames flicker from frame to frame, and variant 1 is out of step with 0.
CCanvas DrawFireSheet(int32_t cellWidth, int32_t cellHeight, int variant);

}  // namespace kvtools
