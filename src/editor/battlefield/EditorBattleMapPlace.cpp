/*
 * Lowers the battle map for the editor or returns its offset to 0.
 */
#include "editor/battlefield/EditorBattleMapPlace.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"

void PlaceBattleMapForEditor(CScreenManager& screens, bool editor) {
    screens.SetLayoutPosition(LAYOUT_BTLMAP, 0, editor ? kEditorBattleMapDrop : 0);
}
