/*
 * Offers the countries of a filter mode as one page of a wizard. The list is filled and cleared of
 * its selection before the tabs are bound. Choosing a row moves the sheet forward, while
 * cancelling ends the whole sheet, so the page itself never closes alone. Each step towards the
 * sheet is skipped when the page has none.
 */
#include "commands/pickers/CCountryPage.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CPropertySheet.h"

namespace commands {

namespace {

constexpr int32_t kCountryPageNextId = 12324;

// The usual country tabs under this page's own button ids. For the wander page the second tab's
// textures change from 242 and 243 to 244 and 245.
CColumnTabs::SSpec CountryPageTabs(bool wander) {
    CColumnTabs::SSpec spec = CColumnTabs::CountryTabs(1450, 1451);
    if (wander) {
        spec.textures[1][0] = 244;
        spec.textures[1][1] = 245;
    }
    return spec;
}

}  // namespace

// The tabs read m_spec, not the parameter, which has been moved from by then. This relies on
// m_spec being declared before m_tabs.
CCountryPage::CCountryPage(CRunningGame& game, SSpec spec, uint32_t pageKey)
    : CPropertyPage(pageKey), m_game(game), m_spec(std::move(spec)), m_list(game),
      m_tabs(CountryPageTabs(m_spec.wanderTabs)) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_KUNI", kListId}, {"TAB_00", 1450}, {"TAB_01", 1451},
        {"BTN_WIZ_NEXT", kCountryPageNextId}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CCountryPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, COUNTRY_COUNT);
}

bool CCountryPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    OpenChoiceStep(*this, {kCountryPageNextId, m_spec.captionLine, GetMessageText(m_spec.messageLine)});
    m_list.SetColumns(kCountryPageColumns, false);
    m_list.SetSelectionMode(false, 1, false);
    m_list.FillGameRowsFor(m_spec.reference != nullptr ? m_spec.reference : m_game.turn.currentCountry, m_spec.mode);
    for (auto& row : m_list.Model().Rows())
        row.selected = false;
    m_list.Rewrite();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

// A tab command is used up first; of the rest only cancel matters.
void CCountryPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == orvik_plume::IDCANCEL && GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

void CCountryPage::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    m_chosen = m_list.GetSelectedCountry();
    if (m_chosen == nullptr)
        return;
    // The map follows the choice before the sheet turns to the next page.
    if (m_spec.selectOnMap)
        m_spec.selectOnMap(m_chosen);
    if (GetSheet() != nullptr)
        GetSheet()->GoNext(0);
}

void CCountryPage::OnCancel() {
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

}  // namespace commands
