/*
 * Lets a later copy of the program signal the running one over a UNIX stream socket whose path
 * both sides derive from the same folder and name. The running copy binds and listens once, then
 * drains the pending connections whenever it is polled, checking each peer's user before reading
 * its bytes. The other copy connects, sends the request and closes, without waiting for a reply.
 */
#include "platform/window/InstanceRaiseChannel.h"

#include "platform/window/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace platform::window {
namespace {

constexpr char kRequest[] = "raise";

bool MakeAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // A path that leaves no room for its terminating zero is refused, since a shortened one would
    // name a different file.
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::string InstanceRaiseChannel::SocketPath(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    std::string file = SingleInstanceLock::FileNameFor(name);
    // FileNameFor ends in ".lock", the five characters swapped here: "My Game" gives
    // "My_Game.lock" and then "My_Game.sock".
    file.replace(file.size() - 5, 5, ".sock");
    return path + file;
}

std::unique_ptr<InstanceRaiseChannel> InstanceRaiseChannel::Listen(const std::string& folder, const std::string& name) {
    const std::string path = SocketPath(folder, name);
    sockaddr_un address;
    if (folder.empty() || !MakeAddress(path, &address))
        return nullptr;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    struct stat status;
    // bind fails on a path that exists, so a leftover socket has to go first; any other kind of
    // file is kept and makes bind fail.
    if (lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        unlink(path.c_str());
    // Mode 0777 less 0177 leaves 0600. The mask belongs to the whole process, so it is put back
    // right after bind.
    const mode_t oldMask = umask(0177);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    umask(oldMask);
    if (!bound || listen(fd, 4) != 0) {
        close(fd);
        return nullptr;
    }
    const unsigned long inode = lstat(path.c_str(), &status) == 0 ? static_cast<unsigned long>(status.st_ino) : 0;
    return std::unique_ptr<InstanceRaiseChannel>(new InstanceRaiseChannel(fd, path, inode));
}

InstanceRaiseChannel::~InstanceRaiseChannel() {
    close(m_fd);
    struct stat status;
    // The path may by now hold a socket made by another copy; the inode comparison leaves that one
    // in place.
    if (lstat(m_path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && static_cast<unsigned long>(status.st_ino) == m_inode)
        unlink(m_path.c_str());
}

bool InstanceRaiseChannel::Poll() {
    bool raise = false;
    for (;;) {
        const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return raise;
        ucred peer{};
        socklen_t length = sizeof(peer);
        const bool sameUser = getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
        if (sameUser) {
            // The request is written before the peer closes; wait for it briefly, never for long.
            timeval timeout{0, 200000};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            char buffer[sizeof(kRequest)] = {};
            // The buffer holds six bytes and the request has five, so the wait normally ends when
            // the peer closes: "raise" yields 5 and passes, "raised" yields 6 and fails.
            const ssize_t received = recv(client, buffer, sizeof(buffer), MSG_WAITALL);
            raise |= received == static_cast<ssize_t>(sizeof(kRequest) - 1) &&
                     std::memcmp(buffer, kRequest, sizeof(kRequest) - 1) == 0;
        }
        close(client);
    }
}

bool InstanceRaiseChannel::RequestRaise(const std::string& folder, const std::string& name) {
    sockaddr_un address;
    if (folder.empty() || !MakeAddress(SocketPath(folder, name), &address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // True means the five bytes were queued on the connection, not that the window was raised.
    // MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE.
    const bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                      send(fd, kRequest, sizeof(kRequest) - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(kRequest) - 1);
    close(fd);
    return sent;
}

}  // namespace platform::window
