// A user scenario saved from the editor and loaded back into it: faces renumbered into the file's face
// blocks, the editor's own generals untouched by the save, title picture and battlefields carried, and a
// refused scenario that changes nothing.
#include "DemoScenarioFixture.h"

#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/EditorModeFlag.h"
#include "data/GameTables.h"
#include "data/PackedRecords.h"
#include "data/SOptionData.h"
#include "data/SaveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// The members are built in the order they are declared, and each one takes references to those
// above it, so the order must stay. Each object has its own manager, so a second one sees nothing
// that the first holds in memory.
struct SJobSide {
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
    CSaveLoadWorker worker{manager};
    CFileJobManager jobs{manager, worker, 5};

    // Starts the job, waits until it is no longer busy and returns its result. False can mean that
    // the job did not start or that it failed; the fault tells more.
    bool Run(int32_t op, const char* file) {
        manager.SetFileName(file);
        if (!jobs.Start(op, SAVE_DATA_USER_SCENARIO))
            return false;
        while (jobs.IsBusy())
            std::this_thread::yield();
        return jobs.GetResult();
    }
};

class EditorScenarioSaveTest : public kvtest::DemoScenarioTest {
protected:
    void SetUp() override {
        // The base class fills the scenario tables and the working data first; the editor flag is
        // raised on top of that.
        DemoScenarioTest::SetUp();
        EditorModeFlag = 1;
    }
    void TearDown() override {
        // The flag and the title picture are global and would otherwise carry over into later
        // tests.
        EditorModeFlag = 0;
        GetScenarioCopy().hasTitleImage = 0;
    }
    static uint16_t& Face(uint16_t general) { return GetScenarioTables().generals[general].faceId; }
};

TEST_F(EditorScenarioSaveTest, FacesTitleAndBattleFieldsComeBackIntoTheEditor) {
    // Generals 0 and 2 share user face slot 4, general 1 has the scenario's custom face 7, general 3 a user
    // face whose file is missing.
    Face(0) = USER_FACE_FIRST + 4;
    Face(1) = CUSTOM_FACE_FIRST + 7;
    Face(2) = USER_FACE_FIRST + 4;
    Face(3) = USER_FACE_FIRST + 20;
    std::vector<uint8_t> userPixels(FACE_PIXEL_BYTES, 0x44);
    ASSERT_TRUE(EnsureFaceFolder(false));
    // The file number is one above the slot: slot 4 is read from Face0005.dat, and slot 20 from
    // Face0021.dat further down.
    WriteBytes(GetFaceFolderPath(false) / "Face0005.dat", userPixels);
    SFaceBlock& custom = *GetEditWorkingData().GetFaceBlock(7);
    custom.used = 1;
    // Each face gets its own fill value, 0x44 for the shared user face and 0x77 for the custom
    // one, so the blocks can be told apart after loading.
    std::memset(custom.pixels, 0x77, sizeof(custom.pixels));
    SScenarioCopy& copy = GetScenarioCopy();
    copy.hasTitleImage = 1;
    copy.titleImage[1000] = 0x99;
    std::strcpy(GetScenarioBattleFields()[3].name, "Ford");
    // The save numbers faces by block in the file, so the editor's own numbers are kept here to
    // show that they do not change.
    uint16_t faces[GENERAL_COUNT];
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i)
        faces[i] = Face(i);

    SJobSide side;
    // The missing user face is reported, not saved as an empty face.
    EXPECT_FALSE(side.Run(FILE_JOB_FILL_AND_WRITE, "ScnData_1.dat"));
    EXPECT_EQ(side.jobs.GetFault(), ESaveFileFault::FACE_UNREADABLE);
    WriteBytes(GetFaceFolderPath(false) / "Face0021.dat", std::vector<uint8_t>(FACE_PIXEL_BYTES, 0));
    ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, "ScnData_1.dat"));
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i)
        ASSERT_EQ(Face(i), faces[i]) << "general " << i << " keeps his face";
    const SScenarioSaveData& saved = side.manager.ScenarioData();
    // Four generals need three blocks: generals 0 and 2 share one, and generals 1 and 3 have one
    // each.
    EXPECT_EQ(saved.header.faceCount, 3) << "one block per face used, not per general";
    EXPECT_EQ(saved.header.titleFlag, 1);
    EXPECT_EQ(saved.header.userId, GetSaverUserId());
    // Three face blocks are counted on top of 96,199 + 2,764,800 = 2,860,999 bytes; a second block
    // for the shared face would make the payload too long.
    EXPECT_EQ(side.jobs.GetPayload().size(), 96199u + 2764800u + 3u * sizeof(SFaceBlock));

    // Load into an editor that holds something else.
    copy.hasTitleImage = 0;
    // Everything the file should bring back is first overwritten, so the checks below cannot pass
    // on leftovers.
    copy.titleImage[1000] = 0;
    GetScenarioBattleFields()[3].name[0] = 0;
    std::memset(custom.pixels, 0, sizeof(custom.pixels));
    Face(0) = 5;
    SJobSide reader;
    ASSERT_TRUE(reader.Run(FILE_JOB_READ, "ScnData_1.dat"));
    // Blocks are numbered in the order the generals first use a face: general 0 gets block 0,
    // general 1 block 1, general 2 block 0 again and general 3 block 2.
    EXPECT_EQ(Face(0), CUSTOM_FACE_FIRST + 0);
    EXPECT_EQ(Face(1), CUSTOM_FACE_FIRST + 1);
    EXPECT_EQ(Face(2), CUSTOM_FACE_FIRST + 0);
    EXPECT_EQ(Face(3), CUSTOM_FACE_FIRST + 2);
    const SFaceBlock* blocks[3] = {GetEditWorkingData().GetFaceBlock(0), GetEditWorkingData().GetFaceBlock(1),
                                   GetEditWorkingData().GetFaceBlock(2)};
    EXPECT_EQ(blocks[0]->used, 1);
    EXPECT_EQ(blocks[0]->pixels[500], 0x44);
    EXPECT_EQ(blocks[1]->used, 1);
    EXPECT_EQ(blocks[1]->pixels[500], 0x77);
    EXPECT_EQ(blocks[2]->used, 1) << "the face file written after the refusal";
    EXPECT_EQ(blocks[2]->faceNumber, StoredFaceBlockNumber(2));
    EXPECT_EQ(copy.hasTitleImage, 1);
    EXPECT_EQ(copy.titleImage[1000], 0x99);
    EXPECT_STREQ(GetScenarioBattleFields()[3].name, "Ford");
}

TEST_F(EditorScenarioSaveTest, ARefusedScenarioLeavesTheEditorAlone) {
    // A file whose records pass every file check but link a ruler outside the generals.
    EditorModeFlag = 0;
    SJobSide writer;
    // The image is put straight into the manager while the editor flag is off, so the job writes
    // this altered image and not the editor's state.
    PackScenarioCopy(writer.manager.ScenarioData().image);
    uint8_t* ruler = writer.manager.ScenarioData().image.bytes + CScenarioImage::INFLUENCES + packed::INFLUENCE_RULER;
    // The number is stored low byte first: 0x13 x 256 + 0x88 = 4,864 + 136 = 5,000.
    ruler[0] = 0x88;
    ruler[1] = 0x13;  // general 5,000
    ASSERT_TRUE(writer.Run(FILE_JOB_FILL_AND_WRITE, "ScnData_bad.dat"));

    EditorModeFlag = 1;
    // These two marks would be lost if the reader wrote anything into the editor before refusing
    // the file.
    Face(0) = 1234;
    std::strcpy(GetScenarioBattleFields()[3].name, "Kept");
    SJobSide reader;
    EXPECT_FALSE(reader.Run(FILE_JOB_READ, "ScnData_bad.dat"));
    EXPECT_EQ(reader.jobs.GetFault(), ESaveFileFault::BAD_CONTENTS);
    EXPECT_EQ(Face(0), 1234);
    EXPECT_STREQ(GetScenarioBattleFields()[3].name, "Kept");
    EXPECT_EQ(reader.manager.ScenarioData().header.faceCount, 0) << "the held data stays too";
}

}  // namespace
