/*
 * Answers the tweet entry's questions about the chosen pictures from the catalogue and fetches
 * their thumbnails from the image cache. GetThumbnail is built to be called repeatedly: it
 * requests a file once, then gives null until the cache reports it ready. Changing the selection
 * here forgets the requests, so the next call asks anew.
 */
#include "twitter/CTweetPictureChoice.h"

#include "data/CImageCache.h"
#include "engine/gfx/CDX9Texture.h"
#include "twitter/CScreenshotCatalog.h"

CTweetPictureChoice::CTweetPictureChoice(CScreenshotCatalog& catalogue, std::function<void()> choosePictures)
    : m_catalogue(catalogue), m_choosePictures(std::move(choosePictures)) {}

// With attaching off the entry sees 0, whatever count the catalogue still holds.
int32_t CTweetPictureChoice::GetSelectedPictureCount() {
    return m_catalogue.IsAttachPictures() ? m_catalogue.GetSelectedPictureCount() : 0;
}

bool CTweetPictureChoice::IsAttachPictures() { return m_catalogue.IsAttachPictures(); }

bool CTweetPictureChoice::IsSlotSelected(int32_t slot) {
    return slot >= 0 && m_catalogue.IsSlotSelected(static_cast<unsigned>(slot));
}

plume::CDX9Texture* CTweetPictureChoice::GetThumbnail(int32_t slot, uint32_t* width, uint32_t* height) {
    if (slot < 0 || slot >= kSlots || !IsSlotSelected(slot))
        return nullptr;
    const STwitterPictureData* picture = m_catalogue.GetPicture(static_cast<unsigned>(m_catalogue.GetSelectedSlot(slot)));
    if (picture == nullptr)
        return nullptr;
    CImageCache& cache = GetImageCache();
    const auto n = static_cast<uint32_t>(slot);
    // Asked once per file: the picture list shares the cache's thumbnail places, so a new choice asks again.
    if (m_requested[slot] != picture->fileName) {
        // A refused request is not remembered, so the next call tries again.
        if (!cache.RequestThumbnail(picture->fileName.c_str(), n))
            return nullptr;
        m_requested[slot] = picture->fileName;
    }
    if (!cache.IsThumbnailReady(n))
        return nullptr;
    plume::CDX9Texture* texture = cache.GetThumbnailTexture(n);
    // Width and height are written only together with a texture; on null the caller's values stay
    // as they were.
    if (texture != nullptr) {
        *width = static_cast<uint32_t>(texture->Binding().width);
        *height = static_cast<uint32_t>(texture->Binding().height);
    }
    return texture;
}

// shownIndex counts used slots, not slot numbers: with only slots 1 and 3 used, 1 empties slot 3.
void CTweetPictureChoice::UnselectPicture(int32_t shownIndex) {
    m_catalogue.UnselectPicture(shownIndex);
    for (std::string& requested : m_requested)
        requested.clear();
}

void CTweetPictureChoice::ChoosePictures() {
    if (m_choosePictures)
        m_choosePictures();
    for (std::string& requested : m_requested)
        requested.clear();
}
