/*
 * Assembles the pages of an envoy mission into one property sheet: the ruler, an optional country,
 * the envoy and an optional amount. The sheet owns the pages, and callers read the choices through
 * its getters after DoModal. The joint-target page depends on the ruler page's choice, and the
 * envoy page closes the sheet itself when it is the last one.
 */
#include "commands/diplomacy/CEnvoyWizard.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "data/SInfluenceData.h"
#include "orvik_plume/CDlgItemBase.h"

namespace commands {

namespace {

constexpr int32_t kEnvoyNextId = 12324;
constexpr uint32_t kEnvoyCancelLine = 1772;

}  // namespace

bool CEnvoyKingPage::OnInitDialog() {
    if (!CKingPage::OnInitDialog())
        return false;
    // Choosing a row goes on: the Next button is not needed, the Cancel button is labelled.
    ShowDialogButton(*this, kEnvoyNextId, false);
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(kEnvoyCancelLine));
    return true;
}

void CEnvoyKingPage::OnSelChange(int32_t id) {
    // The refusal is tested before the base class handles the selection, so a refused ruler does
    // not get that far. An empty m_refuse lets the selection through.
    if (id == kListId && m_refuse) {
        const SInfluenceData* chosen = List().GetSelectedInfluence();
        if (chosen != nullptr && m_refuse(chosen))
            return;
    }
    CKingPage::OnSelChange(id);
}

bool CJointTargetPage::OnInitDialog() {
    const SInfluenceData* ruler = m_king.GetChosen();
    List().Model().SetOtherCountry(ruler != nullptr ? ruler->firstCountry : nullptr);
    return CCountryPage::OnInitDialog();
}

void CEnvoyGeneralPage::OnSelChange(int32_t id) {
    // The base handler runs first, so GetChosen is read after the new selection has been handled.
    CGeneralPage::OnSelChange(id);
    if (m_last && id == kListId && GetChosen() != nullptr && GetSheet() != nullptr)
        GetSheet()->EndDialog(orvik_plume::ID_WIZFINISH);
}

CEnvoyWizard::CEnvoyWizard(std::unique_ptr<CKingPage> king, std::unique_ptr<CCountryPage> country,
                           std::unique_ptr<CGeneralPage> envoy, std::unique_ptr<CAmountPage> amount)
    : CPropertySheet(kSheetSlot, 0), m_king(std::move(king)), m_country(std::move(country)),
      m_envoy(std::move(envoy)), m_amount(std::move(amount)) {
    EnableButtonTexts();
    AddPage(m_king.get());
    if (m_country != nullptr)
        AddPage(m_country.get());
    AddPage(m_envoy.get());
    if (m_amount != nullptr)
        AddPage(m_amount.get());
}

}  // namespace commands
