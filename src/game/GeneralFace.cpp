/*
 * Looks up a face id, turning away negative numbers before the unsigned cast.
 */
#include "game/GeneralFace.h"

#include "game/CRunningGame.h"

int32_t GeneralFaceId(CRunningGame& game, int32_t general) {
    if (general < 0)
        return -1;
    const SGeneralData* record = game.General(static_cast<uint32_t>(general));
    return record != nullptr ? record->faceId : -1;
}
