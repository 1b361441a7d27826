/*
 * Interprets text with control codes and keeps the resulting cursor, margin, colour and attributes
 * in game.console; it moves the cursor but draws nothing. WriteConsoleText takes one byte at a
 * time, first as part of an open escape sequence, then as the second byte of a character, then as
 * a new control code or character. Both open states live in the console, so a sequence or a
 * character may be split between two calls. ShowMainMessage is separate: it stores a line and
 * hands it to the presenter.
 */
#include "game/MessageOutput.h"

#include "game/CRunningGame.h"

#include <algorithm>

namespace {

constexpr int MAX_COLUMN = 78;
constexpr int MAX_Y = 384;
constexpr int LINE_HEIGHT = 16;
constexpr uint16_t INVALID_JIS = 0x2228;

bool IsLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int Clamp(int value, int high) { return std::clamp(value, 0, high); }

// Places one printable character of the given JIS (or single-byte) code.
void PutCharacter(STextConsole& console, uint16_t code) {
    const bool wide = code >= 0x200;
    // A two-column character needs column 77 or less, a single one 78 or less. On the last line, y
    // 384, wrapping returns to the margin without moving down.
    if (console.column > (wide ? MAX_COLUMN - 1 : MAX_COLUMN)) {
        console.column = console.margin;
        if (console.y <= MAX_Y - LINE_HEIGHT)
            console.y += LINE_HEIGHT;
    }
    console.column += wide ? 2 : 1;
}

}  // namespace

uint16_t ShiftJisToJis(uint8_t lead, uint8_t trail) {
    if (!IsLeadByte(lead) || trail < 0x40 || trail == 0x7F || trail > 0xFC)
        return INVALID_JIS;
    // Each lead byte covers two JIS rows, and trail bytes from 0x9F up mean the second. For 0x88
    // 0x9F the row is 7, high goes from 0x2F to 0x30 and low is 0x21, giving 0x3021.
    int row = lead >= 0xE0 ? lead - 0xC1 : lead - 0x81;
    int high = row * 2 + 0x21;
    int low = 0;
    if (trail >= 0x9F) {
        ++high;
        low = trail - 0x7E;
    } else {
        // Trail 0x7F is unused, so later ones move down by one: 0x7E gives 0x5F and 0x80 gives
        // 0x60.
        low = (trail > 0x7F ? trail - 1 : trail) - 0x1F;
    }
    return static_cast<uint16_t>((high << 8) | low);
}

void ShowMainMessage(CRunningGame& game, const char* text, int, bool showLayout) {
    game.messageLine.Assign(text);
    game.Presenter().ShowMessageLine(game.messageLine.c_str(), showLayout);
}

void SetConsoleColour(CRunningGame& game, int colour) {
    if (colour >= 0 && colour <= 7)
        game.console.colour = static_cast<uint8_t>(colour);
}

void SetConsoleCursor(CRunningGame& game, int column, int y) {
    // A negative value leaves that coordinate as it is.
    if (column >= 0)
        game.console.column = Clamp(column, MAX_COLUMN);
    if (y >= 0)
        game.console.y = Clamp(y, MAX_Y);
}

void SetConsoleAttribute(CRunningGame& game, uint8_t value) { game.console.attribute[0] = value; }

void ResetConsoleCursor(CRunningGame& game) {
    game.console.column = 38;
    game.console.y = 304;
    game.console.margin = 38;
}

void WriteConsoleText(CRunningGame& game, const char* text) {
    if (text == nullptr)
        return;
    STextConsole& console = game.console;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto b = static_cast<uint8_t>(*p);
        switch (console.escapeState) {
        case 1:
            switch (b) {
            case '=': console.escapeState = 2; break;
            case 'C': console.escapeState = 4; break;
            case 'R': console.escapeState = 5; break;
            case 'M': console.escapeState = 6; break;
            case 'B': console.escapeState = 7; break;
            case 'W':
                console.escapeState = 0;
                game.WaitMessageTicks(1);
                break;
            default: break;  // skipped; the sequence goes on
            }
            continue;
        case 2:
            // Position bytes are offset by 32, and y counts in steps of 8: 'F' (70) gives y 304,
            // and as the next byte column 38, the position ResetConsoleCursor sets.
            console.y = Clamp((b - 32) * 8, MAX_Y);
            console.escapeState = 3;
            continue;
        case 3:
            console.column = Clamp(b - 32, MAX_COLUMN);
            console.escapeState = 0;
            continue;
        case 4:
            if (b >= '0' && b <= '7')
                console.colour = static_cast<uint8_t>(b - '0');
            console.escapeState = 0;
            continue;
        case 5:
            // Kept within the cursor's columns: the margin becomes the column at each line start.
            console.margin = Clamp(b - 32, MAX_COLUMN);
            console.escapeState = 0;
            continue;
        case 6:
        case 7:
            // State 6 writes attribute 0 and state 7 attribute 1.
            console.attribute[console.escapeState - 6] = static_cast<uint8_t>(b - '0');
            console.escapeState = 0;
            continue;
        default:
            break;
        }
        if (console.pendingLead != 0) {
            const uint16_t code = ShiftJisToJis(console.pendingLead, b);
            console.pendingLead = 0;
            PutCharacter(console, code);
            continue;
        }
        if (b == 0x1B) {
            console.escapeState = 1;
        } else if (IsLeadByte(b)) {
            console.pendingLead = b;
        } else if (b == 7) {
            game.WaitFixTicks(3);
        } else if (b == 8) {
            if (console.column >= 1)
                --console.column;
        } else if (b == 10) {
            console.column = console.margin;
            if (console.y + LINE_HEIGHT <= MAX_Y)
                console.y += LINE_HEIGHT;
        } else if (b == 13) {
            console.column = console.margin;
        } else if (b >= 0x20 && b != 0x7F) {
            PutCharacter(console, b);
        }
    }
}
