// File jobs end to end: payloads stored, written by the worker thread, read back and loaded; refusals and
// failures reported through the job's result.
#include "UserHomeFixture.h"

#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "data/PackedRecords.h"
#include "data/SaveFile.h"
#include "data/SScenarioListEntry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct SFileJobSide {
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
    CSaveLoadWorker worker{manager};
    CFileJobManager jobs{manager, worker, 99};

    bool Run(int32_t op, int32_t kind) {
        if (!jobs.Start(op, kind))
            return false;
        while (jobs.IsBusy())
            std::this_thread::yield();
        return jobs.GetResult();
    }
};

using FileJobTest = kvtest::UserHomeTest;

TEST_F(FileJobTest, OptionsWriteAndReadBackThroughTheWorker) {
    SFileJobSide writer;
    for (size_t i = 0; i < 1023; ++i)
        writer.options.bytes[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(writer.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_OPTIONS));

    // On disc, under the file layer, the payload's last byte is the 8-bit sum of the other 1,027 plain bytes.
    const std::vector<uint8_t> file = ReadBytes(GetSaveFolderPath() / "SystemSave.dat");
    ASSERT_EQ(file.size(), 1028u + 260u);
    SSaveFileHeader header{};
    std::vector<uint8_t> payload;
    ASSERT_EQ(ParseSaveFile(file.data(), file.size(), 1028, 1028, -1, header, payload), ESaveFileFault::NONE);
    uint8_t sum = static_cast<uint8_t>(0xF0 + 0x05 + 0x11 + 0x15);
    for (size_t i = 0; i < 1023; ++i)
        sum = static_cast<uint8_t>(sum + writer.options.bytes[i]);
    EXPECT_EQ(payload.back(), sum);

    SFileJobSide reader;
    ASSERT_TRUE(reader.Run(FILE_JOB_READ_SAVE, SAVE_DATA_OPTIONS));
    EXPECT_EQ(std::memcmp(reader.options.bytes, writer.options.bytes, 1023), 0);

    // A changed option byte under a sound file layer fails the payload's own sum: nothing is loaded.
    payload[10] ^= 0x01;
    WriteBytes(GetSaveFolderPath() / "SystemSave.dat", BuildSaveFile(header, payload.data(), 1028, 0x3210));
    SFileJobSide damaged;
    damaged.options.bytes[0] = 2;
    EXPECT_FALSE(damaged.Run(FILE_JOB_READ_SAVE, SAVE_DATA_OPTIONS));
    EXPECT_EQ(damaged.jobs.GetFault(), ESaveFileFault::BAD_CONTENTS);
    EXPECT_EQ(damaged.options.bytes[0], 2);
    EXPECT_EQ(damaged.options.bytes[6], 0);
}

// The sound-off setting follows the option data's jobs only: read after each read, written after each write.
TEST_F(FileJobTest, SoundSettingFollowsTheOptionJobs) {
    SFileJobSide side;
    std::string calls;
    side.jobs.SetSoundSettingHooks([&] { calls += "load "; }, [&] { calls += "save "; });
    EXPECT_FALSE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_OPTIONS));
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_OPTIONS));
    ASSERT_TRUE(side.Run(FILE_JOB_READ, SAVE_DATA_OPTIONS));
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_CUSTOM_BATTLE_FIELDS));
    ASSERT_TRUE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_CUSTOM_BATTLE_FIELDS));
    ASSERT_TRUE(side.Run(FILE_JOB_DELETE, SAVE_DATA_OPTIONS));
    EXPECT_EQ(calls, "load save load ");
}

TEST_F(FileJobTest, GameSlotsWriteTheirOwnFileAndHeader) {
    SFileJobSide side;
    SGameSaveData& game = side.manager.GameData();
    game.image.slotHeader.slot = 7;
    std::strcpy(game.image.slotHeader.comment, "Before the river");
    game.image.scenario.bytes[100] = 42;
    game.faces.resize(2);
    game.faces[1].pixels[5] = 9;
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_GAME_SLOT));
    const fs::path play = GetSaveFolderPath() / GetAppString(APP_STRING_PLAY_FOLDER);
    ASSERT_TRUE(fs::exists(play / "PlayData07.dat"));
    EXPECT_EQ(ReadBytes(play / "PlayData07.dat")[104], 7);

    // A copy under another slot's name does not count for that slot.
    fs::copy_file(play / "PlayData07.dat", play / "PlayData08.dat");
    SFileJobSide other;
    ASSERT_TRUE(other.Run(FILE_JOB_READ_SLOT_HEADERS, SAVE_DATA_GAME_SLOT));
    EXPECT_STREQ(other.manager.GetSlotHeader(7).comment, "Before the river");
    EXPECT_EQ(other.manager.GetSlotHeader(8).slot, 8);
    EXPECT_STREQ(other.manager.GetSlotHeader(8).comment, "");

    other.manager.SetSlotNumber(7);
    ASSERT_TRUE(other.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_EQ(other.manager.GameData().image.scenario.bytes[100], 42);
    ASSERT_EQ(other.manager.GameData().faces.size(), 2u);
    EXPECT_EQ(other.manager.GameData().faces[1].pixels[5], 9);

    // The copied file names slot 7: loading it as slot 8 is refused and the loaded game stays.
    other.manager.SetSlotNumber(8);
    EXPECT_FALSE(other.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_EQ(other.jobs.GetFault(), ESaveFileFault::WRONG_SLOT);
    EXPECT_EQ(other.manager.GameData().image.scenario.bytes[100], 42);

    // A damaged byte in the payload is refused too.
    std::vector<uint8_t> bytes = ReadBytes(play / "PlayData07.dat");
    bytes[5000] ^= 0x40;
    WriteBytes(play / "PlayData07.dat", bytes);
    other.manager.SetSlotNumber(7);
    other.manager.GameData().image.scenario.bytes[100] = 1;
    EXPECT_FALSE(other.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_EQ(other.jobs.GetFault(), ESaveFileFault::BAD_SUM);
    EXPECT_EQ(other.manager.GameData().image.scenario.bytes[100], 1);
}

TEST_F(FileJobTest, RefusedStartsAndFailedWrites) {
    SFileJobSide side;
    for (const int32_t op : {int32_t{FILE_JOB_STORE_ONLY}, int32_t{FILE_JOB_NOTHING}, int32_t{9}, int32_t{-1}})
        EXPECT_FALSE(side.jobs.Start(op, SAVE_DATA_OPTIONS)) << "op " << op;

    // Two starts together: the second is refused and the first finishes normally.
    ASSERT_TRUE(side.jobs.Start(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_CUSTOM_BATTLE_FIELDS));
    EXPECT_FALSE(side.jobs.Start(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_OPTIONS));
    while (side.jobs.IsBusy())
        std::this_thread::yield();
    EXPECT_TRUE(side.jobs.GetResult());
    EXPECT_TRUE(fs::exists(GetSaveFolderPath() / "NewHexDataSave.dat"));
    EXPECT_FALSE(fs::exists(GetSaveFolderPath() / "SystemSave.dat"));

    // A write cut short (file-size limit) reports false and leaves the old file.
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_REGISTERED_GENERALS));
    const fs::path generals = GetSaveFolderPath() / "NewBushouSave.dat";
    const std::vector<uint8_t> old = ReadBytes(generals);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100000;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    side.store.SlotUsedFlags()[3] = 1;
    const bool written = side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_REGISTERED_GENERALS);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_EQ(side.jobs.GetFault(), ESaveFileFault::CANNOT_WRITE);
    EXPECT_STRNE(DescribeSaveFileFault(side.jobs.GetFault()), "");
    EXPECT_EQ(ReadBytes(generals), old);

    // A missing file is a failed read.
    EXPECT_FALSE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_OPTIONS));
    EXPECT_EQ(side.jobs.GetFault(), ESaveFileFault::CANNOT_READ);
    ASSERT_TRUE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_CUSTOM_BATTLE_FIELDS));
    EXPECT_EQ(side.jobs.GetFault(), ESaveFileFault::NONE);
}

// A user scenario: its file header carries the summary that the scenario list shows without loading the
// file; the listing adds every sound file after the built-in entries and skips the rest.
TEST_F(FileJobTest, UserScenarioFilesCarryTheirSummaryAndAreListed) {
    SFileJobSide side;
    std::vector<SScenarioListEntry> list(1);
    list[0].firstYear = 77;  // marks the caller's own list
    uint32_t count = 0;
    side.manager.SetScenarioListBuffer(&list);
    side.manager.SetScenarioListCount(&count);
    // No scenario folder and no built-in entries: the caller's list stays as it was.
    ASSERT_TRUE(side.Run(FILE_JOB_LIST_SCENARIOS, SAVE_DATA_USER_SCENARIO));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].firstYear, 77);
    EXPECT_EQ(count, 0u);

    CScenarioImage& image = side.manager.ScenarioData().image;
    image.bytes[CScenarioImage::START_YEAR_BASE] = 0xB8;  // 184, shown as 185 in the last month
    image.bytes[CScenarioImage::MONTH_INDEX] = 11;
    std::strcpy(reinterpret_cast<char*>(image.bytes + CScenarioImage::NAME), "Two Rivers");
    image.bytes[CScenarioImage::TOGGLE_SETTING] = 2;
    image.bytes[CScenarioImage::INFLUENCES + 3 * PACKED_INFLUENCE_SIZE + packed::INFLUENCE_COLOUR] = 9;
    image.bytes[CScenarioImage::COUNTRIES + 2 * PACKED_COUNTRY_SIZE + packed::COUNTRY_OWNER] = 3;
    image.bytes[CScenarioImage::COUNTRIES + 40 * PACKED_COUNTRY_SIZE + packed::COUNTRY_OWNER] = 255;
    side.manager.ScenarioData().faces.resize(1);
    side.manager.SetFileName("ScnData_20261214_101010.dat");
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_USER_SCENARIO));
    EXPECT_EQ(side.manager.GetFileName(), "") << "every job ends with the file name cleared";

    const fs::path folder = GetSaveFolderPath() / GetAppString(APP_STRING_SCENARIO_FOLDER);
    const std::vector<uint8_t> file = ReadBytes(folder / "ScnData_20261214_101010.dat");
    ASSERT_EQ(file.size(), 260u + 96199u + sizeof(SFaceBlock));
    EXPECT_EQ(file[20] | file[21] << 8, 185);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[22])), "Two Rivers");
    EXPECT_EQ(file[55 + 0], 0);
    EXPECT_EQ(file[55 + 2], 9);
    EXPECT_EQ(file[55 + 40], 255);
    EXPECT_EQ(file[96], 2);
    EXPECT_EQ(file[104], 255) << "no slot header in a scenario file";

    // Saved again: the copy kept of the replaced file is not listed. A second sound file, one whose size
    // field is wrong, a file too short for a header and a sub-folder.
    side.manager.SetFileName("ScnData_20261214_101010.dat");
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_USER_SCENARIO));
    ASSERT_TRUE(fs::exists(folder / "ScnData_20261214_101010.dat_prev"));
    // A whole copy of the file under the writers' side names: the temporary file of a write killed before
    // its rename, a copy moved aside as unreadable, and a backup of an older version.
    for (const char* sideName : {"ScnData_20261214_101010.dat.tmp", "ScnData_20261214_101010.dat_bad2",
                             "ScnData_20261214_101010.dat_old"})
        fs::copy_file(folder / "ScnData_20261214_101010.dat", folder / sideName);
    std::vector<uint8_t> other = file;
    std::strcpy(reinterpret_cast<char*>(&other[22]), "Other");
    WriteBytes(folder / "ScnData_20261215_000000.dat", other);
    std::vector<uint8_t> broken = file;
    broken[0] ^= 1;
    WriteBytes(folder / "Broken.dat", broken);
    WriteBytes(folder / "Short.dat", std::vector<uint8_t>(100, 0));
    fs::create_directories(folder / "Sub.dat");

    count = 2;  // two built-in scenarios come first
    ASSERT_TRUE(side.Run(FILE_JOB_LIST_SCENARIOS, SAVE_DATA_USER_SCENARIO));
    EXPECT_TRUE(side.jobs.GetPayload().empty());
    ASSERT_EQ(count, 4u);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].firstYear, 0) << "the built-in entries are left for the caller";
    EXPECT_EQ(list[1].builtInIndex, -1);
    const SScenarioListEntry& first = list[2];
    EXPECT_STREQ(first.fileName, "ScnData_20261214_101010.dat");
    EXPECT_STREQ(first.name, "Two Rivers");
    EXPECT_EQ(first.firstYear, 185);
    EXPECT_EQ(first.setting, 2);
    EXPECT_EQ(first.builtInIndex, -1);
    EXPECT_EQ(first.countries[2], 9);
    EXPECT_EQ(first.countries[40], 255);
    EXPECT_EQ(first.userId, static_cast<uint64_t>(file[208] | file[209] << 8 | file[210] << 16));
    EXPECT_STREQ(list[3].fileName, "ScnData_20261215_000000.dat");
    EXPECT_STREQ(list[3].name, "Other");

    // A listed file loads with the job's full capacity, as no header is filled before a read.
    SFileJobSide reader;
    reader.manager.SetFileName(first.fileName);
    ASSERT_TRUE(reader.Run(FILE_JOB_READ, SAVE_DATA_USER_SCENARIO));
    EXPECT_EQ(reader.jobs.GetPayload().size(), 96199u + 2764800u + 1000u * sizeof(SFaceBlock));
    EXPECT_EQ(GetImageName(reader.manager.ScenarioData().image), "Two Rivers");
    EXPECT_EQ(reader.manager.ScenarioData().faces.size(), 1u);
    reader.manager.SetFileName("Broken.dat");
    EXPECT_FALSE(reader.Run(FILE_JOB_READ, SAVE_DATA_USER_SCENARIO));
    EXPECT_EQ(GetImageName(reader.manager.ScenarioData().image), "Two Rivers");

    // Deleting takes the named file and the copy its last save kept ("_prev") only, and only inside the
    // scenario folder: a deleted scenario leaves nothing.
    std::ofstream(folder / "ScnData_20261215_000000.dat_prev", std::ios::binary) << "old";
    std::ofstream(folder / "ScnData_20261214_101010.dat_prev", std::ios::binary) << "old";
    reader.manager.SetFileName("ScnData_20261215_000000.dat");
    ASSERT_TRUE(reader.Run(FILE_JOB_DELETE, SAVE_DATA_USER_SCENARIO));
    EXPECT_FALSE(fs::exists(folder / "ScnData_20261215_000000.dat"));
    EXPECT_FALSE(fs::exists(folder / "ScnData_20261215_000000.dat_prev"));
    EXPECT_TRUE(fs::exists(folder / "ScnData_20261214_101010.dat"));
    EXPECT_TRUE(fs::exists(folder / "ScnData_20261214_101010.dat_prev"));
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_OPTIONS));
    reader.manager.SetFileName("../SystemSave.dat");
    EXPECT_FALSE(reader.Run(FILE_JOB_DELETE, SAVE_DATA_USER_SCENARIO));
    EXPECT_TRUE(fs::exists(GetSaveFolderPath() / "SystemSave.dat"));
}

// A generals or battlefield file that cannot be read resets its store; the next write moves the file aside
// first (never over an earlier copy), so the user's data is never replaced by the reset store.
TEST_F(FileJobTest, UnreadableStoreFilesAreMovedAsideBeforeTheNextWrite) {
    const fs::path folder = GetSaveFolderPath();
    for (const int32_t kind : {int32_t{SAVE_DATA_REGISTERED_GENERALS}, int32_t{SAVE_DATA_CUSTOM_BATTLE_FIELDS}}) {
        SFileJobSide side;
        const std::string name = side.worker.GetKindFileName(kind, 0);
        const std::vector<uint8_t> first(5000, 0x5A), second(7000, 0xA5);
        WriteBytes(folder / name, first);
        EXPECT_FALSE(side.Run(FILE_JOB_READ_SAVE, kind)) << name;
        ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, kind)) << name;
        EXPECT_EQ(ReadBytes(folder / (name + "_bad")), first) << name;
        EXPECT_TRUE(side.Run(FILE_JOB_READ_SAVE, kind)) << name;
        ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, kind)) << name;
        EXPECT_FALSE(fs::exists(folder / (name + "_bad2"))) << "a readable file is simply replaced";

        WriteBytes(folder / name, second);
        EXPECT_FALSE(side.Run(FILE_JOB_READ_SAVE, kind)) << name;
        ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, kind)) << name;
        EXPECT_EQ(ReadBytes(folder / (name + "_bad")), first) << name;
        EXPECT_EQ(ReadBytes(folder / (name + "_bad2")), second) << name;
    }

    // A missing file is no loss: nothing is moved. The older-layout conversion keeps its own copy.
    fs::remove_all(folder);
    SFileJobSide side;
    EXPECT_FALSE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_CUSTOM_BATTLE_FIELDS));
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_CUSTOM_BATTLE_FIELDS));
    const std::vector<uint8_t> older(6000, 0x33);
    WriteBytes(folder / "NewBushouSave.dat", older);
    EXPECT_FALSE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_REGISTERED_GENERALS));
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_OLD_GENERALS));
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_REGISTERED_GENERALS));
    const std::vector<uint8_t> firstNewer = ReadBytes(folder / "NewBushouSave.dat");
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_REGISTERED_GENERALS));
    EXPECT_EQ(ReadBytes(folder / "NewBushouSave.dat_old"), older) << "the older-layout copy outlives two saves";
    EXPECT_EQ(ReadBytes(folder / "NewBushouSave.dat_prev"), firstNewer);
    for (const auto& file : fs::directory_iterator(folder))
        EXPECT_EQ(file.path().filename().string().find("_bad"), std::string::npos) << file.path();
}

// The running game's side packs a game slot before its store and takes it after its load; a refusal fails
// the load and the data held stays as it was.
TEST_F(FileJobTest, RunningGameSidePacksAndTakesGameSlots) {
    struct SFakeGame : IRunningGameSaveSide {
        uint8_t value = 0;
        bool accept = true;
        int taken = 0;
        void PackGame(SGameSaveData& data) override {
            data.image.scenario.bytes[200] = value;
            data.faces.assign(1, SFaceBlock{});
        }
        bool TakeGame(const SGameSaveData& data) override {
            if (!accept)
                return false;
            value = data.image.scenario.bytes[200];
            ++taken;
            return true;
        }
        bool TakeScenario(const SScenarioSaveData&) override { return false; }
    } game;
    SFileJobSide side;
    side.manager.SetRunningGameSide(&game);
    // The slot header is taken only with every text 1..19 bytes (the comment up to 40).
    SSaveSlotHeader header{};
    header.slot = 3;
    std::strcpy(header.comment, "Autumn");
    std::strcpy(header.date, "189/09");
    std::strcpy(header.rulerName, "Arven");
    std::memset(header.savedTime, 'x', 19);
    uint32_t error = 0;
    SSaveSlotHeader tooLong = header;
    std::memset(tooLong.date, '1', 20);
    EXPECT_FALSE(side.manager.SetSlotHeader(tooLong, error));
    EXPECT_EQ(error, 8u);
    ASSERT_TRUE(side.manager.SetSlotHeader(header, error));
    game.value = 61;
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_GAME_SLOT));
    const fs::path slot3 = GetSaveFolderPath() / GetAppString(APP_STRING_PLAY_FOLDER) / "PlayData03.dat";
    const std::vector<uint8_t> file = ReadBytes(slot3);
    ASSERT_GT(file.size(), 206u);
    EXPECT_EQ(file[104], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[105])), "Autumn");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[146])), "189/09");

    game.value = 0;
    side.manager.SetSlotNumber(3);
    ASSERT_TRUE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_EQ(game.value, 61);
    EXPECT_EQ(side.manager.GameData().faces.size(), 1u);

    game.accept = false;
    side.manager.GameData().image.scenario.bytes[200] = 5;
    EXPECT_FALSE(side.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_EQ(side.jobs.GetFault(), ESaveFileFault::BAD_CONTENTS);
    EXPECT_EQ(side.manager.GameData().image.scenario.bytes[200], 5);
    EXPECT_EQ(game.taken, 1);
}

}  // namespace
