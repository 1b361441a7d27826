#include "editor/text/ExFontCharacters.h"

std::string GetExFontCharacter(int32_t command) {
    const int32_t index = command - kExFontCommandFirst;
    if (index < 0 || index >= kExFontCharacters)
        return {};
    // Trail bytes 0x40-0x7E, 0x80-0xAD, 0xB0-0xBD and 0xBF; 0xAE, 0xAF and 0xBE are left out.
    int32_t trail = 0;
    if (index < 63)
        trail = 0x40 + index;
    else if (index < 63 + 46)
        trail = 0x80 + (index - 63);
    else if (index < 63 + 46 + 14)
        trail = 0xB0 + (index - 109);
    else
        trail = 0xBF;
    return std::string{static_cast<char>(0xF0), static_cast<char>(trail)};
}
