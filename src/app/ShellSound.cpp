/*
 * Reads the sound bank at once but leaves the option flags to a callback, which asks the data
 * services anew at each call.
 */
#include "app/ShellSound.h"

#include "data/IGameDataServices.h"

namespace {

constexpr uint32_t kBankHeaderResource = 452;
constexpr uint32_t kBankDataResource = 453;

}  // namespace

std::optional<sonel::CGameSoundService::SSetUp> MakeShellSoundSetUp(
    IGameDataServices& data, const std::string& moduleFolder, std::shared_ptr<platform::audio::IAudioSystem> system) {
    sonel::CGameSoundService::SSetUp setUp;
    if (!data.LoadArchiveResource(kBankHeaderResource, setUp.bankHeader) ||
        !data.LoadArchiveResource(kBankDataResource, setUp.bankData))
        return std::nullopt;
    setUp.ownedSystem = std::move(system);
    setUp.mainBgmPath = moduleFolder + "RES/B000.bin";
    // Captures data by reference, so the data services must outlive every copy of this callback.
    setUp.optionFlags = [&data] { return static_cast<uint32_t>(data.GetOptionFlags()); };
    return setUp;
}
