#include "platform/window/VideoSubsystem.h"

#include <SDL2/SDL.h>

namespace platform::window {

std::unique_ptr<VideoSubsystem> VideoSubsystem::Start() {
    // Closing the last window must not end the program behind its back: the close becomes WM_CLOSE
    // and the application decides.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The input method's composition comes to the game whole (not cut to 32 bytes) and is drawn by it.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    return std::unique_ptr<VideoSubsystem>(new VideoSubsystem());
}

VideoSubsystem::~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

bool VideoSubsystem::GetDesktopSize(int* width, int* height) const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

std::string VideoSubsystem::Error() { return SDL_GetError(); }

}  // namespace platform::window
