/*
 * Carries out the edit title screen's requests on its layout slot: it uploads the title picture,
 * measures and places the story text, and passes fades to the screen manager. A picture goes from
 * packed three-byte pixels into a new texture, which is then handed to the picture pane and sized
 * to match.
 */
#include "app/CProgramEditTitleScreen.h"

#include "app/CScreenManager.h"
#include "app/LayoutSlots.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"

#include <cstddef>

namespace {

constexpr const char* kProgramEditTitlePicturePane = "IMG_TITLE";
constexpr const char* kProgramEditTitleStoryPane = "LBL_STORY";
constexpr int32_t kProgramEditTitleSlot = LAYOUT_EDIT_TITLE_DISPLAY;

}  // namespace

void CProgramEditTitleScreen::InvalidateSlot() { m_screens.InvalidateSlot(kProgramEditTitleSlot); }

// Returns false with the pane unchanged if there are no pixels, no device, no texture or no usable
// lock. The caller must supply width * height * 3 bytes.
bool CProgramEditTitleScreen::SetTitlePicture(const uint8_t* pixels) {
    constexpr int32_t width = CDlgDisplayEditTitle::kImageWidth;
    constexpr int32_t height = CDlgDisplayEditTitle::kImageHeight;
    plume::CDX9GraphicsDevice* device = m_screens.GetGraphicsDevice();
    if (pixels == nullptr || device == nullptr)
        return false;
    plume::CDX9Texture* texture = device->CreateTexture(width, height, 1, 1, 0);
    if (texture == nullptr)
        return false;
    texture->SetSamplerModes(1, 1, 0);
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 1);
    // Each row receives width * 4 bytes, so a smaller pitch would make rows overlap and the last
    // one overrun. Unlock is called only if the lock gave a pointer; the texture is released
    // either way.
    if (pitch < width * 4 || bits == nullptr) {
        if (bits != nullptr)
            texture->Unlock(0);
        texture->Release();
        return false;
    }
    // Each pixel's three bytes in their stored order, then an opaque alpha.
    for (int32_t y = 0; y < height; ++y) {
        // The destination advances by pitch, which may include padding, while source rows follow
        // one another without gaps. Pixel x = 2 is read from byte 6 and written at byte 8 of its
        // row.
        uint8_t* row = static_cast<uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch;
        const uint8_t* source = pixels + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x) {
            row[x * 4 + 0] = source[x * 3 + 0];
            row[x * 4 + 1] = source[x * 3 + 1];
            row[x * 4 + 2] = source[x * 3 + 2];
            row[x * 4 + 3] = 0xFF;
        }
    }
    texture->Unlock(0);
    InvalidateSlot();
    // The picture takes the place of the blank picture the pane shows (in this slot's layout only); the
    // layout keeps its own reference.
    const char* blank = m_screens.GetTextureName(static_cast<uint32_t>(CDlgDisplayEditTitle::kNoPicture));
    // If the blank picture has no name, the pane's own name is used instead.
    m_screens.SetPaneTexture(kProgramEditTitleSlot, kProgramEditTitlePicturePane, texture,
                             blank[0] != '\0' ? blank : kProgramEditTitlePicturePane, true);
    // This gives up the reference obtained from CreateTexture; without it the texture would leak
    // each time a picture is set.
    texture->Release();
    m_screens.SetPaneSize(kProgramEditTitleSlot, kProgramEditTitlePicturePane, width, height);
    return true;
}

int32_t CProgramEditTitleScreen::CountStoryLines(const char* text) {
    return m_screens.CountTextLines(kProgramEditTitleSlot,
                                    m_screens.FindPane(kProgramEditTitleSlot, kProgramEditTitleStoryPane), text);
}

// Only the vertical position changes: the current left edge is read back and reused. If the pane's
// rectangle is not available, nothing moves.
void CProgramEditTitleScreen::PlaceStory(int32_t y) {
    SPaneRect rect;
    if (!m_screens.GetPaneRect(kProgramEditTitleSlot, kProgramEditTitleStoryPane, &rect))
        return;
    m_screens.SetPanePosition(kProgramEditTitleSlot, kProgramEditTitleStoryPane, rect.left, y);
}

void CProgramEditTitleScreen::BeginTimedFade(uint32_t ms) { m_screens.BeginTimedFade(false, ms, false); }

bool CProgramEditTitleScreen::IsTimedFadeRunning() { return m_screens.IsTimedFadeRunning(); }
