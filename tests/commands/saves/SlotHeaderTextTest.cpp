// The texts of a save slot's header stay inside their fields: built from the running game's texts, and read
// back from a save file written elsewhere, each ends within its field and never in half a character.
#include "util/AppStrings.h"
#include "commands/saves/SaveSlotHeaderBuild.h"
#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "support/TempFolder.h"
#include "FakeSaveSlots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// 18 single bytes and one two-byte character: 20 bytes, whose last character crosses the 19 a field keeps.
const std::string kCrossingName = std::string(18, 'A') + "\x8c\x4e";

TEST(SlotHeaderText, BuiltHeadersEndInsideTheirFieldsAtACharacterBoundary) {
    savestest::FakeSaveSlots slots;
    slots.ruler = kCrossingName;
    const std::string comment40 = std::string(38, 'c') + "\x93\xfa";  // 40 bytes: fits whole
    const std::string comment41 = std::string(39, 'c') + "\x93\xfa";  // 41 bytes: its last character goes
    const SSaveSlotHeader fits = commands::BuildSaveSlotHeader(4, comment40.c_str(), slots);
    EXPECT_EQ(fits.slot, 4);
    EXPECT_EQ(std::string(fits.comment), comment40);
    EXPECT_EQ(std::string(fits.rulerName), std::string(18, 'A')) << "the crossing character is left out whole";
    EXPECT_EQ(fits.rulerName[19], 0);
    EXPECT_EQ(std::string(fits.savedTime), "2026/12/15 10:30");

    const SSaveSlotHeader cut = commands::BuildSaveSlotHeader(4, comment41.c_str(), slots);
    EXPECT_EQ(std::string(cut.comment), std::string(39, 'c'));

    // What is built is what the game-state image takes: a long ruler name no longer refuses the save.
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager(options, store);
    SSaveSlotHeader header = fits;
    std::strcpy(header.date, "200");
    uint32_t error = 0;
    EXPECT_TRUE(manager.SetSlotHeader(header, error)) << "error " << error;
}

TEST(SlotHeaderText, HeadersReadFromAFileAreEndedWithinTheirFields) {
    test_support::ScopedUserHome home;
    ASSERT_TRUE(LoadAppStrings());
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager(options, store);
    CSaveLoadWorker worker(manager);
    CFileJobManager jobs(manager, worker, 99);
    const auto run = [&](int32_t op) {
        if (!jobs.Start(op, SAVE_DATA_GAME_SLOT))
            return false;
        while (jobs.IsBusy())
            std::this_thread::yield();
        return jobs.GetResult();
    };
    // A file from elsewhere: every text fills its field with no end, the ruler's last character split.
    SSaveSlotHeader& written = manager.GameData().image.slotHeader;
    written.slot = 3;
    std::memset(written.comment, 'c', sizeof(written.comment));
    std::memset(written.date, 'd', sizeof(written.date));
    std::memcpy(written.rulerName, kCrossingName.data(), sizeof(written.rulerName));
    std::memset(written.savedTime, 't', sizeof(written.savedTime));
    ASSERT_TRUE(run(FILE_JOB_FILL_AND_WRITE));

    written = SSaveSlotHeader{};
    ASSERT_TRUE(run(FILE_JOB_READ_SLOT_HEADERS));
    const SSaveSlotHeader& listed = manager.GetSlotHeader(3);
    EXPECT_EQ(std::string(listed.comment), std::string(40, 'c'));
    EXPECT_EQ(std::string(listed.date), std::string(19, 'd'));
    EXPECT_EQ(std::string(listed.rulerName), std::string(18, 'A'));
    EXPECT_EQ(listed.rulerName[18], 0) << "no half character is left at the end";
    EXPECT_EQ(std::string(listed.savedTime), std::string(19, 't'));

    // The header inside the loaded game is ended the same way.
    manager.SetSlotNumber(3);
    ASSERT_TRUE(run(FILE_JOB_READ_SAVE));
    const SSaveSlotHeader& loaded = manager.GameData().image.slotHeader;
    EXPECT_EQ(std::string(loaded.rulerName), std::string(18, 'A'));
    EXPECT_EQ(loaded.comment[40], 0);
}

}  // namespace
