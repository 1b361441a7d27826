#pragma once
#include <cstdint>
#include <string>

namespace kvtools {

// A world at the limits of the game's records, drawn from a seed and written as a world description (the
// format of tools/lib/DemoWorld.h, so that make_demo_world and ParseDemoWorld take it as they take the demo
// world): all 41 countries on a connected stretch of the country grid, 41 influences that each rule one of
// them, every one of the 999 general records filled (serving, free, hidden and yet to appear), all 100 items,
// and every general in a family of two (the last one joins the family before him), so that as many families
// as two-person families allow are in use.
inline constexpr uint16_t kFullSizeServingPerInfluence = 20;  // ruler and strategist among them
inline constexpr uint16_t kFullSizeFreeGenerals = 80;
inline constexpr uint16_t kFullSizeHiddenGenerals = 60;
inline constexpr uint16_t kFullSizeFamilies = 499;

// The same seed writes the same text.
std::string WriteFullSizeWorld(uint32_t seed);

}  // namespace kvtools
