/*
 * Runs the number keypad without a screen, first by calling its button methods from a table of
 * scripts, then by feeding it keyboard frames. The table goes through Press, which turns each word
 * of a script into one call, and checks only the final value and range flag. The keyboard tests go
 * through FakeKeys, which hands the pad the presses of a frame in order together with a reader of
 * how long each key has been down. Key state lives in FakeKeys and the number in the pad, so the
 * same pair must be used for every frame of a test.
 */
#include "commands/keypad/CNumKeypad.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using commands::CNumKeypad;

namespace {

// One step of a script: d0-d9 a digit, "00", max, min, back, clear, "-" and "+" the keypad steps.
void Press(CNumKeypad& pad, const std::string& step) {
    // "00" needs its own branch: the last branch reads the second character of whatever is left,
    // so "d7" gives '7' - '0' = 7.
    if (step == "00")
        pad.DoubleZero();
    else if (step == "max")
        pad.Maximum();
    else if (step == "min")
        pad.Minimum();
    else if (step == "back")
        pad.Back();
    else if (step == "clear")
        pad.Clear();
    else if (step == "-")
        pad.StepDown();
    else if (step == "+")
        pad.StepUp();
    else
        pad.Digit(static_cast<uint32_t>(step[1] - '0'));
}

// The first three numbers build the pad; value and inRange are what it must report after the last
// step, not after each one.
struct SKeypadCase {
    const char* name;
    uint32_t minimum;
    uint32_t maximum;
    uint32_t initial;
    std::vector<std::string> steps;
    uint32_t value;
    bool inRange;
};

// Two rows bracket the ceiling for "00": 12345 becomes 1234500, which fits under 9999999, while
// 123456 would become 12345600 and so stays as it was.
TEST(NumKeypad, ButtonsFollowTheTable) {
    const SKeypadCase cases[] = {
        {"an initial below the minimum shows the minimum", 1, 100, 0, {}, 1, true},
        {"the first digit replaces the shown value", 1, 100, 0, {"d7"}, 7, true},
        {"later digits append", 0, 1000, 5, {"d1", "d2", "d3"}, 123, true},
        {"below the minimum is shown, not clamped", 100, 500, 0, {"d7"}, 7, false},
        {"up to the maximum", 100, 500, 0, {"d7", "max"}, 500, true},
        {"an initial above the maximum is kept", 0, 10, 50, {}, 50, false},
        {"00 as the first key gives 0", 0, 100, 40, {"00"}, 0, true},
        {"00 on a shown 0 does nothing", 0, 100, 0, {"d0", "00"}, 0, true},
        {"00 multiplies by a hundred", 0, 9999999, 0, {"d1", "d2", "d3", "d4", "d5", "00"}, 1234500, true},
        {"00 past the ceiling keeps the value", 0, 9999999, 0, {"d1", "d2", "d3", "d4", "d5", "d6", "00"}, 123456, true},
        {"an eighth digit is ignored", 0, 9999999, 0, {"d9", "d9", "d9", "d9", "d9", "d9", "d9", "d9"}, 9999999, true},
        {"a digit past the ceiling keeps the value", 0, 9999999, 0, {"d9", "d9", "d9", "d9", "d9", "d9", "d9", "d1"}, 9999999, true},
        {"back on one digit gives 0", 0, 100, 0, {"d9", "back"}, 0, true},
        {"back drops the last digit", 0, 1000, 0, {"d4", "d5", "d6", "back"}, 45, true},
        {"clear", 0, 1000, 0, {"d4", "clear"}, 0, true},
        {"plus at the maximum stays", 0, 20, 20, {"+", "+"}, 20, true},
        {"minus at the minimum stays (no unsigned wrap)", 0, 20, 0, {"-", "-"}, 0, true},
        {"minus below the minimum goes to the minimum", 100, 500, 0, {"d7", "-"}, 100, true},
        {"bounds near the top of the unsigned range", 4000000000u, 4294967295u, 0, {"max", "+"}, 4294967295u, true},
    };
    for (const SKeypadCase& c : cases) {
        CNumKeypad pad(c.minimum, c.maximum, c.initial);
        for (const std::string& step : c.steps)
            Press(pad, step);
        // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
        // failed.
        EXPECT_EQ(pad.Value(), c.value) << c.name;
        EXPECT_EQ(pad.InRange(), c.inRange) << c.name;
    }
}

// A keyboard whose keys the test holds down, counting the frames each is held; a key put down since the last
// frame is a press of that frame, and `typed` adds presses (a key down and up again between two frames).
struct FakeKeys {
    // Usage to frames already held. A test presses a key by storing 0 and releases it by erasing
    // the entry.
    std::map<uint8_t, uint32_t> held;
    std::vector<uint8_t> typed;
    // The reader captures this object by pointer, so it must not outlive the FakeKeys it came
    // from.
    CNumKeypad::KeyReader Reader() {
        return [this](uint8_t usage) {
            const auto it = held.find(usage);
            return it == held.end() ? CNumKeypad::SKey{} : CNumKeypad::SKey{true, it->second};
        };
    }
    // Typed presses go ahead of newly held ones, and the latter follow in ascending usage order,
    // not the order they were put down.
    CNumKeypad::EKeyResult Frame(CNumKeypad& pad) {
        std::vector<uint8_t> presses = typed;
        for (const auto& [usage, frames] : held)
            if (frames == 0)
                presses.push_back(usage);
        typed.clear();
        const auto result = pad.OnKeyboardFrame(presses, Reader(), 10);
        // Counting up only after the pad has run lets it see 0 on the frame of the press; the next
        // frame sees 1, which is no longer a press.
        for (auto& [usage, frames] : held)
            ++frames;
        return result;
    }
};

constexpr uint8_t kKeypad7 = 95;
constexpr uint8_t kMainRow3 = 32;
constexpr uint8_t kMainRow1 = 30;
constexpr uint8_t kMainRow0 = 39;
constexpr uint8_t kEnter = 40;
constexpr uint8_t kEscape = 41;
constexpr uint8_t kUp = 82;
constexpr uint8_t kBackspace = 42;
constexpr uint8_t kKeypadPlus = 87;

TEST(NumKeypad, AKeyActsOncePerPress) {
    CNumKeypad pad(0, 1000, 0);
    FakeKeys keys;
    keys.held[kKeypad7] = 0;
    EXPECT_EQ(keys.Frame(pad), CNumKeypad::EKeyResult::Changed);
    EXPECT_EQ(keys.Frame(pad), CNumKeypad::EKeyResult::None) << "held, not pressed again";
    EXPECT_EQ(pad.Value(), 7u);
    keys.held.clear();
    // A frame with nothing held shows the pad the release before the next key goes down.
    keys.Frame(pad);
    keys.held[kMainRow3] = 0;
    keys.Frame(pad);
    // The 3 is appended to the 7: 7 * 10 + 3 = 73.
    EXPECT_EQ(pad.Value(), 73u);
}

TEST(NumKeypad, KeysTypedFasterThanTheFramesAllActInTheOrderTyped) {
    struct SCase {
        const char* name;
        std::vector<uint8_t> typed;  // all between two frames
        uint32_t value;
        CNumKeypad::EKeyResult result;
    };
    // The second row passes through 7, 73, 7 and 73. In the last two rows the 1 after the ending
    // key must be dropped, or the values would be 301 and 31.
    const SCase cases[] = {
        {"one and three zeros", {kMainRow1, kMainRow0, kMainRow0, kMainRow0}, 1000, CNumKeypad::EKeyResult::Changed},
        {"a digit, back, a digit", {kKeypad7, kMainRow3, kBackspace, kMainRow3}, 73, CNumKeypad::EKeyResult::Changed},
        {"enter ends after the digits before it", {kMainRow3, kMainRow0, kEnter, kMainRow1}, 30,
         CNumKeypad::EKeyResult::Ok},
        {"escape ends it", {kMainRow3, kEscape, kMainRow1}, 3, CNumKeypad::EKeyResult::Cancel},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CNumKeypad pad(0, 5000, 0);
        FakeKeys keys;
        keys.typed = c.typed;
        EXPECT_EQ(keys.Frame(pad), c.result);
        EXPECT_EQ(pad.Value(), c.value);
    }
}

TEST(NumKeypad, EnterEndsOnlyInRangeAndEscapeCancels) {
    CNumKeypad pad(100, 500, 0);
    FakeKeys keys;
    keys.held[kKeypad7] = 0;
    keys.Frame(pad);
    keys.held.clear();
    keys.Frame(pad);
    keys.held[kEnter] = 0;
    EXPECT_EQ(keys.Frame(pad), CNumKeypad::EKeyResult::None) << "7 is below the minimum";
    keys.held.clear();
    keys.Frame(pad);
    // Up jumps straight from 7 to the maximum of 500, which brings the value into range for the
    // next Enter.
    keys.held[kUp] = 0;
    keys.Frame(pad);
    EXPECT_EQ(pad.Value(), 500u);
    keys.held.clear();
    keys.Frame(pad);
    keys.held[kEnter] = 0;
    EXPECT_EQ(keys.Frame(pad), CNumKeypad::EKeyResult::Ok);
    keys.held.clear();
    keys.Frame(pad);
    // The pad still answers keys after an Ok, so one pad can serve both endings here.
    keys.held[kEscape] = 0;
    EXPECT_EQ(keys.Frame(pad), CNumKeypad::EKeyResult::Cancel);
}

TEST(NumKeypad, KeypadPlusRepeatsWhileHeldAndStopsAtTheMaximum) {
    CNumKeypad pad(0, 15, 0);
    FakeKeys keys;
    keys.held[kKeypadPlus] = 0;
    // Uncapped, 30 frames would give 20: one step for the press and 19 for the held counts 11 to
    // 29.
    for (int frame = 0; frame < 30; ++frame)
        keys.Frame(pad);
    // One step on the press, then one a frame once held past the threshold (frames 11 on), capped at 15.
    EXPECT_EQ(pad.Value(), 15u);
    CNumKeypad slow(0, 100, 0);
    FakeKeys other;
    other.held[kKeypadPlus] = 0;
    // These 11 frames show held counts 0 to 10, and a count of 10 does not repeat yet; the twelfth
    // frame shows 11 and adds the second step.
    for (int frame = 0; frame < 11; ++frame)
        other.Frame(slow);
    EXPECT_EQ(slow.Value(), 1u) << "no repeat before the threshold";
    other.Frame(slow);
    EXPECT_EQ(slow.Value(), 2u);
}

}  // namespace
