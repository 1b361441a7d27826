#pragma once
#include "sound/CSeCue.h"
#include "sound/CSeRandom.h"
#include "sound/CSeVoice.h"
#include "sound/IDevicePlayers.h"
#include "sound/SLinearRamp.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace sonel {

class CSonelDeviceCore;
class CSoundBank;

struct SSePlayerConfig {
    uint32_t reserved = 0;
    uint32_t rows = 1;          // 1..64
    uint32_t columns = 1;       // 1..16
    uint32_t voices = 128;      // 1..128
    uint32_t playEntries = 32;
    uint32_t extraEntries = 0;  // together with the play entries 1..240
};

struct SSePlayRequest {
    uint8_t row = 0;
    uint8_t column = 0;
    uint8_t cue = 0;
    uint8_t note = 60;          // 60: untransposed; semitones from it
    float volume = 1.0f;
    float pitchOffset = 0.0f;   // octaves
    float sendScale = 1.0f;     // with SE_PLAY_SEND_SCALE: 0..10
    uint32_t cutOff = 0;        // Hz, 0 none
    float spare = 0.0f;
    uint8_t outputCode = 0;     // 0: the bank's default
    uint32_t startOffsetMs = 0;
    float panOffset = 0.0f;
};

constexpr uint32_t SE_PLAY_SEND_SCALE = 0x4;

// The sound-effect player: requests record commands under the player's lock; the device update applies
// them on the worker, starts cue instances on voices (with the cue's instance and category limits and the
// voice limit, stealing by priority), advances every instance and recycles finished entries.
class CSonelSePlayer final : public IDeviceSePlayer {
public:
    explicit CSonelSePlayer(CSonelDeviceCore* device);
    ~CSonelSePlayer();
    CSonelSePlayer(const CSonelSePlayer&) = delete;
    CSonelSePlayer& operator=(const CSonelSePlayer&) = delete;

    // 0; -5 a configuration out of range; -1 / -2 the device does not take it.
    int32_t Initialize(const SSePlayerConfig& config);
    void Shutdown();

    // The bank must stay attached while bound. -5 row or column out of range or no bank; -11 not attached.
    int32_t SetBank(uint32_t row, uint32_t column, const CSoundBank* bank);
    int32_t ClearBank(uint32_t row, uint32_t column);
    int32_t GetBank(uint32_t row, uint32_t column, const CSoundBank** bank);
    int32_t Play(uint32_t flags, const SSePlayRequest& request, uint32_t* handle);
    int32_t Stop(uint32_t handle, uint32_t mode, uint32_t fadeMs);
    int32_t ReleaseHandle(uint32_t handle);
    // Bit 0: sounding or about to start (3 while a play is pending).
    int32_t GetState(uint32_t handle, uint32_t* state);
    int32_t GetCueLength(uint32_t row, uint32_t column, uint32_t cue, uint32_t* ms);
    int32_t SetVolume(float volume, uint32_t fadeMs);

    void ApplyPendingCommands() override;
    void Update() override;

    // What tests look at.
    uint32_t FreeVoiceCount() const { return static_cast<uint32_t>(m_freeVoices.size()); }
    const std::list<CSeCue*>& ActiveCues() const { return m_activeCues; }

private:
    struct SEntry {
        uint32_t handle = 0;
        uint16_t status = 0;   // 0x80 allocated, 0x40 held by the caller, 0x01 sounding
        uint16_t command = 0;  // 0x4000 play, 0x8000 stop
        uint32_t stopMode = 0, stopFade = 0;
        uint32_t index = 0;
        uint32_t flags = 0;
        SSePlayRequest request;
    };
    struct SSlot {
        const CSoundBank* bank = nullptr;
        std::vector<uint8_t> lastVariation;  // one per cue of the bank, 0xFF: none yet
        uint8_t defaultOutput = 1;
    };
    struct SRow {
        float masterLevel = 1.0f;
        bool dirty = false;
        std::vector<SSlot> slots;
    };

    SEntry* Find(uint32_t handle);
    int32_t StartCue(SEntry& entry);
    void StopInstance(CSeCue* cue, bool atOnce, uint32_t release);
    void ProcessCue(CSeCue* cue, uint32_t now);
    void FreeCue(CSeCue* cue);
    void RecycleEntries();
    void EmptySlot(uint32_t row, uint32_t column);
    uint32_t Now() const;
    uint32_t NextOperationSet();

    CSonelDeviceCore* m_device;
    std::recursive_mutex m_lock;
    bool m_registered = false;
    SSePlayerConfig m_config{};
    std::vector<SEntry> m_entries;
    std::list<uint32_t> m_free, m_extra, m_active;
    std::vector<SRow> m_rows;
    std::vector<std::unique_ptr<CSeVoice>> m_voices;
    std::vector<CSeVoice*> m_freeVoices;
    std::vector<std::unique_ptr<CSeCue>> m_cues;
    std::vector<CSeCue*> m_freeCues;
    std::list<CSeCue*> m_activeCues;  // oldest first
    CSeRandom m_random;
    SLinearRamp m_master;
    bool m_masterRestart = true;
    uint32_t m_operationSet = 0;
    uint32_t m_serial = 0;  // handle serials
    uint32_t m_operationSerial = 0x70000000;
};

}  // namespace sonel
