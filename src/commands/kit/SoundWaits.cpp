#include "commands/kit/SoundWaits.h"

#include "game/CRunningGame.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "sound/IGameSoundService.h"

namespace commands {

namespace {

constexpr uint32_t kTicksPerWait = 2;
// A short effect ends well inside this many waits (about 3.6 s at 15 ms a tick).
constexpr int kMaxWaits = 120;

}  // namespace

sonel::IGameSoundService* ScreensSound() {
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    return services != nullptr ? services->GetSound() : nullptr;
}

bool IsSeSounding(int id) {
    sonel::IGameSoundService* sound = ScreensSound();
    return sound != nullptr && sound->IsSePlaying(id);
}

void WaitForSeToEnd(CRunningGame& game, int id) {
    for (int wait = 0; wait < kMaxWaits && IsSeSounding(id); ++wait)
        game.WaitFixTicks(kTicksPerWait);
}

}  // namespace commands
