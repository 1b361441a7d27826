#pragma once
#include "services/IImageCacheService.h"
#include "data/SFaceBlock.h"
#include "engine/memory/CSafeMemoryAllocator.h"
#include "platform/base/CriticalSection.h"

#include <cstdint>
#include <memory>
#include <string>

class IContentPresence;
namespace plume {
class CDX9Texture;
}

// Where faces and pictures become textures: screens on the main thread post requests and poll for the
// texture; the render thread serves one request per frame (ServeOneRequest): one picture decode, or up to
// 25 faces. Faces live in a ring of 72 textures of 96 x 120: the face loaded longest ago gives its texture
// to the next one, and must then be requested again. Pictures are decoded in the cache's own 192 MB region.
//
// Textures handed out stay owned by the cache and may be replaced on a later frame: fetch them each frame.
class CImageCache final : public IImageCacheService {
public:
    static constexpr uint32_t RING_SIZE = 72;
    static constexpr uint32_t FACES_PER_FRAME = 25;
    static constexpr uint32_t SLOT_COUNT = 6;
    static constexpr uint32_t THUMBNAIL_COUNT = 4;       // the tweet's pictures
    static constexpr uint32_t LIST_THUMBNAIL_COUNT = 6;  // the picture list's visible tiles
    static constexpr uint32_t PATH_SIZE = 2048;
    static constexpr uint32_t REGION_SIZE = 201326592;

    enum EFaceState : int32_t { FACE_NONE = 0, FACE_REQUESTED = 1, FACE_READY = 2, FACE_FAILED = 4 };
    enum EPictureState : int32_t {
        PICTURE_NONE = 0,
        PICTURE_FILE_REQUESTED = 1,
        PICTURE_FILE_READY = 2,
        PICTURE_TITLE_REQUESTED = 5,
        PICTURE_TITLE_READY = 6,
        PICTURE_FAILED = 7,
    };
    // SLOT_RETRY: a decode failed; tried again on frames that have nothing else to serve.
    enum ESlotState : int32_t { SLOT_NONE = 0, SLOT_REQUESTED = 1, SLOT_READY = 2, SLOT_RETRY = 3 };

    CImageCache();
    ~CImageCache() override;
    CImageCache(const CImageCache&) = delete;
    CImageCache& operator=(const CImageCache&) = delete;

    // Screen-manager start-up: the decoding region (regionSize bytes from the process heap) and its allocator.
    bool CreateHeap(uint32_t regionSize = REGION_SIZE);
    // After the device exists: the 72 face textures, the slot, thumbnail, wide and title textures. Started
    // (and true) when all 72 face textures were made.
    bool CreateTextures();
    void ReleaseTextures();
    void ReleaseHeap();

    // Forgets every face and picture request; textures stay allocated.
    void Reset();
    void ResetPictureSlots();

    // False before start or for an index above 39,999. A failed or ready face is read again only with reload.
    bool RequestFace(uint32_t index, bool reload);
    plume::CDX9Texture* GetFaceTexture(uint32_t index);
    int32_t GetFaceState(uint32_t index);

    void RequestPicture(const char* path);
    void ShowScenarioTitlePicture();
    bool IsPictureReady();
    bool IsPictureBusy();
    plume::CDX9Texture* GetPictureTexture();
    int32_t GetPictureState();
    int32_t GetLastPictureError();

    // Names relative to the picture folder; false for n out of range.
    bool RequestSlotPicture(const char* name, uint32_t n);
    bool RequestThumbnail(const char* name, uint32_t n);
    bool RequestListThumbnail(const char* name, uint32_t n);
    bool RequestWidePicture(const char* name);
    bool IsSlotPictureReady(uint32_t n);
    bool IsThumbnailReady(uint32_t n);
    bool IsListThumbnailReady(uint32_t n);
    bool IsWidePictureReady();
    plume::CDX9Texture* GetSlotPictureTexture(uint32_t n);
    plume::CDX9Texture* GetThumbnailTexture(uint32_t n);
    plume::CDX9Texture* GetListThumbnail(uint32_t n);
    plume::CDX9Texture* GetWidePictureTexture();
    // Forgets the names and states of the list thumbnails, the tweet's thumbnails and the preview (before
    // their files are deleted); the textures stay allocated.
    void ClearTwitterPictures();

    // The folder of the slot, thumbnail and wide pictures (the tweet-button manager's picture folder). Until
    // one is set those requests fail: a bare name is never read from the working directory.
    void SetPictureFolder(const std::string& folder);
    // Which content is installed, for built-in and content faces (null: none).
    void SetContentPresence(const IContentPresence* content);

    // The screen manager's side: the heap and the textures (every request forgotten first, so no entry
    // points at a texture of an earlier device), one request a frame, and the release of both.
    bool StartForDevice() override;
    // Render thread, once per frame: true when a request was served.
    bool ServeOneRequest() override;
    void ReleaseForDevice() override;

private:
    struct SFaceEntry {
        int16_t slot = -1;
        int32_t state = FACE_NONE;
    };
    struct SSlotRequest {
        int32_t state = SLOT_NONE;
        std::string name;
        plume::CDX9Texture* texture = nullptr;
    };

    bool ServeSlot(SSlotRequest& request);
    // The next failed slot picture after the last one retried (thumbnails, wide, slots in turn), or null.
    SSlotRequest* NextRetry();
    bool ServeFaces();
    // 1 served, 0 failed, -1 left requested (the copy failed).
    int ServeFace(uint32_t index);
    bool ReadOwnFace(uint32_t index, SFaceBlock& block);
    plume::CDX9Texture* Decode(const std::string& path);
    static void Drop(plume::CDX9Texture*& texture);
    void ReleaseSlot(SSlotRequest& request) { Drop(request.texture); }

    platform::CriticalSection m_lock;
    platform::CriticalSection m_allocatorLock;
    bool m_started = false;
    uint32_t m_ringPosition = 0;
    plume::CDX9Texture* m_ring[RING_SIZE] = {};
    std::unique_ptr<SFaceEntry[]> m_faces;
    int32_t m_ringOwners[RING_SIZE];
    plume::CDX9Texture* m_titleTexture = nullptr;
    plume::CDX9Texture* m_pictureTexture = nullptr;
    int32_t m_pictureState = PICTURE_NONE;
    std::string m_picturePath;
    uint32_t m_retryCursor = 0;
    SSlotRequest m_slots[SLOT_COUNT];
    SSlotRequest m_wide;
    SSlotRequest m_thumbnails[THUMBNAIL_COUNT];
    SSlotRequest m_listThumbnails[LIST_THUMBNAIL_COUNT];
    plume::CSafeMemoryAllocator m_allocator{&m_allocatorLock};
    std::unique_ptr<uint8_t[]> m_region;
    int32_t m_lastError = 0;
    std::string m_pictureFolder;
    const IContentPresence* m_content = nullptr;
    std::unique_ptr<SFaceBlock> m_faceBlock;
};

// The program's cache (built on first use).
CImageCache& GetImageCache();
