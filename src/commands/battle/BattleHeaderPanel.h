#pragma once

class CHexBattle;
class CScreenManager;

namespace commands {

// The battle's header panel (BTLINFO2), which the general lists and a general's card show in place of the
// side panels: the battlefield state, the date and day, the weather and wind, both armies and commanders.
void FillBattleHeaderPanel(CHexBattle& battle, CScreenManager& screens);
// The header panel in place of the side panels (true), or the side panels again (false).
void ShowBattleHeaderPanel(CScreenManager& screens, bool header);

}  // namespace commands
