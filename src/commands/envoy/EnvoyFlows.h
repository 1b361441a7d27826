#pragma once
#include "commands/envoy/EnvoyFlow.h"

namespace commands {

// The envoy commands that share the flow, each one row of the table.
enum class EEnvoyFlow : uint8_t {
    Alliance,
    Surrender,
    JointFront,
    Gift,
    ForgedLetter,
    TigerWolf,
    SowDiscord,
    SleeperCheck,
};

const SEnvoyFlowSpec& EnvoyFlowSpec(EEnvoyFlow flow);

// The chance that the ruler surrenders his capital to us: none while any country is attacked, when he holds
// more than one country, when a neighbour of his capital belongs to nobody, or when our troops bordering
// his capital (hundreds, a sixth, at most 2,000 - 500 x level) are fewer than his capital's.
int32_t CalcSurrenderChance(CRunningGame& game, const SInfluenceData* target);

}  // namespace commands
