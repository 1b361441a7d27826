/*
 * Drives the image cache on a graphics device, the way a frame loop would. Requests only mark what
 * is wanted; each call of ServeOneRequest then does one frame's work, which is a single picture
 * decode or a batch of faces, and returns whether there was any. Faces come from the editing data,
 * the user's face files or the archive, depending on their number, and share a ring of 72
 * textures. Pictures need CreateHeap as well as CreateTextures, while faces manage with the
 * textures alone. The stores behind the faces are global, so the fixture clears the ones its tests
 * fill most.
 */
#include "util/AppStrings.h"
#include "data/CEditWorkingData.h"
#include "data/CFaceCatalog.h"
#include "data/CImageCache.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioCopy.h"
#include "data/UserDocuments.h"
#include "engine/gfx/CDX9GraphicsDeviceFixture.h"
#include "engine/gfx/CDX9Texture.h"
#include "support/TempFolder.h"
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/PictureFileWriter.h"
#include "tools/lib/ResourcePackWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class ImageCacheTest : public test_support::GraphicsDeviceTest {
protected:
    // The environment is redirected during construction, before SetUp runs, so the folders it
    // looks up lie under the temporary one.
    ImageCacheTest()
        : m_home("HOME", m_temp.Path().string()), m_config("XDG_CONFIG_HOME", (m_temp.Path() / ".config").string()) {}

    void SetUp() override {
        test_support::GraphicsDeviceTest::SetUp();
        ASSERT_TRUE(LoadAppStrings());
        ASSERT_TRUE(EnsureFaceFolder(false));
        GetEditWorkingData().Clear();
        cache = std::make_unique<CImageCache>();
    }
    void TearDown() override {
        // The cache holds textures, so it goes before the base class tears down the graphics side.
        cache.reset();
        GetEditWorkingData().Clear();
        GetFaceCatalog().Reset();
        test_support::GraphicsDeviceTest::TearDown();
    }

    // Custom face block n (face 8000 + n) filled with one colour drawn from n.
    static void MakeCustomFace(uint32_t n) {
        SFaceBlock* block = GetEditWorkingData().GetFaceBlock(n);
        // The fill keeps only the low byte of n * 3 + 1: block 72 gives 217, while block 100 gives
        // 301 and is stored as 45.
        std::memset(block->pixels, static_cast<int>(n * 3 + 1), FACE_PIXEL_BYTES);
        // A block that is not marked as used makes its face fail when it is served.
        block->used = 1;
    }
    // The first byte of the face's texture, 0 without one.
    int FirstByte(uint32_t index) {
        plume::CDX9Texture* texture = cache->GetFaceTexture(index);
        void* bits = nullptr;
        // Lock returns the row pitch, so zero or less is a failure. The -1 returned then matches
        // no byte value, and a comparison with an expected colour fails.
        if (texture == nullptr || texture->Lock(&bits, 0, 0) <= 0)
            return -1;
        const int value = static_cast<uint8_t*>(bits)[0];
        texture->Unlock(0);
        return value;
    }
    uint32_t CountReady(uint32_t first, uint32_t count) {
        uint32_t ready = 0;
        for (uint32_t i = first; i < first + count; ++i)
            ready += cache->GetFaceState(i) == CImageCache::FACE_READY ? 1 : 0;
        return ready;
    }
    std::string WriteFile(const std::string& name, const Bytes& bytes) {
        const std::string path = (m_temp.Path() / name).string();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::unique_ptr<CImageCache> cache;
    // Must stay above the two environment members: members are initialised in the order of
    // declaration, and both take their value from this folder's path.
    test_support::TempFolder m_temp;
    test_support::ScopedEnvironment m_home;
    test_support::ScopedEnvironment m_config;
};

TEST_F(ImageCacheTest, RequestsBeforeStartAreRefused) {
    EXPECT_FALSE(cache->RequestFace(8000, false));
    ASSERT_TRUE(cache->CreateTextures());
    EXPECT_FALSE(cache->RequestFace(FACE_COUNT, false));
    // Accepted although block 0 is unused. A request checks only the number and the cache's state;
    // whether the face can be read is found out when it is served.
    EXPECT_TRUE(cache->RequestFace(8000, false));
    EXPECT_FALSE(cache->RequestSlotPicture("a.jpg", CImageCache::SLOT_COUNT));
    EXPECT_FALSE(cache->RequestThumbnail("a.jpg", CImageCache::THUMBNAIL_COUNT));
    EXPECT_EQ(cache->GetSlotPictureTexture(CImageCache::SLOT_COUNT), nullptr);
}

TEST_F(ImageCacheTest, ScreenManagerSideStartsForADeviceAndForgetsTheLastDevicesFaces) {
    MakeCustomFace(2);
    ASSERT_TRUE(cache->StartForDevice());
    ASSERT_TRUE(cache->RequestFace(8002, false));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_NE(cache->GetFaceTexture(8002), nullptr);
    cache->ReleaseForDevice();
    EXPECT_FALSE(cache->RequestFace(8002, false)) << "refused while released";
    EXPECT_EQ(cache->GetFaceTexture(8002), nullptr);
    ASSERT_TRUE(cache->StartForDevice());
    // The new device has none of the old textures, so the face must be requested again. The
    // request refused above was not queued either, which is why nothing is left to serve.
    EXPECT_EQ(cache->GetFaceState(8002), CImageCache::FACE_NONE);
    EXPECT_FALSE(cache->ServeOneRequest());
    cache->ReleaseForDevice();
    // A second release with nothing left to free must do no harm.
    cache->ReleaseForDevice();
}

TEST_F(ImageCacheTest, SeventyThirdFaceTakesTheFirstFacesTexture) {
    ASSERT_TRUE(cache->CreateTextures());
    // One face more than the ring has textures, so the last one has to take a texture already in
    // use.
    for (uint32_t n = 0; n < 73; ++n) {
        MakeCustomFace(n);
        ASSERT_TRUE(cache->RequestFace(8000 + n, false));
    }
    // 25 faces a frame: 73 faces take three frames, the fourth has nothing to do.
    EXPECT_TRUE(cache->ServeOneRequest());
    // The calls handle 25, 25 and 23 faces. The 73rd wraps round to the first slot and pushes out
    // face 8000.
    EXPECT_EQ(CountReady(8000, 73), 25u);
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(CountReady(8000, 73), 50u);
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_FALSE(cache->ServeOneRequest());

    // A face pushed out goes back to FACE_NONE, not FACE_FAILED, so a plain request is enough to
    // bring it back.
    EXPECT_EQ(cache->GetFaceState(8000), CImageCache::FACE_NONE);
    EXPECT_EQ(cache->GetFaceTexture(8000), nullptr);
    EXPECT_EQ(CountReady(8001, 72), 72u);
    EXPECT_EQ(cache->GetFaceTexture(8072), cache->GetFaceTexture(8000 + 0 + 72));
    EXPECT_EQ(FirstByte(8072), 72 * 3 + 1);
    EXPECT_EQ(FirstByte(8001), 1 * 3 + 1);

    // Asked again, the first face comes back and the second one (now the oldest) loses its texture.
    ASSERT_TRUE(cache->RequestFace(8000, false));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(FirstByte(8000), 1);
    EXPECT_EQ(cache->GetFaceState(8001), CImageCache::FACE_NONE);

    // A face read again takes the next slot (the third face loses its texture) and gives up its old one:
    // the face that later takes that old slot evicts nobody else.
    ASSERT_TRUE(cache->RequestFace(8072, true));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(FirstByte(8072), 72 * 3 + 1);
    EXPECT_EQ(cache->GetFaceState(8002), CImageCache::FACE_NONE);
    // Of the 73 faces, 8001 and 8002 are out, which leaves 71. The ring has 72 slots, so one is
    // free: the first, which 8072 gave up.
    EXPECT_EQ(CountReady(8000, 73), 71u);
    // The ring goes on at its fourth slot. 69 of these 70 faces fill the slots up to the end, and
    // the last takes the free first slot. If that slot still counted as 8072's, the face would
    // lose its state here.
    for (uint32_t n = 100; n < 100 + 70; ++n) {
        MakeCustomFace(n);
        ASSERT_TRUE(cache->RequestFace(8000 + n, false));
    }
    while (cache->ServeOneRequest()) {
    }
    EXPECT_EQ(cache->GetFaceState(8072), CImageCache::FACE_READY);
    EXPECT_EQ(FirstByte(8072), 72 * 3 + 1);
    // Faces 8000 and 8072 and the 70 new ones fill the ring: 2 + 70 = 72.
    EXPECT_EQ(CountReady(8000, 73) + CountReady(8100, 70), 72u);
}

TEST_F(ImageCacheTest, FailedFacesWaitForAReload) {
    ASSERT_TRUE(cache->CreateTextures());
    // No user face file for 9000 (slot 0); 9001 (slot 1) has one; custom block 5 is unused.
    auto block = std::make_unique<SFaceBlock>();
    std::memset(block->pixels, 0x42, FACE_PIXEL_BYTES);
    // User slot 1 holds face 9000 + 1, so 9001 can be read while 9000 has no file.
    ASSERT_TRUE(GetRegisteredGeneralStore().StoreUserFace(1, *block));
    for (uint32_t index : {8005u, 9000u, 9001u})
        ASSERT_TRUE(cache->RequestFace(index, false));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(cache->GetFaceState(8005), CImageCache::FACE_FAILED);
    EXPECT_EQ(cache->GetFaceState(9000), CImageCache::FACE_FAILED);
    EXPECT_EQ(cache->GetFaceState(9001), CImageCache::FACE_READY);  // served in the same frame
    EXPECT_EQ(FirstByte(9001), 0x42);
    EXPECT_EQ(cache->GetFaceTexture(9000), nullptr);

    // A plain request for a failed face returns true but changes nothing, so a face drawn in each
    // frame does not cause a new read each time.
    EXPECT_TRUE(cache->RequestFace(8005, false));
    EXPECT_EQ(cache->GetFaceState(8005), CImageCache::FACE_FAILED);
    MakeCustomFace(5);
    // Only a reload takes the face out of the failed state, and by now its block has been filled.
    EXPECT_TRUE(cache->RequestFace(8005, true));
    EXPECT_EQ(cache->GetFaceState(8005), CImageCache::FACE_REQUESTED);
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(FirstByte(8005), 5 * 3 + 1);

    cache->Reset();
    EXPECT_EQ(cache->GetFaceState(9001), CImageCache::FACE_NONE);
    EXPECT_EQ(cache->GetFaceTexture(8005), nullptr);
}

TEST_F(ImageCacheTest, FacesPastTheFrameLimitWaitForTheNextFrame) {
    ASSERT_TRUE(cache->CreateTextures());
    for (uint32_t n = 0; n < 30; ++n) {
        MakeCustomFace(n);
        ASSERT_TRUE(cache->RequestFace(8000 + n, false));
    }
    // A failure after something was served counts toward the limit too: 24 faces and one failure.
    ASSERT_TRUE(cache->RequestFace(8500, false));
    ASSERT_TRUE(cache->RequestFace(9500, false));
    // The face was requested while its block was still in use. It fails all the same, because the
    // block is looked at only when the request is served.
    GetEditWorkingData().GetFaceBlock(10)->used = 0;
    EXPECT_TRUE(cache->ServeOneRequest());
    // The first 25 requests are faces 8000 to 8024. One of them, 8010, fails, which leaves 24
    // ready.
    EXPECT_EQ(CountReady(8000, 30), 24u);
    EXPECT_EQ(cache->GetFaceState(8010), CImageCache::FACE_FAILED);
    EXPECT_TRUE(cache->ServeOneRequest());
    // The five faces left over bring the count to 24 + 5 = 29, and the two other failures fit into
    // the same call.
    EXPECT_EQ(CountReady(8000, 30), 29u);
    EXPECT_EQ(cache->GetFaceState(8500), CImageCache::FACE_FAILED);
    EXPECT_EQ(cache->GetFaceState(9500), CImageCache::FACE_FAILED);
    EXPECT_FALSE(cache->ServeOneRequest());
}

TEST_F(ImageCacheTest, FacesFromTheArchiveAreCopiedIntoTheRing) {
    test_support::TempFolder archive;
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(FACE_WIDTH, FACE_HEIGHT, 4);
    kvtools::ArchiveWriter writer;
    // The pack stored under number 300 contains one picture, so index 0 is the only one that
    // exists.
    writer.AddStored(300, kvtools::WriteResourcePack({kvtools::WriteBmp(picture, 24, false)}));
    ASSERT_TRUE(writer.WriteFiles(archive.Path().string()));
    ASSERT_TRUE(InitResourceArchive(archive.Path().string()));
    SFaceCatalogEntry* entry = GetFaceCatalog().GetEntry(12);
    entry->faceNumber = 12;
    entry->picture = 300;
    // The picture field names the pack and this value the place inside it. Entry 13 asks for place
    // 1 of the same pack and must fail.
    entry->value = 0;
    SFaceCatalogEntry* missing = GetFaceCatalog().GetEntry(13);
    missing->faceNumber = 13;
    missing->picture = 300;
    missing->value = 1;

    ASSERT_TRUE(cache->CreateTextures());
    ASSERT_TRUE(cache->RequestFace(12, false));
    ASSERT_TRUE(cache->RequestFace(13, false));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(cache->GetFaceState(13), CImageCache::FACE_FAILED);
    plume::CDX9Texture* texture = cache->GetFaceTexture(12);
    ASSERT_NE(texture, nullptr);
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 0);
    ASSERT_GT(pitch, 0);
    // A row well below the top is compared, so a wrong step from row to row would show.
    const auto* row = static_cast<const uint8_t*>(bits) + 119 * pitch;
    const uint8_t* rgb = &picture.rgb[119 * FACE_WIDTH * 3];
    // The texture stores blue, green, red and alpha, the source picture red, green and blue. The
    // first and third bytes therefore swap, and alpha is filled with 255.
    EXPECT_EQ(row[0], rgb[2]);
    EXPECT_EQ(row[2], rgb[0]);
    EXPECT_EQ(row[3], 255);
    texture->Unlock(0);
    // The fixture does not open an archive, so the test that did has to close it.
    ShutdownResourceArchive();
}

TEST_F(ImageCacheTest, PicturesAreDecodedOnePerFrameInTheCachesRegion) {
    ASSERT_TRUE(cache->CreateHeap());
    ASSERT_TRUE(cache->CreateTextures());
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(30, 20, 1);
    const std::string good = WriteFile("title.bmp", kvtools::WriteBmp(picture, 24, false));
    const std::string gray = WriteFile("gray.jpg", kvtools::WriteJpeg(picture, kvtools::JpegKind::Grayscale));

    // A file request replaces a pending scenario-title request: the file is decoded.
    GetScenarioCopy().hasTitleImage = 0;
    cache->ShowScenarioTitlePicture();
    cache->RequestPicture(good.c_str());
    cache->ShowScenarioTitlePicture();  // ignored while the file is pending
    ASSERT_TRUE(cache->IsPictureBusy());
    MakeCustomFace(0);
    ASSERT_TRUE(cache->RequestFace(8000, false));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(cache->GetPictureState(), CImageCache::PICTURE_FILE_READY);
    EXPECT_EQ(cache->GetFaceState(8000), CImageCache::FACE_REQUESTED);  // the decode was this frame's work
    plume::CDX9Texture* texture = cache->GetPictureTexture();
    ASSERT_NE(texture, nullptr);
    // The picture is 30 pixels wide but its texture is 32, so code that draws it cannot take the
    // texture's width for the picture's.
    EXPECT_EQ(texture->Binding().width, 32);
    EXPECT_EQ(cache->GetLastPictureError(), 0);

    cache->RequestPicture(gray.c_str());
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(cache->GetPictureState(), CImageCache::PICTURE_FAILED);
    // The failed decode also takes away the previous picture, so an old image is not shown for a
    // new request.
    EXPECT_EQ(cache->GetPictureTexture(), nullptr);
    EXPECT_EQ(cache->GetLastPictureError(), 7);

    // The scenario's own title picture, or a failure without one.
    cache->ShowScenarioTitlePicture();
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(cache->GetPictureState(), CImageCache::PICTURE_FAILED);
    GetScenarioCopy().hasTitleImage = 1;
    GetScenarioCopy().titleImage[0] = 0x33;
    cache->ShowScenarioTitlePicture();
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_TRUE(cache->IsPictureReady());
    plume::CDX9Texture* title = cache->GetPictureTexture();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Binding().width, TITLE_IMAGE_WIDTH);
    // The scenario copy is global and TearDown does not reset it, so the changed fields are put
    // back by hand.
    GetScenarioCopy().hasTitleImage = 0;
    GetScenarioCopy().titleImage[0] = 0;
}

TEST_F(ImageCacheTest, SlotPicturesComeFromThePictureFolderAndFailedOnesRetryWithoutHoldingOthersBack) {
    ASSERT_TRUE(cache->CreateHeap());
    ASSERT_TRUE(cache->CreateTextures());
    cache->SetPictureFolder(m_temp.Path().string());
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(16, 8, 2);
    WriteFile("shot1.jpg", kvtools::WriteJpeg(picture, kvtools::JpegKind::Colour));
    // The bytes begin like a JPEG file and then stop: the file can be opened but not decoded,
    // unlike the missing one.
    WriteFile("broken.jpg", {0xFF, 0xD8, 0xFF});
    ASSERT_TRUE(cache->RequestSlotPicture("shot1.jpg", 2));
    ASSERT_TRUE(cache->RequestThumbnail("missing.jpg", 0));
    ASSERT_TRUE(cache->RequestThumbnail("broken.jpg", 1));
    MakeCustomFace(3);
    ASSERT_TRUE(cache->RequestFace(8003, false));
    // Thumbnails come first; the two that cannot be decoded do not hold back the slot nor the face.
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_FALSE(cache->IsThumbnailReady(0));
    EXPECT_FALSE(cache->IsThumbnailReady(1));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_TRUE(cache->IsSlotPictureReady(2));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_EQ(cache->GetFaceState(8003), CImageCache::FACE_READY);
    // With nothing else to do, the failed ones are tried again in turn until their files can be decoded.
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_FALSE(cache->IsThumbnailReady(0));
    WriteFile("missing.jpg", kvtools::WriteJpeg(picture, kvtools::JpegKind::Colour));
    WriteFile("broken.jpg", kvtools::WriteJpeg(picture, kvtools::JpegKind::Colour));
    // No new request is made: the failed ones stayed queued and succeed as soon as their files can
    // be read.
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_TRUE(cache->IsThumbnailReady(0));
    EXPECT_TRUE(cache->IsThumbnailReady(1));
    EXPECT_FALSE(cache->ServeOneRequest()) << "nothing left to serve";
    ASSERT_NE(cache->GetSlotPictureTexture(2), nullptr);
    EXPECT_EQ(cache->GetSlotPictureTexture(2)->Binding().width, 16);
    ASSERT_TRUE(cache->RequestWidePicture("shot1.jpg"));
    EXPECT_TRUE(cache->ServeOneRequest());
    EXPECT_TRUE(cache->IsWidePictureReady());
    // One call clears the slot pictures and the wide picture together.
    cache->ResetPictureSlots();
    EXPECT_FALSE(cache->IsSlotPictureReady(2));
    EXPECT_EQ(cache->GetWidePictureTexture(), nullptr);
}

// The picture list's six visible tiles each get a thumbnail of their own, beside the tweet's four, which
// they never replace; deleting files first makes the cache forget every sharing picture it was asked for.
TEST_F(ImageCacheTest, TheListsSixThumbnailsStandBesideTheTweetsFourAndAreForgottenBeforeADeletion) {
    ASSERT_TRUE(cache->CreateHeap());
    ASSERT_TRUE(cache->CreateTextures());
    cache->SetPictureFolder(m_temp.Path().string());
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(16, 8, 2);
    WriteFile("shot1.jpg", kvtools::WriteJpeg(picture, kvtools::JpegKind::Colour));
    // Uses one of the tweet's thumbnails, so the check after the six list thumbnails can show that
    // it was not replaced.
    ASSERT_TRUE(cache->RequestThumbnail("shot1.jpg", 3));
    for (uint32_t p = 0; p < 6; ++p)
        ASSERT_TRUE(cache->RequestListThumbnail("shot1.jpg", p)) << p;
    EXPECT_FALSE(cache->RequestListThumbnail("shot1.jpg", 6));
    // One picture is decoded per call, so the tweet's thumbnail and the six of the list take 1 + 6
    // = 7 calls.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(cache->ServeOneRequest());
    for (uint32_t p = 0; p < 6; ++p) {
        EXPECT_TRUE(cache->IsListThumbnailReady(p)) << p;
        EXPECT_NE(cache->GetListThumbnail(p), nullptr) << p;
    }
    EXPECT_TRUE(cache->IsThumbnailReady(3));

    // These two are left waiting on purpose: the clearing must drop requests not yet served as
    // well as finished pictures.
    ASSERT_TRUE(cache->RequestListThumbnail("shot1.jpg", 5));
    ASSERT_TRUE(cache->RequestWidePicture("shot1.jpg"));
    cache->ClearTwitterPictures();
    EXPECT_FALSE(cache->IsThumbnailReady(3));
    EXPECT_FALSE(cache->IsListThumbnailReady(0));
    EXPECT_EQ(cache->GetWidePictureTexture(), nullptr);
    EXPECT_FALSE(cache->ServeOneRequest()) << "a request made before the clearing was still served";
}

// Until the picture folder is known a sharing picture is not read: its bare name would be looked up in
// whatever folder the program was started from. Once the folder is set, the waiting request is served.
TEST_F(ImageCacheTest, APictureNameIsNeverReadFromTheWorkingFolder) {
    ASSERT_TRUE(cache->CreateHeap());
    ASSERT_TRUE(cache->CreateTextures());
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(16, 8, 2);
    WriteFile("shot1.jpg", kvtools::WriteJpeg(picture, kvtools::JpegKind::Colour));
    const std::filesystem::path started = std::filesystem::current_path();
    // The picture lies in this folder, so a lookup by its bare name would succeed. That is what
    // gives the check below its meaning.
    std::filesystem::current_path(m_temp.Path());
    cache->SetPictureFolder("");
    ASSERT_TRUE(cache->RequestThumbnail("shot1.jpg", 0));
    // Two calls give the cache a second chance to read the file. Their results are not checked,
    // since only the thumbnail's state matters here.
    cache->ServeOneRequest();
    cache->ServeOneRequest();
    EXPECT_FALSE(cache->IsThumbnailReady(0));
    // The working folder belongs to the whole process, so later tests need it back. Restoring it
    // before the picture folder is set also means that the success below can come only from that
    // folder.
    std::filesystem::current_path(started);
    cache->SetPictureFolder(m_temp.Path().string());
    cache->ServeOneRequest();
    EXPECT_TRUE(cache->IsThumbnailReady(0));
}

}  // namespace
