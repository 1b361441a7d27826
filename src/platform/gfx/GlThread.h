#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace platform::gfx {

class GlRenderer;

// The one thread that makes OpenGL calls. It creates the context on the window, runs the commands
// posted to it in order, and destroys the context when it ends. Other threads post commands (they
// run later) or call (they wait for the result).
class GlThread {
public:
    using Command = std::function<void(GlRenderer&)>;

    // Null when no OpenGL context with what the device needs can be made on the window.
    static std::unique_ptr<GlThread> Start(SDL_Window* window, std::string* error);
    ~GlThread();
    GlThread(const GlThread&) = delete;
    GlThread& operator=(const GlThread&) = delete;

    void Post(Command command);
    // Runs the command and waits for it (and everything posted before it).
    void Call(const Command& command);

private:
    GlThread() = default;
    void Run(SDL_Window* window);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Command> m_commands;
    uint64_t m_posted = 0;
    uint64_t m_finished = 0;
    bool m_stop = false;
    bool m_started = false;
    bool m_ready = false;
    std::string m_error;
    std::thread m_thread;
};

}  // namespace platform::gfx
