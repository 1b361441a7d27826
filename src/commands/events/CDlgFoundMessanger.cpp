/*
 * Asks what to do with a stopped messenger and keeps the answer, and whether his letter was read,
 * for the caller. SetText and SetWatchOnly must come before the dialog opens, because OnInitDialog
 * reads both. From there ReadLetter swaps one set of buttons for the other, and Choose stores the
 * answer and closes. The visible buttons are the dialog's state: OnCommand accepts only those.
 */
#include "commands/events/CDlgFoundMessanger.h"

#include "util/MessageTable.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdio>

namespace commands {

namespace {

constexpr int32_t kMessengerCatchId = 1133;
constexpr int32_t kMessengerPassId = 1026;
constexpr int32_t kMessengerPassAfterReadingId = 1180;
constexpr int32_t kMessengerRobId = 1027;
constexpr int32_t kMessengerVerifyId = 1029;
constexpr int kSeLetterOpened = 29;

}  // namespace

CDlgFoundMessanger::CDlgFoundMessanger() : CAutoDeleteDialog(kDialogKey, nullptr) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"BTN_CATCH", kMessengerCatchId},        {"BTN_PASS", kMessengerPassId},
        {"BTN_PASS_2", kMessengerPassAfterReadingId}, {"BTN_ROBLETTER", kMessengerRobId},
        {"BTN_VERIFY", kMessengerVerifyId},      {"MSG_CONTENT", 1424},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CDlgFoundMessanger::SetText(const char* text) {
    // Null becomes an empty text, and a longer text is cut to 255 characters plus the terminator.
    std::snprintf(m_text, sizeof(m_text), "%s", text != nullptr ? text : "");
}

bool CDlgFoundMessanger::OnInitDialog() {
    if (!CAutoDeleteDialog::OnInitDialog())
        return false;
    SetPaneText("MSG_CONTENT", m_text);
    SetPaneText("BTN_VERIFY_TXT", GetMessageText(1985));
    SetPaneText("BTN_PASS_TXT", GetMessageText(1986));
    SetPaneText("BTN_ROBLETTER_TXT", GetMessageText(1866));
    SetPaneText("BTN_CATCH_TXT", GetMessageText(1867));
    SetPaneText("BTN_PASS_2_TXT", GetMessageText(1865));
    // Has to follow the text set above, since ReadLetter replaces it with the letter's line.
    if (m_watchOnly != 0) {
        ReadLetter();
    } else {
        ShowLetterPanes(false);
    }
    // Hidden at the start in both modes. When watching, ReadLetter has also hidden verify and
    // pass, so no button is left and the choice stays kLetPass.
    ShowPane("BTN_ROBLETTER", false);
    ShowPane("BTN_CATCH", false);
    ShowPane("BTN_PASS_2", false);
    ShowPane("MSG_BASE", true);
    m_talk.HideWhileAsking();
    return true;
}

void CDlgFoundMessanger::ReadLetter() {
    // Set when watching too, so WasLetterRead is then true without a click.
    m_letterRead = 1;
    SetPaneText("MSG_CONTENT", GetMessageText(1868));
    ShowLetterPanes(true);
    orvik_plume::GetFrameworkHost().PlaySe(kSeLetterOpened);
    ShowPane("BTN_VERIFY", false);
    ShowPane("BTN_PASS", false);
    if (m_watchOnly == 0) {
        ShowPane("BTN_ROBLETTER", true);
        ShowPane("BTN_CATCH", true);
        ShowPane("BTN_PASS_2", true);
    }
}

void CDlgFoundMessanger::Choose(int32_t choice) {
    // Stored before the dialog closes, so GetChoice has the answer by then.
    m_choice = choice;
    if (choice == kCatch) {
        for (const char* pane : {"BTN_CATCH", "BTN_PASS", "BTN_PASS_2", "BTN_ROBLETTER", "BTN_VERIFY", "MSG_BASE"})
            ShowPane(pane, false);
    }
    m_talk.RestoreAfterChoice();
    CDialog::OnOK();
}

void CDlgFoundMessanger::OnCommand(int32_t id) {
    // Buttons hidden (rob and catch before the letter was read) are not choices.
    if (orvik_plume::CDlgItemBase* item = GetDlgItem(id); item == nullptr || !item->IsWindowVisible())
        return;
    switch (id) {
    case kMessengerVerifyId: ReadLetter(); break;
    case kMessengerPassId:
    // Both pass buttons give the same choice; WasLetterRead tells them apart.
    case kMessengerPassAfterReadingId: Choose(kLetPass); break;
    case kMessengerRobId: Choose(kRobLetter); break;
    case kMessengerCatchId: Choose(kCatch); break;
    default: break;
    }
}

}  // namespace commands
