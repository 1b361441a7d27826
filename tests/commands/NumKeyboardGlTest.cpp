// The number keypad on the demo layout, clicked as a user does: a value below the minimum shows and OK stays
// shut, the maximum button fills the bound in, OK ends with it.
#include "app/PresentedFrame.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "e2e/FramePng.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NumKeyboardGl, OkIsShutOutOfRangeAndTheMaximumButtonFillsTheBoundIn) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    commands::CDlgNumKeyboard keypad("", 100, 500, 0);
    std::string afterSeven;
    std::string afterMaximum;
    std::string range;
    uint8_t okAlphaOut = 255, okAlphaIn = 0;
    ui.onFrame = [&](int frame) {
        if (frame == 2) {
            range = ui.ShownPaneText(commands::CDlgNumKeyboard::kSlot, "RANGE_TXT");
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_NUM7");
        }
        if (frame == 8) {
            afterSeven = ui.PaneText(commands::CDlgNumKeyboard::kSlot, "COUNT_TXT");
            okAlphaOut = ui.PaneAlpha(commands::CDlgNumKeyboard::kSlot, "BTN_OK");
            // Out of range: OK does nothing.
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_OK");
        }
        if (frame == 14) {
            if (std::getenv("KV_SCREEN_PNG_DIR") != nullptr)
                test_support::WriteFramePng("numkeyboard", test_support::ReadPresentedFrame(ui.Screens(), [] {}, 2000), 1280, 720);
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_MAX");
        }
        if (frame == 20) {
            afterMaximum = ui.PaneText(commands::CDlgNumKeyboard::kSlot, "COUNT_TXT");
            okAlphaIn = ui.PaneAlpha(commands::CDlgNumKeyboard::kSlot, "BTN_OK");
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_OK");
        }
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(keypad.DoModal(), orvik_plume::IDOK);
    EXPECT_EQ(afterSeven, "7");
    EXPECT_EQ(afterMaximum, "500");
    // The range is on the keypad, and a shut OK looks shut.
    EXPECT_NE(range.find("100"), std::string::npos) << range;
    EXPECT_NE(range.find("500"), std::string::npos) << range;
    EXPECT_LT(okAlphaOut, 255);
    EXPECT_EQ(okAlphaIn, 255);
    EXPECT_EQ(keypad.GetValue(), 500u);
}

}  // namespace

namespace {

// Keys as a user types them: main-row and keypad digits, backspace, enter refused out of range, up to the
// maximum, and escape cancelling; each press acts once.
TEST(NumKeyboardGl, TheKeyboardEntersNumbersAndEndsTheKeypad) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct Step {
        SDL_Scancode key;
        const char* shown;  // the display after the key, checked a few frames later
    };
    const Step steps[] = {
        {SDL_SCANCODE_3, "3"},          // replaces the shown minimum
        {SDL_SCANCODE_KP_5, "35"},
        {SDL_SCANCODE_0, "350"},
        {SDL_SCANCODE_BACKSPACE, "35"},
        {SDL_SCANCODE_RETURN, "35"},    // out of range: the keypad stays
        {SDL_SCANCODE_UP, "500"},
        {SDL_SCANCODE_DOWN, "100"},
        {SDL_SCANCODE_KP_PLUS, "101"},
        {SDL_SCANCODE_4, "1014"},
    };
    commands::CDlgNumKeyboard keypad("", 100, 500, 0);
    keypad.UseKeyboard(ui.Window().Input());
    std::vector<std::string> shown;
    size_t next = 0;
    ui.onFrame = [&](int frame) {
        if (frame % 6 == 2) {
            if (next > 0)
                shown.push_back(ui.PaneText(commands::CDlgNumKeyboard::kSlot, "COUNT_TXT"));
            if (next < std::size(steps))
                ui.TypeKey(steps[next].key);
            else if (next == std::size(steps))
                ui.TypeKey(SDL_SCANCODE_ESCAPE);
            ++next;
        }
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(keypad.DoModal(), orvik_plume::IDCANCEL);
    ASSERT_GE(shown.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(shown[i], steps[i].shown) << "after key " << i;
}

TEST(NumKeyboardGl, EnterTakesAValueInRange) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    commands::CDlgNumKeyboard keypad("", 1, 9999, 0);
    keypad.UseKeyboard(ui.Window().Input());
    ui.onFrame = [&](int frame) {
        if (frame == 2)
            ui.TypeKey(SDL_SCANCODE_KP_7);
        if (frame == 6)
            ui.TypeKey(SDL_SCANCODE_KP_0);
        if (frame == 10)
            ui.TypeKey(SDL_SCANCODE_KP_ENTER);
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(keypad.DoModal(), orvik_plume::IDOK);
    EXPECT_EQ(keypad.GetValue(), 70u);
}

// A fast typist: a thousand and Enter between two frames, each key counted once in the order typed; then
// sixty-one keys, as many as the keyboard queues between two reads.
TEST(NumKeyboardGl, KeysTypedBetweenTwoFramesAreNeverLost) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    const struct {
        const char* name;
        std::vector<SDL_Scancode> keys;
        uint32_t value;
    } cases[] = {
        {"a thousand", {SDL_SCANCODE_1, SDL_SCANCODE_0, SDL_SCANCODE_0, SDL_SCANCODE_0, SDL_SCANCODE_RETURN}, 1000},
        {"sixty-one keys", {}, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SDL_Scancode> keys = c.keys;
        if (keys.empty()) {
            // 1, then 7 and Backspace 29 times, then 9 and Enter: 61 keys that leave 19.
            keys.push_back(SDL_SCANCODE_1);
            for (int i = 0; i < 29; ++i) {
                keys.push_back(SDL_SCANCODE_7);
                keys.push_back(SDL_SCANCODE_BACKSPACE);
            }
            keys.push_back(SDL_SCANCODE_9);
            keys.push_back(SDL_SCANCODE_RETURN);
        }
        commands::CDlgNumKeyboard keypad("", 1, 100000, 0);
        keypad.UseKeyboard(ui.Window().Input());
        ui.onFrame = [&](int frame) {
            if (!ui.InputPending() && keys.size() > 0) {
                ui.TypeKeys(std::move(keys));
                keys.clear();
            }
            if (frame > 2000)
                orvik_plume::ThrowUserException();
        };
        EXPECT_EQ(keypad.DoModal(), orvik_plume::IDOK);
        EXPECT_EQ(keypad.GetValue(), c.value);
        ui.onFrame = nullptr;
    }
}

}  // namespace
