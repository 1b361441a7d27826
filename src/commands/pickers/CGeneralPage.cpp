/*
 * Lets the player pick one general on a wizard page. OnInitDialog fills the list from the spec,
 * and selecting a row both records the general and moves the sheet on, so no separate press of
 * Next is needed. Both cancel routes end the whole sheet with -1. Each call to the sheet is
 * guarded, so a page outside a sheet still records the choice but goes nowhere.
 */
#include "commands/pickers/CGeneralPage.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CPropertySheet.h"

namespace commands {

namespace {

constexpr int32_t kGeneralPageNextId = 12324;

}  // namespace

CGeneralPage::CGeneralPage(CRunningGame& game, SSpec spec, uint32_t pageKey)
    : CPropertyPage(pageKey), m_game(game), m_spec(std::move(spec)), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_SINGLE", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kGeneralPageNextId}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CGeneralPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CGeneralPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    OpenChoiceStep(*this, {kGeneralPageNextId, 1774, GetMessageText(m_spec.messageLine)});
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(false, 1, false);
    // A null country is resolved when the page opens, not when it is constructed, so the list
    // follows whichever state is current at that moment.
    m_list.FillRows(m_spec.country != nullptr ? m_spec.country : m_game.turn.currentCountry, m_spec.filter, nullptr,
                    false);
    if (!m_spec.highlight.empty())
        m_list.HighlightColumns(m_spec.highlight);
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(m_spec.firstTab);
    return true;
}

void CGeneralPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == orvik_plume::IDCANCEL && GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

void CGeneralPage::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    // With no row selected this resets the choice to null and the page stays.
    m_chosen = m_list.GetSelectedGeneral();
    if (m_chosen != nullptr && GetSheet() != nullptr)
        GetSheet()->GoNext(0);
}

void CGeneralPage::OnCancel() {
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

}  // namespace commands
