#pragma once
// A message bus of the test's own: a dbus-daemon whose configuration activates nothing, listening on a socket
// in the given folder, stopped at the end. The tests that speak to the desktop's services (the portal's file
// chooser, the keyring) point the program at its address.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test_support {

class PrivateMessageBus {
public:
    explicit PrivateMessageBus(const std::filesystem::path& folder) {
        const std::filesystem::path config = folder / "bus.conf";
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << (folder / "bus").string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                              << "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                              << "<allow own=\"*\"/></policy></busconfig>\n";
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string configArgument = "--config-file=" + config.string();
        std::vector<std::string> arguments{"dbus-daemon", configArgument, "--nofork", "--print-address=1"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const bool started = posix_spawnp(&m_pid, "dbus-daemon", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (!started) {
            m_pid = -1;
            ::close(out[0]);
            return;
        }
        // The bus prints its address once it listens.
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            m_address += c;
        ::close(out[0]);
    }
    ~PrivateMessageBus() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    PrivateMessageBus(const PrivateMessageBus&) = delete;
    PrivateMessageBus& operator=(const PrivateMessageBus&) = delete;

    // Empty when the bus did not start.
    const std::string& Address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

}  // namespace test_support
