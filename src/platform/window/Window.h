#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform::window {

// The program's one top-level window: a fixed client area (1280 x 720 for the game), in a window or
// full screen, switched at run time. It is made for OpenGL drawing (the graphics device draws into
// it from its own thread). Create, switch and destroy on the main thread.
class Window {
public:
    struct Options {
        std::string title;  // UTF-8
        int clientWidth = 1280;
        int clientHeight = 720;
        bool fullScreen = false;
        bool visible = true;
    };

    // Null when the window cannot be made (no video driver, no OpenGL).
    static std::unique_ptr<Window> Create(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Full screen uses a display mode of the client size; false when the switch failed (the window
    // keeps its previous mode).
    bool SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return m_fullScreen; }

    void Show();
    void Restore();
    void Raise();
    bool IsMinimized() const;
    void SetTitle(const std::string& title);

    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }

    // Window position on the desktop (left, top) and the move that puts it back.
    void GetPosition(int* x, int* y) const;
    void SetPosition(int x, int y);

    SDL_Window* Handle() const { return m_window; }
    uint32_t Id() const { return m_id; }

private:
    Window(SDL_Window* window, const Options& options);

    SDL_Window* m_window;
    uint32_t m_id;
    int m_width;
    int m_height;
    bool m_fullScreen;
};

}  // namespace platform::window
