/*
 * Builds and runs the engine's voice graph: source voices feed the main submix, a bus, a reverb or
 * the level detector, and the main submix feeds the mastering voice. Initialize and Shutdown build
 * and destroy the graph on the worker thread, and Update runs the registered players there.
 * m_workerLock admits one job at a time and is taken before m_mainLock, which guards the graph's
 * pointers and the player slots. A non-null mastering voice is the sign that the device is
 * initialised. The audio thread touches only the pass counter and the error flag, through the
 * engine callback.
 */
#include "sound/CSonelDeviceCore.h"

#include "sound/DownmixMatrix.h"
#include "sound/FilterDesign.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace sonel {

using namespace platform::audio;

// Counts processing passes and wakes pass waiters; runs on the audio thread.
class CSonelDeviceCore::CEngineCallback final : public IEngineCallback {
public:
    explicit CEngineCallback(CSonelDeviceCore* core) : m_core(core) {}
    void OnProcessingPassStart() override {}
    void OnProcessingPassEnd() override {
        m_core->m_passes.fetch_add(1, std::memory_order_acq_rel);
        // Closes the gap between a waiter's check and its sleep. A waiter that still saw the old
        // count holds this mutex until it sleeps, so the notify cannot come too early for it.
        std::lock_guard lock(m_core->m_passMutex);
        m_core->m_passEnded.notify_all();
    }
    void OnCriticalError(int32_t) override { m_core->m_criticalError.store(true); }

private:
    CSonelDeviceCore* m_core;
};

namespace {

// The engine runs lower stages first, and a voice may send only to a higher one. Reverbs and
// detector therefore come before the buses, and the buses before the main submix, which lets a
// reverb feed bus 0.
constexpr uint32_t kMainStage = 0xF000000;
constexpr uint32_t kBusStage = 0xA000000;
constexpr uint32_t kLateStage = 0x8000000;

}  // namespace

CSonelDeviceCore::CSonelDeviceCore(IAudioSystem* system) : m_system(system) {
    for (auto& params : m_busLimiterParams)
        params = CSonelFXSimpleLimiter::kDefaults;
    for (auto& gain : m_busLimiterGain)
        gain.store(1.0f);
    // -1 means the effect is not in the chain; code that writes effect parameters tests for it.
    for (auto& indexes : m_busEffectIndex)
        indexes = {-1, -1};
}

CSonelDeviceCore::~CSonelDeviceCore() { Shutdown(); }

uint32_t CSonelDeviceCore::ReadCpuFeatures() {
    // Every x86-64 processor has MMX, SSE and SSE2; the effects' loops give the same values either way.
    uint32_t features = CPU_MMX | CPU_SSE | CPU_SSE2;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse3"))
        features |= CPU_SSE3;
#endif
    return features;
}

bool CSonelDeviceCore::IsInitialised() const {
    std::lock_guard lock(m_mainLock);
    return m_mastering != nullptr;
}

// Holds both locks while the worker builds the graph, so SetUp, on the other thread, must not take
// either of them or both threads would wait for ever. Each failure after the worker's start stops
// it again, which lets a later call try afresh.
int32_t CSonelDeviceCore::Initialize(const SDeviceConfig& config) {
    std::lock_guard worker(m_workerLock);
    std::lock_guard lock(m_mainLock);
    if (m_mastering != nullptr)
        return SONEL_BUSY;
    if (m_system == nullptr || !m_worker.Start())
        return SONEL_RESOURCE_FAILURE;
    m_config = config;
    m_cpuFeatures = ReadCpuFeatures();
    if ((m_cpuFeatures & CPU_SSE2) == 0) {
        m_worker.Stop();
        return SONEL_RESOURCE_FAILURE;
    }
    if ((config.speakerChannels != 2 && config.speakerChannels != 6 && config.speakerChannels != 8) ||
        config.busCount > 4) {
        m_worker.Stop();
        return SONEL_BAD_ARGUMENT;
    }
    HRESULT result = S_OK;
    // The job captures locals by reference and its result is read straight after, so this relies
    // on Run returning only when the job is done. A graph that is only half built is taken down in
    // the same job.
    m_worker.Run([&] {
        result = SetUp();
        if (Failed(result))
            TearDown();
    });
    if (Failed(result)) {
        m_worker.Stop();
        return SONEL_RESOURCE_FAILURE;
    }
    m_seUpdateSerial = 0;
    return SONEL_OK;
}

// Creates each target before the voices that send to it. On failure it returns at once and leaves
// what exists to TearDown, which checks every pointer.
HRESULT CSonelDeviceCore::SetUp() {
    // Reset before the callback is registered, since the audio thread may count passes from then
    // on.
    m_passes.store(0);
    m_criticalError.store(false);
    HRESULT hr = m_system->CreateEngine(&m_engine);
    if (Failed(hr))
        return hr;
    m_callback = new CEngineCallback(this);
    if (Failed(hr = m_engine->RegisterForCallbacks(m_callback)))
        return hr;
    DeviceDetails device{};
    if (Failed(hr = m_engine->GetDeviceDetails(m_config.outputDevice, &device)))
        return hr;
    m_masteringChannels = std::min<uint32_t>(device.channels, 8);
    if (Failed(hr = m_engine->CreateMasteringVoice(&m_mastering, m_masteringChannels, kSampleRate, 0,
                                                   m_config.outputDevice, nullptr)))
        return hr;
    // Suspend may have been called before there was a device; its choice is kept and takes effect
    // here.
    if (Failed(hr = m_mastering->SetVolume(m_suspended ? 0.0f : m_masterVolume)))
        return hr;
    // Without a send list the engine connects the submix to the mastering voice, which is why a
    // matrix to that voice can be set below.
    if (Failed(hr = m_engine->CreateSubmixVoice(&m_mainSubmix, 8, kSampleRate, 0, kMainStage, nullptr, nullptr)))
        return hr;

    // Fail ends the set-up and Matrix is written to the submix; with any other result the engine's
    // default matrix stays.
    const SDownmix downmix = BuildDownmix(m_config.speakerChannels, m_masteringChannels, device.channelMask);
    if (downmix.result == SDownmix::EResult::Fail)
        return E_FAIL;
    if (downmix.result == SDownmix::EResult::Matrix &&
        Failed(hr = m_mainSubmix->SetOutputMatrix(m_mastering, 8, m_masteringChannels, downmix.levels.data())))
        return hr;
    m_mainVolume = 1.0f;
    if (Failed(hr = m_mainSubmix->SetVolume(m_mainVolume)))
        return hr;

    // The main submix's effects.
    EffectDescriptor chain[4];
    CSonelFXBase* made[4] = {};
    uint32_t effectCount = 0;
    const uint32_t flags = m_config.effectFlags;
    // Records each effect's place in the chain, because parameters are addressed by it. With all
    // flags set the equalizer is 0, the first meter 1, the limiter 2 and the second meter 3; with
    // the limiter alone it is 0 and the rest stay -1.
    const auto add = [&](CSonelFXBase* effect, int32_t* index) {
        *index = static_cast<int32_t>(effectCount);
        chain[effectCount] = {effect->GetFAPO(), true, 8};
        made[effectCount++] = effect;
    };
    if (flags & DEVICE_FX_EQUALIZER)
        add(m_eq.Build(m_cpuFeatures), &m_mainEffectIndex[0]);
    if (flags & DEVICE_FX_LIMITER) {
        // This meter reads the level before the limiter and the later one reads it after. Without
        // a limiter both would read the same, so only the later one is made.
        if (flags & DEVICE_FX_METERS)
            add(m_mainMeters[0].Build(m_cpuFeatures), &m_mainEffectIndex[1]);
        add(m_mainLimiter.Build(m_cpuFeatures, &m_mainLimiterGain), &m_mainEffectIndex[2]);
    }
    if (flags & DEVICE_FX_METERS)
        add(m_mainMeters[1].Build(m_cpuFeatures), &m_mainEffectIndex[3]);
    if (effectCount > 0) {
        const EffectChain effects{effectCount, chain};
        hr = m_mainSubmix->SetEffectChain(&effects);
        for (uint32_t e = 0; e < effectCount; ++e)
            made[e]->Release();  // the voice holds them now
        if (Failed(hr))
            return hr;
    }
    if (m_mainEffectIndex[0] >= 0) {
        // The coefficients are worked out from the stored bands on each set-up, so band settings
        // outlast a shutdown.
        for (int b = 0; b < 4; ++b)
            DesignEqualizerBand(&m_eqCoefficients.bands[b], m_eqBands[b].frequency, m_eqBands[b].gain,
                                m_eqBands[b].bandwidth);
        if (Failed(hr = m_mainSubmix->SetEffectParameters(m_mainEffectIndex[0], &m_eqCoefficients,
                                                          sizeof(m_eqCoefficients))))
            return hr;
    }
    if (m_mainEffectIndex[2] >= 0 &&
        Failed(hr = m_mainSubmix->SetEffectParameters(m_mainEffectIndex[2], &m_mainLimiterParams,
                                                      sizeof(m_mainLimiterParams))))
        return hr;

    // Buses, each sending to the main submix, then the level detector.
    if (m_config.busCount > 0) {
        for (uint32_t b = 0; b < m_config.busCount; ++b) {
            EffectDescriptor busChain[2];
            CSonelFXBase* busMade[2] = {};
            uint32_t busEffects = 0;
            if (flags & DEVICE_FX_METERS) {
                m_busEffectIndex[b][0] = static_cast<int32_t>(busEffects);
                busMade[busEffects] = m_busMeters[b].Build(m_cpuFeatures);
                busChain[busEffects] = {busMade[busEffects]->GetFAPO(), true, 8};
                ++busEffects;
            }
            // A bus has a limiter whatever the flags say. Its index is 1 behind a meter and 0
            // without one, so Update uses the stored index.
            m_busEffectIndex[b][1] = static_cast<int32_t>(busEffects);
            busMade[busEffects] = m_busLimiters[b].Build(m_cpuFeatures, &m_busLimiterGain[b]);
            busChain[busEffects] = {busMade[busEffects]->GetFAPO(), true, 8};
            ++busEffects;
            const SendDescriptor toMain{0, m_mainSubmix};
            const VoiceSends sends{1, &toMain};
            const EffectChain effects{busEffects, busChain};
            hr = m_engine->CreateSubmixVoice(&m_buses[b], 8, kSampleRate, 0, kBusStage, &sends, &effects);
            // Drops the references held here before the result is looked at, so a failed creation
            // does not leak them.
            for (uint32_t e = 0; e < busEffects; ++e)
                busMade[e]->Release();
            if (Failed(hr))
                return hr;
        }
        // The detector hears only voices sent to it with OUTPUT_MAIN_DETECTED. It reports through
        // m_detectorOutput, which UpdateOnWorker reads to switch the bus limiters.
        CSonelFXLevelDetector* detector = m_detector.Build(m_cpuFeatures, &m_detectorOutput);
        const EffectDescriptor detectorEffect{detector->GetFAPO(), true, 1};
        const EffectChain effects{1, &detectorEffect};
        hr = m_engine->CreateSubmixVoice(&m_detectorSubmix, 1, kSampleRate, 0, kLateStage, nullptr, &effects);
        detector->Release();
        if (Failed(hr))
            return hr;
    }
    return SetUpReverb();
}

// Makes one reverb for the main submix and, when bus 0 exists, a second one for that bus. Each
// takes two channels in and gives six out. If one step fails both are destroyed, so there is never
// just one of an expected pair.
HRESULT CSonelDeviceCore::SetUpReverb() {
    HRESULT reverbResult = S_OK;
    IVoice* targets[2] = {m_mainSubmix, m_buses[0]};
    const uint32_t pairSize = m_buses[0] != nullptr ? 2 : 1;
    for (uint32_t r = 0; r < pairSize && Succeeded(reverbResult); ++r) {
        FAPO* reverb = nullptr;
        reverbResult = m_engine->CreateReverb(&reverb);
        if (Failed(reverbResult))
            break;
        const EffectDescriptor effect{reverb, true, 6};
        const EffectChain chain{1, &effect};
        const SendDescriptor send{0, targets[r]};
        const VoiceSends sends{1, &send};
        reverbResult = m_engine->CreateSubmixVoice(&m_reverb[r], 2, kSampleRate, 0, kLateStage, &sends, &chain);
        reverb->Release(reverb);
        if (Failed(reverbResult))
            break;
        // The engine lays a matrix out as source count times destination plus source. Entries 0,
        // 7, 14 up to 35 send channel c to speaker c, and the last two speakers get nothing.
        float matrix[6 * 8] = {};
        for (uint32_t c = 0; c < 6; ++c)
            matrix[c * 6 + c] = 1.0f;
        reverbResult = m_reverb[r]->SetOutputMatrix(targets[r], 6, 8, matrix);
    }
    if (Succeeded(reverbResult)) {
        const float ones[6] = {1, 1, 1, 1, 1, 1};
        for (uint32_t r = 0; r < pairSize && Succeeded(reverbResult); ++r) {
            reverbResult = m_reverb[r]->SetChannelVolumes(6, ones);
            if (Succeeded(reverbResult))
                reverbResult = m_reverb[r]->EnableEffect(0);
        }
    }
    if (Succeeded(reverbResult)) {
        m_reverbEnabled = true;
        m_reverbLevel = 1.0f;
    } else {
        for (auto*& voice : m_reverb)
            if (voice != nullptr) {
                voice->DestroyVoice();
                voice = nullptr;
            }
        m_reverbEnabled = false;
        m_reverbLevel = 0.0f;
    }

    // The reverb parameters, from the description.
    const SReverbDescription& d = m_reverbDescription;
    FAudioFXReverbI3DL2Parameters i3dl2{};
    // Only the wet signal: the dry sound already reaches the mix through the voice's first send.
    i3dl2.WetDryMix = 100.0f;
    i3dl2.Room = static_cast<int32_t>(d.room);
    i3dl2.RoomHF = static_cast<int32_t>(d.roomHF);
    i3dl2.RoomRolloffFactor = 0.0f;
    i3dl2.DecayTime = d.decayTime;
    i3dl2.DecayHFRatio = d.decayHFRatio * 0.6f;
    // 1000 is the highest value this parameter takes. A description of -200 gives 400, and one of
    // 700 is held at 1000.
    i3dl2.Reflections = static_cast<int32_t>(std::min(d.reflections + 600.0f, 1000.0f));
    i3dl2.ReflectionsDelay = d.reflectionsDelay;
    i3dl2.Reverb = static_cast<int32_t>(d.reverb);
    i3dl2.ReverbDelay = d.reverbDelay;
    i3dl2.Diffusion = d.diffusion;
    i3dl2.Density = d.density;
    i3dl2.HFReference = d.hfReference;
    // The effect takes only the native form, so the I3DL2 values are converted once and given to
    // each reverb that exists.
    ReverbConvertI3DL2ToNative(&i3dl2, &m_reverbParameters);
    for (IVoice* voice : m_reverb)
        if (voice != nullptr)
            voice->SetEffectParameters(0, &m_reverbParameters, sizeof(m_reverbParameters));

    // The reverb level.
    m_reverbLevel = m_reverbEnabled ? kReverbLevel : 0.0f;
    const float levels[6] = {m_reverbLevel, m_reverbLevel, m_reverbLevel, m_reverbLevel, m_reverbLevel, m_reverbLevel};
    for (IVoice* voice : m_reverb)
        if (voice != nullptr)
            voice->SetChannelVolumes(6, levels);
    return reverbResult;
}

// Destroys senders before their targets, because the engine will not destroy a voice that another
// still sends to. Each pointer is tested and cleared, so this also works after a set-up that
// stopped half way.
void CSonelDeviceCore::TearDown() {
    m_reverbEnabled = false;
    m_reverbLevel = 0.0f;
    for (auto*& voice : m_reverb)
        if (voice != nullptr) {
            voice->DestroyVoice();
            voice = nullptr;
        }
    if (m_detectorSubmix != nullptr) {
        m_detectorSubmix->DestroyVoice();
        m_detectorSubmix = nullptr;
    }
    for (auto*& bus : m_buses)
        if (bus != nullptr) {
            bus->DestroyVoice();
            bus = nullptr;
        }
    if (m_mainSubmix != nullptr) {
        m_mainSubmix->DestroyVoice();
        m_mainSubmix = nullptr;
    }
    if (m_mastering != nullptr) {
        m_mastering->DestroyVoice();
        m_mastering = nullptr;
    }
    if (m_engine != nullptr) {
        // The callback is unregistered before it is deleted, since the audio thread could
        // otherwise call into freed memory. It is null when the engine itself could not be
        // created.
        if (m_callback != nullptr)
            m_engine->UnregisterForCallbacks(m_callback);
        m_engine->Release();
        m_engine = nullptr;
    }
    delete m_callback;
    m_callback = nullptr;
    // A later set-up may have fewer effects, and an old index would then address the wrong one or
    // none at all.
    m_mainEffectIndex = {-1, -1, -1, -1};
    for (auto& indexes : m_busEffectIndex)
        indexes = {-1, -1};
    m_masteringChannels = 0;
}

// Forgets the players without telling them. Their source voices send into this graph, so they have
// to be destroyed before this call or the submixes cannot be. A second call finds nothing to tear
// down.
void CSonelDeviceCore::Shutdown() {
    std::lock_guard worker(m_workerLock);
    std::lock_guard lock(m_mainLock);
    m_sePlayer = nullptr;
    m_streamPlayers.fill(nullptr);
    if (m_worker.IsRunning() || m_engine != nullptr)
        m_worker.Run([this] { TearDown(); });
    m_worker.Stop();
}

// Holds only the worker lock here, because UpdateOnWorker takes m_mainLock on the worker; holding
// it on this thread would block both. The result starts as not initialised and changes only when
// the job runs.
int32_t CSonelDeviceCore::Update(uint32_t mask) {
    std::lock_guard worker(m_workerLock);
    int32_t result = SONEL_NOT_INITIALISED;
    m_worker.Run([&] { UpdateOnWorker(mask, &result); });
    return result;
}

void CSonelDeviceCore::UpdateOnWorker(uint32_t mask, int32_t* result) {
    std::lock_guard lock(m_mainLock);
    if (m_mastering == nullptr) {
        *result = SONEL_NOT_INITIALISED;
        return;
    }
    // Bit 0 is the sound-effect player and bits from 0x100 up are the stream players by slot, so
    // slot 2 is 0x400. A mask of 0 means all of them.
    if (mask == 0)
        mask = 0xFFFFFFFFu;
    if ((mask & 0x1) && m_sePlayer != nullptr) {
        // Commands go first so that the update right after already acts on them.
        m_sePlayer->ApplyPendingCommands();
        m_sePlayer->Update();
    }
    for (uint32_t i = 0; i < kMaxStreamPlayers; ++i)
        if ((mask & (0x100u << i)) && m_streamPlayers[i] != nullptr)
            m_streamPlayers[i]->HandOver();
    // While the level detector reads silence (its sign bit set), the bus limiters are switched off.
    const bool silent = std::signbit(m_detectorOutput.load(std::memory_order_relaxed));
    for (uint32_t b = 0; b < m_config.busCount; ++b) {
        if (m_buses[b] == nullptr || m_busEffectIndex[b][1] < 0)
            continue;
        // The slope is changed in a copy, so the bus's own setting comes back by itself once there
        // is sound again.
        SLimiterParams params = m_busLimiterParams[b];
        if (silent)
            params.slope = 1.0f;
        m_buses[b]->SetEffectParameters(m_busEffectIndex[b][1], &params, sizeof(params));
    }
    *result = SONEL_OK;
}

// Only the mastering volume changes; voices keep running silently and their positions move on. The
// choice is stored even when there is no device yet, for SetUp to apply.
int32_t CSonelDeviceCore::Suspend(bool suspend) {
    std::lock_guard lock(m_mainLock);
    m_suspended = suspend;
    if (m_mastering == nullptr)
        return SONEL_NOT_INITIALISED;
    m_mastering->SetVolume(suspend ? 0.0f : m_masterVolume);
    return SONEL_OK;
}

// The caller owns the added reference and must release it, as CSeVoice::Create does on each of its
// paths. Null when the device is not initialised.
platform::audio::IAudioEngine* CSonelDeviceCore::GetXAudio2() {
    std::lock_guard lock(m_mainLock);
    if (m_engine != nullptr)
        m_engine->AddRef();
    return m_engine;
}

// There is room for one sound-effect player; a second one is refused until the first unregisters.
// The pointer is borrowed, so the player must unregister before it is destroyed.
int32_t CSonelDeviceCore::RegisterSePlayer(IDeviceSePlayer* player) {
    std::lock_guard lock(m_mainLock);
    if (m_mastering == nullptr)
        return SONEL_NOT_INITIALISED;
    if (player == nullptr)
        return SONEL_BAD_ARGUMENT;
    if (m_sePlayer != nullptr)
        return SONEL_BUSY;
    m_sePlayer = player;
    return SONEL_OK;
}

int32_t CSonelDeviceCore::UnregisterSePlayer(IDeviceSePlayer* player) {
    std::lock_guard lock(m_mainLock);
    if (m_mastering == nullptr)
        return SONEL_NOT_INITIALISED;
    if (player == nullptr || player != m_sePlayer)
        return SONEL_BAD_ARGUMENT;
    m_sePlayer = nullptr;
    return SONEL_OK;
}

// Returns the slot number on success, which also fixes the player's bit in Update's mask: slot 3
// is 0x800. The first free slot is taken, so the number of a player that has left is used again.
int32_t CSonelDeviceCore::RegisterStreamPlayer(IDeviceStreamPlayer* player) {
    std::lock_guard lock(m_mainLock);
    if (m_mastering == nullptr)
        return SONEL_NOT_INITIALISED;
    if (player == nullptr)
        return SONEL_BAD_ARGUMENT;
    const uint32_t slots = (m_config.effectFlags & DEVICE_EIGHT_STREAM_PLAYERS) ? 8 : 4;
    for (uint32_t i = 0; i < slots; ++i)
        if (m_streamPlayers[i] == nullptr) {
            m_streamPlayers[i] = player;
            return static_cast<int32_t>(i);
        }
    return SONEL_BUSY;
}

int32_t CSonelDeviceCore::UnregisterStreamPlayer(IDeviceStreamPlayer* player) {
    std::lock_guard lock(m_mainLock);
    if (m_mastering == nullptr)
        return SONEL_NOT_INITIALISED;
    if (player == nullptr)
        return SONEL_BAD_ARGUMENT;
    // The other players stay in their slots, so their numbers and mask bits remain valid.
    for (auto& slot : m_streamPlayers)
        if (slot == player) {
            slot = nullptr;
            return SONEL_OK;
        }
    return SONEL_BAD_ARGUMENT;
}

// Writes up to three sends, so the array needs room for three. The dry target comes first, which
// CSeVoice::Create relies on. Bus 0 brings its own reverb and buses 1 to 3 have none. A code whose
// bus does not exist falls back to the main submix, and without a device the count is 0.
uint32_t CSonelDeviceCore::GetOutputTargets(SendDescriptor* sends, uint8_t code) {
    std::lock_guard lock(m_mainLock);
    uint32_t count = 0;
    const auto add = [&](IVoice* voice) {
        if (voice != nullptr)
            sends[count++] = SendDescriptor{0, voice};
    };
    if (code == OUTPUT_BUS0 && m_buses[0] != nullptr) {
        add(m_buses[0]);
        add(m_reverb[1]);
        return count;
    }
    // The subtraction turns the code into a bus number and needs the four bus codes to follow one
    // another.
    if (code >= OUTPUT_BUS1 && code <= OUTPUT_BUS3 && m_buses[code - OUTPUT_BUS0] != nullptr) {
        add(m_buses[code - OUTPUT_BUS0]);
        return count;
    }
    add(m_mainSubmix);
    add(m_reverb[0]);
    if (code == OUTPUT_MAIN_DETECTED)
        add(m_detectorSubmix);
    return count;
}

void CSonelDeviceCore::RunOnWorker(const std::function<void()>& function) {
    // The thread that called Update holds m_workerLock until this job ends, so locking it here, or
    // queueing behind the running job, would never return.
    if (m_worker.IsWorkerThread()) {  // from a player's update, which already runs there
        function();
        return;
    }
    std::lock_guard worker(m_workerLock);
    m_worker.Run(function);
}

// Waits for the first pass that ends after the call, at most five times 20 ms, so 100 ms in all.
// False means that no pass ended in that time, as happens when the engine is not running.
bool CSonelDeviceCore::WaitForPass() {
    const uint32_t start = GetPassCount();
    std::unique_lock lock(m_passMutex);
    for (int step = 0; step < 5; ++step) {
        if (m_passEnded.wait_for(lock, std::chrono::milliseconds(20), [&] { return GetPassCount() != start; }))
            return true;
    }
    return false;
}

// This and the getters below return plain pointers under the lock but add no reference. A pointer
// is good only until the device shuts down, and is null before it is initialised.
IVoice* CSonelDeviceCore::GetMainSubmix() const {
    std::lock_guard lock(m_mainLock);
    return m_mainSubmix;
}
IVoice* CSonelDeviceCore::GetBus(uint32_t index) const {
    std::lock_guard lock(m_mainLock);
    return index < 4 ? m_buses[index] : nullptr;
}
IVoice* CSonelDeviceCore::GetDetectorSubmix() const {
    std::lock_guard lock(m_mainLock);
    return m_detectorSubmix;
}
IVoice* CSonelDeviceCore::GetReverb(uint32_t which) const {
    std::lock_guard lock(m_mainLock);
    // 0 is the reverb of the main submix and 1 that of bus 0, which is null when there are no
    // buses.
    return which < 2 ? m_reverb[which] : nullptr;
}
IVoice* CSonelDeviceCore::GetMasteringVoice() const {
    std::lock_guard lock(m_mainLock);
    return m_mastering;
}
bool CSonelDeviceCore::IsReverbEnabled() const {
    std::lock_guard lock(m_mainLock);
    return m_reverbEnabled;
}

}  // namespace sonel
