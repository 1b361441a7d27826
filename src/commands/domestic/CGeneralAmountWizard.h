#pragma once
#include "commands/pickers/CAmountPage.h"
#include "commands/pickers/CGeneralPage.h"
#include "orvik_plume/CPropertySheet.h"

#include <memory>

class CRunningGame;

namespace commands {

// The two-page wizard of the domestic and merchant commands: the general who acts, then the amount on the
// keypad. The pages only collect the choices; the handler reads them when the wizard finishes.
class CGeneralAmountWizard : public orvik_plume::CPropertySheet {
public:
    static constexpr int32_t kSheetSlot = 72;

    // The pages are made by the caller (some commands use their own kinds) and owned by the wizard.
    CGeneralAmountWizard(std::unique_ptr<CGeneralPage> generalPage, std::unique_ptr<CAmountPage> amountPage);

    SGeneralData* GetChosen() const { return m_general->GetChosen(); }
    int32_t GetAmount() const { return m_amount->GetAmount(); }
    CGeneralPage& GeneralPage() { return *m_general; }
    CAmountPage& AmountPage() { return *m_amount; }

private:
    std::unique_ptr<CGeneralPage> m_general;
    std::unique_ptr<CAmountPage> m_amount;
};

}  // namespace commands
