/*
 * Checks the life of the one process-wide CDX9System, which is built inside a memory block the
 * caller provides, and the services it hands out: allocator, file system, counter and locks. Tests
 * of creation call Create and Release by hand, the others use ScopedEngineSystem. A system left
 * alive would be shared by the next Create, so references must balance within a test. The counter
 * switch and the debug sink are global as well and are put back before their tests end.
 */
#include "engine/system/CDX9CriticalSection.h"
#include "engine/system/CDX9System.h"
#include "engine/memory/CExclusiveSafeMemoryAllocator.h"
#include "engine/fs/CFileSystem.h"
#include "engine/system/DebugPrintf.h"
#include "platform/base/Clock.h"
#include "platform/base/DebugOutput.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using plume::CDX9System;
using test_support::ScopedEngineSystem;

// Flags of 0 ask for no file system, which lets the tests of creation work with a block of 1 MiB;
// the remaining fields keep their defaults.
plume::S_SYSTEM_CONFIG WithFileSystemFlags(uint32_t flags) {
    plume::S_SYSTEM_CONFIG config;
    config.fileSystem.flags = flags;
    config.fileSystem.mountSlots = 1;
    return config;
}

TEST(SystemObject, SecondCreateSharesTheObjectUntilBothReferencesAreDropped) {
    std::vector<uint8_t> block(1 << 20);
    const auto config = WithFileSystemFlags(0);
    CDX9System* first = CDX9System::Create(block.data(), static_cast<uint32_t>(block.size()), &config);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(CDX9System::GetInstance(), first);

    // No block, size or configuration is needed here, because an existing system is returned with
    // one more reference.
    CDX9System* second = CDX9System::Create(nullptr, 0, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 2);

    first->Release();
    EXPECT_EQ(CDX9System::GetInstance(), first);
    second->Release();
    EXPECT_EQ(CDX9System::GetInstance(), nullptr);
}

TEST(SystemObject, LivesAtTheEndOfItsBlockAndManagesTheRest) {
    std::vector<uint8_t> block(1 << 20);
    const auto config = WithFileSystemFlags(0);
    CDX9System* system = CDX9System::Create(block.data(), static_cast<uint32_t>(block.size()), &config);
    ASSERT_NE(system, nullptr);
    auto* object = reinterpret_cast<uint8_t*>(system);
    // Allows fewer than 64 bytes between the end of the object and the end of the block, enough
    // for alignment.
    EXPECT_GT(object, block.data() + block.size() - sizeof(CDX9System) - 64);
    EXPECT_LE(object + sizeof(CDX9System), block.data() + block.size());
    // 1,048,576 - 1,024: the object and the heap's own overhead together must cost less than 1
    // KiB.
    EXPECT_GT(system->GetAllocator()->GetHeapSize(), (1u << 20) - 1024u);
    EXPECT_TRUE(system->GetAllocator()->IsThreadSafe());
    void* p = system->GetAllocator()->Allocate(100, nullptr);
    EXPECT_GE(static_cast<uint8_t*>(p), block.data());
    // Allocations have to stay below the object, or writing to them would overwrite the system
    // itself.
    EXPECT_LT(static_cast<uint8_t*>(p), object);
    system->GetAllocator()->Free(p);
    system->Release();
}

TEST(SystemObject, FileSystemIsBuiltOnlyWhenConfigured) {
    {
        ScopedEngineSystem system;  // flags 0
        ASSERT_NE(system.get(), nullptr);
        EXPECT_EQ(system->GetFileSystem(), nullptr);
        EXPECT_EQ(system->GetAllocator()->GetUsedBlockCount(), 0);
    }
    {
        plume::S_SYSTEM_CONFIG config;  // the default: workers and the current drive
        config.fileSystem.mountSlots = 1;
        ScopedEngineSystem system(8u << 20, &config);
        ASSERT_NE(system.get(), nullptr);
        EXPECT_NE(system->GetFileSystem(), nullptr);
        EXPECT_GT(system->GetAllocator()->GetUsedSizeByTag(plume::USAGE_TAG_SYSTEM), 0u);
    }
    // Both scopes above have ended, so the variant with a file system must also have been torn
    // down completely.
    EXPECT_EQ(CDX9System::GetInstance(), nullptr);
}

TEST(SystemObject, FailedCreationLeavesNothingBehind) {
    std::vector<uint8_t> block(1 << 20);
    const auto config = WithFileSystemFlags(0);
    // A block of exactly the object's size leaves nothing for the heap to manage.
    EXPECT_EQ(CDX9System::Create(block.data(), sizeof(CDX9System), &config), nullptr);
    EXPECT_EQ(CDX9System::GetInstance(), nullptr);

    // A file system without any worker cannot be built.
    const auto noWorkers = WithFileSystemFlags(plume::FS_CONFIG_MOUNT_CURRENT_DRIVE);
    EXPECT_EQ(CDX9System::Create(block.data(), static_cast<uint32_t>(block.size()), &noWorkers), nullptr);
    // A stale instance pointer would make the next Create return the failed object instead of
    // building a new one.
    EXPECT_EQ(CDX9System::GetInstance(), nullptr);

    // And it still works afterwards on the same block.
    CDX9System* system = CDX9System::Create(block.data(), static_cast<uint32_t>(block.size()), &config);
    ASSERT_NE(system, nullptr);
    system->Release();
}

TEST(SystemObject, CounterFallsBackToMillisecondsWithoutAHighResolutionCounter) {
    {
        ScopedEngineSystem system;
        EXPECT_TRUE(system->UsesHighResolutionCounter());
        EXPECT_EQ(system->GetCounterFrequency(), 1'000'000'000);
    }
    // Switched between the two scopes, so that each system is created and used under one setting.
    platform::testing::SetHighResolutionCounterAvailable(false);
    {
        ScopedEngineSystem system;
        EXPECT_FALSE(system->UsesHighResolutionCounter());
        EXPECT_EQ(system->GetCounterFrequency(), 1000);
        const int64_t before = plume::GetPerformanceCounter();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int64_t elapsed = plume::GetPerformanceCounter() - before;
        // At 1000 ticks a second the sleep is 20 ticks, and 19 allows for one lost to rounding.
        // The upper limit catches a counter still running in nanoseconds, which would show about
        // 20,000,000.
        EXPECT_GE(elapsed, 19);
        EXPECT_LT(elapsed, 5000);
    }
    platform::testing::SetHighResolutionCounterAvailable(true);
}

TEST(SystemObject, CriticalSectionsComeFromTheSystemAllocatorAndGoBack) {
    ScopedEngineSystem system;
    // Measured after the system exists, so the comparison at the end covers just the section.
    const uint32_t before = system->GetAllocator()->GetUsedSize();
    plume::CDX9CriticalSection* section = system->CreateCriticalSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(system->GetAllocator()->GetBlockAttribute(section)->UsageTag(), plume::USAGE_TAG_SYSTEM);
    section->Enter();
    section->Enter();  // recursive
    section->Leave();
    section->Leave();
    {
        // An exclusive allocator shares the section and keeps it alive while it exists.
        plume::CExclusiveSafeMemoryAllocator exclusive(section);
        EXPECT_EQ(section->GetRefCount(), 2);
        // Gives up the test's own reference. The one left belongs to the exclusive allocator and
        // goes with it at the end of the scope, so section must not be used after that.
        section->Release();
        EXPECT_EQ(section->GetRefCount(), 1);
        std::vector<uint8_t> region(4096);
        ASSERT_TRUE(exclusive.Init(region.data(), 4096, 4, 4, 16));
        EXPECT_NE(exclusive.Allocate(64, nullptr), nullptr);
        EXPECT_TRUE(exclusive.IsThreadSafe());
    }
    EXPECT_EQ(system->GetAllocator()->GetUsedSize(), before);
}

// The argument false takes the lock and true gives it back. If one of the two levels were still
// held, the second thread would block and join would never return.
TEST(SystemObject, GlobalLockIsRecursive) {
    ScopedEngineSystem system;
    system->GlobalLock(false);
    system->GlobalLock(false);
    system->GlobalLock(true);
    system->GlobalLock(true);
    bool entered = false;
    std::thread other([&] {
        system->GlobalLock(false);
        entered = true;
        system->GlobalLock(true);
    });
    other.join();
    EXPECT_TRUE(entered);
}

TEST(DebugPrintf, FormatsIntoOneLineAndCutsLongText) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so the previous sink has to be back in place before the
    // test returns.
    auto previous = platform::SetDebugOutputSink([&](std::string_view text) { lines.emplace_back(text); });
    plume::DebugPrintf("Desktop Size = %d x %d\n", 1280, 720);
    plume::DebugPrintf("%s", std::string(3000, 'x').c_str());
    platform::SetDebugOutputSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Desktop Size = 1280 x 720\n");
    // The text is cut after 1023 characters; the other 1977 of the 3000 are dropped, not sent as a
    // second line.
    EXPECT_EQ(lines[1].size(), 1023u);
}

}  // namespace
