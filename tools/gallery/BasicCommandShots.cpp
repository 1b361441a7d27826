/*
 * Gives the gallery two entries, each a name with a function that builds its own demo world, opens
 * one dialog over it and has it shot. An entry whose world is not ready returns without a picture.
 */
#include "BasicCommandShots.h"
#include "CGalleryWorld.h"

#include "app/screen/LayoutSlots.h"
#include "commands/advice/CAdviceStrategistDialog.h"
#include "commands/basic/CComputerKingDialog.h"
#include "support/UiDriver.h"

namespace gallery {

std::vector<SGalleryEntry> BasicCommandEntries() {
    return {
        {"computer_king_choice",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CComputerKingDialog dialog(world.game);
             s.ShootModal(
                 dialog, "computer_king_choice", LAYOUT_KUNSYU_MUL02,
                 [&](int frame) {
                     // The test for one exact frame makes this a single click, though the function
                     // is called with other frame numbers too.
                     if (frame == 20)
                         s.Ui().ClickPane(LAYOUT_KUNSYU_MUL02, "NLIST_ROW_02");
                 },
                 50);
         }},
        {"strategist_advice",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             SInfluenceData* influence = world.game.turn.currentInfluence;
             // Without a current influence the strategist stays null, and the dialog is still
             // opened with that null.
             SGeneralData* strategist = influence != nullptr ? influence->strategist : nullptr;
             s.Screens().ShowLayout(LAYOUT_MAINMAP, true, false);
             s.Screens().ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
             commands::CAdviceStrategistDialog dialog(world.game, strategist);
             s.ShootModal(dialog, "strategist_advice", LAYOUT_STRATEGIST_HELP, nullptr, 30, {LAYOUT_MAININFO_CITY_01});
         }},
    };
}

}  // namespace gallery
