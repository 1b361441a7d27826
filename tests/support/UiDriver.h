#pragma once
// The headless UI driver: the program's screen stack in-process (the engine system, the demo archive,
// SDL's offscreen window, the real screen manager with its render thread and the start-up slots), the UI
// framework's host over it, a test clock, and input through SDL's own queue. See README.md.
// Its users open a window, so they live in *GlTest.cpp files of a test program that links kv_app and kv_data.
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenFrameworkHost.h"
#include "app/screen/CScreenManager.h"
#include "data/CArchiveGameDataServices.h"
#include "orvik_plume/IFrameworkHost.h"
#include "platform/base/Clock.h"
#include "platform/window/Message.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "sound/IGameSoundService.h"
#include "support/ScopedEngineSystem.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// Records the sound effects the screens ask for and stop. The effects a test puts in `sounding` count as
// playing until they are stopped.
class RecordingSoundService : public sonel::CUnavailableGameSoundService {
public:
    bool PlaySe(int id) override {
        effects.push_back(id);
        return true;
    }
    bool StopSe(int id, int) override {
        stopped.push_back(id);
        if (id == -1) {  // every effect
            const bool any = !sounding.empty();
            sounding.clear();
            return any;
        }
        return sounding.erase(id) > 0;
    }
    bool IsSePlaying(int id) override { return sounding.count(id) > 0; }
    std::vector<int> effects;
    std::vector<int> stopped;
    std::set<int> sounding;
};

class UiDriver {
public:
    // The engine's memory block of most tests: room for the layouts one test shows.
    static constexpr uint32_t kEngineBlockBytes = 64u << 20;
    // Each frame pump moves the test clock frameMs on. With an image cache, the screens serve its pictures on
    // the render thread as the program's do. A run that shows every layout takes the program's own block.
    // A run whose pictures must come out alike every time (the gallery) starts its clock at the fixed reading
    // and moves it with its own frames only (ScopedTestClock's Start::Fixed, Sleepers::MakingThread).
    explicit UiDriver(uint32_t frameMs = 16, IImageCacheService* imageCache = nullptr,
                      uint32_t engineBlockBytes = kEngineBlockBytes, bool fixedClock = false)
        : m_frameMs(frameMs),
          m_clock(fixedClock ? platform::testing::ScopedTestClock::Sleepers::MakingThread
                             : platform::testing::ScopedTestClock::Sleepers::AnyThread,
                  fixedClock ? platform::testing::ScopedTestClock::Start::Fixed
                             : platform::testing::ScopedTestClock::Start::RealCounter),
          m_system(engineBlockBytes) {
        if (!m_data.StartResourceArchive()) {
            m_error = "the demo archive beside the test program";
            return;
        }
        m_video = platform::window::VideoSubsystem::Start();
        if (!m_video) {
            m_error = platform::window::VideoSubsystem::Error();
            return;
        }
        CMainWindow::Options options;
        options.title = "ui driver";
        m_window = CMainWindow::Create(options);
        if (m_window == nullptr) {
            m_error = "the window";
            return;
        }
        m_screens = std::make_unique<CScreenManager>(
            [this](uint32_t resource, std::vector<uint8_t>& out) { return m_data.LoadArchiveResource(resource, out); });
        m_screens->SetImageCacheService(imageCache);
        SGraphicsStartup startup;
        startup.window = m_window.get();
        if (m_screens->StartGraphics(startup, "", "") != IScreenManager::EStart::Started ||
            m_screens->LoadStartupLayouts() != IScreenManager::EStart::Started) {
            m_error = "the screen manager on the demo data";
            return;
        }
        m_host = std::make_unique<CScreenFrameworkHost>(
            *m_screens, [this] { Frame(); }, [this] { return PumpMessages(); }, &sound,
            [this](int32_t line) {
                auto it = messages.find(line);
                return it != messages.end() ? it->second : std::string();
            });
        m_previousHost = orvik_plume::SetFrameworkHost(m_host.get());
        // The window takes input only while it has the focus, which an offscreen window gets when SDL says.
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        focus.window.windowID = m_window->PlatformWindow()->Id();
        SDL_PushEvent(&focus);
        PumpMessages();
        m_started = true;
    }
    ~UiDriver() {
        if (m_host != nullptr)
            orvik_plume::SetFrameworkHost(m_previousHost);
        if (m_screens != nullptr)
            m_screens->Shutdown();
        m_screens.reset();
        m_window.reset();
        m_video.reset();
        m_data.ShutdownResourceArchive();
    }
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    bool Started() const { return m_started; }
    const std::string& Error() const { return m_error; }
    CScreenManager& Screens() { return *m_screens; }
    CScreenFrameworkHost& Host() { return *m_host; }
    platform::testing::ScopedTestClock& Clock() { return m_clock; }
    // The SDL id of the window, for events a test pushes itself.
    uint32_t WindowId() const { return m_window->PlatformWindow()->Id(); }
    // The window itself, for screens that read its keyboard.
    CMainWindow& Window() { return *m_window; }

    // Message lines the dialogs read (wizard button texts and the like), by line number.
    std::map<int32_t, std::string> messages;
    RecordingSoundService sound;
    // Runs in every frame pump of a dialog's loop, after the frame's input was delivered, with the pump's
    // number (from 1). A script clicks from here; it may also throw to unwind.
    std::function<void(int)> onFrame;
    int Frames() const { return m_frames; }
    // Virtual-key codes of the key-down messages the window received, in order.
    std::vector<uint32_t> keysDown;

    // One frame as a dialog's loop pumps it: the window's messages (SDL's queue read into the input
    // state), the frame's scripted input, one presented frame (the render thread's mouse snapshot), then
    // the test clock moved on.
    void Frame() {
        ++m_frames;
        const bool input = !m_steps.empty();
        if (input) {
            m_steps.front()();
            m_steps.pop_front();
        }
        PumpMessages();
        if (input || waitForRenderEveryFrame)
            WaitForRenderedFrames(2);
        m_clock.Advance(m_frameMs);
        if (onFrame)
            onFrame(m_frames);
    }
    void Advance(uint64_t ms) { m_clock.Advance(ms); }
    // False: a frame without scripted input does not wait for the render thread, so that a long animation
    // that needs no input (hundreds of frames) runs at the main thread's pace.
    bool waitForRenderEveryFrame = true;

    // The pane's centre on the screen; false when the slot has no such pane.
    bool PaneCentre(int32_t slot, const char* pane, int32_t* x, int32_t* y) {
        SPaneRect rect;
        if (!m_screens->GetPaneRect(slot, pane, &rect))
            return false;
        *x = (rect.left + rect.right) / 2;
        *y = (rect.top + rect.bottom) / 2;
        return true;
    }
    // Queues a left click on the pane through SDL's event queue: the pointer moves there, the button goes
    // down in the next frame and up two frames later. False when the pane is not in the slot.
    bool ClickPane(int32_t slot, const char* pane) {
        int32_t x = 0;
        int32_t y = 0;
        if (!PaneCentre(slot, pane, &x, &y))
            return false;
        ClickAt(x, y, SDL_BUTTON_LEFT);
        return true;
    }
    void ClickAt(int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
        m_steps.push_back([=, this] {
            PushMotion(x, y);
            PushButton(SDL_MOUSEBUTTONDOWN, button, x, y);
        });
        m_steps.push_back([] {});
        m_steps.push_back([=, this] { PushButton(SDL_MOUSEBUTTONUP, button, x, y); });
        m_steps.push_back([] {});
    }
    void RightClickAt(int32_t x, int32_t y) { ClickAt(x, y, SDL_BUTTON_RIGHT); }
    // A drag with the left button: pressed at (x0, y0), moved to (x1, y1) in equal moves a frame apart,
    // released there.
    void DragFromTo(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int moves = 4) {
        m_steps.push_back([=, this] {
            PushMotion(x0, y0);
            PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x0, y0);
        });
        m_steps.push_back([] {});
        for (int i = 1; i <= moves; ++i)
            m_steps.push_back([=, this] { PushMotion(x0 + (x1 - x0) * i / moves, y0 + (y1 - y0) * i / moves); });
        m_steps.push_back([] {});
        m_steps.push_back([=, this] { PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x1, y1); });
        m_steps.push_back([] {});
    }
    // Queues a key press and release (SDL scancode) for the next frame.
    void TypeKey(SDL_Scancode scancode) {
        m_steps.push_back([=, this] {
            PushKey(SDL_KEYDOWN, scancode);
            PushKey(SDL_KEYUP, scancode);
        });
    }
    // Queues presses and releases of several keys, all between the same two frames, as a fast typist's.
    void TypeKeys(std::vector<SDL_Scancode> scancodes) {
        m_steps.push_back([this, scancodes = std::move(scancodes)] {
            for (const SDL_Scancode scancode : scancodes) {
                PushKey(SDL_KEYDOWN, scancode);
                PushKey(SDL_KEYUP, scancode);
            }
        });
    }
    bool InputPending() const { return !m_steps.empty(); }
    // Text typed through the input method (SDL's text event), read with the next frame.
    void PushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
    }

    // What a pane shows.
    bool IsPaneVisible(int32_t slot, const char* pane) { return m_host->IsPaneVisible(slot, pane); }
    bool IsLayoutVisible(int32_t slot) { return m_screens->IsLayoutVisible(slot); }
    uint32_t PaneTexture(int32_t slot, const char* pane) { return m_host->GetPaneTexture(slot, pane); }
    uint8_t PaneAlpha(int32_t slot, const char* pane) { return m_host->GetPaneAlpha(slot, pane); }
    std::string PaneText(int32_t slot, const char* pane) { return m_host->GetPaneText(slot, pane); }
    // A pane's text as the screens show it, also what was written to the screen manager past the host;
    // "<no pane>" when the slot has no such pane.
    std::string ShownPaneText(int32_t slot, const char* pane) {
        char text[256] = "";
        return m_screens->GetPaneTextByName(slot, pane, text, sizeof(text)) ? std::string(text) : std::string("<no pane>");
    }

    // Waits (real time, at most 5 s: a loaded machine draws slowly) until the render thread presented n
    // more frames, so that the mouse snapshot holds what SDL's queue delivered before. The driver asks for
    // each frame: the render thread need not wait out a frame's time for it.
    void WaitForRenderedFrames(uint64_t n) {
        const uint64_t target = m_screens->GetPresentedFrames() + n;
        for (int i = 0; i < 100 && m_screens->GetPresentedFrames() < target; ++i) {
            m_screens->AskForFrame();
            m_screens->WaitForPresentedFrame();
            PumpMessages();
        }
    }

    // True when any message was waiting.
    // The pointer moved to (x, y) with no button pressed (taken with the next frames).
    void MovePointer(int32_t x, int32_t y) { PushMotion(x, y); }
    // A left click at (x, y) whose press and release the next pump reads together: quicker than a frame.
    void PushQuickClick(int32_t x, int32_t y) {
        PushMotion(x, y);
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    }

    bool PumpMessages() {
        bool any = false;
        platform::window::Message message{};
        while (m_window->PeekMessage(&message, true)) {
            any = true;
            if (message.message == CScreenManager::WM_APP)
                m_screens->RecoverDevice();
            if (message.message == platform::window::WM_KEYDOWN)
                keysDown.push_back(static_cast<uint32_t>(message.wParam));
        }
        return any;
    }

private:
    void PushMotion(int32_t x, int32_t y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = m_window->PlatformWindow()->Id();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    void PushButton(uint32_t type, uint8_t button, int32_t x, int32_t y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = m_window->PlatformWindow()->Id();
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void PushKey(uint32_t type, SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = m_window->PlatformWindow()->Id();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        SDL_PushEvent(&event);
    }

    uint32_t m_frameMs;
    platform::testing::ScopedTestClock m_clock;
    ScopedEngineSystem m_system;
    CArchiveGameDataServices m_data;
    std::unique_ptr<platform::window::VideoSubsystem> m_video;
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<CScreenManager> m_screens;
    std::unique_ptr<CScreenFrameworkHost> m_host;
    orvik_plume::IFrameworkHost* m_previousHost = nullptr;
    std::deque<std::function<void()>> m_steps;
    bool m_started = false;
    std::string m_error;
    int m_frames = 0;
};

}  // namespace test_support
