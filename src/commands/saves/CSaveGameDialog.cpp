/*
 * Lists the save slots and writes the running game into the chosen one. A selection passes through
 * the overwrite question, the comment dialog, the building and storing of the header and the file
 * job; a refusal or failure on the way drops the selection and leaves the dialog open. The two
 * questions are replaceable callables, and the constructor supplies defaults for those not given.
 * The dialog updates its row and its saved flag only after the write has succeeded.
 */
#include "commands/saves/CSaveGameDialog.h"

#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/saves/CSaveGameCommentDialog.h"
#include "commands/saves/SaveSlotHeaderBuild.h"

#include <iterator>

namespace commands {

namespace {

const orvik_plume::SDlgItemId kSaveItems[] = {
    {"NLIST_SAVE", CSaveGameDialog::kListId},
    {"BTN_CANCEL", orvik_plume::IDCANCEL},
};
const char kSaveDragPanes[][orvik_plume::CDialog::kDragPaneNameSize] = {"CAPTION_BASE", "CAPTION_TXT", "MSG_BASE",
                                                                        "MSG_BOX_TXT", "NLIST_SAVE"};
constexpr int32_t kSaveListCapacity = 1024;

// The comment is handed out whatever the result, so the caller has to check for IDOK before using
// it.
int RunCommentDialog(int32_t slot, const std::string& comment, const std::string& scenarioName, std::string& out) {
    CSaveGameCommentDialog dialog(slot, comment, scenarioName);
    const int result = dialog.DoModal();
    out = dialog.GetComment();
    return result;
}

}  // namespace

CSaveGameDialog::CSaveGameDialog(ISaveSlots& slots, AskOverwrite ask, AskComment comment)
    : CDialog(kDialogKey, nullptr, 1), m_slots(slots), m_list(slots), m_ask(std::move(ask)), m_comment(std::move(comment)) {
    SetDlgItemIdList(kSaveItems, static_cast<int32_t>(std::size(kSaveItems)));
    SetDragPanes(static_cast<int32_t>(std::size(kSaveDragPanes)), kSaveDragPanes);
    if (!m_ask)
        m_ask = [](const char* text) { return AskYesNo(text, kOverwritePlacement); };
    if (!m_comment) {
        // The default holds this dialog's address and reads the scenario name when the question is
        // asked, not when the dialog is built.
        m_comment = [this](int32_t slot, const std::string& first, std::string& out) {
            return RunCommentDialog(slot, first, m_slots.ScenarioName(), out);
        };
    }
}

void CSaveGameDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kSaveListCapacity);
}

bool CSaveGameDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    MoveWindow({56, 95});
    SetPaneText("CAPTION_TXT", GetMessageText(1925));
    SetPaneText("MSG_BOX_TXT", GetMessageText(1927));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1765));
    SetPaneImage("MSG_BASE", 0);
    m_slots.ShowCover(GetLayoutSlot());
    FitSlotRowTexts(GetLayoutSlot());
    m_list.FillSlots(true);
    return true;
}

void CSaveGameDialog::OnDestroy() {
    m_slots.HideCover();
    CDialog::OnDestroy();
}

void CSaveGameDialog::OnHeaderClick(int32_t id, int32_t column) {
    if (id == kListId)
        m_list.OnHeaderClick(column);
}

void CSaveGameDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    m_selected = m_list.GetSelectedHeader();
    if (m_selected == nullptr)
        return;
    SSaveSlotHeader& header = *m_selected;
    // An empty comment counts as an unused slot, so && skips the question and the save goes
    // straight on.
    if (header.comment[0] != 0 && !m_ask(GetMessageText(kOverwriteQuestionLine))) {
        m_list.Deselect();
        m_selected = nullptr;
        return;
    }
    SaveInto(header);
    m_selected = nullptr;
}

void CSaveGameDialog::SaveInto(SSaveSlotHeader& header) {
    const int32_t slot = header.slot < kGameSlotCount ? header.slot : 0;
    std::string comment;
    m_slots.ShowCommentMask(true);
    const int result = m_comment(slot, m_slots.LoadedGameName(), comment);
    // Taken down before the result is looked at, so that no return below leaves the mask on
    // screen.
    m_slots.ShowCommentMask(false);
    if (result != orvik_plume::IDOK) {
        m_list.Deselect();
        return;
    }
    // Built as a separate value, so that the row's header is not assigned until the file has been
    // written.
    const SSaveSlotHeader built = BuildSaveSlotHeader(slot, comment.c_str(), m_slots);
    uint32_t error = 0;
    // WriteGameSlot takes no arguments, so the header has to be stored before it runs. On failure
    // the code left in error selects the message.
    if (!m_slots.SetSlotHeader(built, error)) {
        m_slots.ShowSaveLoadError(error);
        m_list.Deselect();
        return;
    }
    // A save that was not written says so, keeps the unsaved-progress flag (the quit question still warns)
    // and leaves the row showing what the slot's file still holds.
    if (!m_slots.WriteGameSlot()) {
        m_slots.ShowSaveLoadError(kSaveFailedCode);
        m_list.Deselect();
        return;
    }
    m_slots.SetGameModified(false);
    // Copied before the refresh, so that the row is written again from the new header.
    header = built;
    m_list.RefreshSelectedRow();
    UpdateData(false);
    // The next save offers this comment first, since SaveInto starts from LoadedGameName.
    m_slots.SetLoadedGameName(built.comment);
    // Not reset by a later save that fails or is cancelled: one written save is enough for
    // Saved().
    m_saved = true;
}

void CSaveGameDialog::OnCommand(int32_t id) {
    if (id == orvik_plume::IDCANCEL)
        EndDialog(orvik_plume::IDCANCEL);
}

}  // namespace commands
