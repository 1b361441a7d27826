#pragma once
#include <cstdint>

class CScreenManager;
class IScreenManager;

namespace commands {

// The command view's panels while a command's dialogs run: the command menu (slot 36), the full country
// panel (9) and, with the message line, slot 6 give way to the compact country panel (10); showing them
// again puts the menu back at full alpha.
void HideMainCommandPanels(IScreenManager& screens, bool withMessageLine);
void ShowMainCommandPanels(IScreenManager& screens, bool withMessageLine);
// A general's face on a picture pane (face 0xFFFF or general 999: the placeholder picture).
void ShowPanelFace(CScreenManager& screens, int32_t slot, const char* pane, uint16_t general, uint16_t face);
// The face box of a panel under the map with no one to show (a state without a governor, panels cleared
// between turns): the empty face tile, the picture the lists show for an empty face, rather than the
// placeholder, which the demo data draws as a black box. The pane stays shown, so what can be pointed at
// does not change as turns pass.
void ShowPanelNoFace(CScreenManager& screens, int32_t slot, const char* pane);

}  // namespace commands
