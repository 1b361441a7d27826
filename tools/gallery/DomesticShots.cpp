#include "DomesticShots.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/MessageTable.h"
#include "commands/domestic/CGeneralAmountWizard.h"
#include "commands/military/CDlgBuildFortress.h"
#include "commands/military/CSoldierWizards.h"
#include "data/CScenarioImage.h"
#include "data/SBattleFieldData.h"
#include "game/CRunningGame.h"
#include "game/GameImages.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace gallery {

namespace domestic_shots {

constexpr uint32_t kDomesticScenarioResource = 150;
constexpr uint32_t kDomesticMessagesResource = 135;

// The demo scenario as a running game with the first ruler in command at home, with the message file.
class CDomesticWorld {
public:
    explicit CDomesticWorld(CGalleryStage& stage) {
        std::vector<uint8_t> bytes;
        if (stage.Screens().ReadResource(kDomesticMessagesResource, bytes))
            m_messages = LoadMessageTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
        auto image = std::make_unique<CScenarioImage>();
        if (!stage.Screens().ReadResource(kDomesticScenarioResource, bytes))
            return;
        std::memcpy(image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
        if (UnpackIntoRunningGame(*image, game, true) != EImageFault::None)
            return;
        game.turn.humanFlags[0] = 1;
        game.turn.currentInfluence = game.Influence(0);
        game.turn.currentRuler = game.Influence(0)->ruler;
        game.turn.currentCountry = game.Country(0);
        m_ready = true;
    }
    ~CDomesticWorld() {
        if (m_messages)
            FreeMessageTable();
    }
    CDomesticWorld(const CDomesticWorld&) = delete;
    CDomesticWorld& operator=(const CDomesticWorld&) = delete;

    bool Ready() const { return m_ready; }
    CRunningGame game;

private:
    bool m_messages = false;
    bool m_ready = false;
};

// A battlefield with a few hexes of each kind, so that the picker shows more than a plain.
void PaintDomesticField(SBattleFieldData& field) {
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i)
        field.terrain[i] = static_cast<uint8_t>((i * 7) % 11 == 0 ? 1 + (i % 4) : 0);
    // The first two neighbours' entry hexes on the left and right edges.
    for (int row = 4; row < 7; ++row) {
        field.placement[row * BATTLE_MAP_COLUMNS] = 2;
        field.placement[row * BATTLE_MAP_COLUMNS + BATTLE_MAP_COLUMNS - 1] = 3;
    }
}

}  // namespace domestic_shots

std::vector<SGalleryEntry> DomesticEntries() {
    using domestic_shots::CDomesticWorld;
    return {
        {"charity_general_page",
         [](CGalleryStage& s) {
             CDomesticWorld world(s);
             if (!world.Ready())
                 return;
             commands::CGeneralPage::SSpec general;
             general.messageLine = 1816;
             general.highlight = {128};
             commands::CAmountPage::SSpec amount;
             amount.messageLine = 1817;
             commands::CGeneralAmountWizard wizard(std::make_unique<commands::CGeneralPage>(world.game, general),
                                                   std::make_unique<commands::CAmountPage>(amount));
             s.ShootModal(wizard, "charity_general_page", LAYOUT_MOVE_BUSYOU);
         }},
        {"conscription_distribution",
         [](CGalleryStage& s) {
             CDomesticWorld world(s);
             if (!world.Ready())
                 return;
             commands::CConscriptionWizard wizard(world.game, 100);
             s.ShootModal(
                 wizard, "conscription_distribution", LAYOUT_MOVE_BUSYOU_02,
                 [&](int frame) {
                     if (frame == 5)
                         wizard.GeneralPage().Conscript(world.game.Country(0)->governor, 10);
                 },
                 40);
         }},
        {"fortress_site_picker",
         [](CGalleryStage& s) {
             CDomesticWorld world(s);
             if (!world.Ready())
                 return;
             SBattleFieldData& field = *world.game.BattleField(0);
             domestic_shots::PaintDomesticField(field);
             commands::CDlgBuildFortress picker(world.game, s.Screens(), *world.game.Country(0), field);
             s.ShootModal(picker, "fortress_site_picker", commands::CDlgBuildFortress::kSlot, {}, 40,
                          {LAYOUT_BTLMAP, LAYOUT_BTLBG});
         }},
        {"fortress_site_refused",
         [](CGalleryStage& s) {
             CDomesticWorld world(s);
             if (!world.Ready())
                 return;
             SBattleFieldData& field = *world.game.BattleField(0);
             domestic_shots::PaintDomesticField(field);
             field.terrain[3 * 13 + 4] = 3;
             commands::CDlgBuildFortress picker(world.game, s.Screens(), *world.game.Country(0), field);
             s.ShootModal(
                 picker, "fortress_site_refused", commands::CDlgBuildFortress::kSlot,
                 [&](int frame) {
                     if (frame == 10)
                         picker.PickHex(4, 3, true);
                 },
                 40, {LAYOUT_BTLMAP, LAYOUT_BTLBG});
         }},
    };
}

}  // namespace gallery
