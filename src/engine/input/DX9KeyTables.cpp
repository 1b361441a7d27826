/*
 * Turns DirectInput key codes into key codes, and key codes into ASCII characters, in two separate
 * steps. LookUpDirectInputKey picks out modifiers and lock keys first, then reads a 256-entry
 * table for the layout, built at compile time. KeyCodeCharacter takes the resulting code and works
 * mostly by code ranges. Neither function keeps state: the caller passes the layout and the
 * current modifier and lock bits, and must name the same layout in both steps, because one code
 * can type different characters on each.
 */
#include "engine/input/DX9KeyTables.h"

#include <array>

namespace plume {
namespace {

constexpr uint16_t NC = KEY_CODE_NO_CHARACTER;

// The US layout's key code for every DirectInput key code that is an ordinary key (0 = not handled).
// Modifiers and lock keys are handled apart.
constexpr std::array<uint16_t, 256> MakeUsTable() {
    // The braces zero the array, so an index not assigned below stays 0 and LookUpDirectInputKey
    // reports it as Ignored.
    std::array<uint16_t, 256> t{};
    t[1] = NC | 0x29;  // Escape
    for (int i = 0; i < 9; ++i)
        t[2 + i] = static_cast<uint16_t>(0x1E + i);  // '1'-'9'
    // Zero comes after nine in both codings: the loop ends with t[10] = 0x26, and KeyCodeCharacter
    // relies on 0x27 being the last digit code.
    t[11] = 0x27;      // '0'
    t[12] = 0x2D;      // '-'
    t[13] = 0x2E;      // '='
    t[14] = 0x2A;      // Backspace
    t[15] = 0x2B;      // Tab
    // Letter codes run alphabetically from 0x04 while the indices follow the keyboard rows, so
    // each row needs a list: Q is 0x04 + 16 = 0x14.
    const uint16_t qRow[] = {0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13};  // Q-P
    for (int i = 0; i < 10; ++i)
        t[16 + i] = qRow[i];
    t[26] = 0x2F;      // '['
    t[27] = 0x30;      // ']'
    t[28] = 0x28;      // Enter
    const uint16_t aRow[] = {0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F};  // A-L
    for (int i = 0; i < 9; ++i)
        t[30 + i] = aRow[i];
    t[39] = 0x33;      // ';'
    t[40] = 0x34;      // apostrophe
    t[41] = 0x35;      // backquote
    t[43] = 0x31;      // backslash
    const uint16_t zRow[] = {0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10};  // Z-M
    for (int i = 0; i < 7; ++i)
        t[44 + i] = zRow[i];
    t[51] = 0x36;      // ','
    t[52] = 0x37;      // '.'
    t[53] = 0x38;      // '/'
    t[55] = 0x55;      // keypad '*'
    t[57] = 0x2C;      // Space
    for (int i = 0; i < 10; ++i)
        t[59 + i] = static_cast<uint16_t>(NC | (0x3A + i));  // F1-F10
    t[71] = 0x5F;      // keypad 7 8 9
    t[72] = 0x60;
    t[73] = 0x61;
    t[74] = 0x56;      // keypad '-'
    t[75] = 0x5C;      // keypad 4 5 6
    t[76] = 0x5D;
    t[77] = 0x5E;
    t[78] = 0x57;      // keypad '+'
    t[79] = 0x59;      // keypad 1 2 3
    t[80] = 0x5A;
    t[81] = 0x5B;
    t[82] = 0x62;      // keypad 0
    t[83] = 0x63;      // keypad '.'
    t[87] = NC | 0x44;   // F11
    t[88] = NC | 0x45;   // F12
    t[112] = NC | 0x88;  // Kana
    t[121] = NC | 0x8A;  // Convert
    t[123] = NC | 0x8B;  // No-convert
    t[125] = 0x89;       // Yen
    // This code and the next two are shared with t[13], t[26] and t[40]. The layout given to
    // KeyCodeCharacter decides the character: 0x2E types '=' on the US layout and '^' on the
    // Japanese one.
    t[144] = 0x2E;       // circumflex
    t[145] = 0x2F;       // at
    t[146] = 0x34;       // colon
    t[148] = NC | 0x35;  // Kanji
    t[156] = 0x58;       // keypad Enter
    t[181] = 0x54;       // keypad '/'
    t[183] = NC | 0x46;  // Print Screen
    t[197] = NC | 0x48;  // Pause
    t[199] = NC | 0x4A;  // Home
    t[200] = NC | 0x52;  // Up
    t[201] = NC | 0x4B;  // Page Up
    t[203] = NC | 0x50;  // Left
    t[205] = NC | 0x4F;  // Right
    t[207] = NC | 0x4D;  // End
    t[208] = NC | 0x51;  // Down
    t[209] = NC | 0x4E;  // Page Down
    t[211] = NC | 0x4C;  // Delete
    t[221] = NC | 0x65;  // Application
    return t;
}

// The Japanese 106-key layout differs in four keys.
constexpr std::array<uint16_t, 256> MakeJapaneseTable() {
    // Any change to the US table reaches this layout too, unless one of the four lines below
    // overrides it.
    std::array<uint16_t, 256> t = MakeUsTable();
    t[11] = NC | 0x27;
    t[26] = 0x30;
    t[27] = 0x32;
    t[43] = 0x87;
    return t;
}

constexpr std::array<uint16_t, 256> kUsTable = MakeUsTable();
constexpr std::array<uint16_t, 256> kJapaneseTable = MakeJapaneseTable();

// Keypad operators and Enter, 0x54-0x58, lie just below this range, so Num Lock does not affect
// them.
bool IsKeypadDigitOrPoint(uint16_t code) { return code >= 0x59 && code <= 0x63; }

// Unshifted and shifted characters of the punctuation keys 0x2D-0x38.
struct CharPair {
    char plain, shifted;
};
// Indexed by code - 0x2D, so positions matter: 0x33 gives entry 6, ';' and ':'. A {0, 0} entry
// keeps the place of a code that types nothing on the layout, here 0x32.
constexpr CharPair kUsPunctuation[12] = {{'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'}, {'\\', '|'}, {0, 0},
                                         {';', ':'}, {'\'', '"'}, {'`', '~'}, {',', '<'}, {'.', '>'}, {'/', '?'}};
constexpr CharPair kJapanesePunctuation[12] = {{'-', '='}, {'^', '~'}, {'@', '`'}, {'[', '{'}, {0, 0}, {']', '}'},
                                               {';', '+'}, {':', '*'}, {0, 0},     {',', '<'}, {'.', '>'}, {'/', '?'}};

}  // namespace

S_DX9_KEY_INFO LookUpDirectInputKey(uint32_t directInputCode, bool japanese, uint8_t lockBits) {
    S_DX9_KEY_INFO info;
    // The codes listed here are 0 in both tables, so a key whose case is removed would become
    // Ignored.
    switch (directInputCode) {
    case 29: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_LEFT_CTRL, 0}; return info;
    case 42: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_LEFT_SHIFT, 0}; return info;
    case 56: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_LEFT_ALT, 0}; return info;
    case 219: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_LEFT_WINDOWS, 0}; return info;
    case 157: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_RIGHT_CTRL, 0}; return info;
    case 54: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_RIGHT_SHIFT, 0}; return info;
    case 184: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_RIGHT_ALT, 0}; return info;
    case 220: info = {S_DX9_KEY_INFO::Modifier, KEY_MODIFIER_RIGHT_WINDOWS, 0}; return info;
    case 58: info = {S_DX9_KEY_INFO::Lock, KEY_LOCK_CAPS, NC | 0x39}; return info;
    case 69: info = {S_DX9_KEY_INFO::Lock, KEY_LOCK_NUM, NC | 0x53}; return info;
    case 70: info = {S_DX9_KEY_INFO::Lock, KEY_LOCK_SCROLL, NC | 0x47}; return info;
    case 210: info = {S_DX9_KEY_INFO::Lock, KEY_LOCK_INSERT, NC | 0x49}; return info;
    default: break;
    }
    // Guards the table index below; info still has its default kind, Ignored.
    if (directInputCode > 255)
        return info;
    uint16_t code = (japanese ? kJapaneseTable : kUsTable)[directInputCode];
    if (code == 0)
        return info;
    // The result depends on the lock bits at the time of the call: keypad 1 gives 0x59 with Num
    // Lock clear and 0x8059 with it set.
    if ((lockBits & KEY_LOCK_NUM) != 0 && IsKeypadDigitOrPoint(code))
        code |= NC;
    info.kind = S_DX9_KEY_INFO::Key;
    info.code = code;
    return info;
}

uint16_t KeyCodeCharacter(uint16_t code, bool japanese, uint8_t modifierBits, uint8_t lockBits) {
    const bool shift = (modifierBits & KEY_MODIFIER_SHIFT) != 0;
    // The Japanese layout's '0' key is coded as a key without character, yet the digit rule gives it '0'
    // unshifted; it types '0' so that digits can be entered on that layout.
    if (japanese && code == (NC | 0x27))
        return shift ? 0 : '0';
    if ((code & NC) != 0)
        return 0;
    if (code >= 0x04 && code <= 0x1D) {
        // Shift and Caps Lock cancel each other: with both active, upper is false and 0x04 gives
        // 'a'.
        const bool upper = shift != ((lockBits & KEY_LOCK_CAPS) != 0);
        return static_cast<uint16_t>((upper ? 'A' : 'a') + (code - 0x04));
    }
    if (code >= 0x1E && code <= 0x27) {
        const char digit = code == 0x27 ? '0' : static_cast<char>('1' + (code - 0x1E));
        if (!shift)
            return static_cast<uint16_t>(digit);
        static constexpr char kUsShifted[] = "!@#$%^&*()";
        static constexpr char kJapaneseShifted[] = "!\"#$%&'()";
        // Code 0x1F gives index 1, '@' or '"' by layout. The Japanese string has nine characters,
        // so index 9 reads its terminator and yields 0.
        const char c = (japanese ? kJapaneseShifted : kUsShifted)[code - 0x1E];
        return static_cast<uint16_t>(static_cast<uint8_t>(c));
    }
    // Shift has no effect on the keypad. Code 0x58 gives index 4, the same newline as the main
    // Enter key, and 0x63 gives index 15, the point. Digits marked by Num Lock have already
    // returned 0 above.
    if (code >= 0x54 && code <= 0x63) {
        static constexpr char kKeypad[] = "/*-+\n1234567890.";
        return static_cast<uint16_t>(kKeypad[code - 0x54]);
    }
    switch (code) {
    case 0x28: return 10;
    case 0x2A: return 8;
    case 0x2B: return 9;
    case 0x2C: return 32;
    case 0x87: return japanese ? (shift ? '|' : '\\') : 0;
    case 0x89: return japanese ? (shift ? '_' : '\\') : 0;
    default: break;
    }
    if (code >= 0x2D && code <= 0x38) {
        const CharPair& pair = (japanese ? kJapanesePunctuation : kUsPunctuation)[code - 0x2D];
        return static_cast<uint16_t>(static_cast<uint8_t>(shift ? pair.shifted : pair.plain));
    }
    return 0;
}

}  // namespace plume
