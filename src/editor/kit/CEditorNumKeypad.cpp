/*
 * Asks for a number with a modal keypad, placed beside the owner's item or centred when there is
 * no owner.
 */
#include "editor/kit/CEditorNumKeypad.h"

#include "orvik_plume/CDlgItemBase.h"

CEditorNumKeypad::CEditorNumKeypad(std::string caption, uint32_t minimum, uint32_t maximum, uint32_t initial)
    : CDlgNumKeyboard(std::move(caption), minimum, maximum, initial) {}

void CEditorNumKeypad::PlaceNearItem(const orvik_plume::CDialog& owner, int32_t itemId) {
    PlaceNearItem(owner.GetDlgItem(itemId));
}

std::optional<uint32_t> AskEditorNumber(const SEditorNumberAsk& ask) {
    CEditorNumKeypad keypad(ask.caption, ask.minimum, ask.maximum, ask.initial);
    if (ask.owner != nullptr)
        keypad.PlaceNearItem(*ask.owner, ask.itemId);
    else
        keypad.CenterOnScreen();
    keypad.SetCoverScreens(ask.cover);
    // An empty result means that no number was confirmed, which keeps it apart from an entered 0.
    if (keypad.DoModal() != orvik_plume::IDOK)
        return std::nullopt;
    return keypad.GetValue();
}
