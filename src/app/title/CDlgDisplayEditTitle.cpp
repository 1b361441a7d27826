/*
 * Runs the title display as two phases stepped by the caller: the picture waits in phase 0, and in
 * phase 1 the story rises while the mask darkens. Prepare resets the clock, phase and flags, and
 * LoadPicture reads a flag it sets, so Prepare comes first. Step and a left click share BeginStory
 * and Finish, and m_done keeps the fade from being started twice. Texture, line count and fade go
 * through the IEditTitleScreen reference, which must outlive the dialog.
 */
#include "app/title/CDlgDisplayEditTitle.h"

#include "app/util/Clock.h"
#include "app/screen/LayoutSlots.h"
#include "orvik_plume/IFrameworkHost.h"

#include <algorithm>
#include <iterator>

using namespace orvik_plume;

namespace {

constexpr const char* kEditTitlePicturePane = "IMG_TITLE";
constexpr const char* kEditTitleMaskPane = "IMG_MASK";
constexpr const char* kEditTitleStoryPane = "LBL_STORY";

constexpr SDlgItemId kEditTitleIds[] = {
    {kEditTitlePicturePane, CDlgDisplayEditTitle::kTitleItem},
    {kEditTitleMaskPane, CDlgDisplayEditTitle::kMaskItem},
    {kEditTitleStoryPane, CDlgDisplayEditTitle::kStoryItem},
};

// The mask darkens to this alpha over the story's first second.
constexpr uint64_t kEditTitleMaskAlpha = 122;
constexpr uint64_t kEditTitleMaskMs = 1000;
// The story rises this many pixels a second from the bottom edge.
constexpr float kEditTitleRisePerSecond = 16.0f;

}  // namespace

CDlgDisplayEditTitle::CDlgDisplayEditTitle(IEditTitleScreen& screen)
    : CDialog(static_cast<int32_t>(LAYOUT_EDIT_TITLE_DISPLAY), 0), m_screen(screen) {
    SetDlgItemIdList(kEditTitleIds, static_cast<int32_t>(std::size(kEditTitleIds)));
}

bool CDlgDisplayEditTitle::Open() { return Create(); }

void CDlgDisplayEditTitle::Close() {
    if (IsRunning())
        EndDialog(IDCANCEL);
    CloseImmediately();
}

bool CDlgDisplayEditTitle::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // The mask stays hidden through the picture phase; BeginStory shows it.
    ShowPane(kEditTitleMaskPane, false);
    return true;
}

void CDlgDisplayEditTitle::Prepare(bool hasPicture, bool hasText, std::string story) {
    m_hasPicture = hasPicture;
    m_hasText = hasText;
    m_story = std::move(story);
    m_done = false;
    // A display shown again begins with its picture.
    m_phase = 0;
    // Both times start equal, so the picture's five seconds count from here and not from the first
    // Step.
    m_start = GetTickMilliseconds();
    m_now = m_start;
    m_storyY = static_cast<float>(kImageHeight);
    m_storyEnd = 0.0f;
    ShowPane(kEditTitleStoryPane, false);
}

// The tests run left to right, so no texture is attempted without a picture or pixels; any
// failure, a refused texture included, ends at the blank picture.
void CDlgDisplayEditTitle::LoadPicture(const uint8_t* pixels) {
    if (m_hasPicture && pixels != nullptr && m_screen.SetTitlePicture(pixels)) {
        m_screen.InvalidateSlot();
        return;
    }
    SetPaneImage(kEditTitlePicturePane, static_cast<uint32_t>(kNoPicture));
}

void CDlgDisplayEditTitle::BeginStory() {
    m_phase = 1;
    // The clock restarts for the story. Callers refresh m_now first, or the mask and the rise
    // would start part way along.
    m_start = m_now;
    ShowPane(kEditTitleMaskPane, true);
    SetPaneAlpha(kEditTitleMaskPane, 0, false);
    SetPaneText(kEditTitleStoryPane, m_story.c_str());
    const int32_t lines = m_screen.CountStoryLines(m_story.c_str());
    // The end lies one line height beyond the text: 10 lines give -(10 + 1) * 48 = -528, so the
    // top travels 720 + 528 = 1248 pixels, 78 seconds at 16 a second.
    m_storyEnd = static_cast<float>(-(lines + 1) * kStoryLineHeight);
}

void CDlgDisplayEditTitle::Finish() {
    m_screen.BeginTimedFade(kFadeMs);
    m_done = true;
    Host().PlaySe(kEndSe);
}

void CDlgDisplayEditTitle::Step() {
    m_now = GetTickMilliseconds();
    m_screen.InvalidateSlot();
    // A phase change here falls through to the code below, so the story is placed in the same
    // frame with an elapsed time of 0.
    if (m_phase == 0 && (m_now - m_start > kPictureMs || !m_hasPicture))
        BeginStory();
    if (m_phase != 1)
        return;
    const uint64_t elapsed = m_now - m_start;
    // Time is capped before scaling, which keeps the result within a byte: 500 ms gives 500 * 122
    // / 1000 = 61, and from 1000 ms on it stays 122.
    SetPaneAlpha(kEditTitleMaskPane,
                 static_cast<uint8_t>(std::min(elapsed, kEditTitleMaskMs) * kEditTitleMaskAlpha / kEditTitleMaskMs),
                 false);
    m_storyY = static_cast<float>(kImageHeight) - static_cast<float>(elapsed) * kEditTitleRisePerSecond / 1000.0f;
    m_screen.PlaceStory(static_cast<int32_t>(m_storyY));
    // Shown only after it is placed, so the story does not flash at an old position.
    ShowPane(kEditTitleStoryPane, true);
    // The phase stays 1 during the fade and the story keeps rising; without the m_done test each
    // further frame would begin the fade and play the sound again.
    if ((m_storyY < m_storyEnd || !m_hasText) && !m_done)
        Finish();
}

void CDlgDisplayEditTitle::OnLButtonUp(uint32_t flags, SPoint point) {
    CDialog::OnLButtonUp(flags, point);
    // BeginStory takes its start from m_now, so the click's own time is read first.
    m_now = GetTickMilliseconds();
    if (m_phase == 0)
        BeginStory();
    else if (!m_done)
        Finish();
}

bool CDlgDisplayEditTitle::IsDone() {
    // m_done is already set when the fade begins, so the fade has to be asked about first.
    if (m_screen.IsTimedFadeRunning())
        return false;
    return m_done;
}
