#pragma once
#include "commands/keypad/CDlgNumKeyboard.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>
#include <optional>
#include <string>

class CScreenManager;

// The game's number keypad as the editor opens it: beside the button whose field it edits, or centred on the
// screen, and with the screen cover laid beneath its own slot while it runs (when given the screens).
class CEditorNumKeypad : public commands::CDlgNumKeyboard {
public:
    CEditorNumKeypad(std::string caption, uint32_t minimum, uint32_t maximum, uint32_t initial);

    using CDlgNumKeyboard::PlaceNearItem;
    // Next to an item of a dialog.
    void PlaceNearItem(const orvik_plume::CDialog& owner, int32_t itemId);
    // The screen cover beneath the keypad while it runs; null: none.
    void SetCoverScreens(CScreenManager* screens) { SetCoverSlot(screens, kSlot); }
};

// One number asked of the user with the editor's keypad.
struct SEditorNumberAsk {
    std::string caption;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint32_t initial = 0;
    const orvik_plume::CDialog* owner = nullptr;  // with itemId: placed beside that item; null: centred
    int32_t itemId = 0;
    CScreenManager* cover = nullptr;  // the screens that lay the cover beneath it; null: no cover
};
// The number entered, or nothing when the keypad was cancelled.
std::optional<uint32_t> AskEditorNumber(const SEditorNumberAsk& ask);
