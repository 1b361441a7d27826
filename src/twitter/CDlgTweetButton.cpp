/*
 * Drives six buttons that unfold beside a tab while the pointer is on them, and hands each click
 * to the tweet button manager. After Start has created the overlay, StepFrame runs once a frame:
 * it sets the buttons from the manager's context and the pointer, reads the input, whose clicks
 * arrive in OnCommand, and then tweets a finished capture. The state last put on the panes is
 * kept, so unchanged frames write nothing.
 */
#include "twitter/CDlgTweetButton.h"

#include "orvik_plume/CDlgItemBase.h"
#include "twitter/CTweetButtonManager.h"
#include "twitter/TwitterTexts.h"

#include <iterator>

namespace {

const orvik_plume::SDlgItemId kTweetButtonItems[] = {
    {"BTN_TWEET", CDlgTweetButton::kIdTweet},   {"BTN_TRUSH", CDlgTweetButton::kIdPictures},
    {"BTN_CAPTURE", CDlgTweetButton::kIdCapture}, {"BTN_CONFIG", CDlgTweetButton::kIdConfig},
    {"BTN_HELP", CDlgTweetButton::kIdHelp},     {"BTN_POP", CDlgTweetButton::kIdTips}};

}  // namespace

CDlgTweetButton::CDlgTweetButton(CTweetButtonManager& manager) : CDialog(kSlot, 0), m_manager(manager) {
    SetDlgItemIdList(kTweetButtonItems, static_cast<int32_t>(std::size(kTweetButtonItems)));
}

bool CDlgTweetButton::Start() {
    if (!Create())
        return false;
    ShowWindow(false);
    return true;
}

bool CDlgTweetButton::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_unfolded = false;
    for (const orvik_plume::SDlgItemId& item : kTweetButtonItems)
        ShowButtonPane(item.paneName, item.id, false);
    SetPaneText("BTN_POP_TXT", GetTwitterText(TWITTER_TEXT_TIPS_OFF));
    m_buttons = STweetButtons();
    // The panes were just hidden by hand, so they count as applied; UpdateButtons leaves them
    // alone until the pointer or the button state differs.
    m_applied = true;
    return GetItemCount() > 0;
}

void CDlgTweetButton::ShowButtonPane(const char* pane, int32_t id, bool show) {
    ShowPane(pane, show);
    // A hidden button takes no clicks.
    if (orvik_plume::CDlgItemBase* item = GetDlgItem(id))
        item->EnableWindow(show);
}

bool CDlgTweetButton::PointerOnOverlay() {
    orvik_plume::IFrameworkHost& host = Host();
    const SMouseSnapshot mouse = host.GetMouseState();
    // The bar's area counts only while unfolded, so a folded bar does not open under a pointer
    // that merely crosses its place.
    return host.HitTestPane(kSlot, "BTN_OPEN", mouse.x, mouse.y, nullptr, nullptr) ||
           (m_unfolded && host.HitTestPane(kSlot, "AREA_BAR", mouse.x, mouse.y, nullptr, nullptr));
}

void CDlgTweetButton::UpdateButtons() {
    const STweetButtons now = ComputeTweetButtons(m_manager.Context());
    const bool unfolded = PointerOnOverlay();
    if (m_applied && unfolded == m_unfolded && now.config == m_buttons.config && now.help == m_buttons.help &&
        now.pop == m_buttons.pop && now.popSkinRow == m_buttons.popSkinRow)
        return;
    m_buttons = now;
    m_unfolded = unfolded;
    m_applied = true;
    ShowButtonPane("BTN_TWEET", kIdTweet, unfolded);
    ShowButtonPane("BTN_TRUSH", kIdPictures, unfolded);
    ShowButtonPane("BTN_CAPTURE", kIdCapture, unfolded);
    ShowButtonPane("BTN_CONFIG", kIdConfig, unfolded && now.config);
    ShowButtonPane("BTN_HELP", kIdHelp, unfolded && now.help);
    ShowButtonPane("BTN_POP", kIdTips, unfolded && now.pop);
    // The demo skins are flat: the tips button names its state.
    SetPaneText("BTN_POP_TXT",
                GetTwitterText(now.popSkinRow == kTweetPopSkinOn ? TWITTER_TEXT_TIPS_ON : TWITTER_TEXT_TIPS_OFF));
}

void CDlgTweetButton::StepFrame() {
    // The buttons are set before the input is read, so a button hidden in this frame takes no
    // click in it.
    UpdateButtons();
    PumpModalInput();
    if (m_manager.CaptureDone()) {
        // The flag is cleared after the tweet, so one capture gives one tweet.
        m_manager.Tweet(true);
        m_manager.ClearCaptureDone();
    }
}

void CDlgTweetButton::OnCommand(int32_t id) {
    switch (id) {
    case kIdTweet: m_manager.Tweet(false); break;
    case kIdPictures: m_manager.ShowPictureList(); break;
    case kIdCapture: m_manager.RequestCapture(); break;
    case kIdConfig:
        // Config stays disabled while the menu runs. It must be restored here: UpdateButtons
        // returns early when nothing changed and would not enable it again.
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(kIdConfig))
            item->EnableWindow(false);
        m_manager.RunMenu();
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(kIdConfig))
            item->EnableWindow(m_unfolded && m_buttons.config);
        break;
    case kIdHelp: m_manager.ShowHelp(); break;
    case kIdTips: m_manager.ToggleTips(); break;
    default: break;
    }
}
