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
// A general's face on a picture pane (face 0xFFFF: the placeholder picture); general 999 (no one) hides
// the pane.
void ShowPanelFace(CScreenManager& screens, int32_t slot, const char* pane, uint16_t general, uint16_t face);

}  // namespace commands
