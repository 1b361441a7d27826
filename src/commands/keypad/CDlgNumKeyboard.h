#pragma once
#include "commands/keypad/CKeyboardKeys.h"
#include "commands/keypad/CNumKeypad.h"
#include "orvik_plume/CDialog.h"

#include <optional>
#include <string>

namespace commands {

// The number keypad (dialog key 272, slot 89 NUMKEYBOARD): digits, "00", maximum, minimum, back, clear,
// cancel and OK over CNumKeypad. DoModal gives 1 (OK, only possible in range) or 2. The keyboard's digits,
// backspace, enter, escape, up, down and the keypad's plus and minus work too: in the program from the main
// window's keys, elsewhere from the window given to UseKeyboard.
// Partial: not built yet: placing the keypad beside the item it edits or centred on the screen, the cover
// slot's hooks and dragging the keypad by its "WndBG" pane (it opens where its layout puts it).
class CDlgNumKeyboard : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 89;
    static constexpr int32_t kOkId = 1593;
    // The placement rows the callers choose from (screen pixels).
    static constexpr orvik_plume::SPoint kPlaces[7] = {{312, 228}, {783, 314}, {781, 314}, {868, 322},
                                                       {847, 338}, {847, 370}, {553, 276}};

    // The caption is accepted and not shown.
    CDlgNumKeyboard(std::string caption, uint32_t minimum, uint32_t maximum, uint32_t initial);

    uint32_t GetValue() const { return m_pad.Value(); }
    void SetValue(uint32_t value);
    void PlaceAt(int32_t index);
    // Reads the keys of the window whose input this is, from now on.
    void UseKeyboard(const platform::input::InputState& input);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnFrame(SMouseSnapshot* mouse) override;

private:
    void UpdateDisplay();

    CNumKeypad m_pad;
    uint32_t m_shownValue;
    std::optional<CKeyboardKeys> m_keyboard;
};

}  // namespace commands
