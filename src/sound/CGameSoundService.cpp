/*
 * Plays the game's sound effects and background music through one device with an effect player and
 * a music player. Init builds the device, the players, the effect bank and the main music set, and
 * calls Shutdown if a step fails. Effects occupy a fixed table of slots, whose cue handles are
 * held until stopped, displaced or found finished by Update. A music change starts at once or
 * waits in m_deferredBgm until Update finds the old stream ended. Update therefore has to be
 * called regularly for deferred music to start and finished slots to come free.
 */
#include "sound/CGameSoundService.h"

#include "engine/fs/CByteArrayInputStream.h"
#include "engine/fs/CSimpleFileInputStream.h"
#include "platform/settings/SettingsStore.h"
#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelSePlayer.h"
#include "sound/CSonelStrPlayer.h"
#include "sound/CSoundBankData.h"
#include "sound/CSoundDevice.h"
#include "sound/CSoundEffectManager.h"
#include "sound/CSoundStreamPlayer.h"
#include "sound/CSoundStreamset.h"
#include "sound/SonelApi.h"

#include <algorithm>

namespace sonel {

namespace {

constexpr const char* kSettingSection = "Halvane\\Dellmoor\\Sound Setting";
constexpr const char* kSettingName = "Sound";

// The music files are opened with the engine file system's normal priority.
constexpr uint32_t kBgmStreamPriority = 2;

}  // namespace

// Shared by all service objects; 1 means sound is off, and the play and stop calls then return
// false.
int& GetSoundOffSetting() {
    static int setting = 0;
    return setting;
}

int ReadSoundSetting(const platform::SettingsStore& store) {
    const std::optional<int32_t> value = store.ReadInt(kSettingSection, kSettingName);
    // A missing value or one other than 0 and 1 counts as 0: a stored 1 gives 1, a stored 7 gives
    // 0.
    return value && (*value == 0 || *value == 1) ? *value : 0;
}

bool WriteSoundSetting(platform::SettingsStore& store, int value) {
    return (value == 0 || value == 1) && store.WriteInt(kSettingSection, kSettingName, value);
}

void LoadSoundSetting(const platform::SettingsStore& store) { GetSoundOffSetting() = ReadSoundSetting(store); }

void SaveSoundSetting(platform::SettingsStore& store) { WriteSoundSetting(store, GetSoundOffSetting()); }

CGameSoundService::~CGameSoundService() { Shutdown(); }

bool CGameSoundService::InitSound() {
    // Without a source, or when it yields nothing, the call fails before Init and leaves a running
    // service untouched.
    std::optional<SSetUp> setUp = m_source ? m_source() : std::nullopt;
    return setUp && Init(std::move(*setUp));
}

bool CGameSoundService::Init(SSetUp setUp) {
    if (m_device != nullptr || m_mainSet != nullptr)
        Shutdown();
    // Held while SetSeVolume, SetBgmVolume and Shutdown lock it again on the same thread, so
    // m_lock must be a recursive mutex. PlayBgm relies on this too when it calls StopBgm.
    std::lock_guard lock(m_lock);
    m_setUp = std::move(setUp);
    // Read after the move, so the pointer refers to the system that m_setUp now owns. A system
    // passed in by pointer takes precedence.
    platform::audio::IAudioSystem* system = m_setUp.system != nullptr ? m_setUp.system : m_setUp.ownedSystem.get();
    if (!CreateSoundPlayers(system) || !LoadSeBank()) {
        Shutdown();
        return false;
    }
    // The blobs are copied into the bank's engine memory; the set-up's copies are not needed any more.
    m_setUp.bankHeader = {};
    m_setUp.bankData = {};
    m_mainSet = OpenBgmStreamSet(m_setUp.mainBgmPath);
    if (m_mainSet == nullptr) {
        Shutdown();
        return false;
    }
    // Must come before the volume calls, which do not reach the players while m_ready is false.
    m_ready = true;
    SetSeVolume(0.5f);
    SetBgmVolume(0.5f);
    ClearSlots();
    m_currentBgm = -1;
    return true;
}

// Stops at the first thing that cannot be made and leaves the earlier ones in place; Init's
// Shutdown releases them.
bool CGameSoundService::CreateSoundPlayers(platform::audio::IAudioSystem* system) {
    if (system == nullptr)
        return false;
    plume::S_SOUND_DEVICE_CONFIG deviceConfig;
    deviceConfig.speakerChannels = 2;
    deviceConfig.audioSystem = system;
    m_device = plume::CSoundDevice::Create(0, deviceConfig, nullptr);
    if (m_device == nullptr)
        return false;
    const SSePlayerConfig seConfig{0, 1, 1, 128, kSlots, 0};
    m_sePlayer = m_device->CreateSoundEffectManager(seConfig, nullptr);
    if (m_sePlayer == nullptr)
        return false;
    m_bgmPlayer = m_device->CreateStreamPlayer(nullptr);
    return m_bgmPlayer != nullptr;
}

bool CGameSoundService::LoadSeBank() {
    const std::vector<uint8_t>& headerBlob = m_setUp.bankHeader;
    const std::vector<uint8_t>& dataBlob = m_setUp.bankData;
    plume::CByteArrayInputStream stream;
    stream.Open(headerBlob.data(), 0, static_cast<uint32_t>(headerBlob.size()));
    plume::CSoundBankHeaderData* header = m_device->LoadBankHeader(&stream, nullptr);
    plume::CSoundBankData* data = nullptr;
    if (header != nullptr) {
        stream.Open(dataBlob.data(), 0, static_cast<uint32_t>(dataBlob.size()));
        data = m_device->LoadBankData(&stream, nullptr);
    }
    // SetBank runs only when both parts loaded. The references taken here are dropped below
    // whether or not it succeeds.
    const bool bound = header != nullptr && data != nullptr && m_sePlayer->SetBank(0, 0, header, data);
    // The player keeps its own references.
    if (header != nullptr)
        header->Release();
    if (data != nullptr)
        data->Release();
    return bound;
}

plume::CSoundStreamset* CGameSoundService::OpenBgmStreamSet(const std::string& path) {
    if (m_device == nullptr || path.empty())
        return nullptr;
    // The header and track table come from the stream; the tracks stay in the file.
    plume::CSimpleFileInputStream stream;
    if (!stream.Open(path.c_str(), 0, kBgmStreamPriority, 0))
        return nullptr;
    return m_device->LoadStreamset(&stream, path.c_str(), 0, nullptr);
}

CSonelDeviceCore* CGameSoundService::Device() const { return m_device != nullptr ? m_device->GetHandle() : nullptr; }

CSonelSePlayer* CGameSoundService::SePlayer() const {
    return m_sePlayer != nullptr ? m_sePlayer->GetHandle() : nullptr;
}

CSonelStrPlayer* CGameSoundService::BgmPlayer() const {
    return m_bgmPlayer != nullptr ? m_bgmPlayer->GetHandle() : nullptr;
}

void CGameSoundService::Shutdown() {
    // Cleared before waiting for the lock, so new calls turn back at once. A call such as PlaySe
    // that had already passed the test finds a null player once it gets the lock.
    m_ready = false;
    std::lock_guard lock(m_lock);
    DestroySoundPlayers();
    // A track still being read holds its set until the read ends.
    if (m_mainSet != nullptr)
        m_mainSet->Release();
    if (m_extraSet != nullptr)
        m_extraSet->Release();
    m_mainSet = m_extraSet = nullptr;
    m_deferredBgm = -1;
}

// Needs m_lock held. It leaves m_ready and the stream sets alone, since Update also uses it after
// a device error.
void CGameSoundService::DestroySoundPlayers() {
    // The players go before the device; the bank goes with the sound-effect player that reads it.
    if (m_bgmPlayer != nullptr)
        m_bgmPlayer->Release();
    if (m_sePlayer != nullptr)
        m_sePlayer->Release();
    if (m_device != nullptr)
        m_device->Release();
    m_bgmPlayer = nullptr;
    m_sePlayer = nullptr;
    m_device = nullptr;
    // The handles are dropped without a release because the player they belonged to is gone.
    ClearSlots();
    m_currentBgm = -1;
}

void CGameSoundService::ClearSlots() { m_slots.fill(SSeSlot{}); }

bool CGameSoundService::PlaySe(int id) {
    if (GetSoundOffSetting() == 1 || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_sePlayer == nullptr)
        return false;
    // Takes the first slot without a handle; a handle of 0 marks a slot as free.
    SSeSlot* slot = nullptr;
    for (SSeSlot& s : m_slots)
        if (s.handle == 0) {
            slot = &s;
            break;
        }
    if (slot == nullptr) {
        // Every slot is busy: one of the first 31 gives way (its cue ends with its own release time).
        slot = &m_slots[m_random.Integer(0, kSlots - 2)];
        StopSeCue(SePlayer(), slot->handle, 0, 0);
        ReleaseSeHandle(SePlayer(), slot->handle);
        *slot = SSeSlot{};
    }
    // Bit 0 of the option flags enables effects, and bit 1 enables music in StartBgm.
    if (!(m_setUp.optionFlags() & 0x01))
        return false;
    SSePlayRequest request;
    // The cue is the low byte of the id, while the slot keeps 16 bits: id 261 plays cue 5 and is
    // stored as 261, so StopSe and IsSePlaying need the same full id.
    request.cue = static_cast<uint8_t>(id & 0xFF);
    if (PlaySeCue(SePlayer(), 0, &request, &slot->handle) < 0)
        return false;
    slot->id = static_cast<int16_t>(id);
    return true;
}

// An id of -1 stops all effects. The result is that of the last cue stopped, and false when no
// slot matched.
bool CGameSoundService::StopSe(int id, int fadeMs) {
    if (GetSoundOffSetting() == 1 || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_sePlayer == nullptr)
        return false;
    const uint32_t mode = fadeMs != 0 ? 2 : 0;
    const uint32_t fade = fadeMs != 0 ? static_cast<uint32_t>(fadeMs) : 0;
    bool result = false;
    for (SSeSlot& slot : m_slots) {
        if (slot.handle == 0 || (id != -1 && slot.id != static_cast<int16_t>(id)))
            continue;
        result = StopSeCue(SePlayer(), slot.handle, mode, fade) >= 0;
        // When stopping everything, the first failure ends the loop and that slot keeps its
        // handle. For a single id the slot is released even if its stop failed.
        if (id == -1 && !result)
            break;
        ReleaseSeHandle(SePlayer(), slot.handle);
        slot = SSeSlot{};
    }
    return result;
}

bool CGameSoundService::IsSePlaying(int id) {
    if (GetSoundOffSetting() == 1 || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_sePlayer == nullptr)
        return false;
    for (const SSeSlot& slot : m_slots) {
        uint32_t state = 0;
        // Bit 0 of the state means still playing. A finished cue can keep its slot until the next
        // Update, so the handle alone is not enough.
        if (slot.handle != 0 && slot.id == static_cast<int16_t>(id) && GetSeCueState(SePlayer(), slot.handle, &state) >= 0 &&
            (state & 1))
            return true;
    }
    return false;
}

// Does not look at the sound-off setting, so a length can be had while sound is off; a failed
// query gives 0.
int CGameSoundService::GetSeLength(int id) {
    if (!m_ready)
        return 0;
    std::lock_guard lock(m_lock);
    uint32_t ms = 0;
    return GetSeCueLength(SePlayer(), 0, 0, static_cast<uint8_t>(id & 0xFF), 60, &ms) >= 0 ? static_cast<int>(ms) : 0;
}

// Needs m_lock held. A state query that fails counts as finished, so a stale handle cannot block a
// slot.
void CGameSoundService::ReleaseFinishedSeSlots() {
    for (SSeSlot& slot : m_slots) {
        if (slot.handle == 0)
            continue;
        uint32_t state = 0;
        if (GetSoundOffSetting() == 1 || GetSeCueState(SePlayer(), slot.handle, &state) < 0 || !(state & 1)) {
            if (m_sePlayer != nullptr)
                ReleaseSeHandle(SePlayer(), slot.handle);
            slot = SSeSlot{};
        }
    }
}

// True means the request was accepted, not that the track has started. While track 3 plays,
// PlayBgm(5, true, false) stores 5 in m_deferredBgm and fades 3 over 1000 ms; the first Update to
// find the stream ended starts 5.
bool CGameSoundService::PlayBgm(int index, bool loop, bool immediately) {
    if (GetSoundOffSetting() == 1 || index == -1 || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (index == m_currentBgm && loop == m_loop)
        return true;
    m_loop = loop;
    if (m_setUp.fastMode() || immediately) {
        m_deferredBgm = -1;
        StartBgm(static_cast<unsigned>(index), loop);
    } else {
        m_deferredBgm = index;
        // This also sets m_currentBgm to -1, so asking for the old track during its fade is
        // treated as a new request rather than as already playing.
        StopBgm(1000);
    }
    return true;
}

// Needs m_lock held. Indexes below kMainTracks are tracks of the main set; those up to kLastBgm
// each come from a file of their own, played from its track 0. A negative index such as -2 becomes
// a huge unsigned number, matches neither range and fails with a null set.
bool CGameSoundService::StartBgm(unsigned index, bool loop) {
    if (m_bgmPlayer == nullptr || !(m_setUp.optionFlags() & 0x02))
        return false;
    plume::CSoundStreamset* set = nullptr;
    uint32_t track = 0;
    if (index < kMainTracks) {
        set = m_mainSet;
        track = index;
    } else if (index <= kLastBgm) {
        // The previous extra set is let go before the next is opened, so the service holds at most
        // one.
        if (m_extraSet != nullptr)
            m_extraSet->Release();
        m_extraSet = nullptr;
        const std::string path = m_setUp.extraBgmPath ? m_setUp.extraBgmPath(static_cast<int>(index)) : std::string();
        m_extraSet = OpenBgmStreamSet(path);
        set = m_extraSet;
    }
    uint64_t offset = 0, end = 0;
    if (set == nullptr || !set->GetTrack(track, &offset, &end))
        return false;
    if (PlayStream(BgmPlayer(), set->GetFile(), offset, loop, 0, 0, end) < 0)
        return false;
    // Reached only when the stream was accepted; a failed start leaves the number as it was.
    m_currentBgm = static_cast<int>(index);
    return true;
}

bool CGameSoundService::StopBgm(int fadeMs) {
    if (GetSoundOffSetting() == 1 || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    // Cleared before the stop is tried, so no track counts as current even if the stop fails.
    m_currentBgm = -1;
    if (m_bgmPlayer == nullptr)
        return false;
    // A negative fade is raised to 0 before the conversion, which would otherwise make it a very
    // long one.
    const SStreamStopRequest request{0, static_cast<uint32_t>(std::max(fadeMs, 0)), 0};
    return StopStream(BgmPlayer(), &request) >= 0;
}

// Gives -1 while a deferred track waits for the old one to fade, as well as when nothing was
// started.
int CGameSoundService::GetCurrentBgm() {
    if (!m_ready)
        return -1;
    std::lock_guard lock(m_lock);
    return m_currentBgm;
}

// Needs m_lock held; bit 0 of the stream state means playing.
bool CGameSoundService::IsBgmPlayingLocked() {
    return m_bgmPlayer != nullptr && (GetStreamState(BgmPlayer()) & 1) != 0;
}

bool CGameSoundService::IsBgmPlaying() {
    if (!m_ready)
        return false;
    std::lock_guard lock(m_lock);
    return IsBgmPlayingLocked();
}

bool CGameSoundService::SetBgmVolume(float volume) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(volume >= 0.0f && volume <= 1.0f))
        return false;
    // Stored before the ready test, so false can also mean that the value was kept but not
    // applied.
    m_bgmVolume = volume;
    if (!m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_bgmPlayer != nullptr)
        SetStreamVolume(BgmPlayer(), volume, 0);
    return true;
}

bool CGameSoundService::SetSeVolume(float volume) {
    if (!(volume >= 0.0f && volume <= 1.0f))
        return false;
    m_seVolume = volume;
    if (!m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_sePlayer != nullptr)
        SetSePlayerVolume(SePlayer(), volume, 0);
    return true;
}

bool CGameSoundService::MuteSe(bool mute) {
    // m_seVolume is left unchanged by muting: at volume 0.7, muting sends 0.0 and unmuting sends
    // 0.7 again.
    const float level = mute ? 0.0f : m_seVolume;
    if (!(level >= 0.0f && level <= 1.0f) || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_sePlayer != nullptr)
        SetSePlayerVolume(SePlayer(), level, 0);
    return true;
}

void CGameSoundService::SuspendSound(bool suspend) {
    if (m_device != nullptr)
        SuspendDevice(Device(), suspend);
}

// With the setting at 1 nothing below runs, so a deferred track stays waiting until sound is on
// again.
void CGameSoundService::Update() {
    if (GetSoundOffSetting() == 1)
        return;
    {
        std::lock_guard lock(m_lock);
        if (m_deferredBgm != -1 && !IsBgmPlayingLocked()) {
            StartBgm(static_cast<unsigned>(m_deferredBgm), m_loop);
            // Cleared whether or not the start worked, so a track that cannot be opened is tried
            // once and not on each update.
            m_deferredBgm = -1;
        }
    }
    if (!m_ready)
        return;
    std::lock_guard lock(m_lock);
    if (m_device != nullptr) {
        // Afterwards m_device is null while m_ready stays true, so later calls pass the ready test
        // and rely on their player checks.
        if (m_device->GetHandle()->HasCriticalError())
            DestroySoundPlayers();  // silent for the rest of the run
        else
            UpdateDevice(Device(), 0);
    }
    // After a device error the slots are already empty, so this does nothing.
    ReleaseFinishedSeSlots();
}

}  // namespace sonel
