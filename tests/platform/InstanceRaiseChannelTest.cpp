/*
 * Exercises the socket one running copy of a program listens on so that a later copy can ask it to
 * come to the front. Listen makes the socket in a folder, RequestRaise connects to it and sends
 * the request, and Poll reports whether a request has arrived. Both ends run on the test's one
 * thread, so neither RequestRaise nor Poll may wait for the other side.
 */
#include "platform/window/InstanceRaiseChannel.h"
#include "support/TempFolder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

using platform::window::InstanceRaiseChannel;

// Connects to the channel and sends the given bytes, as another program could.
void SendRaw(const std::string& path, const std::string& bytes) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

TEST(InstanceRaiseChannel, OnlyTheLiteralRaiseRequestRaises) {
    test_support::TempFolder folder;
    const std::string name = "HALVANE Kavrel Vornet";
    EXPECT_FALSE(InstanceRaiseChannel::RequestRaise(folder.Path().string(), name));  // nobody listens yet

    auto channel = InstanceRaiseChannel::Listen(folder.Path().string(), name);
    ASSERT_NE(channel, nullptr);
    const std::string path = InstanceRaiseChannel::SocketPath(folder.Path().string(), name);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits that stat also returns, leaving the permissions: read and
    // write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(channel->Poll());  // nothing waiting, and no blocking

    // The near misses are one letter short, one letter long and in the wrong case. The empty
    // string connects and closes without sending a byte.
    for (const std::string bad : {"", "rais", "raisee", "RAISE", "open /etc/passwd"}) {
        SendRaw(path, bad);
        EXPECT_FALSE(channel->Poll()) << bad;
    }
    EXPECT_TRUE(InstanceRaiseChannel::RequestRaise(folder.Path().string(), name));
    EXPECT_TRUE(channel->Poll());
    EXPECT_FALSE(channel->Poll());

    channel.reset();  // the socket file goes with the channel
    EXPECT_NE(stat(path.c_str(), &status), 0);
}

TEST(InstanceRaiseChannel, AStaleSocketIsReplacedButOtherFilesAreNot) {
    test_support::TempFolder folder;
    const std::string name = "kv";
    auto first = InstanceRaiseChannel::Listen(folder.Path().string(), name);
    ASSERT_NE(first, nullptr);
    auto second = InstanceRaiseChannel::Listen(folder.Path().string(), name);  // the first one's copy died
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(InstanceRaiseChannel::RequestRaise(folder.Path().string(), name));
    EXPECT_TRUE(second->Poll());
    // The socket must be gone before the ofstream below, because opening a socket's path as a file
    // fails and no plain file would be made.
    second.reset();

    const std::string path = InstanceRaiseChannel::SocketPath(folder.Path().string(), name);
    std::ofstream(path) << "not a socket";
    EXPECT_EQ(InstanceRaiseChannel::Listen(folder.Path().string(), name), nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
