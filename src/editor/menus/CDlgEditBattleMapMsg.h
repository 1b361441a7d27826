#pragma once
#include "editor/kit/CEmbeddedDialog.h"

#include <string>

// The editor's message window (slot 148 EDIT_BATTLEMAP_MSG): one text pane, never faded.
class CDlgEditBattleMapMsg : public CEmbeddedDialog {
public:
    CDlgEditBattleMapMsg() : CEmbeddedDialog(148) {}
    void SetText(const std::string& text) { SetPaneText("TEXT", text.c_str()); }
    void SetAlpha(int) override {}
};
