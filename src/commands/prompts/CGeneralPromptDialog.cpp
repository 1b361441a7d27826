/*
 * Makes the player pick one of a given set of generals. OnInitDialog adds the generals to the list
 * model itself instead of filling from a country, and OnSelChange passes a selection to OnOK,
 * which ends the dialog only when a general is selected.
 */
#include "commands/prompts/CGeneralPromptDialog.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "orvik_plume/CDlgItemBase.h"

namespace commands {

namespace {

constexpr int32_t kPromptNextId = 12324;
constexpr int32_t kPromptCancelId = 2;

}  // namespace

// The question is kept as an own string, but the generals are only a span: the caller's array must
// stay alive until OnInitDialog has read it.
CGeneralPromptDialog::CGeneralPromptDialog(CRunningGame& game, std::span<SGeneralData* const> generals,
                                           std::string question)
    : CDialog(kDialogKey, nullptr, 0), m_generals(generals), m_question(std::move(question)), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_SINGLE", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kPromptNextId}, {"BTN_CANCEL", kPromptCancelId},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CGeneralPromptDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CGeneralPromptDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    OpenChoiceStep(*this, {kPromptNextId, 1774, m_question.c_str()});
    ShowDialogButton(*this, kPromptCancelId, false);
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(false, 1, false);
    int32_t position = 0;
    // Each row carries the general's place in the span, counted from 0. Rewrite follows once all
    // rows are in the model.
    for (SGeneralData* general : m_generals)
        m_list.Model().AddRow(general, false, position++);
    m_list.Rewrite();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

void CGeneralPromptDialog::OnSelChange(int32_t id) {
    if (id == kListId)
        OnOK();
}

void CGeneralPromptDialog::OnOK() {
    m_chosen = m_list.GetSelectedGeneral();
    if (m_chosen != nullptr)
        CDialog::OnOK();
}

// Only the tabs are served here; other ids, the cancel button's among them, have no effect.
void CGeneralPromptDialog::OnCommand(int32_t id) { m_tabs.OnCommand(id); }

}  // namespace commands
