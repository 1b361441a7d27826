#pragma once
#include "commands/keypad/CKeyboardKeys.h"
#include "commands/keypad/CNumKeypad.h"
#include "orvik_plume/CDialog.h"

#include <optional>
#include <string>

class CScreenManager;

namespace orvik_plume {
class CDlgItemBase;
}

namespace commands {

// The number keypad (dialog key 272, slot 89 NUMKEYBOARD): digits, "00", maximum, minimum, back, clear,
// cancel and OK over CNumKeypad. DoModal gives 1 (OK, only possible in range) or 2. The keyboard's digits,
// backspace, enter, escape, up, down and the keypad's plus and minus work too: in the program from the main
// window's keys, elsewhere from the window given to UseKeyboard. It opens at (312, 228) unless the caller
// places it otherwise, and the user can drag it by its "WndBG" pane.
class CDlgNumKeyboard : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 89;
    static constexpr int32_t kOkId = 1593;
    // The placement rows the callers choose from (screen pixels).
    static constexpr orvik_plume::SPoint kPlaces[7] = {{312, 228}, {783, 314}, {781, 314}, {868, 322},
                                                       {847, 338}, {847, 370}, {553, 276}};
    static constexpr const char* kDragPane = "WndBG";

    // The caption is accepted and not shown.
    CDlgNumKeyboard(std::string caption, uint32_t minimum, uint32_t maximum, uint32_t initial);

    uint32_t GetValue() const { return m_pad.Value(); }
    void SetValue(uint32_t value);
    void PlaceAt(int32_t index);
    // Beside the item's pane, its "WndBG" top level with the item's top (see PlaceKeypadBeside); a null item
    // or one without a pane leaves the placement as it was.
    void PlaceNearItem(const orvik_plume::CDlgItemBase* item);
    // The same beside a pane of a shown slot.
    void PlaceNearPane(int32_t slot, const char* pane);
    void CenterOnScreen();
    // The screen cover laid under the given slot while the keypad runs (a slot outside 0..172: none). It
    // holds for one run: afterwards the cover is hidden and the keypad has none again.
    void SetCoverSlot(CScreenManager* screens, int32_t slot);
    // Reads the keys of the window whose input this is, from now on.
    void UseKeyboard(const platform::input::InputState& input);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnBeforeModal() override;
    void OnAfterModal() override;

private:
    void UpdateDisplay();
    // Moves the layout where the caller asked; its size is known once the layout is up.
    void ApplyPlace();

    CNumKeypad m_pad;
    uint32_t m_shownValue;
    std::optional<CKeyboardKeys> m_keyboard;
    enum class EPlace : uint8_t { At, NearPane, Centre };
    EPlace m_place = EPlace::At;
    orvik_plume::SPoint m_at = kPlaces[0];
    int32_t m_paneSlot = -1;
    std::string m_pane;
    CScreenManager* m_coverScreens = nullptr;
    int32_t m_coverSlot = -1;
    bool m_coverShown = false;
};

// Where a keypad whose drag pane has the given size goes beside an item's screen rectangle: right of it, else
// left of it when the right would leave the 1280 x 720 screen, its top level with the item's, kept on the
// screen.
orvik_plume::SPoint PlaceKeypadBeside(const orvik_plume::SSlotRect& item, int32_t width, int32_t height);

}  // namespace commands
