/*
 * Checks that one face picture, taken from the resource archive, a custom block of the working
 * copy or a user face file, comes out as the same RGB bytes, and that unusable sources leave the
 * caller's buffer alone. The fixture packs a pattern picture in several forms into a temporary
 * archive and points catalogue rows 1 to 7 at them; the tests then ask for pixels by face index.
 * Catalogue, working data and archive are reached through global functions, so SetUp fills them
 * and TearDown clears them. The file picking test stands apart and uses a fake dialog and a host
 * that logs its calls.
 */
#include "util/AppStrings.h"
#include "data/CEditWorkingData.h"
#include "data/CFaceCatalog.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/FacePictures.h"
#include "data/PickImageFile.h"
#include "data/PictureTextures.h"
#include "data/ResourceArchive.h"
#include "data/UserDocuments.h"
#include "engine/gfx/CDX9GraphicsDeviceFixture.h"
#include "engine/gfx/CDX9Texture.h"
#include "platform/dialog/FakeFileDialog.h"
#include "support/TempFolder.h"
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/PictureFileWriter.h"
#include "tools/lib/ResourcePackWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFacePack = 300;
constexpr uint32_t kOtherPack = 301;

// A face catalogue whose rows point at every kind of source, over a small archive and a user home.
class FacePicturesTest : public test_support::GraphicsDeviceTest {
protected:
    FacePicturesTest()
        : m_home("HOME", m_temp.Path().string()), m_config("XDG_CONFIG_HOME", (m_temp.Path() / ".config").string()) {}

    // A failed ASSERT here ends SetUp early and skips the test body, but TearDown still runs and
    // must cope with a half-built state.
    void SetUp() override {
        test_support::GraphicsDeviceTest::SetUp();
        ASSERT_TRUE(LoadAppStrings());
        picture = kvtools::MakePatternPicture(FACE_WIDTH, FACE_HEIGHT, 9);
        Bytes eightBit = kvtools::WriteBmp(picture, 8, false);
        Bytes shortFace = kvtools::WriteBmp(picture, 24, false);
        // One missing byte leaves the headers whole and the pixel data just too short.
        shortFace.resize(shortFace.size() - 1);
        kvtools::ArchiveWriter writer;
        // Sub-blob 0 is eight bytes of filler, 1 and 2 hold the picture in both row orders. The
        // pack therefore has three entries, and index 3 is the first one past its end.
        writer.AddStored(kFacePack, kvtools::WriteResourcePack({Bytes(8, 1), kvtools::WriteBmp(picture, 24, false),
                                                                kvtools::WriteBmp(picture, 24, true)}));
        writer.AddStored(kOtherPack, kvtools::WriteResourcePack({eightBit, shortFace}));
        ASSERT_TRUE(writer.WriteFiles(m_archive.Path().string()));
        ASSERT_TRUE(InitResourceArchive(m_archive.Path().string()));

        CFaceCatalog& catalog = GetFaceCatalog();
        // The test's rows are set after FillOwnRows, so nothing it writes can replace them.
        catalog.Reset();
        catalog.FillOwnRows();
        SetArchiveRow(1, kFacePack, 1);    // bottom-up BMP
        SetArchiveRow(2, kFacePack, 2);    // top-down BMP
        SetArchiveRow(3, kFacePack, 3);    // past the pack's count
        SetArchiveRow(4, kOtherPack, 0);   // 8-bit picture
        SetArchiveRow(5, kOtherPack, 1);   // rows cut short
        SetArchiveRow(6, 65475, 0);        // outside the archive
        SetArchiveRow(7, kFacePack, 0);    // not a picture
        // Leaves the custom face blocks unused, which the 8004 case relies on.
        GetEditWorkingData().Clear();
    }
    void TearDown() override {
        GetFaceCatalog().Reset();
        GetEditWorkingData().Clear();
        ShutdownResourceArchive();
        test_support::GraphicsDeviceTest::TearDown();
    }

    // The entry's "picture" field takes the resource number and "value" the sub-blob index inside
    // that pack. The row must exist, as the entry is used unchecked.
    static void SetArchiveRow(uint32_t row, int32_t resource, int32_t subBlob) {
        SFaceCatalogEntry* entry = GetFaceCatalog().GetEntry(row);
        entry->faceNumber = static_cast<uint16_t>(row);
        entry->picture = resource;
        entry->value = subBlob;
        entry->category = 2;
    }

    // The picture as the face editor stores it: drawn into a texture, then read back.
    Bytes FaceEditorPixels() {
        // Turns RGB triples into opaque BGRA: for the second pixel i is 3 and o is 4, so bgra[4]
        // comes from rgb[5] and bgra[6] from rgb[3].
        Bytes bgra(FACE_WIDTH * FACE_HEIGHT * 4);
        for (size_t i = 0, o = 0; i < picture.rgb.size(); i += 3, o += 4) {
            bgra[o] = picture.rgb[i + 2];
            bgra[o + 1] = picture.rgb[i + 1];
            bgra[o + 2] = picture.rgb[i];
            bgra[o + 3] = 255;
        }
        int32_t width = FACE_WIDTH;
        int32_t height = FACE_HEIGHT;
        plume::CDX9Texture* texture = CreateTextureFromPixels(bgra.data(), width, height);
        Bytes stored(FACE_PIXEL_BYTES);
        // ASSERT macros cannot be used in a function that returns a value. On failure the bytes
        // returned do not match the picture, so the caller's comparisons fail too.
        EXPECT_TRUE(texture != nullptr && ReadTexturePixelsRgb(texture, stored.data(), FACE_WIDTH, FACE_HEIGHT));
        if (texture != nullptr)
            texture->Release();
        return stored;
    }

    kvtools::RgbPicture picture;
    // Must stay declared before m_home and m_config: members are built in declaration order, and
    // both take their value from this folder's path.
    test_support::TempFolder m_temp;
    test_support::TempFolder m_archive;
    test_support::ScopedEnvironment m_home;
    test_support::ScopedEnvironment m_config;
};

TEST_F(FacePicturesTest, EverySourceGivesTheSameRedGreenBluePixels) {
    // The face editor's bytes become a custom face of the working copy and a user face file.
    const Bytes stored = FaceEditorPixels();
    SFaceBlock* custom = GetEditWorkingData().GetFaceBlock(3);
    std::memcpy(custom->pixels, stored.data(), FACE_PIXEL_BYTES);
    // A block left unused gives no pixels, whatever its bytes hold.
    custom->used = 1;
    auto block = std::make_unique<SFaceBlock>();
    std::memcpy(block->pixels, stored.data(), FACE_PIXEL_BYTES);
    // The temporary home starts out empty, so the folder is made before a face is stored in it.
    ASSERT_TRUE(EnsureFaceFolder(false));
    ASSERT_TRUE(GetRegisteredGeneralStore().StoreUserFace(1, *block));

    // 1 and 2 are the archive's bottom-up and top-down BMPs, 8003 is custom block 3 and 9001 is
    // user face 1.
    for (uint32_t index : {1u, 2u, 8003u, 9001u}) {
        SCOPED_TRACE(index);
        Bytes pixels(FACE_PIXEL_BYTES);
        ASSERT_TRUE(GetFacePixels(pixels.data(), index));
        EXPECT_EQ(pixels, picture.rgb);
    }

    // Shown by the image cache, the stored bytes give the texture of the archive's own picture.
    plume::CDX9Texture* archived = LoadFaceTexture(1);
    plume::CDX9Texture* copied = device->CreateTexture(FACE_WIDTH, FACE_HEIGHT, 1, 1, 0);
    ASSERT_TRUE(archived && copied);
    ASSERT_TRUE(CopyRgbToTexture(copied, stored.data(), FACE_WIDTH, FACE_HEIGHT));
    void* a = nullptr;
    void* b = nullptr;
    // Each texture has its own pitch, so rows are compared one by one over FACE_WIDTH * 4 bytes,
    // leaving out any padding behind them.
    const int32_t pitchA = archived->Lock(&a, 0, 0);
    const int32_t pitchB = copied->Lock(&b, 0, 0);
    ASSERT_TRUE(a && b);
    for (uint32_t y = 0; y < FACE_HEIGHT; ++y)
        ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(a) + y * pitchA, static_cast<uint8_t*>(b) + y * pitchB,
                              FACE_WIDTH * 4), 0) << y;
    // Fixes the channel order itself; the row comparison would still pass if both textures had red
    // and blue swapped.
    EXPECT_EQ(static_cast<uint8_t*>(a)[0], picture.rgb[2]);  // blue first
    archived->Unlock(0);
    copied->Unlock(0);
    archived->Release();
    copied->Release();
}

TEST_F(FacePicturesTest, MissingOrDamagedSourcesGiveNoPixels) {
    struct Case {
        const char* name;
        uint32_t index;
    } cases[] = {
        {"sub-blob past the pack", 3}, {"8-bit picture", 4},        {"rows cut short", 5},
        {"resource 65,475", 6},        {"not a picture", 7},         {"unused custom block", 8004},
        {"no user face file", 9005},   {"row outside the catalogue", 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0x77 fill shows up any write: a refused source must not leave even a few decoded
        // rows behind.
        Bytes pixels(FACE_PIXEL_BYTES, 0x77);
        EXPECT_FALSE(GetFacePixels(pixels.data(), c.index));
        EXPECT_EQ(pixels, Bytes(FACE_PIXEL_BYTES, 0x77));
        // Limits the texture check to the catalogue rows set up over the archive, 3 to 7 here.
        if (c.index < 8000) {
            EXPECT_EQ(LoadFaceTexture(c.index), nullptr);
        }
    }
}

// Logs each call as a word with a trailing space, so one string comparison checks both which calls
// came and their order.
class RecordingHost : public IPictureDialogHost {
public:
    bool IsFullScreen() override { return fullScreen; }
    void PauseRendering() override { log += "pause "; }
    void ResumeRendering() override { log += "resume "; }
    void RestoreArrowCursor() override { log += "arrow "; }
    bool fullScreen = false;
    std::string log;
};

TEST(PickImageFileTest, ChosenPathFillsTheBufferAndCancelLeavesIt) {
    platform::dialog::FakeFileDialog dialog;
    RecordingHost host;
    char path[PICK_PATH_MIN];
    std::strcpy(path, "before");

    // No answer has been set yet, which the fake dialog reports as a cancel. In a window only the
    // cursor is restored, without a pause.
    EXPECT_FALSE(PickImageFile(path, sizeof(path), dialog, &host));
    EXPECT_STREQ(path, "before");
    EXPECT_EQ(host.log, "arrow ");
    ASSERT_EQ(dialog.filters.size(), 1u);
    EXPECT_EQ(dialog.filters[0].name, PICTURE_FILE_TYPE_NAME);
    EXPECT_EQ(dialog.filters[0].patterns.front(), "*.jpg");

    host.fullScreen = true;
    host.log.clear();
    dialog.SetAnswer("/home/user/Pictures/face one.jpg");
    EXPECT_TRUE(PickImageFile(path, sizeof(path), dialog, &host));
    EXPECT_STREQ(path, "/home/user/Pictures/face one.jpg");
    // In full screen, rendering resumes before the cursor is restored.
    EXPECT_EQ(host.log, "pause resume arrow ");

    // A path that does not fit is told apart from a cancel; the buffer stays as it was.
    bool tooLong = false;
    // 11 characters before the run and 4 after it make the path 15 longer than PICK_PATH_MIN.
    dialog.SetAnswer("/home/user/" + std::string(PICK_PATH_MIN, 'a') + ".jpg");
    EXPECT_FALSE(PickImageFile(path, sizeof(path), dialog, &host, &tooLong));
    EXPECT_TRUE(tooLong);
    EXPECT_STREQ(path, "/home/user/Pictures/face one.jpg");

    // A path that does not fit is refused rather than cut.
    dialog.SetAnswer(std::string(PICK_PATH_MIN, 'a'));
    // Exactly PICK_PATH_MIN characters is the edge case: the text alone fills the buffer and
    // leaves no room for the terminating zero. The call also shows that the host may be null and
    // the tooLong flag left out.
    EXPECT_FALSE(PickImageFile(path, sizeof(path), dialog, nullptr));
    EXPECT_STREQ(path, "/home/user/Pictures/face one.jpg");
}

}  // namespace
