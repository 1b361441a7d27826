/*
 * Stages two situations on the demo world and shoots the information screens that show them. Each
 * entry changes the world's game state first and builds its dialog afterwards, so the dialog
 * starts from the staged state. Every change is made in a world local to the entry, which is built
 * anew for each shot.
 */
#include "InfoScreenShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/info/CDlgInfoMap.h"
#include "commands/info/CInfoKousenDialog.h"
#include "commands/info/InfoBattleStage.h"
#include "data/SBattleFieldData.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "support/UiDriver.h"

namespace gallery {

std::vector<SGalleryEntry> InfoScreenEntries() {
    return {
        {"info_battle_situation",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // Corveth is attacked by Galdin's lord with Merrowin's lord beside him; Karnwy's lord helps.
             infotest::SStagedBattle staged;
             // The same number as the country handed to the dialog below; the two must agree for
             // the screen to show the staged battle.
             staged.state = 2;
             staged.attacker = 6;
             staged.defenderAlly = 9;
             staged.attackerAlly = 11;
             infotest::StageCarriedBattle(world.game, staged);
             commands::CInfoKousenDialog dialog(world.game, s.Screens(), world.game.Country(2));
             s.ShootModal(dialog, "info_battle_situation", commands::CInfoKousenDialog::kSlot);
         }},
        {"info_map",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // Cleared before the one country is added, so country 6 alone is known.
             ClearKnownCountries(world.game);
             RememberKnownCountry(world.game, 6);
             // A river down the middle and a castle behind it; Galdin's own troops and Brask's enter on the
             // edges.
             if (SBattleFieldData* field = world.game.BattleField(6)) {
                 // Cells are stored row by row, 13 to a row, so row * 13 + 6 is the middle column
                 // of 0 to 12; row 2 gives cell 32.
                 for (int row = 0; row < 12; ++row)
                     field->terrain[row * 13 + 6] = 4;
                 field->terrain[5 * 13 + 9] = 6;
                 field->terrain[3 * 13 + 2] = 1;
                 field->terrain[8 * 13 + 3] = 2;
                 field->placement[0 * 13 + 12] = 7;
                 // Cells 65 and 78: column 0 of rows 5 and 6, on the edge opposite the entry at
                 // column 12.
                 field->placement[5 * 13 + 0] = 4;
                 field->placement[6 * 13 + 0] = 4;
             }
             commands::CDlgInfoMap map(world.game, s.Screens(), world.game.Country(6));
             s.ShootModal(map, "info_map", commands::CDlgInfoMap::kSlot, {}, 40, {LAYOUT_BTLMAP});
         }},
    };
}

}  // namespace gallery
