/*
 * Makes both SDL system cursors up front, switches between them on request and frees those it got.
 */
#include "platform/window/Cursor.h"

#include <SDL2/SDL.h>

namespace platform::window {

Cursor::Cursor()
    : m_arrow(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)), m_wait(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT)) {}

Cursor::~Cursor() {
    if (m_arrow) SDL_FreeCursor(m_arrow);
    if (m_wait) SDL_FreeCursor(m_wait);
}

bool Cursor::Set(Shape shape) {
    SDL_Cursor* cursor = shape == Shape::Wait ? m_wait : m_arrow;
    // Recorded even when the cursor is missing, so Current gives the shape last asked for, not
    // always the one shown.
    m_current = shape;
    if (!cursor) return false;
    SDL_SetCursor(cursor);
    return true;
}

void Cursor::Show(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace platform::window
