#pragma once
#include "editor/text/ITweetPictures.h"

#include <functional>
#include <string>

class CScreenshotCatalog;

// The tweet entry's view of the pictures chosen for the tweet: the catalogue's selection, the picture list
// that changes it, and the selection's thumbnails, asked of the image cache as the entry shows them.
class CTweetPictureChoice : public ITweetPictures {
public:
    // choosePictures runs the picture list for the tweet.
    CTweetPictureChoice(CScreenshotCatalog& catalogue, std::function<void()> choosePictures);

    int32_t GetSelectedPictureCount() override;
    bool IsAttachPictures() override;
    bool IsSlotSelected(int32_t slot) override;
    plume::CDX9Texture* GetThumbnail(int32_t slot, uint32_t* width, uint32_t* height) override;
    void UnselectPicture(int32_t shownIndex) override;
    void ChoosePictures() override;

private:
    static constexpr int kSlots = 4;

    CScreenshotCatalog& m_catalogue;
    std::function<void()> m_choosePictures;
    std::string m_requested[kSlots];  // the file each slot's thumbnail was asked for
};
