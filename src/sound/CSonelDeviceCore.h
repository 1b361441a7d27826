#pragma once
#include "platform/audio/IAudioEngine.h"
#include "sound/CComWorker.h"
#include "sound/CSonelFXLevelDetector.h"
#include "sound/CSonelFXLevelMeter.h"
#include "sound/CSonelFXParamEQ.h"
#include "sound/CSonelFXSimpleLimiter.h"
#include "sound/IDevicePlayers.h"
#include "sound/InPlaceEffect.h"
#include "sound/SDeviceConfig.h"

#include <FAudioFX.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace sonel {

// Library results.
constexpr int32_t SONEL_OK = 0;
constexpr int32_t SONEL_NOT_INITIALISED = -1;
constexpr int32_t SONEL_BUSY = -2;
constexpr int32_t SONEL_RESOURCE_FAILURE = -4;
constexpr int32_t SONEL_BAD_ARGUMENT = -5;

// The reverb description (I3DL2 terms, without wet/dry mix and room roll-off).
struct SReverbDescription {
    float room = -10000.0f;
    float roomHF = 0.0f;
    float decayTime = 1.0f;
    float decayHFRatio = 0.5f;
    float reflections = -10000.0f;
    float reflectionsDelay = 0.02f;
    float reverb = -10000.0f;
    float reverbDelay = 0.04f;
    float diffusion = 100.0f;
    float density = 100.0f;
    float hfReference = 5000.0f;
};

// Owns the audio engine for the sound library: the mastering voice, the 8-channel main submix with its
// optional effects, up to four buses, the level-detector submix, the reverb pair, and the worker thread on
// which all engine set-up and every update run. The sound-effect player and the stream players register
// with it and are serviced by Update.
//
// Built over an audio system (FAudio for the program, a recording one for tests). With no usable output
// device Initialize fails with -4 and leaves nothing running: the game then runs silent.
class CSonelDeviceCore {
public:
    using IAudioEngine = platform::audio::IAudioEngine;
    using IVoice = platform::audio::IVoice;
    using SendDescriptor = platform::audio::SendDescriptor;

    static constexpr uint32_t kMaxStreamPlayers = 8;
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr float kReverbLevel = 0.8f;

    explicit CSonelDeviceCore(platform::audio::IAudioSystem* system);
    ~CSonelDeviceCore();
    CSonelDeviceCore(const CSonelDeviceCore&) = delete;
    CSonelDeviceCore& operator=(const CSonelDeviceCore&) = delete;

    // 0; -2 already initialised; -4 the worker or the engine could not be set up (what was built is torn
    // down); -5 speaker channels other than 2, 6, 8 or more than 4 buses.
    int32_t Initialize(const SDeviceConfig& config);
    // Forgets the players (they are not told), tears the engine down and stops the worker.
    void Shutdown();
    bool IsInitialised() const;

    // mask 0: everything; 0x1 the sound-effect player; 0x100 << i stream player slot i. -1 uninitialised.
    int32_t Update(uint32_t mask);
    // The mastering voice's volume is 0 while suspended, else the master volume. -1 uninitialised.
    int32_t Suspend(bool suspend);
    // The engine with a reference for the caller, or null.
    IAudioEngine* GetXAudio2();

    // One sound-effect player: -2 when taken, -5 for null or (unregistering) another object.
    int32_t RegisterSePlayer(IDeviceSePlayer* player);
    int32_t UnregisterSePlayer(IDeviceSePlayer* player);
    // Stream players take slots 0..3 (0..7 with DEVICE_EIGHT_STREAM_PLAYERS): the slot, or -2 when full,
    // -5 for null or an object not registered.
    int32_t RegisterStreamPlayer(IDeviceStreamPlayer* player);
    int32_t UnregisterStreamPlayer(IDeviceStreamPlayer* player);

    // The sends of an output target code (up to 3): the number filled.
    uint32_t GetOutputTargets(SendDescriptor* sends, uint8_t code);

    // The library's one lock order: the worker lock (Initialize, Shutdown, Update, RunOnWorker), then this
    // main lock, then a player's own lock. The update holds the main lock while it calls the players, so a
    // player that reaches the core while holding its own lock (a bank change stopping voices, registering)
    // takes this first, never after its own; and no one holding the main or a player's lock waits for the
    // worker. The engine's reference lock comes after all of these (a track that ends lets go of its stream
    // set under them), so nothing of the library is built or called while it is held.
    std::unique_lock<std::recursive_mutex> LockMain() const { return std::unique_lock(m_mainLock); }

    // Runs a function on the worker thread and waits for it.
    void RunOnWorker(const std::function<void()>& function);
    // Waits (in steps of 20 ms, at most 100 ms) until a processing pass has ended; true when one did.
    bool WaitForPass();
    // Processing passes so far; a pass is 10 ms of sound.
    uint32_t GetPassCount() const { return m_passes.load(std::memory_order_acquire); }
    uint64_t GetClockMs() const { return uint64_t{GetPassCount()} * 1000 / 100; }
    bool HasCriticalError() const { return m_criticalError.load(); }
    uint32_t GetCpuFeatures() const { return m_cpuFeatures; }

    // What tests and the players look at.
    IVoice* GetMainSubmix() const;
    IVoice* GetBus(uint32_t index) const;
    IVoice* GetDetectorSubmix() const;
    IVoice* GetReverb(uint32_t which) const;  // 0 reverb A, 1 reverb B
    IVoice* GetMasteringVoice() const;
    bool IsReverbEnabled() const;
    float GetDetectorOutput() const { return m_detectorOutput.load(std::memory_order_relaxed); }
    const FAudioFXReverbParameters& GetReverbParameters() const { return m_reverbParameters; }
    uint32_t GetMasteringChannels() const { return m_masteringChannels; }
    int32_t GetMainEffectIndex(uint32_t which) const { return m_mainEffectIndex[which]; }  // eq, pre-meter, limiter, post-meter

private:
    class CEngineCallback;

    platform::audio::HRESULT SetUp();
    platform::audio::HRESULT SetUpReverb();
    void TearDown();
    void UpdateOnWorker(uint32_t mask, int32_t* result);
    static uint32_t ReadCpuFeatures();

    // The locks and the worker live on the heap, so that a core that is gone takes them with it (a race
    // checker then never mistakes a later object at the same address for them).
    struct SLocks {
        std::recursive_mutex main;
        std::mutex worker;
        std::mutex pass;
        std::condition_variable passEnded;
        CComWorker thread;
    };

    platform::audio::IAudioSystem* m_system;
    std::unique_ptr<SLocks> m_locks = std::make_unique<SLocks>();
    std::recursive_mutex& m_mainLock = m_locks->main;
    std::mutex& m_workerLock = m_locks->worker;
    CComWorker& m_worker = m_locks->thread;
    SDeviceConfig m_config{};
    uint32_t m_cpuFeatures = 0;

    IAudioEngine* m_engine = nullptr;
    platform::audio::IMasteringVoice* m_mastering = nullptr;
    platform::audio::ISubmixVoice* m_mainSubmix = nullptr;
    platform::audio::ISubmixVoice* m_detectorSubmix = nullptr;
    std::array<platform::audio::ISubmixVoice*, 4> m_buses{};
    std::array<platform::audio::ISubmixVoice*, 2> m_reverb{};
    uint32_t m_masteringChannels = 0;

    // Engine callback state (touched by the audio thread).
    CEngineCallback* m_callback = nullptr;
    std::atomic<uint32_t> m_passes{0};
    std::atomic<bool> m_criticalError{false};
    std::mutex& m_passMutex = m_locks->pass;
    std::condition_variable& m_passEnded = m_locks->passEnded;

    bool m_reverbEnabled = false;
    float m_reverbLevel = 0.0f;
    SReverbDescription m_reverbDescription;
    FAudioFXReverbParameters m_reverbParameters{};
    bool m_suspended = false;
    float m_masterVolume = 1.0f;
    float m_mainVolume = 1.0f;

    std::array<int32_t, 4> m_mainEffectIndex{-1, -1, -1, -1};
    std::array<std::array<int32_t, 2>, 4> m_busEffectIndex{};
    struct SEqualizerBand {
        float frequency, gain, bandwidth;
    };
    std::array<SEqualizerBand, 4> m_eqBands{{{100, 1, 1}, {800, 1, 1}, {2000, 1, 1}, {10000, 1, 1}}};
    SParamEQParams m_eqCoefficients{};
    SLimiterParams m_mainLimiterParams = CSonelFXSimpleLimiter::kDefaults;
    std::atomic<float> m_mainLimiterGain{1.0f};
    std::array<SLimiterParams, 4> m_busLimiterParams{};
    std::array<std::atomic<float>, 4> m_busLimiterGain{};
    std::atomic<float> m_detectorOutput{-0.0f};

    // Effect storage: the effects destroy themselves when their voices release them.
    InPlaceEffect<CSonelFXParamEQ> m_eq;
    InPlaceEffect<CSonelFXLevelMeter> m_mainMeters[2];
    InPlaceEffect<CSonelFXSimpleLimiter> m_mainLimiter;
    InPlaceEffect<CSonelFXLevelMeter> m_busMeters[4];
    InPlaceEffect<CSonelFXSimpleLimiter> m_busLimiters[4];
    InPlaceEffect<CSonelFXLevelDetector> m_detector;

    uint32_t m_seUpdateSerial = 0;
    IDeviceSePlayer* m_sePlayer = nullptr;
    std::array<IDeviceStreamPlayer*, kMaxStreamPlayers> m_streamPlayers{};
};

}  // namespace sonel
