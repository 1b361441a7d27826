/*
 * Builds the shots of the domestic and military pages on a gallery world. An entry fills in the
 * page's settings or paints a battlefield first, then builds the wizard or picker and runs it
 * modally. Input that changes the picture comes from the per-frame callback, well before the shot
 * at frame 40. An entry whose world is not ready returns without a shot.
 */
#include "DomesticShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/domestic/CGeneralAmountWizard.h"
#include "commands/military/CDlgBuildFortress.h"
#include "commands/military/CSoldierWizards.h"
#include "data/SBattleFieldData.h"
#include "game/CRunningGame.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace gallery {

namespace domestic_shots {

// A battlefield with a few hexes of each kind, so that the picker shows more than a plain.
void PaintDomesticField(SBattleFieldData& field) {
    // As 7 and 11 share no factor, the test holds just for multiples of 11. Those cells get kinds
    // 1 to 4 in turn: cell 0 gets 1, 11 gets 4, 22 gets 3, 33 gets 2, 44 gets 1 again. The rest
    // become 0, so anything painted earlier is overwritten.
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i)
        field.terrain[i] = static_cast<uint8_t>((i * 7) % 11 == 0 ? 1 + (i % 4) : 0);
    // The first two neighbours' entry hexes on the left and right edges.
    for (int row = 4; row < 7; ++row) {
        // Cells are stored row by row, so row * columns is the left edge and adding columns - 1
        // gives the right edge of the same row.
        field.placement[row * BATTLE_MAP_COLUMNS] = 2;
        field.placement[row * BATTLE_MAP_COLUMNS + BATTLE_MAP_COLUMNS - 1] = 3;
    }
}

}  // namespace domestic_shots

std::vector<SGalleryEntry> DomesticEntries() {
        return {
        {"charity_general_page",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CGeneralPage::SSpec general;
             general.messageLine = 1816;
             general.highlight = {128};
             commands::CAmountPage::SSpec amount;
             amount.messageLine = 1817;
             // The wizard is handed both pages as unique_ptr, so this entry keeps no pointer to
             // them and reaches a page only through the wizard.
             commands::CGeneralAmountWizard wizard(std::make_unique<commands::CGeneralPage>(world.game, general),
                                                   std::make_unique<commands::CAmountPage>(amount));
             s.ShootModal(wizard, "charity_general_page", LAYOUT_MOVE_BUSYOU);
         }},
        {"conscription_distribution",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CConscriptionWizard wizard(world.game, 100);
             s.ShootModal(
                 wizard, "conscription_distribution", LAYOUT_MOVE_BUSYOU_02,
                 [&](int frame) {
                     // Done inside the run, at frame 5, so that the page is already up and has 35
                     // frames to show the new distribution.
                     if (frame == 5)
                         wizard.GeneralPage().Conscript(world.game.Country(0)->governor, 10);
                 },
                 40);
         }},
        {"fortress_site_picker",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // A reference into the game's own battlefield, so the painting changes the field that
             // the picker is given.
             SBattleFieldData& field = *world.game.BattleField(0);
             domestic_shots::PaintDomesticField(field);
             commands::CDlgBuildFortress picker(world.game, s.Screens(), *world.game.Country(0), field);
             s.ShootModal(picker, "fortress_site_picker", commands::CDlgBuildFortress::kSlot, {}, 40,
                          {LAYOUT_BTLMAP, LAYOUT_BTLBG});
         }},
        {"fortress_site_refused",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             SBattleFieldData& field = *world.game.BattleField(0);
             domestic_shots::PaintDomesticField(field);
             // Row 3, column 4 at 13 cells a row, which is cell 43. The painting left it 0, as 43
             // is no multiple of 11, and this must come after the painting, which writes each
             // cell.
             field.terrain[3 * 13 + 4] = 3;
             commands::CDlgBuildFortress picker(world.game, s.Screens(), *world.game.Country(0), field);
             s.ShootModal(
                 picker, "fortress_site_refused", commands::CDlgBuildFortress::kSlot,
                 [&](int frame) {
                     // The arguments are column, then row: the same hex whose terrain was set to 3
                     // above.
                     if (frame == 10)
                         picker.PickHex(4, 3, true);
                 },
                 40, {LAYOUT_BTLMAP, LAYOUT_BTLBG});
         }},
    };
}

}  // namespace gallery
