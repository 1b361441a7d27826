/*
 * Shows or hides one box pane per visible row position, depending on whether an entry is left for
 * it.
 */
#include "editor/lists/RowTickBoxes.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdio>

void ShowRowTickBoxes(orvik_plume::CDialog& dialog, const orvik_plume::CNListCtrl& list, const char* paneFormat) {
    // With 12 entries and top index 10, only positions 0 and 1 get boxes.
    const int shown = list.GetItemCount() - list.GetTopIndex();
    for (int position = 0; position < list.GetVisibleRowCount(); ++position) {
        char pane[24];
        std::snprintf(pane, sizeof pane, paneFormat, position);
        dialog.ShowPane(pane, position < shown);
    }
}
