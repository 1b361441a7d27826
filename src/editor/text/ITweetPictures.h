#pragma once
#include <cstdint>

namespace plume {
class CDX9Texture;
}

// What the tweet entry needs of the sharing side's picture selection: how many pictures go with the
// tweet, their thumbnails, and the picture list that chooses them. The sharing side answers it; without
// one the entry shows no count and no thumbnails.
class ITweetPictures {
public:
    virtual ~ITweetPictures() = default;
    virtual int32_t GetSelectedPictureCount() = 0;
    // Whether pictures go with the tweet at all.
    virtual bool IsAttachPictures() = 0;
    virtual bool IsSlotSelected(int32_t slot) = 0;
    // The thumbnail of selection slot 0-3 once it is ready; null until then.
    virtual plume::CDX9Texture* GetThumbnail(int32_t slot, uint32_t* width, uint32_t* height) = 0;
    // Removes the n-th shown picture (counting occupied slots).
    virtual void UnselectPicture(int32_t shownIndex) = 0;
    // Runs the picture list that selects up to four pictures (modal).
    virtual void ChoosePictures() = 0;
};
