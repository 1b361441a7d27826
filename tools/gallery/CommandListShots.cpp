/*
 * Builds the entries that open the general and state lists and take their pictures. Each entry is
 * a lambda that makes its own demo world, stops without a shot when that world is not ready, then
 * builds a dialog on the world's game and hands it to the stage's modal run. World and dialog are
 * locals, so both outlive the run that uses them. Scripted clicks go in through the per-frame
 * callback, some frames before the shot they are meant for.
 */
#include "CommandListShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/info/CCountryInfoWizard.h"
#include "commands/info/CGeneralInfoWizard.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "support/UiDriver.h"

#include <memory>

namespace gallery {

namespace list_shots {

// The demo world with nothing known yet of other countries and generals, as at a game's start.
class CDemoCommandWorld : public CGalleryWorld {
public:
    explicit CDemoCommandWorld(CGalleryStage& stage) : CGalleryWorld(stage) {
        // When the base could not set the world up, game is left untouched here; the entries ask
        // Ready() again before they use it.
        if (!Ready())
            return;
        ClearKnownCountries(game);
        ClearKnownGenerals(game);
    }
};

}  // namespace list_shots

std::vector<SGalleryEntry> CommandListEntries() {
    using list_shots::CDemoCommandWorld;
    return {
        {"general_choice",
         [](CGalleryStage& s) {
             CDemoCommandWorld world(s);
             if (!world.Ready())
                 return;
             commands::SGeneralChoiceSpec spec;
             spec.messageLine = 1816;
             spec.country = world.game.Country(0);
             spec.filter = 0x03;
             spec.highlight = {commands::GCOL_CHARM};
             commands::CGeneralChoiceDialog dialog(world.game, spec);
             s.ShootModal(dialog, "general_choice", commands::CGeneralChoiceDialog::kSlot);
         }},
        {"general_choice_second_tab",
         [](CGalleryStage& s) {
             CDemoCommandWorld world(s);
             if (!world.Ready())
                 return;
             commands::SGeneralChoiceSpec spec;
             spec.messageLine = 1816;
             spec.country = world.game.Country(0);
             spec.filter = 0x03;
             // Same content as general_choice, but opened on tab index 1 and with no highlighted
             // column.
             spec.firstTab = 1;
             commands::CGeneralChoiceDialog dialog(world.game, spec);
             s.ShootModal(dialog, "general_choice_second_tab", commands::CGeneralChoiceDialog::kSlot);
         }},
        {"general_info_list_and_detail",
         [](CGalleryStage& s) {
             CDemoCommandWorld world(s);
             if (!world.Ready())
                 return;
             commands::CGeneralInfoWizard wizard(world.game, world.game.Country(0), false);
             s.ShootModal(
                 wizard, "general_info_list", LAYOUT_MOVE_BUSYOU_02,
                 [&s, &wizard](int frame) {
                     // One run gives two pictures: the list is shot at frame 40, and the click
                     // waits for 41 so that it cannot change that picture.
                     if (frame == 40)
                         s.Shoot("general_info_list", LAYOUT_MOVE_BUSYOU_02);
                     if (frame == 41)
                         s.Ui().ClickPane(LAYOUT_MOVE_BUSYOU_02, "BTN_WIZ_NEXT");
                     // The detail page has 29 frames after the click to appear. With shootAt at -1
                     // the run takes no shot of its own, so this callback also ends the wizard.
                     if (frame == 70) {
                         s.Shoot("general_info_detail", LAYOUT_MOVE_INFO_BUSHOU);
                         wizard.EndDialog(orvik_plume::IDCANCEL);
                     }
                 },
                 -1);
         }},
        {"state_list_own",
         [](CGalleryStage& s) {
             CDemoCommandWorld world(s);
             if (!world.Ready())
                 return;
             commands::CCountryInfoWizard wizard(world.game, false, world.game.Country(0));
             s.ShootModal(wizard, "state_list_own", LAYOUT_MOVE_KUNI_02);
         }},
        {"state_list_other_second_tab",
         [](CGalleryStage& s) {
             CDemoCommandWorld world(s);
             if (!world.Ready())
                 return;
             // The demo world begins with its known countries cleared, so country 6 is made known
             // before the wizard is built, to give the list of other states an entry.
             RememberKnownCountry(world.game, 6);
             commands::CCountryInfoWizard wizard(world.game, true, world.game.Country(0));
             s.ShootModal(
                 wizard, "state_list_other_second_tab", LAYOUT_MOVE_KUNI_02,
                 [&s](int frame) {
                     if (frame == 10)
                         s.Ui().ClickPane(LAYOUT_MOVE_KUNI_02, "TAB_01");
                 },
                 40);
         }},
    };
}

}  // namespace gallery
