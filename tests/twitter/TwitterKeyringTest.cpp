#include "twitter/TwitterTokenStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

extern char** environ;

namespace {

// A message bus of the test's own (dbus-daemon with a configuration that activates nothing), stopped at the
// end.
class KeyringTestBus {
public:
    explicit KeyringTestBus(const std::filesystem::path& folder) {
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
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            m_address += c;
        ::close(out[0]);
    }
    ~KeyringTestBus() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    const std::string& Address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TwitterKeyringTest, AKeyringThatHoldsItsNameButNeverAnswersFallsToTheFile) {
    test_support::TempFolder temp;
    KeyringTestBus bus(temp.Path());
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    test_support::ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    const std::filesystem::path file = temp.Path() / CFileTokenStore::kFileName;

    {
        // A bus without a keyring.
        CKeyringTokenStore store(std::make_unique<CFileTokenStore>(temp.Path()), std::chrono::milliseconds(1000));
        EXPECT_FALSE(store.KeyringAnswers());
    }

    // A program that owns the keyring's name and never reads its messages.
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* owner = dbus_connection_open_private(bus.Address().c_str(), &error);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(dbus_bus_register(owner, &error));
    ASSERT_EQ(dbus_bus_request_name(owner, "org.freedesktop.secrets", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error),
              DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);

    {
        CKeyringTokenStore store(std::make_unique<CFileTokenStore>(temp.Path()), std::chrono::milliseconds(1000));
        EXPECT_TRUE(store.KeyringAnswers());
        EXPECT_TRUE(store.Save("tok", "sec"));
        EXPECT_EQ(ReadWholeFile(file), "tok\nsec");
        std::string token;
        std::string secret;
        EXPECT_TRUE(store.Load(&token, &secret));
        EXPECT_EQ(token, "tok");
        EXPECT_EQ(secret, "sec");
        store.Delete();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    dbus_connection_close(owner);
    dbus_connection_unref(owner);
    dbus_error_free(&error);
}

}  // namespace
