/*
 * Checks the translation of SDL scancodes into DirectInput key codes for a US and a Japanese
 * keyboard.
 */
#include "platform/input/ScancodeTable.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace platform::input::testing {
namespace {

TEST(ScancodeTableTest, JapaneseLayoutNamesKeysByTheirLabels) {
    // One physical key with its code under each layout. Code 26, for example, belongs to the left
    // bracket key in the US column but to the right bracket key in the Japanese one.
    struct Row {
        SDL_Scancode key;
        uint32_t us;
        uint32_t japanese;
    } rows[] = {
        {SDL_SCANCODE_LEFTBRACKET, 26, 145}, {SDL_SCANCODE_RIGHTBRACKET, 27, 26}, {SDL_SCANCODE_BACKSLASH, 43, 27},
        {SDL_SCANCODE_EQUALS, 13, 144},      {SDL_SCANCODE_APOSTROPHE, 40, 146},  {SDL_SCANCODE_GRAVE, 41, 148},
        {SDL_SCANCODE_INTERNATIONAL3, 125, 125}, {SDL_SCANCODE_PRINTSCREEN, 183, 183}, {SDL_SCANCODE_KP_ENTER, 156, 156},
        {SDL_SCANCODE_LEFT, 203, 203},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DirectInputKeyFromHid(row.key, false), row.us) << row.key;
        EXPECT_EQ(DirectInputKeyFromHid(row.key, true), row.japanese) << row.key;
    }
    // Scancodes below or beyond the table give 0 instead of reading outside it.
    EXPECT_EQ(DirectInputKeyFromHid(-1, false), 0u);
    EXPECT_EQ(DirectInputKeyFromHid(100000, false), 0u);
}

}  // namespace
}  // namespace platform::input::testing
