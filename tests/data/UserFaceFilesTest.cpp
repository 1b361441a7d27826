// User face files in the face folder: the scan, reading, storing with its one backup, and adding a face
// from pixels.
#include "UserHomeFixture.h"

#include "data/CRegisteredGeneralStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The size is exactly that of a face picture, and the single fill value tells later which picture
// a file holds.
std::vector<uint8_t> Picture(uint8_t fill) { return std::vector<uint8_t>(FACE_PIXEL_BYTES, fill); }

// Slots count from 0 and file numbers from 1, so slot 3 is Face0004.dat. The store's methods take
// slots, while FaceFile takes the number; mixing them up tests the neighbouring face.
class UserFaceFilesTest : public kvtest::UserHomeTest {
protected:
    void SetUp() override {
        // The base class loads the strings that name the user root, and every face path is built
        // on that root.
        kvtest::UserHomeTest::SetUp();
        m_store = std::make_unique<CRegisteredGeneralStore>();
    }
    fs::path FaceFile(uint32_t number, bool backup = false) const {
        return GetFaceFolderPath(backup) / UserFaceFileName(number);
    }
    std::unique_ptr<SFaceBlock> Block(uint8_t fill) const {
        auto block = std::make_unique<SFaceBlock>();
        std::memset(block->pixels, fill, FACE_PIXEL_BYTES);
        return block;
    }

    std::unique_ptr<CRegisteredGeneralStore> m_store;
};

TEST_F(UserFaceFilesTest, ScanCountsOnlyExactFaceFileNames) {
    // A face file name has exactly four digits, matches in upper and lower case, and runs from
    // 0001 to 9999. The slot is the number less one: Face0420.dat is slot 419.
    const struct {
        const char* name;
        int slot;  // -1: not counted
    } cases[] = {
        {"Face0001.dat", 0},  {"Face9999.dat", 9998}, {"Face0420.dat", 419}, {"Face0000.dat", -1},
        {"face0002.dat", -1}, {"FACE0003.dat", -1},   {"Face0004.DAT", -1},  {"Face12.dat", -1},
        {"Face00005.dat", -1}, {"Face000a.dat", -1},  {"Face0006.dat.tmp", -1},
    };
    for (const auto& c : cases)
        WriteBytes(GetFaceFolderPath(false) / c.name, {1});
    fs::create_directories(GetFaceFolderPath(false) / "Face0007.dat");  // a folder is no face file
    // Slot 5 belongs to Face0006.dat, for which only a .tmp file exists. Both flags are set
    // beforehand so that the scan has something to clear.
    m_store->SetFaceChanged(5, true);
    m_store->SetFaceBackedUp(5, true);

    m_store->ScanUserFaceFiles();
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.slot >= 0) {
            EXPECT_TRUE(m_store->HasFaceFile(static_cast<uint32_t>(c.slot)));
            ++expected;
        }
    }
    // The three valid names give a count of 3. A wrongly accepted name would raise it, though the
    // loop above checks no slot for such names.
    EXPECT_EQ(m_store->GetUserFaceCount(), expected);
    // These slots are the numbers 2 to 7, which covers the misspelt names in that range and the
    // folder called Face0007.dat.
    for (uint32_t slot : {1u, 2u, 3u, 4u, 5u, 6u})
        EXPECT_FALSE(m_store->HasFaceFile(slot)) << slot;
    EXPECT_FALSE(m_store->IsFaceChanged(5)) << "a scan starts the edit flags afresh";
    EXPECT_FALSE(m_store->IsFaceBackedUp(5));
    EXPECT_FALSE(m_store->HasFaceFile(9999)) << "beyond the slots";
}

TEST_F(UserFaceFilesTest, ReadTakesOnlyWholeFacePictures) {
    WriteBytes(FaceFile(1), Picture(0x33));
    WriteBytes(FaceFile(2), std::vector<uint8_t>(FACE_PIXEL_BYTES - 1, 0x44));
    WriteBytes(FaceFile(3), std::vector<uint8_t>(FACE_PIXEL_BYTES + 1, 0x55));
    auto block = Block(0);
    // A value other than zero shows that a successful read resets the number.
    block->faceNumber = 0xABCD;

    EXPECT_TRUE(m_store->ReadUserFace(0, *block));
    EXPECT_EQ(block->faceNumber, 0);
    EXPECT_EQ(block->used, 1);
    EXPECT_EQ(block->pixels[FACE_PIXEL_BYTES - 1], 0x33);

    auto untouched = Block(0x77);
    for (uint32_t slot : {1u, 2u, 3u, 9999u}) {  // short, long, missing, beyond the slots
        SCOPED_TRACE(slot);
        EXPECT_FALSE(m_store->ReadUserFace(slot, *untouched));
        EXPECT_EQ(untouched->pixels[0], 0x77);
        // A refused read leaves the block as it was, so a caller keeps the picture it had.
        EXPECT_EQ(untouched->used, 0);
    }
}

TEST_F(UserFaceFilesTest, StoringOverAFileBacksTheOriginalUpOnce) {
    WriteBytes(FaceFile(4), Picture(0x01));
    // The file was written past the store, so a scan has to register it before slot 3 counts as
    // having a file.
    m_store->ScanUserFaceFiles();
    ASSERT_TRUE(m_store->HasFaceFile(3));

    ASSERT_TRUE(m_store->StoreUserFace(3, *Block(0x02)));
    EXPECT_EQ(ReadBytes(FaceFile(4, true)), Picture(0x01)) << "the original goes to the backup folder";
    EXPECT_EQ(ReadBytes(FaceFile(4)), Picture(0x02));
    EXPECT_TRUE(m_store->IsFaceBackedUp(3));
    EXPECT_EQ(m_store->GetUserFaceCount(), 1) << "an existing file is not counted again";

    ASSERT_TRUE(m_store->StoreUserFace(3, *Block(0x03)));
    EXPECT_EQ(ReadBytes(FaceFile(4, true)), Picture(0x01)) << "the backup keeps the original";
    EXPECT_EQ(ReadBytes(FaceFile(4)), Picture(0x03));

    // A new face is counted and marked changed, so storing it again makes no backup of it.
    ASSERT_TRUE(m_store->StoreUserFace(9, *Block(0x04)));
    EXPECT_TRUE(m_store->HasFaceFile(9));
    EXPECT_TRUE(m_store->IsFaceChanged(9));
    EXPECT_EQ(m_store->GetUserFaceCount(), 2);
    ASSERT_TRUE(m_store->StoreUserFace(9, *Block(0x05)));
    // Slot 9 is Face0010.dat. Its first content came from the store, so there is no original to
    // keep.
    EXPECT_FALSE(fs::exists(FaceFile(10, true)));
    EXPECT_EQ(m_store->GetUserFaceCount(), 2);
    // Valid slots end at 9998, so 9999 is the first one past the end.
    EXPECT_FALSE(m_store->StoreUserFace(9999, *Block(0x06)));
}

// A face that cannot be written changes neither the flags nor the count.
TEST_F(UserFaceFilesTest, FailedStoreLeavesFlagsAndCount) {
    // A folder under the temporary name of Face0002.dat, the file of slot 1, makes the write fail.
    fs::create_directories(GetFaceFolderPath(false) / (UserFaceFileName(2) + ".tmp"));
    EXPECT_FALSE(m_store->StoreUserFace(1, *Block(0x09)));
    EXPECT_FALSE(m_store->HasFaceFile(1));
    EXPECT_FALSE(m_store->IsFaceChanged(1));
    EXPECT_EQ(m_store->GetUserFaceCount(), 0);

    // Without its backup, an original face is not overwritten.
    WriteBytes(FaceFile(3), Picture(0x01));
    m_store->ScanUserFaceFiles();
    // Only the backup folder is blocked this time. The face file itself could be written, so the
    // refusal comes from the failed backup.
    fs::create_directories(GetFaceFolderPath(true) / (UserFaceFileName(3) + ".tmp"));
    EXPECT_FALSE(m_store->StoreUserFace(2, *Block(0x02)));
    EXPECT_EQ(ReadBytes(FaceFile(3)), Picture(0x01));
    EXPECT_FALSE(m_store->IsFaceBackedUp(2));
}

TEST_F(UserFaceFilesTest, AddedFacesTakeTheFirstFreeNumber) {
    const std::vector<uint8_t> pixels = Picture(0x66);
    // One byte is enough to occupy a number: existence counts here, not whether the file is a
    // whole picture.
    WriteBytes(FaceFile(1), {1});
    WriteBytes(FaceFile(3), {1});
    // The face id is 9000 plus the slot. Number 2 is the first free one, so slot 1 gives 9001;
    // after that number 4 is free, and slot 3 gives 9003.
    EXPECT_EQ(m_store->AddUserFaceFromPixels(pixels.data()), 9001);
    EXPECT_EQ(ReadBytes(FaceFile(2)), pixels);
    EXPECT_EQ(m_store->AddUserFaceFromPixels(pixels.data()), 9003);
    // FACE_COUNT is the failure result, returned for missing pixels, a failed write and a full
    // folder.
    EXPECT_EQ(m_store->AddUserFaceFromPixels(nullptr), FACE_COUNT);
    EXPECT_EQ(m_store->GetUserFaceCount(), 0) << "the flags wait for the next scan";

    // A face that cannot be written gets no number.
    fs::create_directories(GetFaceFolderPath(false) / (UserFaceFileName(5) + ".tmp"));
    // Numbers 1 to 4 are taken, so 5 is next. When its write fails, the call gives up and does not
    // move on to 6.
    EXPECT_EQ(m_store->AddUserFaceFromPixels(pixels.data()), FACE_COUNT);
    EXPECT_FALSE(fs::exists(FaceFile(5)));

    // Fills the numbers still free, so that none is left for the next call.
    for (uint32_t number = 1; number <= USER_FACE_SLOTS; ++number)
        if (!fs::exists(FaceFile(number)))
            std::ofstream(FaceFile(number)).put('x');
    EXPECT_EQ(m_store->AddUserFaceFromPixels(pixels.data()), FACE_COUNT);
    m_store->ScanUserFaceFiles();
    // The one-byte files count too, since the scan goes by name and not by size.
    EXPECT_EQ(m_store->GetUserFaceCount(), static_cast<int32_t>(USER_FACE_SLOTS));
}

}  // namespace
