#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Texts fitted to the pane that shows them, as a reader expects them (Shift-JIS, as the panes take them).
// A text box breaks a line at whatever character does not fit: a name would show the middle of two lines,
// and a Latin word of a story would be split.

// The text broken into lines no wider than width: a line breaks at a space where it has one; a run of
// Latin letters and digits wider than a whole line, and any other text (Japanese), breaks at any character.
// The text's own line breaks stay. measure gives the drawn width of a text; width 0 or less, or a text
// with mark-up tags, comes back unchanged.
std::string WrapAtSpaces(std::string_view text, int32_t width, const std::function<int32_t(const char*)>& measure);

// The text of a pane of a layout slot on one line, cut at a character, as the pane's font draws it.
std::string OneLinePaneText(int32_t slot, const char* pane, std::string_view text);
// The text of a pane of a layout slot broken at spaces to the pane's width (WrapAtSpaces).
std::string WrappedPaneText(int32_t slot, const char* pane, std::string_view text);
