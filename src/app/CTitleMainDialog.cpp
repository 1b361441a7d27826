/*
 * Runs the title's four-button menu without blocking: the owner opens it, then calls Poll
 * regularly, which steps the fade-in, pumps input and hands over a choice made through OnCommand.
 * Prepare puts the menu back to its hidden, unchosen state.
 */
#include "app/CTitleMainDialog.h"

#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

// The order matters: the index also selects each button's text line and its delay in the
// animation.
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
    if (IsRunning())
        EndDialog(IDCANCEL);
    CloseImmediately();
}

// Answers -1 before the button's turn, then rises from 0 to 255. Halfway through an even
// kSlideFrames it gives 127, as the division rounds down.
int32_t CTitleMainDialog::ButtonAlpha(int32_t button, int32_t frame) {
    const int32_t start = button * kButtonDelay;
    if (frame < start)
        return -1;
    if (frame >= start + kSlideFrames)
        return 255;
    return (frame - start) * 255 / kSlideFrames;
}

bool CTitleMainDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    Prepare();
    for (int32_t i = 0; i < kButtons; ++i) {
        char pane[32];
        std::snprintf(pane, sizeof(pane), "BTN_TITLE_MENU_%02d_TXT", static_cast<int>(i));
        const uint32_t line = i == 0 && !m_hasSavedGame ? kNoSavedGameLine : kTextLines[i];
        SetPaneText(pane, Host().GetMessageText(static_cast<int32_t>(line)).c_str());
    }
    return true;
}

void CTitleMainDialog::Prepare() {
    SetAlpha(255);
    for (const SDlgItemId& entry : kMenuIds)
        if (CDlgItemBase* button = GetDlgItem(entry.id)) {
            button->EnableWindow(true);
            button->ShowWindow(false, false);
        }
    // Matches neither 1 nor 2, so the next Poll is sure to set the buttons' enabled state again.
    m_appliedEnable = 0;
    // At the rest frame StepAnimation does nothing, so the buttons stay hidden until m_frame is
    // set lower.
    m_frame = kRestFrame;
    m_chosen = -1;
}

bool CTitleMainDialog::StepAnimation() {
    if (m_frame >= kRestFrame)
        return true;
    for (int32_t i = 0; i < kButtons; ++i) {
        CDlgItemBase* button = GetDlgItem(kMenuIds[i].id);
        if (button == nullptr)
            continue;
        const int32_t alpha = ButtonAlpha(i, m_frame);
        button->ShowWindow(alpha >= 0, true);
        if (alpha >= 0)
            SetPaneAlpha(kMenuIds[i].paneName, static_cast<uint8_t>(alpha), true);
    }
    ++m_frame;
    return m_frame >= kRestFrame;
}

int32_t CTitleMainDialog::Poll(bool enable) {
    const int32_t wanted = enable ? 1 : 2;
    if (wanted != m_appliedEnable) {
        for (const SDlgItemId& entry : kMenuIds)
            if (CDlgItemBase* button = GetDlgItem(entry.id))
                button->EnableWindow(enable && (entry.id != kCommandLoad || m_hasSavedGame));
        m_appliedEnable = wanted;
    }
    StepAnimation();
    PumpModalInput();
    // Read after the input is pumped and then cleared, so a choice is reported just once.
    const int32_t chosen = m_chosen;
    m_chosen = -1;
    return chosen;
}

void CTitleMainDialog::OnCommand(int32_t id) {
    for (const SDlgItemId& entry : kMenuIds)
        if (entry.id == id)
            m_chosen = id;
}
