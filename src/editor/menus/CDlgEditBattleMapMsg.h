#pragma once
#include "editor/kit/CEmbeddedDialog.h"

#include <string>

// The editor's message window (slot 148 EDIT_BATTLEMAP_MSG): one text pane, never faded.
class CDlgEditBattleMapMsg : public CEmbeddedDialog {
public:
    CDlgEditBattleMapMsg() : CEmbeddedDialog(148) {}
    void SetText(const std::string& text) { SetPaneText("TEXT", text.c_str()); }
    void SetAlpha(int) override {}
    // The window is the whole screen around its message box. Moved down to put the box under a map, its
    // frame's top edge would cross the picture there, so the frame shows only in the window's own place.
    void MoveWindow(orvik_plume::SPoint point) {
        CEmbeddedDialog::MoveWindow(point);
        ShowWindowFrame(point.x == 0 && point.y == 0);
    }
};
