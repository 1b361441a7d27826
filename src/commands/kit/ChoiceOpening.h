#pragma once
// The opening that the single-step choices and the wizards' list pages share: their Next button stays hidden
// and off until a row is chosen, the caption, the buttons' texts, the message and the message box's picture.
#include <cstdint>

namespace orvik_plume {
class CDialog;
}

namespace commands {

// Shows (or hides) a button of the dialog and turns it on (or off) with it; nothing when it has no such item.
void ShowDialogButton(orvik_plume::CDialog& dialog, int32_t id, bool show);

struct SChoiceOpening {
    int32_t nextId = 0;          // the Next button's item id
    uint32_t captionLine = 0;    // the caption's message line
    const char* message = "";    // the message box's text
    uint32_t cancelLine = 1772;  // Cancel's message line
};
void OpenChoiceStep(orvik_plume::CDialog& dialog, const SChoiceOpening& opening);

}  // namespace commands
