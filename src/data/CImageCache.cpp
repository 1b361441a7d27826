/*
 * Turns posted requests into textures by moving state values from requested to ready or failed.
 * The Request methods only record a name or a state; ServeOneRequest later picks the most urgent
 * request, does the loading and sets the result, which the Is and Get methods report. This state
 * is guarded by m_lock: ServeOneRequest holds it for the whole job, and the private serving
 * helpers rely on that instead of locking themselves. StartForDevice must come first, since faces
 * are refused until CreateTextures has made the whole ring.
 */
#include "data/CImageCache.h"

#include "data/CDecoder.h"
#include "data/CEditWorkingData.h"
#include "data/CFaceCatalog.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/FacePictures.h"
#include "data/PictureTextures.h"
#include "data/ScenarioCopy.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kFormatA8R8G8B8 = 1;
constexpr uint32_t kFaceRowBytes = FACE_WIDTH * 4;

plume::CDX9Texture* MakeTexture(uint32_t width, uint32_t height) {
    plume::CDX9GraphicsDevice* device = plume::CDX9GraphicsDevice::GetInstance();
    return device != nullptr ? device->CreateTexture(width, height, 1, kFormatA8R8G8B8, 0) : nullptr;
}

}  // namespace

// m_ringOwners has no initializer in the class, so it is filled here; -1 marks a ring slot that no
// face owns. The single SFaceBlock is a scratch buffer reused for each custom or user face.
CImageCache::CImageCache() : m_faces(new SFaceEntry[FACE_COUNT]), m_faceBlock(new SFaceBlock) {
    for (int32_t& owner : m_ringOwners)
        owner = -1;
}

CImageCache::~CImageCache() {
    ReleaseTextures();
    ReleaseHeap();
}

void CImageCache::Drop(plume::CDX9Texture*& texture) {
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
}

bool CImageCache::CreateHeap(uint32_t regionSize) {
    platform::ScopedCriticalSection lock(m_lock);
    if (m_region)
        return true;
    m_region.reset(new (std::nothrow) uint8_t[regionSize]);
    if (!m_region)
        return false;
    // The region is given up again if the allocator refuses it, so a non-null m_region means the
    // allocator is ready. Decode and ReleaseHeap rely on this.
    if (!m_allocator.Init(m_region.get(), regionSize, 4, 4, 16)) {
        m_region.reset();
        return false;
    }
    return true;
}

bool CImageCache::CreateTextures() {
    platform::ScopedCriticalSection lock(m_lock);
    bool all = true;
    for (plume::CDX9Texture*& texture : m_ring) {
        // Only missing textures are made, so after a partial failure another call fills the gaps.
        // The result depends on the ring alone: a missing slot, thumbnail, wide or title texture
        // does not make it false.
        if (texture == nullptr)
            texture = MakeTexture(FACE_WIDTH, FACE_HEIGHT);
        all = all && texture != nullptr;
    }
    for (SSlotRequest& slot : m_slots)
        if (slot.texture == nullptr)
            slot.texture = MakeTexture(154, 86);
    for (SSlotRequest& thumbnail : m_thumbnails)
        if (thumbnail.texture == nullptr)
            thumbnail.texture = MakeTexture(154, 86);
    for (SSlotRequest& thumbnail : m_listThumbnails)
        if (thumbnail.texture == nullptr)
            thumbnail.texture = MakeTexture(154, 86);
    if (m_wide.texture == nullptr)
        m_wide.texture = MakeTexture(500, 200);
    if (m_titleTexture == nullptr)
        m_titleTexture = MakeTexture(TITLE_IMAGE_WIDTH, TITLE_IMAGE_HEIGHT);
    m_started = all;
    return all;
}

void CImageCache::ReleaseTextures() {
    platform::ScopedCriticalSection lock(m_lock);
    // Stops RequestFace from accepting work while no ring exists. Face and picture states are left
    // as they are, which is why StartForDevice calls Reset before making new textures.
    m_started = false;
    for (plume::CDX9Texture*& texture : m_ring)
        Drop(texture);
    for (SSlotRequest& slot : m_slots)
        ReleaseSlot(slot);
    for (SSlotRequest& thumbnail : m_thumbnails)
        ReleaseSlot(thumbnail);
    for (SSlotRequest& thumbnail : m_listThumbnails)
        ReleaseSlot(thumbnail);
    ReleaseSlot(m_wide);
    Drop(m_titleTexture);
    Drop(m_pictureTexture);
}

void CImageCache::ReleaseHeap() {
    platform::ScopedCriticalSection lock(m_lock);
    // The allocator works inside the region, so it is shut down while that memory still exists.
    if (m_region)
        m_allocator.Term();
    m_region.reset();
}

bool CImageCache::StartForDevice() {
    if (!CreateHeap())
        return false;
    Reset();
    return CreateTextures();
}

void CImageCache::ReleaseForDevice() {
    ReleaseTextures();
    ReleaseHeap();
}

void CImageCache::Reset() {
    platform::ScopedCriticalSection lock(m_lock);
    for (uint32_t i = 0; i < FACE_COUNT; ++i)
        m_faces[i] = SFaceEntry{};
    for (int32_t& owner : m_ringOwners)
        owner = -1;
    // Takes m_lock again while this method already holds it, so the lock must let the same thread
    // enter more than once.
    ResetPictureSlots();
    m_pictureState = PICTURE_NONE;
    m_picturePath.clear();
    m_ringPosition = 0;
}

void CImageCache::ResetPictureSlots() {
    platform::ScopedCriticalSection lock(m_lock);
    for (SSlotRequest& slot : m_slots)
        slot.state = SLOT_NONE;
    ClearTwitterPictures();
}

void CImageCache::ClearTwitterPictures() {
    platform::ScopedCriticalSection lock(m_lock);
    // The old texture pointer is carried into the fresh entry; without that the texture would
    // leak.
    for (SSlotRequest& thumbnail : m_thumbnails)
        thumbnail = SSlotRequest{SLOT_NONE, std::string(), thumbnail.texture};
    for (SSlotRequest& thumbnail : m_listThumbnails)
        thumbnail = SSlotRequest{SLOT_NONE, std::string(), thumbnail.texture};
    m_wide = SSlotRequest{SLOT_NONE, std::string(), m_wide.texture};
}

bool CImageCache::RequestFace(uint32_t index, bool reload) {
    platform::ScopedCriticalSection lock(m_lock);
    if (!m_started || index >= FACE_COUNT)
        return false;
    int32_t& state = m_faces[index].state;
    // With reload false only a face in FACE_NONE is queued; a failed face stays failed. A face
    // already requested is left alone either way, so asking on every frame does not queue it
    // twice. True means the index was accepted, not that the face is ready.
    if (state == FACE_NONE || (reload && (state == FACE_FAILED || state == FACE_READY)))
        state = FACE_REQUESTED;
    return true;
}

plume::CDX9Texture* CImageCache::GetFaceTexture(uint32_t index) {
    platform::ScopedCriticalSection lock(m_lock);
    // A face queued again with reload keeps its slot number but gives null here until it has been
    // served, since its state is no longer FACE_READY.
    if (index >= FACE_COUNT || m_faces[index].state != FACE_READY || m_faces[index].slot < 0)
        return nullptr;
    return m_ring[m_faces[index].slot];
}

int32_t CImageCache::GetFaceState(uint32_t index) {
    platform::ScopedCriticalSection lock(m_lock);
    return index < FACE_COUNT ? m_faces[index].state : FACE_NONE;
}

void CImageCache::RequestPicture(const char* path) {
    platform::ScopedCriticalSection lock(m_lock);
    m_picturePath = path != nullptr ? std::string(path).substr(0, PATH_SIZE - 1) : std::string();
    m_pictureState = PICTURE_FILE_REQUESTED;
}

void CImageCache::ShowScenarioTitlePicture() {
    platform::ScopedCriticalSection lock(m_lock);
    // A waiting file request wins over the title picture, whereas RequestPicture replaces a
    // waiting title request.
    if (m_pictureState != PICTURE_FILE_REQUESTED && m_pictureState != PICTURE_TITLE_REQUESTED)
        m_pictureState = PICTURE_TITLE_REQUESTED;
}

bool CImageCache::IsPictureReady() {
    platform::ScopedCriticalSection lock(m_lock);
    return m_pictureState == PICTURE_FILE_READY || m_pictureState == PICTURE_TITLE_READY;
}

bool CImageCache::IsPictureBusy() {
    platform::ScopedCriticalSection lock(m_lock);
    return m_pictureState == PICTURE_FILE_REQUESTED || m_pictureState == PICTURE_TITLE_REQUESTED;
}

plume::CDX9Texture* CImageCache::GetPictureTexture() {
    platform::ScopedCriticalSection lock(m_lock);
    if (m_pictureState == PICTURE_FILE_READY)
        return m_pictureTexture;
    return m_pictureState == PICTURE_TITLE_READY ? m_titleTexture : nullptr;
}

int32_t CImageCache::GetPictureState() {
    platform::ScopedCriticalSection lock(m_lock);
    return m_pictureState;
}

int32_t CImageCache::GetLastPictureError() {
    platform::ScopedCriticalSection lock(m_lock);
    // Decode hands this same field to every decode, so the code may come from a slot picture or
    // thumbnail and not from the large picture.
    return m_lastError;
}

bool CImageCache::RequestSlotPicture(const char* name, uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    if (n >= SLOT_COUNT || name == nullptr)
        return false;
    m_slots[n].name = std::string(name).substr(0, PATH_SIZE - 1);
    m_slots[n].state = SLOT_REQUESTED;
    // The old texture goes at once, so a pointer fetched earlier must not be used after this call.
    // m_lock keeps the render thread from serving the entry before all three steps are done.
    ReleaseSlot(m_slots[n]);
    return true;
}

bool CImageCache::RequestThumbnail(const char* name, uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    if (n >= THUMBNAIL_COUNT || name == nullptr)
        return false;
    m_thumbnails[n].name = std::string(name).substr(0, PATH_SIZE - 1);
    m_thumbnails[n].state = SLOT_REQUESTED;
    ReleaseSlot(m_thumbnails[n]);
    return true;
}

bool CImageCache::RequestListThumbnail(const char* name, uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    if (n >= LIST_THUMBNAIL_COUNT || name == nullptr)
        return false;
    m_listThumbnails[n].name = std::string(name).substr(0, PATH_SIZE - 1);
    m_listThumbnails[n].state = SLOT_REQUESTED;
    ReleaseSlot(m_listThumbnails[n]);
    return true;
}

bool CImageCache::RequestWidePicture(const char* name) {
    platform::ScopedCriticalSection lock(m_lock);
    if (name == nullptr)
        return false;
    m_wide.name = std::string(name).substr(0, PATH_SIZE - 1);
    m_wide.state = SLOT_REQUESTED;
    ReleaseSlot(m_wide);
    return true;
}

bool CImageCache::IsSlotPictureReady(uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    return n < SLOT_COUNT && m_slots[n].state == SLOT_READY;
}
bool CImageCache::IsThumbnailReady(uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    return n < THUMBNAIL_COUNT && m_thumbnails[n].state == SLOT_READY;
}
bool CImageCache::IsListThumbnailReady(uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    return n < LIST_THUMBNAIL_COUNT && m_listThumbnails[n].state == SLOT_READY;
}
bool CImageCache::IsWidePictureReady() {
    platform::ScopedCriticalSection lock(m_lock);
    return m_wide.state == SLOT_READY;
}
plume::CDX9Texture* CImageCache::GetSlotPictureTexture(uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    return n < SLOT_COUNT && m_slots[n].state == SLOT_READY ? m_slots[n].texture : nullptr;
}
plume::CDX9Texture* CImageCache::GetThumbnailTexture(uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    return n < THUMBNAIL_COUNT && m_thumbnails[n].state == SLOT_READY ? m_thumbnails[n].texture : nullptr;
}
plume::CDX9Texture* CImageCache::GetListThumbnail(uint32_t n) {
    platform::ScopedCriticalSection lock(m_lock);
    return n < LIST_THUMBNAIL_COUNT && m_listThumbnails[n].state == SLOT_READY ? m_listThumbnails[n].texture
                                                                             : nullptr;
}
plume::CDX9Texture* CImageCache::GetWidePictureTexture() {
    platform::ScopedCriticalSection lock(m_lock);
    return m_wide.state == SLOT_READY ? m_wide.texture : nullptr;
}

void CImageCache::SetPictureFolder(const std::string& folder) {
    platform::ScopedCriticalSection lock(m_lock);
    m_pictureFolder = folder;
}

void CImageCache::SetContentPresence(const IContentPresence* content) {
    platform::ScopedCriticalSection lock(m_lock);
    m_content = content;
}

plume::CDX9Texture* CImageCache::Decode(const std::string& path) {
    int32_t width = 0;
    int32_t height = 0;
    // The caller must hold m_lock, because m_lastError and the allocator are shared by all
    // decodes.
    CDecoder decoder(m_region ? &m_allocator : nullptr);
    return decoder.DecodeFile(path.c_str(), width, height, nullptr, &m_lastError);
}

bool CImageCache::ServeSlot(SSlotRequest& request) {
    if (m_pictureFolder.empty()) {
        // No folder yet: the name alone would be read from wherever the program was started.
        request.state = SLOT_RETRY;
        // Counts as served although nothing was loaded. NextRetry finds the entry again on idle
        // frames, so it can load once a folder has been set.
        return true;
    }
    std::string path = m_pictureFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += request.name;
    plume::CDX9Texture* texture = Decode(path);
    if (texture != nullptr) {
        ReleaseSlot(request);
        request.texture = texture;
        request.state = SLOT_READY;
    } else {
        // Tried again, but only on frames that have nothing else to do: a picture that cannot be decoded
        // would otherwise hold back every request after it, faces included.
        request.state = SLOT_RETRY;
    }
    return true;
}

CImageCache::SSlotRequest* CImageCache::NextRetry() {
    constexpr uint32_t lists = THUMBNAIL_COUNT + LIST_THUMBNAIL_COUNT;
    // The four groups share one index: 0 to 3 are the thumbnails, 4 to 9 the list thumbnails, 10
    // the wide picture and 11 to 16 the slots, 17 in all. Index 12, for example, is m_slots[1].
    constexpr uint32_t count = lists + 1 + SLOT_COUNT;
    // Starts just after the last entry retried and ends on that entry itself, so a lone failure is
    // still found and several failures take turns. From cursor 16 the first index looked at is (16
    // + 1) % 17 = 0.
    for (uint32_t step = 1; step <= count; ++step) {
        const uint32_t i = (m_retryCursor + step) % count;
        SSlotRequest& request = i < THUMBNAIL_COUNT ? m_thumbnails[i]
                                : i < lists         ? m_listThumbnails[i - THUMBNAIL_COUNT]
                                : i == lists        ? m_wide
                                                    : m_slots[i - lists - 1];
        if (request.state == SLOT_RETRY) {
            m_retryCursor = i;
            return &request;
        }
    }
    return nullptr;
}

bool CImageCache::ServeOneRequest() {
    platform::ScopedCriticalSection lock(m_lock);
    // The order of the tests is the priority: the large picture, thumbnails, list thumbnails, wide
    // picture, slots, faces, then retries. Returning after the first match keeps a frame to a
    // single picture or one batch of faces.
    if (m_pictureState == PICTURE_FILE_REQUESTED) {
        // Dropped before decoding, so a failed decode leaves the pointer null and no old picture
        // behind.
        Drop(m_pictureTexture);
        m_pictureTexture = Decode(m_picturePath);
        m_pictureState = m_pictureTexture != nullptr ? PICTURE_FILE_READY : PICTURE_FAILED;
        return true;
    }
    if (m_pictureState == PICTURE_TITLE_REQUESTED) {
        SScenarioCopy& copy = GetScenarioCopy();
        const bool copied = copy.hasTitleImage != 0 &&
                            CopyRgbToTexture(m_titleTexture, copy.titleImage, TITLE_IMAGE_WIDTH, TITLE_IMAGE_HEIGHT);
        m_pictureState = copied ? PICTURE_TITLE_READY : PICTURE_FAILED;
        return true;
    }
    for (SSlotRequest& thumbnail : m_thumbnails)
        if (thumbnail.state == SLOT_REQUESTED)
            return ServeSlot(thumbnail);
    for (SSlotRequest& thumbnail : m_listThumbnails)
        if (thumbnail.state == SLOT_REQUESTED)
            return ServeSlot(thumbnail);
    if (m_wide.state == SLOT_REQUESTED)
        return ServeSlot(m_wide);
    for (SSlotRequest& slot : m_slots)
        if (slot.state == SLOT_REQUESTED)
            return ServeSlot(slot);
    // False when no face was finished, so a face whose copy failed does not keep the retries below
    // from running.
    if (ServeFaces())
        return true;
    if (SSlotRequest* retry = NextRetry())
        return ServeSlot(*retry);
    return false;
}

bool CImageCache::ReadOwnFace(uint32_t index, SFaceBlock& block) {
    std::memset(&block, 0, sizeof(block));
    // Custom and user faces each count from zero in their own store, so the first index of the
    // range is subtracted. A block with used at zero counts as no face.
    if (index < USER_FACE_FIRST) {
        const SFaceBlock* working = GetEditWorkingData().GetFaceBlock(index - CUSTOM_FACE_FIRST);
        if (working == nullptr)
            return false;
        block = *working;
    } else if (!GetRegisteredGeneralStore().ReadUserFace(index - USER_FACE_FIRST, block)) {
        return false;
    }
    return block.used != 0;
}

int CImageCache::ServeFace(uint32_t index) {
    plume::CDX9Texture* target = m_ring[m_ringPosition];
    if (target == nullptr)
        return -1;
    if (index >= CUSTOM_FACE_FIRST && index <= USER_FACE_LAST) {
        if (!ReadOwnFace(index, *m_faceBlock))
            return 0;
        return CopyRgbToTexture(target, m_faceBlock->pixels, FACE_WIDTH, FACE_HEIGHT) ? 1 : -1;
    }
    plume::CDX9Texture* loaded = LoadFaceTexture(index, m_content);
    if (loaded == nullptr)
        return 0;
    void* source = nullptr;
    void* destination = nullptr;
    const int32_t sourcePitch = loaded->Lock(&source, 0, 0);
    const int32_t destinationPitch = source != nullptr ? target->Lock(&destination, 0, 1) : 0;
    // A pitch below 384 bytes (96 pixels of 4 bytes) would let the copy run past a row. The cast
    // keeps the comparison signed, so a negative pitch is refused as well.
    const bool copied = source != nullptr && destination != nullptr &&
                        sourcePitch >= static_cast<int32_t>(kFaceRowBytes) &&
                        destinationPitch >= static_cast<int32_t>(kFaceRowBytes);
    if (copied) {
        // Rows are copied one by one because the two textures may have different pitches. With
        // pitches 512 and 384, row 2 goes from byte 1,024 to byte 768.
        for (uint32_t y = 0; y < FACE_HEIGHT; ++y)
            std::memcpy(static_cast<uint8_t*>(destination) + y * destinationPitch,
                        static_cast<const uint8_t*>(source) + y * sourcePitch, kFaceRowBytes);
    }
    if (destination != nullptr)
        target->Unlock(0);
    if (source != nullptr)
        loaded->Unlock(0);
    loaded->Release();
    return copied ? 1 : 0;
}

bool CImageCache::ServeFaces() {
    uint32_t counted = 0;
    uint32_t served = 0;
    bool processed = false;
    for (uint32_t index = 0; index < FACE_COUNT && counted < FACES_PER_FRAME; ++index) {
        SFaceEntry& entry = m_faces[index];
        if (entry.state != FACE_REQUESTED)
            continue;
        const bool ownFace = index >= CUSTOM_FACE_FIRST && index <= USER_FACE_LAST;
        const int result = ServeFace(index);
        if (result < 0)
            continue;  // the copy failed: tried again on a later frame
        processed = true;
        if (result == 0) {
            entry.state = FACE_FAILED;
            // A failed face uses up part of the frame's 25 only if it is a custom or user face and
            // another face was served before it.
            if (ownFace && served > 0)
                ++counted;
            continue;
        }
        // A face read again gives up the slot it held; the slot's previous owner loses its texture.
        if (entry.slot >= 0 && m_ringOwners[entry.slot] == static_cast<int32_t>(index))
            m_ringOwners[entry.slot] = -1;
        const int32_t previous = m_ringOwners[m_ringPosition];
        if (previous >= 0 && m_faces[previous].slot == static_cast<int16_t>(m_ringPosition)) {
            // Going back to FACE_NONE lets the evicted face be requested again without reload.
            // After 72 loads the position is 0 again, so the 73rd takes the texture of the first.
            m_faces[previous].slot = -1;
            m_faces[previous].state = FACE_NONE;
        }
        entry.slot = static_cast<int16_t>(m_ringPosition);
        entry.state = FACE_READY;
        m_ringOwners[m_ringPosition] = static_cast<int32_t>(index);
        // Advances only after a success, so a failed face does not use up a ring slot.
        m_ringPosition = (m_ringPosition + 1) % RING_SIZE;
        ++served;
        ++counted;
    }
    return processed;
}

CImageCache& GetImageCache() {
    static CImageCache cache;
    return cache;
}
