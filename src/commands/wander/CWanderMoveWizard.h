#pragma once
#include "commands/pickers/CCountryPage.h"
#include "orvik_plume/CPropertySheet.h"

class CRunningGame;
class CScreenManager;

namespace commands {

// The wanderer's one page: the neighbours of his location that are not under attack, of any owner; taking a
// row ends the wizard at once.
class CWanderMoveCountryPage : public CCountryPage {
public:
    CWanderMoveCountryPage(CRunningGame& game, CScreenManager* screens);

    void OnSelChange(int32_t id) override;
};

// The wanderer's move: the destination only. Finish ends it with ID_WIZFINISH, cancel with -1.
class CWanderMoveWizard : public orvik_plume::CPropertySheet {
public:
    CWanderMoveWizard(CRunningGame& game, CScreenManager* screens);

    SCountryData* Destination() const { return m_country.GetChosen(); }

private:
    CWanderMoveCountryPage m_country;
};

}  // namespace commands
