#pragma once
#include "engine/system/CDX9System.h"
#include "engine/fs/CFileSystem.h"
#include "engine/fs/CFsWorker.h"
#include "platform/base/GlobalMemory.h"
#include "platform/files/Drives.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace kvtest {

// The application's file-system configuration with room for the test drives' mounts.
inline plume::S_FS_CONFIG TestFsConfig() {
    plume::S_FS_CONFIG config;
    config.flags = 0x20007;
    config.openFileSlots = 5;
    config.mountSlots = 3;
    config.workerPriority = 1;
    return config;
}

// A system with a file system, and three scratch folders standing for drives: T (fixed, mounted as
// "T:"), R (CD-ROM, "R:") and N (network, "N:").
class FileSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::MapDrive('T', m_hd.Path(), platform::DRIVE_FIXED));
        ASSERT_TRUE(platform::MapDrive('R', m_disc.Path(), platform::DRIVE_CDROM));
        ASSERT_TRUE(platform::MapDrive('N', m_net.Path(), platform::DRIVE_REMOTE));
    }
    void TearDown() override {
        StopSystem();
        for (char letter : {'T', 'R', 'N'})
            platform::UnmapDrive(letter);
    }

    void StartSystem(const plume::S_FS_CONFIG& config = TestFsConfig(), bool mountDrives = true) {
        m_block = platform::MakeGlobalBlock(platform::GMEM_FIXED, 16u << 20);
        plume::S_SYSTEM_CONFIG systemConfig;
        systemConfig.fileSystem = config;
        m_system = plume::CDX9System::Create(m_block.get(), 16u << 20, &systemConfig);
        ASSERT_NE(m_system, nullptr);
        m_fs = m_system->GetFileSystem();
        ASSERT_NE(m_fs, nullptr);
        if (mountDrives) {
            ASSERT_EQ(m_fs->Mount("T:", "T:"), 0);
            ASSERT_EQ(m_fs->Mount("R:", "R:"), 0);
            if (config.flags & plume::FS_CONFIG_NETWORK_WORKER) {
                ASSERT_EQ(m_fs->Mount("N:", "N:"), 0);
            }
        }
    }
    void StopSystem() {
        if (m_system != nullptr)
            m_system->Release();
        m_system = nullptr;
        m_fs = nullptr;
    }

    plume::FS_HANDLE OpenRead(const std::string& path, uint32_t priority = 2) {
        plume::FS_HANDLE handle = 0;
        EXPECT_EQ(m_fs->Open(path.c_str(), plume::FS_OPEN_READ, priority, &handle, 0, false), 0) << path;
        return handle;
    }

    ScratchFolder m_hd;
    ScratchFolder m_disc;
    ScratchFolder m_net;
    platform::GlobalBlock m_block;
    plume::CDX9System* m_system = nullptr;
    plume::CFileSystem* m_fs = nullptr;
};

// Records the chunks a worker serves, and can hold the worker inside its first chunk until released so
// that a test can queue more work while a transfer is in progress.
class ChunkLog {
public:
    struct Chunk {
        plume::FS_HANDLE handle;
        uint64_t offset;
        uint64_t length;
    };

    static void Observe(void* user, plume::FS_HANDLE handle, uint64_t offset, uint64_t length, bool /*write*/) {
        auto* log = static_cast<ChunkLog*>(user);
        std::unique_lock lock(log->m_mutex);
        log->m_chunks.push_back({handle, offset, length});
        if (log->m_holdFirst && !log->m_held) {
            log->m_held = true;
            log->m_changed.notify_all();
            log->m_changed.wait(lock, [log] { return log->m_released; });
        }
    }

    void HoldFirstChunk() { m_holdFirst = true; }
    void WaitUntilHeld() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    std::vector<Chunk> Chunks() {
        std::lock_guard lock(m_mutex);
        return m_chunks;
    }
    // One letter per chunk: the letter given for its handle.
    std::string Order(const std::vector<std::pair<plume::FS_HANDLE, char>>& names) {
        std::string order;
        for (const Chunk& chunk : Chunks())
            for (const auto& [handle, letter] : names)
                if (handle == chunk.handle)
                    order += letter;
        return order;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Chunk> m_chunks;
    bool m_holdFirst = false;
    bool m_held = false;
    bool m_released = false;
};

}  // namespace kvtest
