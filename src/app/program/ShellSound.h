#pragma once
#include "sound/CGameSoundService.h"

#include <memory>
#include <optional>
#include <string>

class IArchiveContentSource;
class IGameDataServices;

namespace platform {
class SettingsStore;
}

// The archive index whose content file holds music 66 and above (one stream set file per music).
constexpr uint32_t kFirstExtraBgmIndex = 66;
constexpr uint32_t kExtraBgmArchiveOffset = 409;

// The game's sound as the program starts it: the bank from archive resources 452 (header) and 453 (data),
// the music 0..65 from RES/B000.bin in the program's folder, the option bits from the data services, and
// music 66..1065 from the content file that replaces archive index music + 409, as the content source
// names it (the same path the archive reads; the program hands in the content bundles' registry). Nothing
// when the archive lacks the bank.
std::optional<sonel::CGameSoundService::SSetUp> MakeShellSoundSetUp(
    IGameDataServices& data, const std::string& moduleFolder, std::shared_ptr<platform::audio::IAudioSystem> system,
    IArchiveContentSource* contentSource = nullptr);
