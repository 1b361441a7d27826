#include "twitter/CDlgGameHelp.h"

#include "app/screen/CScreenManager.h"
#include "data/CResourcePack.h"
#include "engine/gfx/CDX9Texture.h"
#include "twitter/TweetOverlayRules.h"

CDlgGameHelp::CDlgGameHelp(int topic, CScreenManager& screens) : CDialog(kSlot, 0), m_topic(topic), m_screens(screens) {}

bool CDlgGameHelp::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_pictureShown = LoadHelpPicture();
    return true;
}

bool CDlgGameHelp::LoadHelpPicture() {
    if (m_topic < 0 || m_topic >= kTweetHelpTopicCount)
        return false;
    // The pack: a count word, then an offset and a size word a picture.
    CResourcePack pack;
    if (!pack.LoadWhole(0, kHelpPackResource))
        return false;
    const uint8_t* bmp = pack.GetSubBlob(static_cast<uint32_t>(m_topic));
    const uint32_t size = pack.GetSubBlobSize(static_cast<uint32_t>(m_topic));
    if (bmp == nullptr || size == 0)
        return false;
    plume::CDX9Texture* texture = m_screens.CreateTextureFromBmp(bmp, size);
    if (texture == nullptr)
        return false;
    // The layout keeps the picture; the dialog drops its own reference.
    m_screens.SetPaneTexture(kSlot, "HELP_STILL", texture, "HELP_STILL", true);
    texture->Release();
    return true;
}
