/*
 * Shoots the screens of a ruler without a home, the summary of a move and the confirmation of a
 * delegation. The wander view is no modal dialog, so its entry activates it, runs the frames and
 * deactivates it by hand. The move wizard is clicked forward page by page until it asks for its
 * keypad, and the shot is taken inside that hook.
 */
#include "WanderShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/basic/AbandonCommand.h"
#include "commands/delegation/CCommisionCountryConfirmDialog.h"
#include "commands/wander/CMoveWizard.h"
#include "commands/wander/CWanderView.h"
#include "orvik_plume/DialogIds.h"
#include "support/UiDriver.h"

namespace gallery {

std::vector<SGalleryEntry> WanderEntries() {
    return {
        {"wander_view",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // Both calls change the world that BuildWanderSummary reads later, so the summary
             // comes after them.
             commands::ReleaseOtherCountries(world.game);
             commands::LeaveCountry(world.game, true);
             world.game.commandPhase = true;
             commands::CWanderView view(world.game, s.Screens());
             view.OnActivateView(true);
             view.OnAfterEnterView();
             view.ShowWanderPanels(commands::BuildWanderSummary(world.game));
             view.ShowTurnMessage();
             s.Screens().ShowLayout(LAYOUT_WANDER_COMMAND, true, true);
             // No dialog loop runs here: these 30 frames poll the menu and draw, so the panels
             // have settled before the shot.
             for (int frame = 0; frame < 30; ++frame) {
                 view.Menu().Poll(true);
                 s.Ui().Frame();
             }
             s.Shoot("wander_view", LAYOUT_WANDER_COMMAND, {LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_CITY_INFO});
             view.OnActivateView(false);
         }},
        {"move_summary",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::SMoveWizardHooks hooks;
             hooks.screens = &s.Screens();
             // Stands in for the keypad. The wizard calls it with its summary on the screen, so
             // the shot is made here; the cancel it returns then takes the place of a player's
             // answer.
             hooks.runKeypad = [&s](const std::string&, int32_t, int32_t, int32_t, int32_t, int32_t& value) {
                 s.Shoot("move_summary", LAYOUT_MOVE_MSG_LINE, {LAYOUT_MAININFO_MOVE});
                 value = 0;
                 return static_cast<int32_t>(orvik_plume::IDCANCEL);
             };
             commands::CMoveWizard wizard(world.game, hooks);
             s.ShootModal(
                 wizard, "move_summary", LAYOUT_MOVE_KUNI,
                 [&](int frame) {
                     // The clicks follow the wizard's pages: a state at 40, a general at 70, Next
                     // at 80. Past frame 300 the wizard is ended, in case a page did not advance.
                     if (frame == 40)
                         s.Ui().ClickPane(LAYOUT_MOVE_KUNI, "NLIST_ROW_00");
                     if (frame == 70)
                         s.Ui().ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "NLIST_ROW_00");
                     if (frame == 80)
                         s.Ui().ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT");
                     if (frame > 300)
                         wizard.EndDialog(-1);
                 },
                 -1);
             s.Screens().ShowLayout(LAYOUT_MAININFO_MOVE, false, false);
         }},
        {"delegation_confirm",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CCommisionCountryConfirmDialog dialog(world.game, world.game.Country(1), 2, 0, 255);
             s.ShootModal(dialog, "delegation_confirm", LAYOUT_DELEGATION);
         }},
    };
}

}  // namespace gallery
