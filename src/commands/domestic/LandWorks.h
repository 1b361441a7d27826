#pragma once
#include "commands/kit/Refusals.h"

class CRunningGame;
class IScreenManager;

namespace commands {

// The commands that spend rice or gold on the current country through one general, with the strategist's
// forecast: charity (rice for people loyalty), development (gold for land value) and flood control (gold
// for river works). The gold or rice is spent and the general marked whether the works succeed or not.
enum class EWorksKind : uint8_t { Charity, Develop, FloodControl };

// The refusal before the wizard opens: no rice (3014) or no gold (3004), then no general (3012).
SRefusal WorksRefusal(CRunningGame& game, EWorksKind kind);
void OnWorksCommand(CRunningGame& game, IScreenManager& screens, EWorksKind kind);

}  // namespace commands
