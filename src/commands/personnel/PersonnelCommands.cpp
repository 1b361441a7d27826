/*
 * Maps a command id to the handler that carries it out, with the three rewards sharing one handler
 * told apart by kind.
 */
#include "commands/personnel/PersonnelCommands.h"

#include "app/screen/CScreenManager.h"
#include "commands/personnel/Appointments.h"
#include "commands/personnel/RewardCommands.h"
#include "commands/personnel/TransportCommand.h"
#include "commands/view/CommandIds.h"

namespace commands {

// True means that the id belongs here, not that anything was done: a command that is refused or
// cancelled by the player still returns true, so the caller must not read it as success.
bool RunPersonnelCommand(CRunningGame& game, CScreenManager& screens, int32_t id) {
    switch (id) {
    case ID_CMD_APPOINT_GOVERNOR: OnAppointGovernor(game, screens); return true;
    case ID_CMD_APPOINT_STRATEGIST: OnAppointStrategist(game, screens); return true;
    case ID_CMD_DISMISS_COMMANDER: OnDismissCommander(game, screens); return true;
    case ID_CMD_DISMISS_STRATEGIST: OnDismissStrategist(game, screens); return true;
    case ID_CMD_REWARD_GOLD: OnReward(game, screens, ERewardKind::Gold); return true;
    case ID_CMD_REWARD_HORSE: OnReward(game, screens, ERewardKind::Horse); return true;
    case ID_CMD_REWARD_BOOK: OnReward(game, screens, ERewardKind::Book); return true;
    case ID_CMD_TRANSPORT: OnTransport(game, screens); return true;
    default: return false;
    }
}

}  // namespace commands
