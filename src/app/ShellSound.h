#pragma once
#include "sound/CGameSoundService.h"

#include <memory>
#include <optional>
#include <string>

class IGameDataServices;

// The game's sound as the program starts it: the bank from archive resources 452 (header) and 453 (data),
// the music 0..65 from RES/B000.bin in the program's folder, the option bits from the data services.
// Nothing when the archive lacks the bank.
// Partial: music 66 and above (one stream set file per content) has no file yet.
std::optional<sonel::CGameSoundService::SSetUp> MakeShellSoundSetUp(
    IGameDataServices& data, const std::string& moduleFolder, std::shared_ptr<platform::audio::IAudioSystem> system);
