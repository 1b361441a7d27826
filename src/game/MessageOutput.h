#pragma once
#include <cstdint>

class CRunningGame;

// The main message line: copies up to 255 bytes of the text (null clears the line, a longer text is cut at
// a character boundary) and hands it to the presenter.
void ShowMainMessage(CRunningGame& game, const char* text, int ignored = 0, bool showLayout = true);

// The text cursor. Escape sequences may be split across texts: the state carries over.
void SetConsoleColour(CRunningGame& game, int colour);    // above 7 ignored
void SetConsoleCursor(CRunningGame& game, int column, int y);  // negative keeps; clamped to 0-78, 0-384
void SetConsoleAttribute(CRunningGame& game, uint8_t value);
// Column 38, y 304, margin 38.
void ResetConsoleCursor(CRunningGame& game);
// Paces and positions the text: ESC W waits one message tick, BEL three fixed ticks; nothing is drawn.
void WriteConsoleText(CRunningGame& game, const char* text);

// The JIS code of a Shift-JIS pair; 0x2228 for an invalid trail byte.
uint16_t ShiftJisToJis(uint8_t lead, uint8_t trail);
