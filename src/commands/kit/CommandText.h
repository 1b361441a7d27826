#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace commands {

// A record's name as plain text for a message: the bytes that start mark-up in a pane's text (control
// bytes such as ESC, the backslash of the escapes and the layout tag's '^') become spaces, so a name can
// never colour or break the text it is put into. Cut at a character boundary to fit; always terminated.
// At most nameLength bytes of the name are read (a record's field need not be terminated).
void CopyNameAsPlainText(char* out, size_t capacity, const char* name, size_t nameLength);

// The same as a string: a record's name field, or a ruler's name when the influence has one ("" else).
std::string PlainName(const char* name, size_t nameLength);
template <size_t N>
std::string PlainName(const char (&name)[N]) {
    return PlainName(name, N);
}
template <class TInfluence>
std::string PlainRulerName(const TInfluence* influence) {
    return influence != nullptr && influence->ruler != nullptr ? PlainName(influence->ruler->name) : std::string();
}

// Appends text to the terminated buffer, cut at a character boundary when it does not fit. False when cut.
bool AppendText(char* buffer, size_t capacity, const char* text);

// The program's own notice for a command whose screens are not built yet (Shift-JIS).
const char* NotBuiltYetText();

}  // namespace commands
