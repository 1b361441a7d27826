/*
 * Turns a command id into one handler call through a single switch. The three works share
 * OnWorksCommand and the four trades share OnMerchantCommand, told apart by the kind passed along,
 * while the remaining commands have a handler each.
 */
#include "commands/domestic/DomesticCommands.h"

#include "app/screen/CScreenManager.h"
#include "commands/domestic/LandWorks.h"
#include "commands/domestic/MerchantCommands.h"
#include "commands/military/MilitaryCommands.h"
#include "commands/view/CommandIds.h"

namespace commands {

// True means only that the id was recognised: the handlers' outcome is not passed back, so a work
// that is refused or cancelled also gives true.
bool RunDomesticCommand(CRunningGame& game, CScreenManager& screens, int32_t id) {
    switch (id) {
    case ID_CMD_CHARITY: OnWorksCommand(game, screens, EWorksKind::Charity); return true;
    case ID_CMD_DEVELOP: OnWorksCommand(game, screens, EWorksKind::Develop); return true;
    case ID_CMD_FLOOD_CONTROL: OnWorksCommand(game, screens, EWorksKind::FloodControl); return true;
    case ID_CMD_BUY_ARMS: OnMerchantCommand(game, screens, EMerchantKind::BuyArms); return true;
    case ID_CMD_BUY_HORSE: OnMerchantCommand(game, screens, EMerchantKind::BuyHorses); return true;
    case ID_CMD_BUY_RICE: OnMerchantCommand(game, screens, EMerchantKind::BuyRice); return true;
    case ID_CMD_SELL_RICE: OnMerchantCommand(game, screens, EMerchantKind::SellRice); return true;
    case ID_CMD_CONSCRIPT: OnConscript(game, screens); return true;
    case ID_CMD_REORGANIZE: OnReorganize(game, screens); return true;
    case ID_CMD_DRILL: OnDrill(game, screens); return true;
    case ID_CMD_BUILD_FORTRESS: OnBuildFortress(game, screens); return true;
    default: return false;
    }
}

}  // namespace commands
