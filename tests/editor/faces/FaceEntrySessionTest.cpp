// Storing faces during a visit and cancelling it: replaced files come back, new ones go and the count
// falls; a second store into a slot keeps the first backup; a backup copy that cannot be put back stays in
// the backup folder; leaving commits and deletes the backup folder.
#include "../../data/UserHomeFixture.h"

#include "data/CRegisteredGeneralStore.h"
#include "editor/faces/CFaceEntrySession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

namespace fs = std::filesystem;

class FaceEntrySessionTest : public kvtest::UserHomeTest {
protected:
    void SetUp() override {
        kvtest::UserHomeTest::SetUp();
        WriteBytes(FaceFile(1), std::vector<uint8_t>(FACE_PIXEL_BYTES, 0x11));  // slot 0
        WriteBytes(FaceFile(3), std::vector<uint8_t>(FACE_PIXEL_BYTES, 0x33));  // slot 2
        m_store = std::make_unique<CRegisteredGeneralStore>();
        m_store->ScanUserFaceFiles();
        ASSERT_EQ(m_store->GetUserFaceCount(), 2);
    }
    static fs::path FaceFile(uint32_t number, bool backup = false) {
        return GetFaceFolderPath(backup) / UserFaceFileName(number);
    }
    static std::unique_ptr<SFaceBlock> Block(uint8_t fill) {
        auto block = std::make_unique<SFaceBlock>();
        std::memset(block->pixels, fill, FACE_PIXEL_BYTES);
        return block;
    }
    static uint8_t FirstByte(const fs::path& file) {
        const std::vector<uint8_t> bytes = ReadBytes(file);
        return bytes.empty() ? 0 : bytes[0];
    }
    std::unique_ptr<CRegisteredGeneralStore> m_store;
};

TEST_F(FaceEntrySessionTest, CancellingPutsBackReplacedFacesAndRemovesNewOnes) {
    CFaceEntrySession session(*m_store);
    EXPECT_FALSE(session.FacesWritten());
    ASSERT_TRUE(session.StoreFace(0, *Block(0xA0)));  // replaces slot 0
    ASSERT_TRUE(session.StoreFace(0, *Block(0xA1)));  // again: the first backup stays
    ASSERT_TRUE(session.StoreFace(5, *Block(0xB0)));  // a new face
    EXPECT_TRUE(session.FacesWritten());
    EXPECT_EQ(m_store->GetUserFaceCount(), 3);
    EXPECT_EQ(FirstByte(FaceFile(1, true)), 0x11);
    EXPECT_EQ(FirstByte(FaceFile(1)), 0xA1);

    EXPECT_TRUE(session.RollBack());
    EXPECT_EQ(FirstByte(FaceFile(1)), 0x11);
    EXPECT_EQ(FirstByte(FaceFile(3)), 0x33);  // never touched
    EXPECT_FALSE(fs::exists(FaceFile(6)));
    EXPECT_FALSE(fs::exists(GetFaceFolderPath(true)));
    EXPECT_EQ(m_store->GetUserFaceCount(), 2);
    EXPECT_FALSE(m_store->HasFaceFile(5));
    EXPECT_FALSE(m_store->IsFaceBackedUp(0));
    EXPECT_FALSE(m_store->IsFaceChanged(5));
    session.Leave();
    EXPECT_EQ(FirstByte(FaceFile(1)), 0x11);
}

TEST_F(FaceEntrySessionTest, LeavingCommitsTheVisit) {
    CFaceEntrySession session(*m_store);
    ASSERT_TRUE(session.StoreFace(2, *Block(0xC0)));
    ASSERT_TRUE(fs::exists(FaceFile(3, true)));
    session.Leave();
    EXPECT_FALSE(fs::exists(GetFaceFolderPath(true)));
    EXPECT_EQ(FirstByte(FaceFile(3)), 0xC0);
    EXPECT_FALSE(m_store->IsFaceBackedUp(2));
    EXPECT_FALSE(session.StoreFace(9999, *Block(1)));
}

TEST_F(FaceEntrySessionTest, ABackupThatCannotBePutBackIsNeverThrownAway) {
    CFaceEntrySession session(*m_store);
    ASSERT_TRUE(session.StoreFace(0, *Block(0xA0)));
    ASSERT_TRUE(session.StoreFace(7, *Block(0xB0)));
    // The backup copy of slot 0 was damaged meanwhile: cut short.
    WriteBytes(FaceFile(1, true), std::vector<uint8_t>(100, 0x11));

    EXPECT_FALSE(session.RollBack());
    EXPECT_EQ(session.UnrestoredSlots(), std::vector<uint32_t>{0});
    EXPECT_FALSE(fs::exists(FaceFile(8)));        // the new face still goes
    EXPECT_EQ(FirstByte(FaceFile(1)), 0xA0);      // the face folder's file is left as it is
    session.Leave();
    ASSERT_TRUE(fs::exists(FaceFile(1, true)));   // and what is left of the old one is kept
    EXPECT_EQ(ReadBytes(FaceFile(1, true)).size(), 100u);
}

// The next visit, in the same run or after a restart, stores into that slot again: the backup left behind is
// still the older face and is not replaced by the face the slot holds now.
TEST_F(FaceEntrySessionTest, ABackupLeftBehindSurvivesTheNextVisitsStoreIntoItsSlot) {
    {
        CFaceEntrySession session(*m_store);
        ASSERT_TRUE(session.StoreFace(0, *Block(0xA0)));
        WriteBytes(FaceFile(1, true), std::vector<uint8_t>(100, 0x11));
        EXPECT_FALSE(session.RollBack());
        session.Leave();
    }
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
        if (restarted) {
            m_store = std::make_unique<CRegisteredGeneralStore>();
            m_store->ScanUserFaceFiles();
        }
        CFaceEntrySession next(*m_store);
        ASSERT_TRUE(next.StoreFace(0, *Block(restarted ? 0xC1 : 0xC0)));
        EXPECT_EQ(FirstByte(FaceFile(1)), restarted ? 0xC1 : 0xC0);
        const std::vector<uint8_t> kept = ReadBytes(FaceFile(1, true));
        EXPECT_EQ(kept.size(), 100u) << "the backup left behind was overwritten";
        EXPECT_EQ(kept.empty() ? 0 : kept[0], 0x11);
        // Cancelled: the damaged backup still cannot be put back, and stays.
        EXPECT_FALSE(next.RollBack());
        next.Leave();
        ASSERT_TRUE(fs::exists(FaceFile(1, true)));
    }
}

}  // namespace
