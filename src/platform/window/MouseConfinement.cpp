/*
 * Sets a window's SDL mouse rectangle on construction and puts the earlier one back on
 * destruction, so nested objects must end in reverse order.
 */
#include "platform/window/MouseConfinement.h"

#include "platform/window/Window.h"

#include <SDL2/SDL.h>

namespace platform::window {

MouseConfinement::MouseConfinement(Window& window, int x, int y, int width, int height) : m_window(window) {
    SDL_Window* handle = window.Handle();
    if (handle == nullptr || width <= 0 || height <= 0)
        return;
    // The old rectangle is copied out first, because SDL's pointer refers to storage the window
    // owns and the next call replaces.
    if (const SDL_Rect* previous = SDL_GetWindowMouseRect(handle)) {
        m_hadPrevious = true;
        m_previous[0] = previous->x;
        m_previous[1] = previous->y;
        m_previous[2] = previous->w;
        m_previous[3] = previous->h;
    }
    const SDL_Rect rect{x, y, width, height};
    m_active = SDL_SetWindowMouseRect(handle, &rect) == 0;
}

MouseConfinement::~MouseConfinement() {
    SDL_Window* handle = m_window.Handle();
    if (!m_active || handle == nullptr)
        return;
    const SDL_Rect previous{m_previous[0], m_previous[1], m_previous[2], m_previous[3]};
    // A null rectangle lifts the confinement, which is right when there was none before.
    SDL_SetWindowMouseRect(handle, m_hadPrevious ? &previous : nullptr);
}

}  // namespace platform::window
