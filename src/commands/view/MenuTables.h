#pragma once
#include <cstdint>
#include <span>

namespace commands {

// One button of a command menu: its pane, id, the label or text pane with its message line, and its tip
// (0: none).
struct SMenuButton {
    const char* pane;
    int32_t id;
    const char* textPane;
    uint32_t textLine;
    uint32_t tipLine;
};

// The main menu of the ruler (slot 36) or of the wandering ruler (slot 37), in table order.
std::span<const SMenuButton> MainMenuButtons(bool wanderMode);
// A sub-menu's buttons (slots 51-68); empty for any other slot.
std::span<const SMenuButton> SubMenuButtons(int32_t slot);
// The main menu's misc button (always enabled).
bool IsMiscMenuButton(int32_t id);

// The command table of the ruler's main menu: what a group id checks and opens.
enum class EMenuCheck : uint8_t {
    None,
    AvailableGeneralAndFirstAvailable,  // praise
    AvailableGeneralAndMerchant,        // merchant
    AvailableGeneral,                   // military
    RulerIsFirst,                       // stratagem, appoint, dismiss, ambush
    RulerIsFirstAndNextCountry,         // delegation
};

struct SMenuGroup {
    int32_t id;
    int32_t subMenuSlot;
    uint32_t helpLine;
    EMenuCheck check;
};

// The group entry of an id (main-menu groups and the second-level ones), null for a command.
const SMenuGroup* FindMenuGroup(int32_t id);

}  // namespace commands
