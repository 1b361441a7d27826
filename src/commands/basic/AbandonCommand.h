#pragma once
#include "commands/kit/Refusals.h"

#include <cstdint>

class CRunningGame;

namespace commands {

struct SCommandContext;

// Whether the current influence takes part in a battle: one of its countries is attacked, it attacks a
// country, or it is a side of a battle carried over in an attacked country.
bool IsInfluenceInBattle(CRunningGame& game);
// Every country of the current influence after its first (those under attack excepted) is given up: its
// generals are freed there and it belongs to nobody.
void ReleaseOtherCountries(CRunningGame& game);

// What the ruler takes on the road.
struct SLeaveResult {
    uint32_t soldiers = 0;
    uint32_t gold = 0;
    uint32_t rice = 0;
};
// The ruler leaves the current country: with his generals (each keeping a fifth of his soldiers, all
// following him) or alone (the others freed there); he carries gold and rice by the soldiers he keeps, and
// the country belongs to nobody.
SLeaveResult LeaveCountry(CRunningGame& game, bool takeGenerals);

// The abandon command's refusals: the ruler must govern the current country, and no battle of the
// influence may be going on.
SRefusal AbandonRefusal(CRunningGame& game);
// Abandon: asks, asks whether the generals come along when there are any, gives up every country and
// leaves the ruler's own; from the next ruler pass the influence wanders.
void OnAbandon(SCommandContext& context);

}  // namespace commands
