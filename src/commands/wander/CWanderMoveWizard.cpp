/*
 * Asks a wandering ruler for his destination with a sheet of one country page. Picking a row both
 * makes the choice and closes the sheet, so there is no separate confirmation here; the caller
 * reads Destination after a finish.
 */
#include "commands/wander/CWanderMoveWizard.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "game/CRunningGame.h"
#include "orvik_plume/DialogIds.h"

namespace commands {

namespace {

constexpr uint32_t kWanderDestinationLine = 1778;
constexpr int32_t kAnyOwnerNeighbourMode = 8;

CCountryPage::SSpec WanderCountrySpec(CRunningGame& game, CScreenManager* screens) {
    CCountryPage::SSpec spec;
    spec.messageLine = kWanderDestinationLine;
    spec.mode = kAnyOwnerNeighbourMode;
    spec.wanderTabs = true;
    if (screens != nullptr)
        spec.selectOnMap = [screens, &game](const SCountryData* c) { screens->SelectRulerOnMap(game.IndexOf(c)); };
    return spec;
}

}  // namespace

CWanderMoveCountryPage::CWanderMoveCountryPage(CRunningGame& game, CScreenManager* screens)
    : CCountryPage(game, WanderCountrySpec(game, screens)) {}

void CWanderMoveCountryPage::OnSelChange(int32_t id) {
    CCountryPage::OnSelChange(id);
    // The base call above must come first, as it handles the selection that GetChosen then
    // reports. With no country chosen, or no sheet around the page, nothing is closed.
    if (GetChosen() != nullptr && GetSheet() != nullptr)
        GetSheet()->EndDialog(orvik_plume::ID_WIZFINISH);
}

CWanderMoveWizard::CWanderMoveWizard(CRunningGame& game, CScreenManager* screens)
    : CPropertySheet(LAYOUT_MOVE_SHEET, 0), m_country(game, screens) {
    EnableButtonTexts();
    AddPage(&m_country);
}

}  // namespace commands
