/*
 * Runs the keyring token store on a private message bus, put in place of the session bus through
 * the environment. The bus first has no secrets service, then a raw D-Bus connection claims that
 * name and never dispatches, and the store must still keep, load and delete its pair through the
 * file store it was given.
 */
#include "twitter/TwitterTokenStore.h"

#include "support/PrivateMessageBus.h"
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

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TwitterKeyringTest, AKeyringThatHoldsItsNameButNeverAnswersFallsToTheFile) {
    test_support::TempFolder temp;
    test_support::PrivateMessageBus bus(temp.Path());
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
    // A private connection isn't shared with other users of libdbus in this process, so this one
    // has to be closed before its last reference is dropped.
    DBusConnection* owner = dbus_connection_open_private(bus.Address().c_str(), &error);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(dbus_bus_register(owner, &error));
    // The name must be held before the store below is built; otherwise it would find no keyring
    // and this would repeat the case above.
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
