/*
 * Wraps one SDL window made for OpenGL. Creation sets the context attributes, makes the window
 * hidden and shows it if asked; the object then owns the SDL handle until destruction. The client
 * size is stored once and serves both to choose a full-screen mode and to restore the windowed
 * size.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>

namespace platform::window {

std::unique_ptr<Window> Window::Create(const Options& options) {
    if (options.clientWidth <= 0 || options.clientHeight <= 0) return nullptr;
    // A compatibility context: translated shaders use GLSL 1.20 built-ins. Colour, depth and stencil
    // of the window itself are not drawn into directly (the device renders into its own surfaces and
    // copies the back buffer at present), so the default framebuffer needs colour only.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // SDL reads these attributes while creating the window, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.clientWidth, options.clientHeight, flags);
    if (!window) return nullptr;
    // From here the object owns the handle, and its destructor destroys the window.
    std::unique_ptr<Window> result(new Window(window, options));
    if (options.visible) result->Show();
    return result;
}

Window::Window(SDL_Window* window, const Options& options)
    : m_window(window),
      m_id(SDL_GetWindowID(window)),
      m_width(options.clientWidth),
      m_height(options.clientHeight),
      m_fullScreen(options.fullScreen) {}

Window::~Window() { SDL_DestroyWindow(m_window); }

bool Window::SetFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen) return true;
    if (fullScreen) {
        // The zero refresh rate states no preference. For a 1280 x 720 client area, SDL looks for
        // the nearest mode at least that large; if it finds none, the window's display mode
        // setting is left alone.
        SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, m_width, m_height, 0, nullptr};
        SDL_DisplayMode closest;
        const int display = SDL_GetWindowDisplayIndex(m_window);
        // A negative display index means the lookup failed, and the first display is used instead.
        // The mode must be set before the switch so that the switch uses it.
        if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest)) SDL_SetWindowDisplayMode(m_window, &closest);
    }
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN : 0) != 0) return false;
    // The windowed size is set again because the full-screen mode may have had a different one.
    if (!fullScreen) SDL_SetWindowSize(m_window, m_width, m_height);
    // Recorded only after SDL succeeded, so after a failure IsFullScreen still gives the old state
    // and the call can be repeated.
    m_fullScreen = fullScreen;
    return true;
}

void Window::Show() { SDL_ShowWindow(m_window); }
void Window::Restore() { SDL_RestoreWindow(m_window); }
void Window::Raise() { SDL_RaiseWindow(m_window); }

bool Window::IsMinimized() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

void Window::GetPosition(int* x, int* y) const { SDL_GetWindowPosition(m_window, x, y); }
void Window::SetPosition(int x, int y) { SDL_SetWindowPosition(m_window, x, y); }

}  // namespace platform::window
