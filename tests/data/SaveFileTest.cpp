// Save files: header layout, the file-layer scrambler, the checks a read makes and writes that never lose
// the old save.
#include "UserHomeFixture.h"

#include "data/SaveFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Equal seeds give equal bytes on every run; tests that must tell an old save from a new one use
// different seeds.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// Pins the on-disk bytes themselves, since a round trip alone would still pass if writer and
// reader changed the layout together. Multi-byte values are little-endian.
TEST(SaveFileTest, HeaderBytesFollowTheFileLayout) {
    SSaveFileHeader header;
    header.Init();
    header.saveTime = 0x0102030405060708ull;
    header.summary.firstYear = 0x0BB8;
    std::strcpy(header.summary.name, "Two Rivers");
    header.summary.countries[0] = 3;
    header.summary.setting = 1;
    header.slot.slot = 7;
    std::strcpy(header.slot.comment, "Spring");
    header.userId = 0x1122334455667788ull;
    const std::vector<uint8_t> payload = {0x10, 0x20, 0x30, 0x40, 0x50};
    const std::vector<uint8_t> file = BuildSaveFile(header, payload.data(), 5, 0xBEEF);

    // The header takes 260 bytes and the payload 5, so the size field reads 265 = 0x0109, stored
    // as 09 01.
    ASSERT_EQ(file.size(), 265u);
    // At offset 256 stands the sum of the plain payload's 16-bit words, 0x2010 + 0x4030 = 0x6040,
    // stored as 40 60; the odd fifth byte, 0x50, is not counted. The 0xBEEF given to BuildSaveFile
    // follows at 258, and the payload begins at 260.
    const std::vector<std::pair<size_t, std::vector<uint8_t>>> golden = {
        {0, {0x09, 0x01, 0x00, 0x00, 0, 0, 0, 0}},                     // file size 265, zero word
        {8, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},         // save time
        {16, {0xFF, 0xFF, 0xFF, 0xFF, 0xB8, 0x0B, 'T', 'w', 'o'}},     // summary marker, first year, name
        {55, {3, 255}},                                                // country bytes
        {96, {1, 0}},                                                  // setting byte, reserved
        {104, {7, 'S', 'p', 'r'}},                                     // slot byte, comment
        {206, {0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}}, // zero, user id
        {256, {static_cast<uint8_t>(0x2010 + 0x4030), static_cast<uint8_t>((0x2010 + 0x4030) >> 8), 0xEF, 0xBE}},
    };
    for (const auto& [offset, bytes] : golden)
        for (size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(file[offset + i], bytes[i]) << "offset " << offset + i;
    // The user id ends at byte 215 and the sum starts at 256; the gap between them has to be
    // written as zeros.
    for (size_t i = 216; i < 256; ++i)
        EXPECT_EQ(file[i], 0) << i;

    SSaveFileHeader read{};
    std::vector<uint8_t> out;
    // Both payload limits are 5 and the slot is the header's own 7, so the strictest matching
    // arguments must still accept the file.
    ASSERT_EQ(ParseSaveFile(file.data(), file.size(), 5, 5, 7, read, out), ESaveFileFault::NONE);
    EXPECT_EQ(out, payload);
    EXPECT_EQ(std::memcmp(&read.summary, &header.summary, sizeof(header.summary)), 0);
    EXPECT_EQ(read.userId, header.userId);
}

TEST(SaveFileTest, OddLengthPayloadScramblesAndComesBack) {
    const std::vector<uint8_t> plain = Pattern(729931, 1);
    std::vector<uint8_t> bytes = plain;
    ApplyFileScramble(bytes.data(), bytes.size(), 0x1234);
    EXPECT_NE(bytes, plain);
    EXPECT_NE(bytes.back(), plain.back()) << "the trailing bytes are scrambled too";
    // Scrambling is its own inverse: a second pass with the same key restores the bytes, so
    // writing and reading can share one function.
    ApplyFileScramble(bytes.data(), bytes.size(), 0x1234);
    EXPECT_EQ(bytes, plain);

    // The sum covers whole words only: a change in the odd last byte alone passes.
    std::vector<uint8_t> changed = plain;
    changed.back() ^= 0xFF;
    EXPECT_EQ(ComputeWordSum16(changed.data(), changed.size()), ComputeWordSum16(plain.data(), plain.size()));
}

TEST(SaveFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    SSaveFileHeader header;
    header.Init();
    header.slot.slot = 4;
    const std::vector<uint8_t> payload = Pattern(1000, 2);
    // The file is 260 + 1000 = 1260 bytes long, and each case below departs from it, or from the
    // arguments that fit it, in one respect.
    const std::vector<uint8_t> good = BuildSaveFile(header, payload.data(), 1000, 77);

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t minPayload, maxPayload;
        int slot;
        ESaveFileFault fault;
    };
    // Works on a copy, so the good file stays intact for the other cases.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> f = good;
        f[at] = value;
        return f;
    };
    std::vector<uint8_t> grown = good;
    grown.push_back(0);
    // The size field holds 1260 = 0x04EC, and 0x0A in its low byte turns that into 1034. The grown
    // file gets a maximum of 1001 so that the extra byte passes the size limit and only the field
    // disagrees. Byte 300 lies 40 bytes into the payload; flipping a bit of its present value
    // guarantees a change.
    const std::vector<Case> cases = {
        {"size field", with(0, 0x0A), 1000, 1000, 4, ESaveFileFault::SIZE_FIELD},
        {"file longer than its field", grown, 1000, 1001, 4, ESaveFileFault::SIZE_FIELD},
        {"non-zero word", with(5, 1), 1000, 1000, 4, ESaveFileFault::NONZERO_WORD},
        {"bad sum", with(300, static_cast<uint8_t>(good[300] ^ 1)), 1000, 1000, 4, ESaveFileFault::BAD_SUM},
        {"too short for the kind", good, 1001, 2000, 4, ESaveFileFault::TOO_SHORT},
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 100), 0, 2000, -1,
         ESaveFileFault::TOO_SHORT},
        {"too large", good, 0, 999, 4, ESaveFileFault::TOO_LARGE},
        {"wrong slot", good, 1000, 1000, 5, ESaveFileFault::WRONG_SLOT},
    };
    for (const Case& c : cases) {
        SSaveFileHeader read{};
        // The marker values 12345 and 9 reveal a parse that writes to its outputs before all
        // checks have passed.
        read.fileSize = 12345;
        std::vector<uint8_t> out = {9};
        EXPECT_EQ(ParseSaveFile(c.file.data(), c.file.size(), c.minPayload, c.maxPayload, c.slot, read, out), c.fault)
            << c.name;
        EXPECT_EQ(read.fileSize, 12345u) << c.name;
        EXPECT_EQ(out, std::vector<uint8_t>{9}) << c.name;
        EXPECT_STRNE(DescribeSaveFileFault(c.fault), "") << c.name;
    }
}

using SaveFileWriteTest = kvtest::UserHomeTest;

TEST_F(SaveFileWriteTest, OverwriteKeepsTheOldFileAsBackup) {
    const fs::path folder = GetSaveFolderPath();
    const std::vector<uint8_t> first = Pattern(500, 3), second = Pattern(600, 4);
    ASSERT_TRUE(WriteSaveFile(folder, "PlayData07.dat", first));
    // The first write has no earlier save to keep, so no backup may appear; the second moves the
    // first contents to the _prev name.
    EXPECT_FALSE(fs::exists(folder / "PlayData07.dat_prev"));
    ASSERT_TRUE(WriteSaveFile(folder, "PlayData07.dat", second));
    EXPECT_EQ(ReadBytes(folder / "PlayData07.dat"), second);
    EXPECT_EQ(ReadBytes(folder / "PlayData07.dat_prev"), first);
    EXPECT_FALSE(fs::exists(folder / "PlayData07.dat_old")) << "that name belongs to the generals' conversion";
    EXPECT_FALSE(fs::exists(folder / "PlayData07.dat_prev.tmp"));
    // A name that leads out of the save folder has to be refused.
    EXPECT_FALSE(WriteSaveFile(folder, "../escape.dat", first));
}

// Each way of making the write fail: the old save stays whole and the write reports false.
TEST_F(SaveFileWriteTest, FailedWriteReportsFalseAndLeavesTheOldSave) {
    const fs::path folder = GetSaveFolderPath();
    const std::vector<uint8_t> old = Pattern(500, 5);
    struct Case {
        const char* name;
        std::function<bool()> inject;   // false when the fault cannot be made here
        std::function<void()> undo;
    };
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Keeps the original limits for the undo step. Only the soft limit is lowered later, and a
    // process may raise that again up to its hard limit without special rights.
    const rlimit saved = limit;
    const std::vector<Case> cases = {
        // Root writes through permission bits: there the temporary file's name is taken by a folder.
        {"read-only folder",
         [&] {
             if (geteuid() == 0)
                 return fs::create_directory(folder / "SystemSave.dat.tmp");
             return chmod(folder.c_str(), 0555) == 0;
         },
         [&] {
             chmod(folder.c_str(), 0755);
             fs::remove(folder / "SystemSave.dat.tmp");
         }},
        // A file-size limit cuts the write short (EFBIG), as a full disc would.
        {"short write",
         [&] {
             // By default SIGXFSZ ends the process when a write passes the limit; once it is
             // ignored, the write fails with EFBIG instead.
             signal(SIGXFSZ, SIG_IGN);
             rlimit small = saved;
             // The new save of 3000 bytes crosses this limit partway; the old one of 500 was
             // written before the limit was set.
             small.rlim_cur = 600;
             return setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &saved);
             signal(SIGXFSZ, SIG_DFL);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteSaveFile(folder, "SystemSave.dat", old)) << c.name;
        // A fault that cannot be set up here skips its case instead of failing the test, but undo
        // still runs because part of the setup may have taken effect.
        if (!c.inject()) {
            c.undo();
            continue;
        }
        const bool written = WriteSaveFile(folder, "SystemSave.dat", Pattern(3000, 6));
        // Undo comes before the checks, so that reading back, reporting and cleaning up do not run
        // under the fault. Nothing that can leave the test early may stand between inject and this
        // call.
        c.undo();
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(ReadBytes(folder / "SystemSave.dat"), old) << c.name;
    }
}

// A writer process killed at any moment leaves either the old or the new save whole, never a mix.
TEST_F(SaveFileWriteTest, KilledWriterLeavesOldOrNewSaveWhole) {
    const fs::path folder = GetSaveFolderPath();
    // Both saves have the same length, so a mix of them shows only in the contents. Three million
    // bytes keep the writer busy long enough for a kill to land inside a write.
    const std::vector<uint8_t> old = Pattern(3'000'000, 7), next = Pattern(3'000'000, 8);
    for (int round = 0; round < 12; ++round) {
        // Puts the old save back for each round, and has to succeed even over whatever the
        // previous killed writer left behind.
        ASSERT_TRUE(WriteSaveFile(folder, "NewBushouSave.dat", old));
        const pid_t child = fork();
        // This has to stop a failed fork: with -1 as the process id, the kill below would signal
        // every process this user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework and
            // run the remaining tests a second time.
            for (;;)
                WriteSaveFile(folder, "NewBushouSave.dat", next);
        }
        // The delay grows from 500 microseconds in round 0 to 500 + 11 * 1700 = 19200 in round 11,
        // so the kills fall at different points of the write.
        usleep(static_cast<useconds_t>(500 + round * 1700));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting collects the child and makes sure it is gone before the file is read.
        waitpid(child, &status, 0);
        const std::vector<uint8_t> now = ReadBytes(folder / "NewBushouSave.dat");
        EXPECT_TRUE(now == old || now == next) << "round " << round << ": " << now.size() << " bytes";
    }
}

}  // namespace
