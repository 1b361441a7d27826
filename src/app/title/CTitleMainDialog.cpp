/*
 * Runs the title menu one frame at a time: the caller keeps calling Poll, which applies the enable
 * state, steps the slide, pumps the input and returns a command or -1. m_frame is the one clock
 * for all buttons, and both place and alpha are worked out from it. Prepare leaves that clock at
 * rest with the buttons hidden, so RestartAnimation has to follow before they appear. A button's
 * number is its position in kMenuIds and also indexes the stored end places and the text lines.
 */
#include "app/title/CTitleMainDialog.h"

#include "app/util/ProgramTexts.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kMenuIds[] = {
    {"BTN_TITLE_MENU_00", CTitleMainDialog::kCommandLoad},
    {"BTN_TITLE_MENU_01", CTitleMainDialog::kCommandNewGame},
    {"BTN_TITLE_MENU_02", CTitleMainDialog::kCommandEditor},
    {"BTN_TITLE_MENU_03", CTitleMainDialog::kCommandExit},
};

}  // namespace

CTitleMainDialog::CTitleMainDialog(bool hasSavedGame) : CDialog(kSlot, 0), m_hasSavedGame(hasSavedGame) {
    SetDlgItemIdList(kMenuIds, kButtons);
}

bool CTitleMainDialog::Open() { return Create(); }

void CTitleMainDialog::Close() {
    // EndDialog is only for a running dialog; CloseImmediately follows in either case.
    if (IsRunning())
        EndDialog(IDCANCEL);
    CloseImmediately();
}

void CTitleMainDialog::ButtonPlace(int32_t button, int32_t frame, const float* start, const float* end, float* out) {
    const int32_t first = button * kButtonDelay;
    if (frame < first || frame >= first + kSlideFrames) {
        std::copy(end, end + 4, out);
        return;
    }
    // Button 1 starts at frame 6, so at frame 13 its share is 7 / 14 and it stands halfway. At
    // frame 20 the test above already gives the exact end place.
    const float share = static_cast<float>(frame - first) / static_cast<float>(kSlideFrames);
    for (int i = 0; i < 4; ++i)
        out[i] = start[i] + (end[i] - start[i]) * share;
}

void CTitleMainDialog::PlaceButton(int32_t button) {
    // Without an end pane in the layout the button stays where the layout put it and only fades.
    if (!m_hasPlaces[button])
        return;
    char pane[40];
    const char* name = kMenuIds[button].paneName;
    float current[4];
    if (!Host().GetPaneTranslation(GetLayoutSlot(), name, current))
        return;
    const float* end = m_endPlaces[button];
    const int32_t first = button * kButtonDelay;
    // Earlier buttons come to rest while later ones still slide: button 0 rests from frame 14 on,
    // so it is checked here on each remaining frame.
    if (m_frame >= first + kSlideFrames) {
        // At rest: put back only when it is off its end place.
        constexpr float kTolerance = 0.0011920929f;
        if (std::fabs(current[0] - end[0]) > kTolerance || std::fabs(current[1] - end[1]) > kTolerance ||
            std::fabs(current[2] - end[2]) > kTolerance)
            Host().SetPaneTranslation(GetLayoutSlot(), name, end);
        return;
    }
    std::snprintf(pane, sizeof(pane), "NULL_POS_TITLE_MENU_%02d_START", static_cast<int>(button));
    float start[4];
    if (!Host().GetPaneTranslation(GetLayoutSlot(), pane, start))
        return;
    float place[4];
    ButtonPlace(button, m_frame, start, end, place);
    Host().SetPaneTranslation(GetLayoutSlot(), name, place);
}

int32_t CTitleMainDialog::ButtonAlpha(int32_t button, int32_t frame) {
    const int32_t start = button * kButtonDelay;
    if (frame < start)
        return -1;
    if (frame >= start + kSlideFrames)
        return 255;
    // Integer division rounds down: 7 frames in gives 7 * 255 / 14 = 127. The first frame gives 0,
    // which is shown but fully transparent, unlike the -1 for hidden.
    return (frame - start) * 255 / kSlideFrames;
}

bool CTitleMainDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    Prepare();
    for (int32_t i = 0; i < kButtons; ++i) {
        char pane[32];
        std::snprintf(pane, sizeof(pane), "BTN_TITLE_MENU_%02d_TXT", static_cast<int>(i));
        if (i == kExitButton) {
            SetPaneText(pane, GetProgramText(PROGRAM_TEXT_EXIT_LABEL));
            continue;
        }
        // Only the load button's text depends on a saved game.
        const uint32_t line = i == 0 && !m_hasSavedGame ? kNoSavedGameLine : kTextLines[i];
        SetPaneText(pane, Host().GetMessageText(static_cast<int32_t>(line)).c_str());
    }
    return true;
}

void CTitleMainDialog::Prepare() {
    SetAlpha(255);
    if (m_resetSound)
        m_resetSound();
    for (const SDlgItemId& entry : kMenuIds)
        if (CDlgItemBase* button = GetDlgItem(entry.id)) {
            button->EnableWindow(true);
            button->ShowWindow(false, false);
        }
    // 0 matches neither of Poll's states (1 enabled, 2 disabled), so the next Poll sets the
    // buttons again and can disable load, which was just enabled here.
    m_appliedEnable = 0;
    m_frame = kRestFrame;
    m_chosen = -1;
    for (int32_t i = 0; i < kButtons; ++i) {
        char pane[40];
        std::snprintf(pane, sizeof(pane), "NULL_POS_TITLE_MENU_%02d_END", static_cast<int>(i));
        m_hasPlaces[i] = Host().GetPaneTranslation(GetLayoutSlot(), pane, m_endPlaces[i]);
    }
}

bool CTitleMainDialog::StepAnimation() {
    // The last button starts at frame 18 and reaches its end at 32. The rest frame is 33 so that
    // frame 32 is still drawn, with full alpha and the exact end place.
    if (m_frame >= kRestFrame)
        return true;
    for (int32_t i = 0; i < kButtons; ++i) {
        CDlgItemBase* button = GetDlgItem(kMenuIds[i].id);
        if (button == nullptr)
            continue;
        const int32_t alpha = ButtonAlpha(i, m_frame);
        button->ShowWindow(alpha >= 0, true);
        if (alpha >= 0) {
            SetPaneAlpha(kMenuIds[i].paneName, static_cast<uint8_t>(alpha), true);
            PlaceButton(i);
        }
    }
    ++m_frame;
    return m_frame >= kRestFrame;
}

int32_t CTitleMainDialog::Poll(bool enable) {
    const int32_t wanted = enable ? 1 : 2;
    // Buttons are touched only when the wanted state changes, so a new m_hasSavedGame takes effect
    // here at the next change or after Prepare.
    if (wanted != m_appliedEnable) {
        for (const SDlgItemId& entry : kMenuIds)
            if (CDlgItemBase* button = GetDlgItem(entry.id))
                button->EnableWindow(enable && (entry.id != kCommandLoad || m_hasSavedGame));
        m_appliedEnable = wanted;
    }
    StepAnimation();
    PumpModalInput();
    // Read after the input is pumped, so a click handled there is returned in the same frame, then
    // reset so that it is returned once.
    const int32_t chosen = m_chosen;
    m_chosen = -1;
    return chosen;
}

void CTitleMainDialog::OnCommand(int32_t id) {
    // Ids outside the menu are ignored. A second click before Poll reads the first replaces it.
    for (const SDlgItemId& entry : kMenuIds)
        if (entry.id == id)
            m_chosen = id;
}
