/*
 * Maps a command id of the command view to the handler that runs it, passing on the game and the
 * screens unchanged.
 */
#include "commands/envoy/EnvoyCommands.h"

#include "commands/diplomacy/DiplomacyCommands.h"
#include "commands/diplomacy/StratagemCommands.h"
#include "commands/envoy/RecruitCommands.h"
#include "commands/view/CommandIds.h"

namespace commands {

// True means that the id belongs to this group, whether or not the player went through with the
// command inside the handler. A new envoy command needs its own case here, or its id falls to the
// default and the caller is told that it was not handled.
bool RunEnvoyCommand(CRunningGame& game, CScreenManager& screens, int32_t id) {
    switch (id) {
    case ID_CMD_APPOINTMENT: OnRecruitCommand(game, screens); return true;
    case ID_CMD_SEARCH: OnSearch(game, screens); return true;
    case ID_CMD_ALLIANCE: OnAlliance(game, screens); return true;
    case ID_CMD_DEMAND_SURRENDER: OnDemandSurrender(game, screens); return true;
    case ID_CMD_COMMON_FRONT: OnCommonFront(game, screens); return true;
    case ID_CMD_GIFT: OnGift(game, screens); return true;
    case ID_CMD_STOP_ALLIANCE: OnStopAlliance(game, screens); return true;
    case ID_CMD_FORGED_LETTER: OnForgedLetter(game, screens); return true;
    case ID_CMD_TIGER_WOLF: OnTigerWolf(game, screens); return true;
    case ID_CMD_SOW_DISCORD: OnSowDiscord(game, screens); return true;
    case ID_CMD_AMBUSH_CHECK: OnAmbushCheck(game, screens); return true;
    case ID_CMD_AMBUSH_INFILTRATE: OnAmbushInfiltrate(game, screens); return true;
    case ID_CMD_AMBUSH_WITHDRAW: OnAmbushWithdraw(game, screens); return true;
    case ID_CMD_TWO_TIGERS: OnTwoTigers(game, screens); return true;
    default: return false;
    }
}

}  // namespace commands
