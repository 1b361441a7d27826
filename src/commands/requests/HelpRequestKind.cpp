/*
 * Holds the fixed record of each request and works out from the battle's target and the current
 * influence which request is running.
 */
#include "commands/requests/HelpRequestKind.h"

#include "game/CRunningGame.h"

namespace commands {

namespace {

constexpr SHelpRequestKind kProtectRequest{1881, 213, 1882, 4, false};
constexpr SHelpRequestKind kTogetherRequest{1879, 214, 1880, 5, true};

}  // namespace

const SHelpRequestKind& HelpRequestKindOf(EHelpRequest request) {
    return request == EHelpRequest::Protect ? kProtectRequest : kTogetherRequest;
}

EHelpRequest CurrentHelpRequest(CRunningGame& game) {
    const SCountryData* target = game.battle.country;
    const SInfluenceData* current = game.turn.currentInfluence;
    // Without a target or a current influence there is no ownership to compare, and the answer
    // falls through to Together.
    if (target != nullptr && current != nullptr && game.OwnerOf(target) == current)
        return EHelpRequest::Protect;
    return EHelpRequest::Together;
}

}  // namespace commands
