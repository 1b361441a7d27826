/*
 * Runs the modal number keypad for the military pages, raising negative bounds and values to 0
 * before they are cast to unsigned.
 */
#include "commands/military/CommandKeypad.h"

#include "util/MessageTable.h"
#include "commands/keypad/CDlgNumKeyboard.h"

#include <algorithm>

namespace commands {

int32_t RunCommandKeypad(uint32_t captionLine, int32_t minimum, int32_t maximum, int32_t initial, int32_t shown,
                         int32_t place, int32_t& value) {
    CDlgNumKeyboard keypad(GetMessageText(captionLine), static_cast<uint32_t>(std::max(minimum, 0)),
                           static_cast<uint32_t>(std::max(maximum, 0)), static_cast<uint32_t>(std::max(initial, 0)));
    keypad.SetValue(static_cast<uint32_t>(std::max(shown, 0)));
    keypad.PlaceAt(place);
    const int32_t result = keypad.DoModal();
    // The value is written whatever way the keypad was closed, so callers must test the result
    // before using it.
    value = static_cast<int32_t>(keypad.GetValue());
    return result;
}

}  // namespace commands
