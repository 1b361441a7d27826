/*
 * Offers the save slots in a list and loads the chosen one. A selection change stores the selected
 * header and goes straight on to OnOK, which sets the slot number, reads the slot and then either
 * ends the dialog or clears the selection for another try. Saves, cover and error messages are all
 * reached through the ISaveSlots reference, which has to outlive the dialog.
 */
#include "commands/saves/CLoadGameDialog.h"

#include "util/MessageTable.h"

#include <iterator>

namespace commands {

namespace {

const orvik_plume::SDlgItemId kLoadItems[] = {
    {"NLIST_SAVE", CLoadGameDialog::kListId},
    {"BTN_CANCEL", orvik_plume::IDCANCEL},
};
const char kLoadDragPanes[][orvik_plume::CDialog::kDragPaneNameSize] = {"CAPTION_BASE", "CAPTION_TXT", "MSG_BASE",
                                                                        "MSG_BOX_TXT", "NLIST_SAVE"};
constexpr int32_t kSlotListCapacity = 1024;

}  // namespace

CLoadGameDialog::CLoadGameDialog(ISaveSlots& slots) : CDialog(kDialogKey, nullptr, 1), m_slots(slots), m_list(slots) {
    SetDlgItemIdList(kLoadItems, static_cast<int32_t>(std::size(kLoadItems)));
    SetDragPanes(static_cast<int32_t>(std::size(kLoadDragPanes)), kLoadDragPanes);
}

void CLoadGameDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kSlotListCapacity);
}

bool CLoadGameDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    MoveWindow({56, 95});
    SetPaneText("CAPTION_TXT", GetMessageText(1926));
    SetPaneText("MSG_BOX_TXT", GetMessageText(1928));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1765));
    SetPaneImage("MSG_BASE", 0);
    // Paired with HideCover in OnDestroy.
    m_slots.ShowCover(GetLayoutSlot());
    FitSlotRowTexts(GetLayoutSlot());
    m_list.FillSlots(false);
    return true;
}

void CLoadGameDialog::OnDestroy() {
    m_slots.HideCover();
    CDialog::OnDestroy();
}

void CLoadGameDialog::OnHeaderClick(int32_t id, int32_t column) {
    if (id == kListId)
        m_list.OnHeaderClick(column);
}

void CLoadGameDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    m_selected = m_list.GetSelectedHeader();
    if (m_selected != nullptr)
        OnOK();
}

void CLoadGameDialog::OnOK() {
    // With no selection OK does nothing, so the dialog cannot end with IDOK before a slot has been
    // read.
    if (m_selected == nullptr)
        return;
    // ReadGameSlot takes no slot argument, so the number has to be set first.
    m_slots.SetSlotNumber(m_selected->slot);
    if (!m_slots.ReadGameSlot()) {
        m_slots.ShowSaveLoadError(kLoadFailedCode);
        m_list.Deselect();
        // Cleared together with the list's selection, so that a later OK does not try the failed
        // slot again.
        m_selected = nullptr;
        return;
    }
    // Done only after a successful read; a failed one leaves the face textures alone.
    m_slots.ReleaseFaceTextures();
    char comment[sizeof(m_selected->comment)];
    CopySlotHeaderText(comment, sizeof(comment), m_selected->comment);
    m_slots.SetLoadedGameName(comment);
    EndDialog(orvik_plume::IDOK);
}

void CLoadGameDialog::OnCommand(int32_t id) {
    if (id == orvik_plume::IDCANCEL)
        EndDialog(orvik_plume::IDCANCEL);
}

}  // namespace commands
