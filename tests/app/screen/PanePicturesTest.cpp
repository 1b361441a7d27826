/*
 * Reads the fixed tables that give a ruler's colour and the weather and wind icons, at their ends
 * and beyond: unknown rulers come out black, unknown icons as texture 492.
 */
#include "app/screen/CScreenManager.h"

#include <gtest/gtest.h>

TEST(PanePicturesTest, RulerPaletteAndIconsFallBackOutsideTheirTables) {
    const struct {
        int32_t index;
        uint32_t colour;
    } rulers[] = {{0, 0xffe82828}, {1, 0xff007838}, {59, 0xffff86ae}, {60, 0xff000000}, {255, 0xff000000},
                  {256, 0xffe82828} /* taken as a byte */, {-1, 0xff000000}};
    for (const auto& r : rulers)
        EXPECT_EQ(CScreenManager::RulerColour(r.index), r.colour) << r.index;

    const uint32_t weather[] = {440, 437, 438, 439, 492, 492};
    // The last round asks for -1 instead of 5, to try a negative weather.
    for (int32_t w = 0; w < 6; ++w)
        EXPECT_EQ(CScreenManager::WeatherIconTexture(w == 5 ? -1 : w), weather[w]) << w;
    const uint32_t wind[] = {446, 447, 443, 445, 441, 442, 444, 492};
    for (int32_t w = 0; w < 8; ++w)
        EXPECT_EQ(CScreenManager::WindIconTexture(w), wind[w]) << w;
}
