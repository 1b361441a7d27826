#pragma once
#include "commands/keypad/CDlgNumKeyboard.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>
#include <optional>
#include <string>

class CScreenManager;

// The game's number keypad as the editor opens it: beside the button whose field it edits, or centred on the
// screen, and with the screen cover laid beneath its own slot while it runs (when given the screens). The
// entry itself is the game's keypad; only the placement and the cover are the editor's.
class CEditorNumKeypad : public commands::CDlgNumKeyboard {
public:
    CEditorNumKeypad(std::string caption, uint32_t minimum, uint32_t maximum, uint32_t initial);

    // Next to a pane of a shown slot (the button that opened the keypad).
    void PlaceNearPane(int32_t slot, const char* pane);
    // Next to an item of a dialog.
    void PlaceNearItem(const orvik_plume::CDialog& owner, int32_t itemId);
    void CenterOnScreen();
    // The screen cover beneath the keypad while it runs; null: none.
    void SetCoverScreens(CScreenManager* screens) { m_screens = screens; }

    bool OnInitDialog() override;
    void OnBeforeModal() override;
    void OnAfterModal() override;

private:
    enum class EPlace : uint8_t { AsLaidOut, NearPane, Centre };
    EPlace m_place = EPlace::AsLaidOut;
    int32_t m_paneSlot = -1;
    std::string m_pane;
    CScreenManager* m_screens = nullptr;
    bool m_coverShown = false;
};

// Where a keypad of the given size goes beside an item's screen rectangle: right of it, else left of it when
// the right would leave the 1280 x 720 screen, its top level with the item's and kept on the screen.
orvik_plume::SPoint PlaceKeypadBeside(const orvik_plume::SSlotRect& item, int32_t width, int32_t height);
orvik_plume::SPoint CentreKeypad(int32_t width, int32_t height);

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
