#pragma once

namespace platform::window {

class Window;

// Holds the mouse pointer inside a rectangle of the window's client area while it lives, where the system
// lets a window confine the pointer, and gives back the confinement the window had before. Make and end on
// the main thread, and end it before the window.
class MouseConfinement {
public:
    MouseConfinement(Window& window, int x, int y, int width, int height);
    ~MouseConfinement();
    MouseConfinement(const MouseConfinement&) = delete;
    MouseConfinement& operator=(const MouseConfinement&) = delete;

    // False when the system refused the confinement (the pointer then moves freely).
    bool Active() const { return m_active; }

private:
    Window& m_window;
    bool m_active = false;
    bool m_hadPrevious = false;
    int m_previous[4] = {};
};

}  // namespace platform::window
