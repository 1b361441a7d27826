#include "sound/CGameSoundService.h"

#include "platform/settings/SettingsStore.h"
#include "sound/CBgmStreamSet.h"
#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelSePlayer.h"
#include "sound/CSonelStrPlayer.h"
#include "sound/SonelApi.h"

#include <algorithm>
#include <cstdlib>

namespace sonel {

namespace {

constexpr const char* kSettingSection = "Halvane\\Dellmoor\\Sound Setting";
constexpr const char* kSettingName = "Sound";

constexpr size_t kAlignment = 64;

CGameSoundService::Memory Allocate(size_t size) {
    return CGameSoundService::Memory(static_cast<std::byte*>(std::aligned_alloc(kAlignment, (size + kAlignment - 1) / kAlignment * kAlignment)));
}

}  // namespace

int& GetSoundOffSetting() {
    static int setting = 0;
    return setting;
}

int ReadSoundSetting(const platform::SettingsStore& store) {
    const std::optional<int32_t> value = store.ReadInt(kSettingSection, kSettingName);
    return value && (*value == 0 || *value == 1) ? *value : 0;
}

bool WriteSoundSetting(platform::SettingsStore& store, int value) {
    return (value == 0 || value == 1) && store.WriteInt(kSettingSection, kSettingName, value);
}

void LoadSoundSetting(const platform::SettingsStore& store) { GetSoundOffSetting() = ReadSoundSetting(store); }

void SaveSoundSetting(platform::SettingsStore& store) { WriteSoundSetting(store, GetSoundOffSetting()); }

CGameSoundService::~CGameSoundService() { Shutdown(); }

bool CGameSoundService::InitSound() {
    std::optional<SSetUp> setUp = m_source ? m_source() : std::nullopt;
    return setUp && Init(std::move(*setUp));
}

bool CGameSoundService::Init(SSetUp setUp) {
    if (m_device != nullptr || m_mainSet != nullptr)
        Shutdown();
    std::lock_guard lock(m_lock);
    m_setUp = std::move(setUp);
    const auto fail = [this] {
        Shutdown();
        return false;
    };

    const SDeviceConfig deviceConfig{0, 0, 2, 0, 0};
    const size_t deviceSize = GetDeviceRequiredSize(deviceConfig);
    m_deviceMemory = Allocate(deviceSize);
    platform::audio::IAudioSystem* system = m_setUp.system != nullptr ? m_setUp.system : m_setUp.ownedSystem.get();
    if (system == nullptr || CreateDevice(&m_device, deviceConfig, m_deviceMemory.get(), deviceSize, system) < 0)
        return fail();
    const SSePlayerConfig seConfig{0, 1, 1, 128, kSlots, 0};
    const size_t seSize = GetSePlayerRequiredSize(seConfig);
    m_seMemory = Allocate(seSize);
    if (CreateSePlayer(&m_sePlayer, m_device, seConfig, m_seMemory.get(), seSize) < 0)
        return fail();
    const SStreamPlayerConfig bgmConfig{};
    const size_t bgmSize = GetStreamPlayerRequiredSize(bgmConfig);
    m_bgmMemory = Allocate(bgmSize);
    if (CreateStreamPlayer(&m_bgmPlayer, m_device, bgmConfig, m_bgmMemory.get(), bgmSize) < 0)
        return fail();

    if (!m_bank.Attach(m_setUp.bankHeader, m_setUp.bankData) || SetSeBank(m_sePlayer, 0, 0, &m_bank) < 0)
        return fail();
    m_mainSet = CBgmStreamSet::Create(m_setUp.mainBgmPath);
    if (m_mainSet == nullptr)
        return fail();

    m_ready = true;
    SetSeVolume(0.5f);
    SetBgmVolume(0.5f);
    ClearSlots();
    m_currentBgm = -1;
    return true;
}

void CGameSoundService::Shutdown() {
    m_ready = false;
    std::lock_guard lock(m_lock);
    DestroySoundPlayers();
    if (m_mainSet != nullptr)
        m_mainSet->ReleaseOwner();
    if (m_extraSet != nullptr)
        m_extraSet->ReleaseOwner();
    m_mainSet = m_extraSet = nullptr;
    m_deferredBgm = -1;
}

void CGameSoundService::DestroySoundPlayers() {
    // The players go before the device; the bank after the player that reads it.
    DestroyStreamPlayer(m_bgmPlayer);
    DestroySePlayer(m_sePlayer);
    DestroyDevice(m_device);
    m_bgmPlayer = nullptr;
    m_sePlayer = nullptr;
    m_device = nullptr;
    m_bank.Detach();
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
    SSeSlot* slot = nullptr;
    for (SSeSlot& s : m_slots)
        if (s.handle == 0) {
            slot = &s;
            break;
        }
    if (slot == nullptr) {
        // Every slot is busy: one of the first 31 gives way (its cue ends with its own release time).
        slot = &m_slots[m_random.Integer(0, kSlots - 2)];
        StopSeCue(m_sePlayer, slot->handle, 0, 0);
        ReleaseSeHandle(m_sePlayer, slot->handle);
        *slot = SSeSlot{};
    }
    if (!(m_setUp.optionFlags() & 0x01))
        return false;
    SSePlayRequest request;
    request.cue = static_cast<uint8_t>(id & 0xFF);
    if (PlaySeCue(m_sePlayer, 0, &request, &slot->handle) < 0)
        return false;
    slot->id = static_cast<int16_t>(id);
    return true;
}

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
        result = StopSeCue(m_sePlayer, slot.handle, mode, fade) >= 0;
        if (id == -1 && !result)
            break;
        ReleaseSeHandle(m_sePlayer, slot.handle);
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
        if (slot.handle != 0 && slot.id == static_cast<int16_t>(id) && GetSeCueState(m_sePlayer, slot.handle, &state) >= 0 &&
            (state & 1))
            return true;
    }
    return false;
}

int CGameSoundService::GetSeLength(int id) {
    if (!m_ready)
        return 0;
    std::lock_guard lock(m_lock);
    uint32_t ms = 0;
    return GetSeCueLength(m_sePlayer, 0, 0, static_cast<uint8_t>(id & 0xFF), 60, &ms) >= 0 ? static_cast<int>(ms) : 0;
}

void CGameSoundService::ReleaseFinishedSeSlots() {
    for (SSeSlot& slot : m_slots) {
        if (slot.handle == 0)
            continue;
        uint32_t state = 0;
        if (GetSoundOffSetting() == 1 || GetSeCueState(m_sePlayer, slot.handle, &state) < 0 || !(state & 1)) {
            if (m_sePlayer != nullptr)
                ReleaseSeHandle(m_sePlayer, slot.handle);
            slot = SSeSlot{};
        }
    }
}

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
        StopBgm(1000);
    }
    return true;
}

bool CGameSoundService::StartBgm(unsigned index, bool loop) {
    if (m_bgmPlayer == nullptr || !(m_setUp.optionFlags() & 0x02))
        return false;
    CBgmStreamSet* set = nullptr;
    uint32_t track = 0;
    if (index < kMainTracks) {
        set = m_mainSet;
        track = index;
    } else if (index <= kLastBgm) {
        if (m_extraSet != nullptr)
            m_extraSet->ReleaseOwner();
        m_extraSet = nullptr;
        const std::string path = m_setUp.extraBgmPath ? m_setUp.extraBgmPath(static_cast<int>(index)) : std::string();
        if (!path.empty())
            m_extraSet = CBgmStreamSet::Create(path);
        set = m_extraSet;
    }
    uint64_t offset = 0, end = 0;
    if (set == nullptr || !set->GetTrack(track, &offset, &end))
        return false;
    if (PlayStream(m_bgmPlayer, set, offset, loop, 0, 0, end) < 0)
        return false;
    m_currentBgm = static_cast<int>(index);
    return true;
}

bool CGameSoundService::StopBgm(int fadeMs) {
    if (GetSoundOffSetting() == 1 || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    m_currentBgm = -1;
    if (m_bgmPlayer == nullptr)
        return false;
    const SStreamStopRequest request{0, static_cast<uint32_t>(std::max(fadeMs, 0)), 0};
    return StopStream(m_bgmPlayer, &request) >= 0;
}

int CGameSoundService::GetCurrentBgm() {
    if (!m_ready)
        return -1;
    std::lock_guard lock(m_lock);
    return m_currentBgm;
}

bool CGameSoundService::IsBgmPlayingLocked() {
    return m_bgmPlayer != nullptr && (GetStreamState(m_bgmPlayer) & 1) != 0;
}

bool CGameSoundService::IsBgmPlaying() {
    if (!m_ready)
        return false;
    std::lock_guard lock(m_lock);
    return IsBgmPlayingLocked();
}

bool CGameSoundService::SetBgmVolume(float volume) {
    if (!(volume >= 0.0f && volume <= 1.0f))
        return false;
    m_bgmVolume = volume;
    if (!m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_bgmPlayer != nullptr)
        SetStreamVolume(m_bgmPlayer, volume, 0);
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
        SetSePlayerVolume(m_sePlayer, volume, 0);
    return true;
}

bool CGameSoundService::MuteSe(bool mute) {
    const float level = mute ? 0.0f : m_seVolume;
    if (!(level >= 0.0f && level <= 1.0f) || !m_ready)
        return false;
    std::lock_guard lock(m_lock);
    if (m_sePlayer != nullptr)
        SetSePlayerVolume(m_sePlayer, level, 0);
    return true;
}

void CGameSoundService::SuspendSound(bool suspend) {
    if (m_device != nullptr)
        SuspendDevice(m_device, suspend);
}

void CGameSoundService::Update() {
    if (GetSoundOffSetting() == 1)
        return;
    {
        std::lock_guard lock(m_lock);
        if (m_deferredBgm != -1 && !IsBgmPlayingLocked()) {
            StartBgm(static_cast<unsigned>(m_deferredBgm), m_loop);
            m_deferredBgm = -1;
        }
    }
    if (!m_ready)
        return;
    std::lock_guard lock(m_lock);
    if (m_device != nullptr) {
        if (m_device->HasCriticalError())
            DestroySoundPlayers();  // silent for the rest of the run
        else
            UpdateDevice(m_device, 0);
    }
    ReleaseFinishedSeSlots();
}

}  // namespace sonel
