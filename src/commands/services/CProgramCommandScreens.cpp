#include "commands/services/CProgramCommandScreens.h"

#include "commands/view/COrvikView.h"
#include "game/CRunningGame.h"

namespace commands {

CBaseView* CProgramCommandScreens::CreateMainMapView(bool) { return new COrvikView(m_game, m_screens); }

void CProgramCommandScreens::RefreshMapStateColours() { m_game.Presenter().RepaintOwnedCountries(); }

}  // namespace commands
