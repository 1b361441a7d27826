/*
 * Puts a choice dialog into its starting state, taking texts from the message table except for the
 * message itself, which the caller supplies ready-made.
 */
#include "commands/kit/ChoiceOpening.h"

#include "util/MessageTable.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemBase.h"

namespace commands {

namespace {

constexpr uint32_t kNextTextLine = 1771;

}  // namespace

void ShowDialogButton(orvik_plume::CDialog& dialog, int32_t id, bool show) {
    // A dialog without this item is left alone, so callers need not know whether the button
    // exists.
    if (orvik_plume::CDlgItemBase* item = dialog.GetDlgItem(id)) {
        item->ShowWindow(show, false);
        item->EnableWindow(show);
    }
}

void OpenChoiceStep(orvik_plume::CDialog& dialog, const SChoiceOpening& opening) {
    // Hiding also disables Next until a later call with true.
    ShowDialogButton(dialog, opening.nextId, false);
    dialog.SetPaneText("CAPTION_TXT", GetMessageText(opening.captionLine));
    dialog.SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(kNextTextLine));
    dialog.SetPaneText("BTN_CANCEL_TXT", GetMessageText(opening.cancelLine));
    dialog.SetPaneText("MSG_BOX_TXT", opening.message);
    dialog.SetPaneImage("MSG_BOX_BASE", 0);
}

}  // namespace commands
