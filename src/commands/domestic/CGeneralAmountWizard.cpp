/*
 * Moves both pages into members before adding them, since AddPage takes raw pointers and the order
 * of adding puts the general first.
 */
#include "commands/domestic/CGeneralAmountWizard.h"

namespace commands {

CGeneralAmountWizard::CGeneralAmountWizard(std::unique_ptr<CGeneralPage> generalPage,
                                           std::unique_ptr<CAmountPage> amountPage)
    : CPropertySheet(kSheetSlot, 0), m_general(std::move(generalPage)), m_amount(std::move(amountPage)) {
    EnableButtonTexts();
    AddPage(m_general.get());
    AddPage(m_amount.get());
}

}  // namespace commands
