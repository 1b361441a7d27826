/*
 * Creates the map view for a ruler or a wanderer, and runs the load, save and settings dialogs as
 * modal calls over the running game. The dialogs depend on what SetSaveServices handed in; until
 * then they answer kNotAvailable, which a caller must tell apart from the 0 or 1 of a load or save
 * that ran.
 */
#include "commands/services/CProgramCommandScreens.h"

#include "commands/saves/CLoadGameDialog.h"
#include "commands/saves/CProgramSaveSlots.h"
#include "commands/saves/CSaveGameDialog.h"
#include "commands/saves/CSettingEnvironmentDialog.h"
#include "commands/view/COrvikView.h"
#include "commands/wander/CWanderView.h"
#include "data/CGameDataServices.h"
#include "game/CRunningGame.h"

namespace commands {

CBaseView* CProgramCommandScreens::CreateMainMapView(bool wanderer) {
    if (wanderer)
        return new CWanderView(m_game, m_screens);
    return new COrvikView(m_game, m_screens);
}

void CProgramCommandScreens::RefreshMapStateColours() { m_game.Presenter().RepaintOwnedCountries(); }

int CProgramCommandScreens::RunLoadGameDialog() {
    if (m_data == nullptr)
        return kNotAvailable;
    CProgramSaveSlots slots(*m_data, m_game, m_screens);
    CLoadGameDialog dialog(slots);
    return dialog.DoModal() == orvik_plume::IDOK ? 1 : 0;
}

int CProgramCommandScreens::RunSaveGameDialog() {
    if (m_data == nullptr)
        return kNotAvailable;
    CProgramSaveSlots slots(*m_data, m_game, m_screens);
    CSaveGameDialog dialog(slots);
    dialog.DoModal();
    // What the dialog recorded decides the result; the way it was closed is ignored.
    return dialog.Saved() ? 1 : 0;
}

int CProgramCommandScreens::RunSettingsDialog(SSettingsValues& values) {
    if (m_data == nullptr || m_sound == nullptr)
        return kNotAvailable;
    // An attacker of 255 means none, so a single country with another value sets the flag for the
    // whole dialog.
    bool underAttack = false;
    for (uint32_t country = 0; country < COUNTRY_COUNT; ++country)
        if (const SCountryData* record = m_game.Country(country); record != nullptr && record->attacker != 255)
            underAttack = true;
    CProgramLiveVolumes live(*m_data, *m_sound, m_game);
    CSettingEnvironmentDialog dialog(values, underAttack, live, &m_screens);
    return dialog.DoModal();
}

}  // namespace commands
