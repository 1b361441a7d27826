/*
 * Edits the comment of one save slot in a fixed buffer, which the constructor fills before the
 * dialog runs. UpdateData(false) puts the buffer into the edit, and UpdateData(true) brings the
 * text back after each change and again on Decide. The length rule is applied twice, once to
 * enable the button and once before the dialog ends with IDOK.
 */
#include "commands/saves/CSaveGameCommentDialog.h"

#include "util/MessageTable.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/ShiftJis.h"

#include <cstring>
#include <iterator>

namespace commands {

namespace {

const orvik_plume::SDlgItemId kCommentItems[] = {
    {"BTN_DECIDE", CSaveGameCommentDialog::kIdDecide},
    {"BTN_CANCEL", orvik_plume::IDCANCEL},
    {"ED_COMMENT", CSaveGameCommentDialog::kIdComment},
};
const char kCommentDragPanes[][orvik_plume::CDialog::kDragPaneNameSize] = {"CAPTION_BASE", "CAPTION_TXT", "Window",
                                                                           "EDIT_NO_TXT"};

}  // namespace

CSaveGameCommentDialog::CSaveGameCommentDialog(int32_t slot, const std::string& comment, const std::string& scenarioName)
    : CDialog(kDialogKey, nullptr, 1), m_shownSlot(slot + 1) {
    SetDlgItemIdList(kCommentItems, static_cast<int32_t>(std::size(kCommentItems)));
    SetDragPanes(static_cast<int32_t>(std::size(kCommentDragPanes)), kCommentDragPanes);
    // The copy is bounded by the 256-byte buffer, not by the 40-byte limit, which is checked
    // separately.
    orvik_plume::CopyShiftJisText(m_comment, sizeof(m_comment), comment.empty() ? scenarioName.c_str() : comment.c_str());
}

void CSaveGameCommentDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_Text(pDX, kIdComment, m_comment);
}

bool CSaveGameCommentDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    MoveWindow({258, 253});
    SetPaneText("CAPTION_TXT", GetMessageText(1923));
    SetPaneInt("EDIT_NO_TXT", m_shownSlot);
    SetPaneText("BTN_DECIDE_TXT", GetMessageText(1771));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1772));
    // A missing item or one of another type gives a null cast; the input limit is then skipped,
    // but the length check on Decide still applies.
    if (auto* edit = dynamic_cast<orvik_plume::CDlgItemEdit*>(GetDlgItem(kIdComment))) {
        edit->SetMaxLength(kMaxCommentBytes);
        edit->SetInputModeName(true);
    }
    UpdateData(false);
    EnableDecide();
    return true;
}

void CSaveGameCommentDialog::EnableDecide() {
    // The length counts bytes, not characters: 20 two-byte Shift-JIS characters already fill the
    // 40.
    if (orvik_plume::CDlgItemBase* decide = GetDlgItem(kIdDecide))
        decide->EnableWindow(IsCommentLengthAllowed(strnlen(m_comment, sizeof(m_comment))));
}

void CSaveGameCommentDialog::OnEditChange(int32_t id) {
    if (id != kIdComment)
        return;
    // The text has to be fetched first, because EnableDecide measures m_comment; otherwise the
    // button would follow the text before this change.
    UpdateData(true);
    EnableDecide();
}

void CSaveGameCommentDialog::OnCommand(int32_t id) {
    if (id == orvik_plume::IDCANCEL) {
        EndDialog(orvik_plume::IDCANCEL);
        return;
    }
    if (id == kIdDecide) {
        // Fetched once more so that the check and GetComment both see the edit's current text.
        UpdateData(true);
        // A comment too long for the header cannot be confirmed (the button is off then too).
        if (IsCommentLengthAllowed(strnlen(m_comment, sizeof(m_comment))))
            EndDialog(orvik_plume::IDOK);
    }
}

}  // namespace commands
