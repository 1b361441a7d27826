#pragma once
#include "commands/pickers/CAmountPage.h"
#include "commands/pickers/CCountryPage.h"
#include "commands/pickers/CGeneralPage.h"
#include "orvik_plume/CPropertySheet.h"

#include <algorithm>

class CRunningGame;
class IScreenManager;

namespace commands {

// The transport's four pages: the destination (another country of the ruler), the escort, then the gold and
// the rice on the keypad. The transport panel beside the pages shows the shipment as it is chosen. The
// pages only collect the choices.
class CTransportWizard : public orvik_plume::CPropertySheet {
public:
    static constexpr int32_t kSheetSlot = 72;

    CTransportWizard(CRunningGame& game, IScreenManager& screens);

    SCountryData* GetDestination() const { return m_country.GetChosen(); }
    SGeneralData* GetEscort() const { return m_general.GetChosen(); }
    int32_t GetGold() const { return std::max(m_gold.GetAmount(), 0); }
    int32_t GetRice() const { return std::max(m_rice.GetAmount(), 0); }
    int32_t GetGoldMaximum() const { return m_gold.GetMaximum(); }
    int32_t GetRiceMaximum() const { return m_rice.GetMaximum(); }

private:
    CCountryPage m_country;
    CGeneralPage m_general;
    CAmountPage m_gold;
    CAmountPage m_rice;
};

// Writes the transport panel (slot 14) for the shipment: the current country, the escort, the amounts, the
// destination with its governor and its stock.
void ShowTransportPanel(CRunningGame& game, IScreenManager& screens, const SCountryData* destination,
                        const SGeneralData* escort, int32_t gold, int32_t rice);

}  // namespace commands
