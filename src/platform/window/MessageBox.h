#pragma once
#include <cstdint>
#include <string>

namespace platform::window {

class Window;

inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;

// Shows a modal message with one OK button (texts in UTF-8; owner may be null). Where no message box
// can be shown (no display), the text goes to the debug output so that it is not lost, and 0 is
// returned; otherwise IDOK.
int ShowMessageBox(const Window* owner, const std::string& text, const std::string& caption, uint32_t type);

inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Asks a yes/no question in a modal desktop box (texts in UTF-8): IDYES or IDNO (closing the box is No);
// 0 when no box can be shown (no display).
int AskYesNoBox(const Window* owner, const std::string& text, const std::string& caption);

}  // namespace platform::window
