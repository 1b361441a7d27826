/*
 * Carries out the title display's requests on its one layout slot through the screen manager. Pane
 * names and slot are fixed here, so the dialog passes only pixels, text, a position or a time. The
 * object keeps nothing but a reference to the manager, which must outlive it.
 */
#include "app/title/CProgramEditTitleScreen.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "engine/gfx/CDX9Texture.h"

namespace {

constexpr const char* kProgramEditTitlePicturePane = "IMG_TITLE";
constexpr const char* kProgramEditTitleStoryPane = "LBL_STORY";
constexpr int32_t kProgramEditTitleSlot = LAYOUT_EDIT_TITLE_DISPLAY;

}  // namespace

void CProgramEditTitleScreen::InvalidateSlot() { m_screens.InvalidateSlot(kProgramEditTitleSlot); }

// Expects width * height * 3 bytes, 1280 * 720 * 3 = 2,764,800. When no texture results it returns
// before touching the pane, and the dialog falls back to the blank picture.
bool CProgramEditTitleScreen::SetTitlePicture(const uint8_t* pixels) {
    constexpr int32_t width = CDlgDisplayEditTitle::kImageWidth;
    constexpr int32_t height = CDlgDisplayEditTitle::kImageHeight;
    // Each pixel's three bytes in their stored order, then an opaque alpha.
    plume::CDX9Texture* texture = m_screens.CreateTextureFromPixels24(pixels, static_cast<uint32_t>(width),
                                                                          static_cast<uint32_t>(height), true, false);
    if (texture == nullptr)
        return false;
    InvalidateSlot();
    // The picture takes the place of the blank picture the pane shows (in this slot's layout only); the
    // layout keeps its own reference.
    const char* blank = m_screens.GetTextureName(static_cast<uint32_t>(CDlgDisplayEditTitle::kNoPicture));
    // The texture to replace is named by the blank picture's texture name, or by the pane's own
    // name when that is empty.
    m_screens.SetPaneTexture(kProgramEditTitleSlot, kProgramEditTitlePicturePane, texture,
                             blank[0] != '\0' ? blank : kProgramEditTitlePicturePane, true);
    // Gives up the reference held since creation. It has to follow SetPaneTexture, or the texture
    // could be gone before the layout holds it.
    texture->Release();
    m_screens.SetPaneSize(kProgramEditTitleSlot, kProgramEditTitlePicturePane, width, height);
    return true;
}

// Lines are counted against the story pane itself, so the dialog's end position follows from how
// the text is laid out there.
int32_t CProgramEditTitleScreen::CountStoryLines(const char* text) {
    return m_screens.CountTextLines(kProgramEditTitleSlot,
                                    m_screens.FindPane(kProgramEditTitleSlot, kProgramEditTitleStoryPane), text);
}

// Only the height changes: the pane's present left edge is read and handed back. If the rectangle
// cannot be had, the pane is left where it is.
void CProgramEditTitleScreen::PlaceStory(int32_t y) {
    SPaneRect rect;
    if (!m_screens.GetPaneRect(kProgramEditTitleSlot, kProgramEditTitleStoryPane, &rect))
        return;
    m_screens.SetPanePosition(kProgramEditTitleSlot, kProgramEditTitleStoryPane, rect.left, y);
}

void CProgramEditTitleScreen::BeginTimedFade(uint32_t ms) { m_screens.BeginTimedFade(false, ms, false); }

bool CProgramEditTitleScreen::IsTimedFadeRunning() { return m_screens.IsTimedFadeRunning(); }
