#pragma once
#include "platform/audio/IAudioEngine.h"
#include "sound/CSeRandom.h"
#include "sound/IGameSoundService.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class SettingsStore;
}

namespace plume {
class CSoundDevice;
class CSoundEffectManager;
class CSoundStreamPlayer;
class CSoundStreamset;
}  // namespace plume

namespace sonel {

class CSonelDeviceCore;
class CSonelSePlayer;
class CSonelStrPlayer;

// The sound-off setting (0 or 1): when 1, every call that plays, stops or asks about sound returns at once.
int& GetSoundOffSetting();
// The stored setting ("Sound" in the "Sound Setting" section): 0 or 1; 0 when missing or any other value.
int ReadSoundSetting(const platform::SettingsStore& store);
// Writes only 0 or 1.
bool WriteSoundSetting(platform::SettingsStore& store, int value);
void LoadSoundSetting(const platform::SettingsStore& store);
void SaveSoundSetting(platform::SettingsStore& store);

// The game's sound service, on the engine's sound objects (so it needs the engine system, with a file
// system for the music): device 0, one sound-effect player with the game's bank, one stream player for
// the music from the main stream set (tracks 0..65) and, for indices 66..1065, one extra stream set file
// each. All objects come from the engine system's allocator; the music files are read through its file
// system. Calls from the main thread and the render thread (Update) serialise on one re-entrant lock.
class CGameSoundService final : public IGameSoundService {
public:
    static constexpr int kSlots = 32;
    static constexpr int kMainTracks = 66;
    static constexpr int kLastBgm = 1065;

    struct SSetUp {
        platform::audio::IAudioSystem* system = nullptr;
        std::shared_ptr<platform::audio::IAudioSystem> ownedSystem;  // used when system is null
        std::vector<uint8_t> bankHeader;  // the "_HBW" blob
        std::vector<uint8_t> bankData;    // the "_DBW" blob
        // The stream set of music 0..65, as the engine file system names it (a host path resolves on drive C).
        std::string mainBgmPath;
        // The stream set file of a music index above 65 (its content file); empty when there is none.
        std::function<std::string(int index)> extraBgmPath;
        // The campaign option bits: 0x01 sound effects on, 0x02 music on.
        std::function<uint32_t()> optionFlags = [] { return 0x3u; };
        std::function<bool()> fastMode = [] { return false; };
    };

    // What InitSound starts from; nothing when the bank or the music cannot be had.
    using SetUpSource = std::function<std::optional<SSetUp>()>;

    CGameSoundService() = default;
    explicit CGameSoundService(SetUpSource source) : m_source(std::move(source)) {}
    ~CGameSoundService() override;

    bool InitSound() override;
    void ShutdownSound() override { Shutdown(); }

    // False when there is no engine system, or the device, the players, the bank or the main stream set
    // cannot be had (then nothing is left running and every call fails quietly).
    bool Init(SSetUp setUp);
    void Shutdown();
    bool IsReady() const { return m_ready; }

    void Update() override;
    bool PlaySe(int id) override;
    bool StopSe(int id, int fadeMs) override;
    bool IsSePlaying(int id) override;
    int GetSeLength(int id) override;
    bool PlayBgm(int index, bool loop, bool immediately) override;
    bool StopBgm(int fadeMs) override;
    int GetCurrentBgm() override;
    bool IsBgmPlaying() override;
    bool SetBgmVolume(float volume) override;
    bool SetSeVolume(float volume) override;
    float GetBgmVolume() const override { return m_bgmVolume; }
    float GetSeVolume() const override { return m_seVolume; }
    bool MuteSe(bool mute) override;
    void SuspendSound(bool suspend) override;

    // What tests look at.
    CSonelDeviceCore* Device() const;
    CSonelSePlayer* SePlayer() const;
    bool HasPlayers() const { return m_sePlayer != nullptr && m_bgmPlayer != nullptr; }

private:
    struct SSeSlot {
        uint32_t handle = 0;
        int16_t id = -1;
    };

    CSonelStrPlayer* BgmPlayer() const;
    bool CreateSoundPlayers(platform::audio::IAudioSystem* system);
    bool LoadSeBank();
    plume::CSoundStreamset* OpenBgmStreamSet(const std::string& path);
    bool StartBgm(unsigned index, bool loop);
    void DestroySoundPlayers();
    void ReleaseFinishedSeSlots();
    void ClearSlots();
    bool IsBgmPlayingLocked();

    std::recursive_mutex m_lock;
    SetUpSource m_source;
    bool m_ready = false;
    SSetUp m_setUp;
    plume::CSoundDevice* m_device = nullptr;
    plume::CSoundEffectManager* m_sePlayer = nullptr;
    plume::CSoundStreamPlayer* m_bgmPlayer = nullptr;
    plume::CSoundStreamset* m_mainSet = nullptr;
    plume::CSoundStreamset* m_extraSet = nullptr;
    int m_currentBgm = -1;
    int m_deferredBgm = -1;
    bool m_loop = false;
    float m_bgmVolume = 0.0f;
    float m_seVolume = 0.0f;
    std::array<SSeSlot, kSlots> m_slots{};
    CSeRandom m_random;  // slot choice; never the rules' generators
};

}  // namespace sonel
