/*
 * Runs the main menu's opening slide and its cancel action. OnInitDialog hides the buttons, resets
 * the counter and reads each button's end position; after that BeforeInput calls AnimateButtons,
 * which moves the slide on by one frame per call. Button i starts at frame i * 6 and takes 14
 * frames, so the last one arrives at 24 + 14 = 38, which is kLastFrame. Those constants have to
 * change together.
 */
#include "editor/menus/CDlgEditMain.h"

#include "orvik_plume/CDlgItemBase.h"

#include <cmath>
#include <string>

using namespace orvik_plume;

namespace {

constexpr const char* kMainButtonPanes[CDlgEditMain::kButtons] = {
    "BTN_EDIT_MENU_BUSHOU", "BTN_EDIT_MENU_BUSHOU_000", "BTN_EDIT_MENU_BUSHOU_001", "BTN_EDIT_MENU_BUSHOU_002",
    "BTN_EDIT_MENU_BUSHOU_003"};
// Ids must follow the order of kMainButtonPanes, because the slide finds button i as kFirstId + i.
constexpr SDlgItemId kMainMenuIds[] = {
    {"BTN_EDIT_MENU_BUSHOU", 0x10000001},     {"BTN_EDIT_MENU_BUSHOU_000", 0x10000002},
    {"BTN_EDIT_MENU_BUSHOU_001", 0x10000003}, {"BTN_EDIT_MENU_BUSHOU_002", 0x10000004},
    {"BTN_EDIT_MENU_BUSHOU_003", 0x10000005},
};

std::string MainNullPane(int32_t button, const char* end) {
    // Skipping four characters drops "BTN_", so button 1 with "_END" gives
    // "NULL_POS_EDIT_MENU_BUSHOU_000_END".
    return std::string("NULL_POS_") + (kMainButtonPanes[button] + 4) + end;
}

}  // namespace

CDlgEditMain::CDlgEditMain() : CEmbeddedDialog(106) { SetDlgItemIdList(kMainMenuIds, kButtons); }

bool CDlgEditMain::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (const SDlgItemId& entry : kMainMenuIds)
        if (CDlgItemBase* button = GetDlgItem(entry.id)) {
            button->EnableWindow(false);
            button->ShowWindow(false, false);
        }
    m_counter = 0;
    for (int32_t i = 0; i < kButtons; ++i)
        m_hasTarget[i] = Host().GetPaneTranslation(GetLayoutSlot(), MainNullPane(i, "_END").c_str(), m_targets[i]);
    return true;
}

void CDlgEditMain::OnCancel() {
    Host().PlaySe(1);
    // This is the id of the last button, 0x10000005, so cancelling gives the same result as
    // choosing it.
    m_result = kFirstId + kButtons - 1;
}

int32_t CDlgEditMain::ButtonAlpha(int32_t button, int32_t frame) {
    const int32_t start = button * kButtonDelay;
    if (frame < start)
        return -1;
    if (frame >= start + kSlideFrames)
        return 255;
    // Multiplying before dividing keeps the integer steps: button 1 at frame 13 gives 7 * 255 / 14
    // = 127.
    return (frame - start) * 255 / kSlideFrames;
}

bool CDlgEditMain::AnimateButtons() {
    // A result other than -1 ends the slide too and parks the counter at 39, leaving the panes as
    // they are.
    if (m_counter > static_cast<uint32_t>(kLastFrame) || m_result != -1) {
        m_counter = kLastFrame + 1;
        return true;
    }
    const int32_t counter = static_cast<int32_t>(m_counter);
    for (int32_t i = 0; i < kButtons; ++i) {
        const int32_t start = i * kButtonDelay;
        const int32_t end = start + kSlideFrames;
        const char* pane = kMainButtonPanes[i];
        // A button whose end pane was not found is skipped on every frame, so the slide never
        // shows it.
        if (!m_hasTarget[i] || counter < start)
            continue;
        float place[4];
        if (counter < end) {
            float from[4];
            // Without a start position the call returns before the counter moves, so the next call
            // tries the same frame again.
            if (!Host().GetPaneTranslation(GetLayoutSlot(), MainNullPane(i, "_START").c_str(), from))
                return false;
            const int32_t t = counter - start;
            const float share = static_cast<float>(t) * (1.0f / static_cast<float>(kSlideFrames));
            // At t = 7 the share is 0.5, which puts the pane halfway between its start and end.
            for (int k = 0; k < 4; ++k)
                place[k] = from[k] + (m_targets[i][k] - from[k]) * share;
            Host().SetPaneTranslation(GetLayoutSlot(), pane, place);
            SetPaneAlpha(pane, static_cast<uint8_t>(t * 255 / kSlideFrames), false);
            if (CDlgItemBase* button = GetDlgItem(kFirstId + i))
                button->ShowWindow(true, true);
        } else {
            SetPaneAlpha(pane, 255, true);
            if (CDlgItemBase* button = GetDlgItem(kFirstId + i))
                button->ShowWindow(true, true);
            constexpr float kTolerance = 0.0011920929f;
            // The last blended step is only 13/14 of the way, so this sets the pane exactly on its
            // target. Once it is within the tolerance the write is skipped.
            if (Host().GetPaneTranslation(GetLayoutSlot(), pane, place) &&
                (std::fabs(place[0] - m_targets[i][0]) > kTolerance || std::fabs(place[1] - m_targets[i][1]) > kTolerance ||
                 std::fabs(place[2] - m_targets[i][2]) > kTolerance))
                Host().SetPaneTranslation(GetLayoutSlot(), pane, m_targets[i]);
        }
    }
    // The counter is not raised past 38 here, so later calls repeat the finished branch and keep
    // the panes in place.
    if (counter >= kLastFrame)
        return true;
    ++m_counter;
    return m_counter >= static_cast<uint32_t>(kLastFrame);
}
