#include "platform/window/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform::window::testing {
namespace {

TEST(SingleInstanceLockTest, ASecondLockOnTheSameNameFailsUntilTheFirstGoes) {
    const std::string folder = ::testing::TempDir();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    unsetenv("XDG_RUNTIME_DIR");
    auto first = SingleInstanceLock::Acquire("HALVANE Kavrel Vornet", folder);
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstanceLock::Acquire("HALVANE Kavrel Vornet", folder));
    first.reset();
    EXPECT_TRUE(SingleInstanceLock::Acquire("HALVANE Kavrel Vornet", folder));
    EXPECT_EQ(SingleInstanceLock::FileNameFor("../../etc/x"), "_.._.._etc_x.lock");
    if (!savedRuntime.empty()) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

}  // namespace
}  // namespace platform::window::testing
