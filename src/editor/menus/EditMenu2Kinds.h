#pragma once
#include <cstdint>

// The six-button sub-menu's kinds: its title, default help, each button's icon (-1 hidden) and help when
// enabled and when disabled (-1 empty), the button a right click gives, whether that plays the cancel sound,
// and which buttons the base rule refuses while the menu is restricted.
struct SEditMenu2Kind {
    int32_t title;
    int32_t defaultHelp;
    int32_t icons[6];
    int32_t enabledHelp[6];
    int32_t disabledHelp[6];
    int32_t backButton;  // 1-6
    bool cancelSound;
    bool refused[6];
};

enum EEditMenu2Kind : int32_t {
    EDIT_MENU2_NEW_GENERAL = 0,
    EDIT_MENU2_BATTLE_FIELDS = 1,
    EDIT_MENU2_SCENARIO_LIST = 2,
    EDIT_MENU2_GENERALS = 3,
    EDIT_MENU2_ITEMS = 4,
    EDIT_MENU2_INFLUENCES = 5,
    EDIT_MENU2_FAMILIES = 6,
    EDIT_MENU2_KIND_COUNT = 7,
};

// Null for a kind outside 0-6.
const SEditMenu2Kind* GetEditMenu2Kind(int32_t kind);

// The short name written beside a button's icon (UTF-8), empty for a hidden button or one outside the kinds.
// The help lines say the same at length on the help line; as a label they would wrap and be cut.
const char* GetEditMenu2Label(int32_t kind, int32_t button);
