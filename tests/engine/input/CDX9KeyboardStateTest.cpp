/*
 * Feeds DirectInput key codes straight into the keyboard state and checks the codes, characters,
 * modifier bits, lock bits and repeats that come out. An Update starts with BeginUpdate, which
 * empties the queue. If there are events, they go through ProcessKeyEvent and EndEvents closes the
 * batch by settling the last key; if there are none, RepeatLastKey takes their place. Modifier
 * bits, lock bits and key counters live on between Updates, so the order of presses across calls
 * matters.
 */
#include "engine/input/CDX9KeyboardState.h"
#include "engine/input/DX9KeyTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plume::CDX9KeyboardState;

constexpr uint32_t kUs = 0;
constexpr uint32_t kJp = plume::KEYBOARD_SUBTYPE_JAPANESE_106;
// Keys go in as DirectInput codes, written in decimal, and come out as a different numbering
// written in hex: A goes in as 30 and is queued as 0x04.
constexpr uint32_t kLeftShift = 42;
constexpr uint32_t kRightShift = 54;
constexpr uint32_t kCapsLock = 58;
constexpr uint32_t kNumLock = 69;

// Presses and releases one key (optionally with Shift held) in one Update; returns what it queued.
struct Typed {
    uint16_t code;
    uint16_t character;
};
// Shift goes down before the key and up after it, so the key is translated with Shift held and the
// next call starts without it. Shift itself queues nothing. Lock bits are not undone, which lets a
// test switch a lock with one call and see its effect in the next.
Typed Type(CDX9KeyboardState& keyboard, uint32_t key, bool shift = false) {
    keyboard.BeginUpdate();
    if (shift)
        keyboard.ProcessKeyEvent(kLeftShift, true);
    keyboard.ProcessKeyEvent(key, true);
    keyboard.ProcessKeyEvent(key, false);
    if (shift)
        keyboard.ProcessKeyEvent(kLeftShift, false);
    keyboard.EndEvents();
    // Anything but exactly one queued key gives 0xFFFF twice, which matches no expected row, so a
    // dropped or doubled key fails the comparison.
    if (keyboard.queueCount != 1)
        return {0xFFFF, 0xFFFF};
    return {keyboard.queuedCodes[0], keyboard.queuedChars[0]};
}

// One key with its expected result on both layouts. The code depends on the key and the layout,
// the character on Shift as well.
struct KeyRow {
    uint32_t directInput;
    bool shift;
    uint16_t usCode, usChar;
    uint16_t jpCode, jpChar;
};

TEST(KeyTableTest, DirectInputKeysGiveTheirCodesAndCharactersOnBothLayouts) {
    // The same key can change its code between layouts: 26 is 0x2F on the US layout but 0x30 on
    // the Japanese one, where 0x2F belongs to the at key, 145. Different keys can also share a
    // code, as 13 and 144 do with 0x2E.
    const KeyRow rows[] = {
        {30, false, 0x04, 'a', 0x04, 'a'},           // A
        {30, true, 0x04, 'A', 0x04, 'A'},
        {44, false, 0x1D, 'z', 0x1D, 'z'},           // Z
        {3, true, 0x1F, '@', 0x1F, '"'},             // Shift+2
        {7, true, 0x23, '^', 0x23, '&'},             // Shift+6
        {10, true, 0x26, '(', 0x26, ')'},            // Shift+9
        {11, false, 0x27, '0', 0x8027, '0'},         // '0' (the Japanese code types the digit as well)
        {11, true, 0x27, ')', 0x8027, 0},
        {12, true, 0x2D, '_', 0x2D, '='},
        {13, false, 0x2E, '=', 0x2E, '^'},           // '=' and the circumflex key
        {144, true, 0x2E, '+', 0x2E, '~'},
        {26, false, 0x2F, '[', 0x30, '['},
        {26, true, 0x2F, '{', 0x30, '{'},
        {27, false, 0x30, ']', 0x32, ']'},
        {43, false, 0x31, '\\', 0x87, '\\'},
        {43, true, 0x31, '|', 0x87, '|'},
        {145, false, 0x2F, '[', 0x2F, '@'},          // the at key
        {145, true, 0x2F, '{', 0x2F, '`'},
        {39, true, 0x33, ':', 0x33, '+'},
        {40, false, 0x34, '\'', 0x34, ':'},          // apostrophe and the colon key
        {146, true, 0x34, '"', 0x34, '*'},
        {41, true, 0x35, '~', 0x35, 0},
        {125, false, 0x89, 0, 0x89, '\\'},           // Yen
        {125, true, 0x89, 0, 0x89, '_'},
        {51, true, 0x36, '<', 0x36, '<'},
        {53, true, 0x38, '?', 0x38, '?'},
        {148, false, 0x8035, 0, 0x8035, 0},          // Kanji
        {112, false, 0x8088, 0, 0x8088, 0},          // Kana
        {121, false, 0x808A, 0, 0x808A, 0},          // Convert
        {123, false, 0x808B, 0, 0x808B, 0},          // No-convert
        {28, false, 0x28, 10, 0x28, 10},             // Enter
        {14, false, 0x2A, 8, 0x2A, 8},               // Backspace
        {15, false, 0x2B, 9, 0x2B, 9},               // Tab
        {57, true, 0x2C, 32, 0x2C, 32},              // Space
        {1, false, 0x8029, 0, 0x8029, 0},            // Escape
        {59, false, 0x803A, 0, 0x803A, 0},           // F1
        {68, false, 0x8043, 0, 0x8043, 0},           // F10
        {87, false, 0x8044, 0, 0x8044, 0},           // F11
        {88, false, 0x8045, 0, 0x8045, 0},           // F12
        {183, false, 0x8046, 0, 0x8046, 0},          // Print Screen
        {197, false, 0x8048, 0, 0x8048, 0},          // Pause
        {199, false, 0x804A, 0, 0x804A, 0},          // Home
        {200, false, 0x8052, 0, 0x8052, 0},          // Up
        {201, false, 0x804B, 0, 0x804B, 0},          // Page Up
        {203, false, 0x8050, 0, 0x8050, 0},          // Left
        {205, false, 0x804F, 0, 0x804F, 0},          // Right
        {207, false, 0x804D, 0, 0x804D, 0},          // End
        {208, false, 0x8051, 0, 0x8051, 0},          // Down
        {209, false, 0x804E, 0, 0x804E, 0},          // Page Down
        {211, false, 0x804C, 0, 0x804C, 0},          // Delete
        {221, false, 0x8065, 0, 0x8065, 0},          // Application
        {71, false, 0x5F, '7', 0x5F, '7'},           // keypad
        {72, false, 0x60, '8', 0x60, '8'},
        {73, false, 0x61, '9', 0x61, '9'},
        {75, false, 0x5C, '4', 0x5C, '4'},
        {76, false, 0x5D, '5', 0x5D, '5'},
        {77, false, 0x5E, '6', 0x5E, '6'},
        {79, false, 0x59, '1', 0x59, '1'},
        {80, false, 0x5A, '2', 0x5A, '2'},
        {81, true, 0x5B, '3', 0x5B, '3'},
        {82, false, 0x62, '0', 0x62, '0'},
        {83, false, 0x63, '.', 0x63, '.'},
        {55, false, 0x55, '*', 0x55, '*'},
        {74, false, 0x56, '-', 0x56, '-'},
        {78, false, 0x57, '+', 0x57, '+'},
        {181, false, 0x54, '/', 0x54, '/'},
        {156, false, 0x58, 10, 0x58, 10},
    };
    for (const KeyRow& row : rows) {
        for (bool japanese : {false, true}) {
            // A fresh keyboard per row and layout keeps held keys and locks of one row out of the
            // next.
            CDX9KeyboardState keyboard(japanese ? kJp : kUs);
            const Typed typed = Type(keyboard, row.directInput, row.shift);
            SCOPED_TRACE("DirectInput " + std::to_string(row.directInput) + (row.shift ? " shifted" : "") +
                         (japanese ? " on the Japanese layout" : " on the US layout"));
            EXPECT_EQ(typed.code, japanese ? row.jpCode : row.usCode);
            EXPECT_EQ(typed.character, japanese ? row.jpChar : row.usChar);
        }
    }
}

TEST(KeyTableTest, ModifiersSetTheirBitsWithoutQueueing) {
    // Left Ctrl, Shift, Alt and Windows take the low four bits, their right-hand partners the high
    // four in the same order.
    const struct {
        uint32_t directInput;
        uint8_t bit;
    } modifiers[] = {{29, 0x01}, {42, 0x02}, {56, 0x04}, {219, 0x08}, {157, 0x10}, {54, 0x20}, {184, 0x40}, {220, 0x80}};
    CDX9KeyboardState keyboard;
    keyboard.BeginUpdate();
    // Tracks the running mask: 0x01, 0x03, 0x07 and so on up to 0xFF, then 0xFE once the first key
    // is released. Comparing the whole mask also catches a key that disturbs another one's bit.
    uint8_t expected = 0;
    for (const auto& m : modifiers) {
        keyboard.ProcessKeyEvent(m.directInput, true);
        expected |= m.bit;
        EXPECT_EQ(keyboard.modifierBits, expected) << m.directInput;
    }
    for (const auto& m : modifiers) {
        keyboard.ProcessKeyEvent(m.directInput, false);
        expected &= static_cast<uint8_t>(~m.bit);
        EXPECT_EQ(keyboard.modifierBits, expected) << m.directInput;
    }
    EXPECT_EQ(keyboard.queueCount, 0u);
    // Unknown codes are ignored.
    keyboard.ProcessKeyEvent(84, true);
    // 84 lies within DirectInput's 256 key codes but has no entry, while 300 lies beyond them;
    // both must pass without queueing.
    keyboard.ProcessKeyEvent(300, true);
    EXPECT_EQ(keyboard.queueCount, 0u);
}

TEST(KeyTableTest, LockKeysToggleOnPressAndChangeLettersAndKeypad) {
    CDX9KeyboardState keyboard;
    // Caps Lock inverts Shift for letters only.
    EXPECT_EQ(Type(keyboard, kCapsLock).code, 0x8039);
    // The bit flips on the press and stays after the release, since Type has already let the key
    // go.
    EXPECT_EQ(keyboard.lockBits, plume::KEY_LOCK_CAPS);
    EXPECT_EQ(Type(keyboard, 30).character, 'A');
    // Caps Lock and Shift cancel out for letters; the digit in the next check stays '2' because
    // Caps Lock does not reach it.
    EXPECT_EQ(Type(keyboard, 30, true).character, 'a');
    EXPECT_EQ(Type(keyboard, 3).character, '2');
    Type(keyboard, kCapsLock);
    EXPECT_EQ(keyboard.lockBits, 0);

    // Num Lock: keypad 7 queues 0x805F without a character, and again 0x5F with '7'.
    EXPECT_EQ(Type(keyboard, kNumLock).code, 0x8053);
    // A set Num Lock bit takes the character away from the keypad digits and adds 0x8000 to their
    // codes. A keyboard created with no lock bits therefore types digits.
    const Typed locked = Type(keyboard, 71);
    EXPECT_EQ(locked.code, 0x805F);
    EXPECT_EQ(locked.character, 0);
    EXPECT_EQ(Type(keyboard, 83).code, 0x8063);
    EXPECT_EQ(Type(keyboard, 55).code, 0x55) << "the operators keep their characters";
    Type(keyboard, kNumLock);
    const Typed unlocked = Type(keyboard, 71);
    EXPECT_EQ(unlocked.code, 0x5F);
    EXPECT_EQ(unlocked.character, '7');

    EXPECT_EQ(Type(keyboard, 70).code, 0x8047);   // Scroll Lock
    EXPECT_EQ(Type(keyboard, 210).code, 0x8049);  // Insert
    // An exact comparison: Caps Lock and Num Lock were each pressed twice and must have left no
    // bit behind.
    EXPECT_EQ(keyboard.lockBits, plume::KEY_LOCK_SCROLL | plume::KEY_LOCK_INSERT);
    // Right Shift counts as Shift too; the initial lock bits are the ones given.
    EXPECT_EQ(CDX9KeyboardState(kUs, plume::KEY_LOCK_NUM).lockBits, plume::KEY_LOCK_NUM);
    keyboard.BeginUpdate();
    keyboard.ProcessKeyEvent(kRightShift, true);
    keyboard.ProcessKeyEvent(30, true);
    // Caps Lock is off again by now, so Shift alone makes the capital. The queue can be read
    // before EndEvents.
    EXPECT_EQ(keyboard.queuedChars[0], 'A');
}

TEST(KeyRepeatTest, HeldKeyRepeatsOnTheTenthUpdateThenEverySecond) {
    CDX9KeyboardState keyboard;
    keyboard.BeginUpdate();
    keyboard.ProcessKeyEvent(30, true);
    keyboard.EndEvents();
    ASSERT_EQ(keyboard.queueCount, 1u);
    EXPECT_EQ(keyboard.lastKey, 0x04);

    std::string pattern;
    for (int update = 1; update <= 16; ++update) {
        keyboard.BeginUpdate();
        const bool repeated = keyboard.RepeatLastKey();
        // BeginUpdate has emptied the queue, so a count of 1 can come only from the repeat.
        EXPECT_EQ(repeated, keyboard.queueCount == 1);
        pattern += repeated ? 'R' : '.';
        if (repeated) {
            EXPECT_EQ(keyboard.queuedCodes[0], 0x04);
            EXPECT_EQ(keyboard.queuedChars[0], 'a');
        }
    }
    EXPECT_EQ(pattern, ".........R.R.R.R");

    // Releasing the key stops the repeat (its counter is 0) although it stays the last key.
    keyboard.BeginUpdate();
    keyboard.ProcessKeyEvent(30, false);
    keyboard.EndEvents();
    // EndEvents after a batch without a press sets the last key to 0, which leaves RepeatLastKey
    // nothing to repeat.
    EXPECT_EQ(keyboard.lastKey, 0);
    for (int update = 0; update < 12; ++update) {
        keyboard.BeginUpdate();
        EXPECT_FALSE(keyboard.RepeatLastKey());
    }
}

TEST(KeyRepeatTest, AnUpdateWithEventsButNoPressEndsTheRepeat) {
    // A and B go down together (B is the last key); A's release later queues nothing, so B, still held,
    // no longer repeats.
    CDX9KeyboardState keyboard;
    keyboard.BeginUpdate();
    keyboard.ProcessKeyEvent(30, true);
    keyboard.ProcessKeyEvent(48, true);
    keyboard.EndEvents();
    // 48 is B. The key queued last in the batch becomes the one that repeats.
    EXPECT_EQ(keyboard.lastKey, 0x05);
    keyboard.BeginUpdate();
    keyboard.ProcessKeyEvent(30, false);
    keyboard.EndEvents();
    EXPECT_EQ(keyboard.lastKey, 0);
    for (int update = 0; update < 12; ++update) {
        keyboard.BeginUpdate();
        EXPECT_FALSE(keyboard.RepeatLastKey());
    }
}

TEST(KeyQueueTest, AtMost61KeysAreQueuedPerUpdate) {
    CDX9KeyboardState keyboard;
    keyboard.BeginUpdate();
    // Nine letter keys pressed over and over without a release: a press of a key that is already
    // down is queued again. The 62nd press finds the queue full.
    for (int i = 0; i < 62; ++i)
        keyboard.ProcessKeyEvent(30 + (i % 9), true);
    keyboard.EndEvents();
    EXPECT_EQ(keyboard.queueCount, 61u);
    // The last key comes from the last filled entry, index 60. That is J (60 % 9 = 6, key 36), not
    // the dropped K.
    EXPECT_EQ(keyboard.lastKey, keyboard.queuedCodes[60]);
    // Counters rise by one per queued press, up to 255.
    CDX9KeyboardState held;
    // BeginUpdate on each round keeps the queue from filling, while the counter carries on across
    // rounds. It stops at 255; wrapping at 256 would leave 44 after 300 presses.
    for (int i = 0; i < 300; ++i) {
        held.BeginUpdate();
        held.ProcessKeyEvent(30, true);
    }
    EXPECT_EQ(held.keyCounters[0x04], 255);
}

}  // namespace
