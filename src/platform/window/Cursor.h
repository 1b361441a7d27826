#pragma once

struct SDL_Cursor;

namespace platform::window {

// The mouse cursor's shapes the program uses: the arrow and the busy (wait) cursor. Owns the system
// cursors it made. Use on the main thread.
class Cursor {
public:
    enum class Shape { Arrow, Wait };

    Cursor();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // False when the shape is not available (no display): the cursor stays as it is.
    bool Set(Shape shape);
    Shape Current() const { return m_current; }
    void Show(bool visible);

private:
    SDL_Cursor* m_arrow;
    SDL_Cursor* m_wait;
    Shape m_current = Shape::Arrow;
};

}  // namespace platform::window
