/*
 * Gathers what the sound service needs to start. Both bank resources are loaded first, and if
 * either is missing the work ends there. The callbacks run later and hold the data services and
 * content source without owning them, so both must outlive the set-up.
 */
#include "app/program/ShellSound.h"

#include "data/IArchiveContentSource.h"
#include "data/IGameDataServices.h"

namespace {

constexpr uint32_t kBankHeaderResource = 452;
constexpr uint32_t kBankDataResource = 453;

}  // namespace

std::optional<sonel::CGameSoundService::SSetUp> MakeShellSoundSetUp(
    IGameDataServices& data, const std::string& moduleFolder, std::shared_ptr<platform::audio::IAudioSystem> system,
    IArchiveContentSource* contentSource) {
    sonel::CGameSoundService::SSetUp setUp;
    if (!data.LoadArchiveResource(kBankHeaderResource, setUp.bankHeader) ||
        !data.LoadArchiveResource(kBankDataResource, setUp.bankData))
        return std::nullopt;
    setUp.ownedSystem = std::move(system);
    setUp.mainBgmPath = moduleFolder + "RES/B000.bin";
    // Music 70 asks for archive index 479; a number out of range or a missing source gives an
    // empty path.
    setUp.extraBgmPath = [contentSource](int index) {
        std::string path;
        if (contentSource == nullptr || index < static_cast<int>(kFirstExtraBgmIndex) ||
            index > sonel::CGameSoundService::kLastBgm ||
            !contentSource->GetContentFilePath(static_cast<uint32_t>(index) + kExtraBgmArchiveOffset, path))
            return std::string();
        return path;
    };
    setUp.optionFlags = [&data] { return static_cast<uint32_t>(data.GetOptionFlags()); };
    return setUp;
}

