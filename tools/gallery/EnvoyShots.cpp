/*
 * Supplies gallery entries that pair a shot name with a function that builds one ruler, country or
 * general chooser and shoots it as a modal screen. Nothing is built until an entry's function
 * runs. Each function makes its own CGalleryWorld and returns without a shot when that world is
 * not ready, so no entry relies on another having run. The world is declared before the dialog and
 * is therefore destroyed after it.
 */
#include "EnvoyShots.h"
#include "CGalleryWorld.h"

#include "app/screen/LayoutSlots.h"
#include "commands/diplomacy/ArmyHelpDialogs.h"
#include "commands/diplomacy/CEnvoyWizard.h"
#include "commands/diplomacy/CTigerKingDialog.h"
#include "commands/envoy/EnvoyFlow.h"
#include "commands/lists/ListColumns.h"
#include "commands/pickers/CCountryChoiceDialog.h"
#include "commands/pickers/CRulerChoiceDialog.h"
#include "support/UiDriver.h"

namespace gallery {

std::vector<SGalleryEntry> EnvoyEntries() {
    return {
        {"alliance_ruler_page",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CGeneralPage::SSpec envoy;
             envoy.messageLine = commands::kEnvoyChoiceLine;
             // The pages are handed over as unique_ptr temporaries, so the wizard and not this
             // function keeps them alive. Two of the four places are null, which leaves a ruler
             // page and a general page.
             commands::CEnvoyWizard wizard(
                 std::make_unique<commands::CEnvoyKingPage>(
                     world.game, commands::CKingPage::SSpec{1834, commands::KFILTER_RECEIVES_ENVOY | commands::KFILTER_NON_ALLIES},
                     nullptr),
                 nullptr, std::make_unique<commands::CEnvoyGeneralPage>(world.game, envoy, true), nullptr);
             s.ShootModal(wizard, "alliance_ruler_page", LAYOUT_MOVE_KUNSYU);
         }},
        {"end_alliance_ruler_choice",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CRulerChoiceDialog dialog(world.game, 1839, commands::KFILTER_RECEIVES_ENVOY);
             s.ShootModal(dialog, "end_alliance_ruler_choice", LAYOUT_KUNSYU);
         }},
        {"two_tigers_rulers",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CTigerKingDialog dialog(world.game);
             s.ShootModal(
                 dialog, "two_tigers_rulers", LAYOUT_KUNSYU_MUL,
                 [&](int frame) {
                     // Testing for one exact frame gives a single click; the shot is set for frame
                     // 50, which leaves 30 frames for the tick to appear.
                     if (frame == 20)
                         s.Ui().ClickPane(LAYOUT_KUNSYU_MUL, "NLIST_ROW_01");
                 },
                 50);
         }},
        {"recruit_country_choice",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::SCountryChoiceSpec spec;
             spec.messageLine = 1804;
             // The row set is chosen by hand here; members that are not assigned keep the spec's
             // own defaults.
             spec.rows = commands::SCountryChoiceSpec::ERows::AllCountries;
             spec.mode = 16;
             commands::CCountryChoiceDialog dialog(world.game, spec);
             s.ShootModal(dialog, "recruit_country_choice", LAYOUT_KUNI_02);
         }},
        {"army_help_envoy",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CArmyHelpGeneralDialog dialog(world.game, world.game.Country(0));
             s.ShootModal(dialog, "army_help_envoy", LAYOUT_BUSYOU_02);
         }},
    };
}

}  // namespace gallery
