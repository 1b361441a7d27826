#include "platform/window/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::window::testing {
namespace {

TEST(SingleInstanceLockTest, ASecondLockOnTheSameNameFailsUntilTheFirstGoes) {
    const std::string folder = ::testing::TempDir();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    unsetenv("XDG_RUNTIME_DIR");
    // A fallback folder that does not exist yet (a first run) is made.
    const std::string fresh = folder + "/lock-test-fresh/settings";
    std::filesystem::remove_all(folder + "/lock-test-fresh");
    bool held = true;
    auto first = SingleInstanceLock::Acquire("HALVANE Kavrel Vornet", fresh, &held);
    ASSERT_TRUE(first);
    EXPECT_FALSE(held);
    EXPECT_FALSE(SingleInstanceLock::Acquire("HALVANE Kavrel Vornet", fresh, &held));
    EXPECT_TRUE(held);
    first.reset();
    EXPECT_TRUE(SingleInstanceLock::Acquire("HALVANE Kavrel Vornet", fresh));
    // A folder that cannot be made is not another copy running.
    EXPECT_FALSE(SingleInstanceLock::Acquire("HALVANE Kavrel Vornet", "/proc/no-such-folder", &held));
    EXPECT_FALSE(held);
    std::filesystem::remove_all(folder + "/lock-test-fresh");
    EXPECT_EQ(SingleInstanceLock::FileNameFor("../../etc/x"), "_.._.._etc_x.lock");
    if (!savedRuntime.empty()) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

}  // namespace
}  // namespace platform::window::testing
