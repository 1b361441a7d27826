/*
 * Shoots the personnel commands' screens, each on a demo world of its own. Most entries build a
 * dialog and let ShootModal run it. The transport panel has no dialog object, so its entry fills
 * the panel, shows its layout and takes the picture directly. The spoils wizard has to be clicked
 * forward to the page that is wanted. An entry whose world is not ready ends without a shot.
 */
#include "PersonnelShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/personnel/CRewardGoldDialog.h"
#include "commands/personnel/CSpoilsWizard.h"
#include "commands/personnel/CTransportWizard.h"
#include "commands/pickers/CCountryChoiceDialog.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "game/CRunningGame.h"
#include "support/UiDriver.h"

namespace gallery {

std::vector<SGalleryEntry> PersonnelEntries() {
    return {
        {"appoint_governor_country",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::SCountryChoiceSpec spec;
             spec.messageLine = 1810;
             spec.mode = 5;
             commands::CCountryChoiceDialog dialog(world.game, spec);
             s.ShootModal(dialog, "appoint_governor_country", commands::CCountryChoiceDialog::kSlot);
         }},
        {"dismiss_general_choice",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::SGeneralChoiceSpec spec;
             spec.messageLine = 1814;
             // The choice is made among country 0's generals, narrowed by the filter.
             spec.country = world.game.Country(0);
             spec.filter = 0x05;
             commands::CGeneralChoiceDialog dialog(world.game, spec);
             s.ShootModal(dialog, "dismiss_general_choice", commands::CGeneralChoiceDialog::kSlot);
         }},
        {"reward_gold_dialog",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CRewardGoldDialog dialog(world.game, 100);
             // The slot constant comes from the general choice dialog, whose slot this dialog is
             // shot in.
             s.ShootModal(dialog, "reward_gold_dialog", commands::CGeneralChoiceDialog::kSlot);
         }},
        {"transport_panel",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // The panel as the confirmation shows it, beside the map's band.
             SCountryData* destination = world.game.Country(1);
             // The gold and the attacker are both set on country 1, the destination, before the
             // panel is filled, so that they are in place when it is built.
             world.game.CarriedBattle(1)->supplies.gold[0] = 500;
             destination->attacker = 3;
             // Takes the general linked after country 0's governor, so that country must have a
             // governor here.
             commands::ShowTransportPanel(world.game, s.Screens(), destination, world.game.Country(0)->governor->next,
                                          300, 12000);
             s.Screens().ShowLayout(LAYOUT_MAININFO_TRANS, true, false);
             s.Shoot("transport_panel", LAYOUT_MAININFO_TRANS);
         }},
        {"spoils_general_page",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CSpoilsWizard wizard(world.game);
             s.ShootModal(
                 wizard, "spoils_general_page", LAYOUT_MOVE_BUSYOU,
                 [&](int frame) {
                     // The click lands on the country page, while the shot names the general page.
                     // Picking a country at frame 10 moves the wizard on, with 40 frames to spare
                     // before the picture at frame 50.
                     if (frame == 10)
                         s.Ui().ClickPane(LAYOUT_MOVE_KUNI, "NLIST_ROW_01");
                 },
                 50);
         }},
    };
}

}  // namespace gallery
