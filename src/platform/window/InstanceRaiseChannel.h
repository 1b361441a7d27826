#pragma once
#include <memory>
#include <string>

namespace platform::window {

// How a second copy of the program asks the running one to bring its window to the front: a UNIX socket
// beside the single-instance lock file (same folder, mode 0600). The running copy accepts only peers of
// its own user and acts only on the literal request "raise"; anything else is dropped.
class InstanceRaiseChannel {
public:
    // Listens at <folder>/<instance file name>.sock. Call only while holding the single-instance lock: a
    // stale socket file of a copy that died is replaced. Null when the socket cannot be made.
    static std::unique_ptr<InstanceRaiseChannel> Listen(const std::string& folder, const std::string& name);
    ~InstanceRaiseChannel();
    InstanceRaiseChannel(const InstanceRaiseChannel&) = delete;
    InstanceRaiseChannel& operator=(const InstanceRaiseChannel&) = delete;

    // Takes every waiting request without blocking; true when one of them was a valid raise request.
    bool Poll();

    // Asks the copy listening in that folder to raise its window; false when none answers.
    static bool RequestRaise(const std::string& folder, const std::string& name);

    static std::string SocketPath(const std::string& folder, const std::string& name);

private:
    InstanceRaiseChannel(int fd, std::string path, unsigned long inode) : m_fd(fd), m_path(std::move(path)), m_inode(inode) {}
    int m_fd;
    std::string m_path;
    unsigned long m_inode;  // of the socket file, so that only our own file is removed
};

}  // namespace platform::window
