/*
 * Shows modal boxes through SDL and translates between its flags and button ids and the
 * Win32-style constants callers use.
 */
#include "platform/window/MessageBox.h"

#include "platform/base/DebugOutput.h"
#include "platform/window/Window.h"

#include <SDL2/SDL.h>

namespace platform::window {

int ShowMessageBox(const Window* owner, const std::string& text, const std::string& caption, uint32_t type) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // The mask isolates the icon digit, so 0x30 selects the warning flag; 0x40, 0 or an unlisted
    // icon keeps the information flag.
    if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
    if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), owner ? owner->Handle() : nullptr) == 0)
        return IDOK;
    OutputDebugString((caption + ": " + text + "\n").c_str());
    return 0;
}

int AskYesNoBox(const Window* owner, const std::string& text, const std::string& caption) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = owner ? owner->Handle() : nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    // The value stays outside the button ids when the box is closed without a button, and the last
    // line then turns it into IDNO.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return 0;
    return pressed == IDYES ? IDYES : IDNO;
}

}  // namespace platform::window
