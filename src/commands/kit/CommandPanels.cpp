/*
 * Swaps the full command panels for the compact one and back, and fills or empties the face panes
 * on panels. Hide and show must be called with the same withMessageLine, or the message line is
 * left in the wrong state.
 */
#include "commands/kit/CommandPanels.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/faces/CWndKao.h"
#include "orvik_plume/ListSkins.h"

namespace commands {

void HideMainCommandPanels(IScreenManager& screens, bool withMessageLine) {
    // The layout changes sit between BeginUpdate and EndUpdate as one group, so an early return
    // added here would leave the update open.
    screens.BeginUpdate();
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
    if (withMessageLine)
        screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, true, false);
    screens.EndUpdate();
}

void ShowMainCommandPanels(IScreenManager& screens, bool withMessageLine) {
    screens.BeginUpdate();
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
    if (withMessageLine)
        screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    screens.EndUpdate();
}

void ShowPanelFace(CScreenManager& screens, int32_t slot, const char* pane, uint16_t general, uint16_t face) {
    CWndKao window(screens);
    // The pane must be bound before the face is set, as SetFace names no target itself.
    window.Bind(slot, pane);
    window.SetFace(general, face, 0);
}

void ShowPanelNoFace(CScreenManager& screens, int32_t slot, const char* pane) {
    ShowPanelFace(screens, slot, pane, CWndKao::kNoGeneral, CWndKao::kNoFace);
    // Must follow the face call, whose placeholder picture this tile replaces.
    screens.SetPaneTextureById(slot, pane, static_cast<uint32_t>(orvik_plume::kEmptyFaceTilePicture));
}

}  // namespace commands
