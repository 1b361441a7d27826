#include "CommandListShots.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/MessageTable.h"
#include "commands/info/CCountryInfoWizard.h"
#include "commands/info/CGeneralInfoWizard.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "data/CScenarioImage.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/GameImages.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace gallery {

namespace list_shots {

constexpr uint32_t kScenarioResource = 150;
constexpr uint32_t kMessagesResource = 135;

// The demo scenario as a running game with the first ruler in command at home, and the message file the
// command screens read, for one entry.
class CDemoCommandWorld {
public:
    explicit CDemoCommandWorld(CGalleryStage& stage) {
        std::vector<uint8_t> bytes;
        if (stage.Screens().ReadResource(kMessagesResource, bytes))
            m_messages = LoadMessageTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
        auto image = std::make_unique<CScenarioImage>();
        if (!stage.Screens().ReadResource(kScenarioResource, bytes))
            return;
        std::memcpy(image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
        if (UnpackIntoRunningGame(*image, game, true) != EImageFault::None)
            return;
        game.turn.humanFlags[0] = 1;
        game.turn.currentInfluence = game.Influence(0);
        game.turn.currentRuler = game.Influence(0)->ruler;
        game.turn.currentCountry = game.Country(0);
        ClearKnownCountries(game);
        ClearKnownGenerals(game);
        m_ready = true;
    }
    ~CDemoCommandWorld() {
        if (m_messages)
            FreeMessageTable();
    }
    CDemoCommandWorld(const CDemoCommandWorld&) = delete;
    CDemoCommandWorld& operator=(const CDemoCommandWorld&) = delete;

    bool Ready() const { return m_ready; }
    CRunningGame game;

private:
    bool m_messages = false;
    bool m_ready = false;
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
                     if (frame == 40)
                         s.Shoot("general_info_list", LAYOUT_MOVE_BUSYOU_02);
                     if (frame == 41)
                         s.Ui().ClickPane(LAYOUT_MOVE_BUSYOU_02, "BTN_WIZ_NEXT");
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
