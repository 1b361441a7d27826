/*
 * Builds the shots of the command menu, alone and with a sub-menu beside it. WithCommandMenu puts
 * up the map and the menu, runs the entry's own step while the menu is open, and closes the menu
 * afterwards. The step receives the menu's slot, which it shoots directly or names as the
 * neighbour of a sub-menu.
 */
#include "CommandMenuShots.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/view/CDlgMainCommand.h"
#include "commands/view/CDlgMainSubCommand.h"
#include "commands/view/MenuTables.h"
#include "support/UiDriver.h"

#include <string>

namespace gallery {

namespace {

// Decides which menu stands behind a sub-menu: these two slots open over the wanderer's, the other
// slots of the loop below over the ruler's.
bool IsWanderSubMenu(int32_t slot) {
    return slot == LAYOUT_MAINCOMMAND_NEW_WANDER_MISC || slot == LAYOUT_MAINCOMMAND_NEW_WANDER_INFO;
}

// The map with the command menu open and enabled, as the command phase shows it; `then` runs over it.
void WithCommandMenu(CGalleryStage& s, bool wander, const std::function<void(int32_t menuSlot)>& then) {
    s.Screens().ShowLayout(LAYOUT_MAINMAP, true, false);
    commands::CDlgMainCommand menu(wander);
    // A menu that does not open leaves the entry without a shot, since `then` is not run.
    if (!menu.Open())
        return;
    menu.ForceShowMenu();
    // The menu is polled as enabled and a frame is run twenty times before `then` takes over.
    for (int i = 0; i < 20; ++i) {
        menu.Poll(true);
        s.Ui().Frame();
    }
    then(wander ? commands::CDlgMainCommand::kWanderSlot : commands::CDlgMainCommand::kRulerSlot);
    menu.CloseImmediately();
}

}  // namespace

std::vector<SGalleryEntry> CommandMenuEntries() {
    std::vector<SGalleryEntry> entries;
    for (const bool wander : {false, true}) {
        const std::string name = wander ? "command_view_wander" : "command_view";
        entries.push_back({name, [wander, name](CGalleryStage& s) {
                               WithCommandMenu(s, wander, [&](int32_t menuSlot) { s.Shoot(name, menuSlot); });
                           }});
    }
    for (int32_t slot = LAYOUT_MAINCOMMAND_NEW_PERSONNAL; slot <= LAYOUT_MAINCOMMAND_NEW_MERCHANT; ++slot) {
        // Slots without buttons get no entry, so the range may contain them.
        if (commands::SubMenuButtons(slot).empty())
            continue;
        const std::string name = std::string("command_submenu_") + GetLayoutSlotName(slot);
        // slot and name are captured by value because the entry runs after the loop has ended.
        entries.push_back({name, [slot, name](CGalleryStage& s) {
                               WithCommandMenu(s, IsWanderSubMenu(slot), [&](int32_t menuSlot) {
                                   commands::CDlgMainSubCommand sub(slot, nullptr);
                                   s.ShootModal(sub, name, slot, {}, 30, {menuSlot});
                               });
                           }});
    }
    return entries;
}

}  // namespace gallery
