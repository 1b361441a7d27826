/*
 * Builds the sound device's voice graph on a RecordingAudioSystem and inspects the voices, sends,
 * effects and parameters recorded there. Device tests call Initialize first, since Update returns
 * -1 before it and after Shutdown, and the numbers passed to it decide which submixes and effects
 * exist. Small players that count their calls show what an update reaches. The last two tests need
 * no device: one checks the down-mix matrix for each speaker layout, the other the checking and
 * design of filters by type.
 */
#include "sound/CSonelDeviceCore.h"
#include "sound/DownmixMatrix.h"
#include "sound/FilterDesign.h"

#include "platform/audio/RecordingAudioSystem.h"

#include <gtest/gtest.h>

#include <FAudioFX.h>

#include <cmath>
#include <cstring>

namespace sonel {
namespace {

using platform::audio::RecordingAudioSystem;
using Kind = RecordingAudioSystem::Kind;
using Voice = RecordingAudioSystem::Voice;

// Counts both calls, so a test can tell whether an update reached this player once, more than once
// or not at all.
struct CountingSePlayer : IDeviceSePlayer {
    int applied = 0, updated = 0;
    void ApplyPendingCommands() override { ++applied; }
    void Update() override { ++updated; }
};
// A player whose update runs work on the worker again, as a player that creates voices does.
struct NestingSePlayer : IDeviceSePlayer {
    // Must be set before the player is registered, because ApplyPendingCommands uses it without a
    // check.
    CSonelDeviceCore* core = nullptr;
    int ran = 0;
    // When this is called on the worker, the work has to run directly. If it were queued and
    // waited for, the worker would be waiting for something only it could do.
    void ApplyPendingCommands() override { core->RunOnWorker([this] { ++ran; }); }
    void Update() override {}
};
struct CountingStreamPlayer : IDeviceStreamPlayer {
    int handed = 0;
    void HandOver() override { ++handed; }
};

// Stage and channel count together identify a submix: the level detector and the reverbs share
// stage 0x8000000 but have one and two channels. XAudio2 processes lower stages first, so reverbs
// come before the buses at 0xA000000 and the main submix at 0xF000000. The fake still owns the
// voices returned.
std::vector<Voice*> SubmixesAtStage(const RecordingAudioSystem& fake, uint32_t stage, uint32_t channels) {
    std::vector<Voice*> found;
    for (Voice* v : fake.Living(Kind::Submix))
        if (v->stage == stage && v->channels == channels)
            found.push_back(v);
    return found;
}

TEST(DeviceCore, TheGameConfigurationBuildsMasterMainSubmixAndOneReverb) {
    RecordingAudioSystem fake;
    CSonelDeviceCore core(&fake);
    // The first number holds the flags and the last is the number of buses, here none.
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
    EXPECT_TRUE(core.IsInitialised());

    ASSERT_EQ(fake.Living(Kind::Mastering).size(), 1u);
    const Voice* master = fake.Living(Kind::Mastering)[0];
    EXPECT_EQ(master->channels, 2u);
    EXPECT_EQ(master->sampleRate, 48000u);
    EXPECT_EQ(master->volume, 1.0f);

    const auto mains = SubmixesAtStage(fake, 0xF000000, 8);
    ASSERT_EQ(mains.size(), 1u);
    EXPECT_TRUE(mains[0]->effects.empty()) << "effect flags 0: no effects on the main submix";
    EXPECT_TRUE(mains[0]->sends.empty());

    // No buses: no level detector and no reverb B; reverb A sends to the main submix at level 0.8.
    EXPECT_TRUE(SubmixesAtStage(fake, 0x8000000, 1).empty());
    const auto reverbs = SubmixesAtStage(fake, 0x8000000, 2);
    ASSERT_EQ(reverbs.size(), 1u);
    const Voice* reverb = reverbs[0];
    ASSERT_EQ(reverb->sends.size(), 1u);
    EXPECT_EQ(reverb->sends[0].output, core.GetMainSubmix());
    ASSERT_EQ(reverb->effects.size(), 1u);
    // The submix takes in two channels but its effect puts out six, so everything after the effect
    // is sized by six: 6 channel volumes and a send matrix of 8 x 6 = 48 levels.
    EXPECT_EQ(reverb->effects[0].outputChannels, 6u);
    EXPECT_TRUE(reverb->effectEnabled[0]);
    EXPECT_EQ(reverb->channelVolumes, std::vector<float>(6, 0.8f));
    EXPECT_TRUE(core.IsReverbEnabled());
    EXPECT_EQ(core.GetReverb(1), nullptr);
    // The reverb's six channels land one to one on the main submix's first six.
    const std::vector<float>& matrix = reverb->outputMatrices.at(core.GetMainSubmix());
    // The matrix has one row for each destination, so the level from source s to destination d is
    // at d * 6 + s. The rows of destinations 6 and 7 are all zero.
    ASSERT_EQ(matrix.size(), 48u);
    for (uint32_t d = 0; d < 8; ++d)
        for (uint32_t s = 0; s < 6; ++s)
            EXPECT_EQ(matrix[d * 6 + s], d == s ? 1.0f : 0.0f) << d << "," << s;

    // The reverb parameters are the conversion of the silent default description.
    FAudioFXReverbI3DL2Parameters i3dl2{100, -10000, 0, 0, 1.0f, 0.3f, -9400, 0.02f, -10000, 0.04f, 100, 100, 5000};
    FAudioFXReverbParameters expected{};
    ReverbConvertI3DL2ToNative(&i3dl2, &expected);
    // The size is checked first, because memcmp below would read past the end of a shorter block.
    ASSERT_EQ(reverb->effectParameters.at(0).size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(reverb->effectParameters.at(0).data(), &expected, sizeof(expected)), 0);

    core.Shutdown();
    EXPECT_FALSE(core.IsInitialised());
    EXPECT_EQ(fake.EnginesAlive(), 0u);
    EXPECT_EQ(fake.CallbacksRegistered(), 0u);
    // Voices also lists voices that have been destroyed, unlike Living, so the flag can be checked
    // on each one ever created.
    for (const auto& voice : fake.Voices())
        EXPECT_TRUE(voice->destroyed);
}

TEST(DeviceCore, EffectsBusesAndDetectorFollowTheFlags) {
    RecordingAudioSystem fake;
    // Six channels at 48,000 Hz with speaker mask 0x3F, the standard 5.1 layout with back
    // speakers.
    fake.device = {6, 48000, 0x3F};
    CSonelDeviceCore core(&fake);
    // Three effect flags give a chain of four effects, because the meter appears both before and
    // after the limiter. The last number asks for two buses.
    ASSERT_EQ(core.Initialize({0x100000 | 0x80000 | 0x200000, 0, 6, 0, 2}), 0);
    const Voice* main = fake.Find(core.GetMainSubmix());
    ASSERT_NE(main, nullptr);
    // Equaliser, meter, limiter, meter.
    ASSERT_EQ(main->effects.size(), 4u);
    // The argument says which effect is meant and the result is its place in the chain, the same
    // index that effectParameters uses. With all the effects present the two numbers are equal.
    EXPECT_EQ(core.GetMainEffectIndex(0), 0);
    EXPECT_EQ(core.GetMainEffectIndex(1), 1);
    EXPECT_EQ(core.GetMainEffectIndex(2), 2);
    EXPECT_EQ(core.GetMainEffectIndex(3), 3);
    // The equaliser's bands: peaking filters at gain 1 (flat), Q = 1 / (2 x 1 x 1).
    SParamEQParams bands{};
    // The size must match before the copy, which always reads a whole SParamEQParams.
    ASSERT_EQ(main->effectParameters.at(0).size(), sizeof(bands));
    std::memcpy(&bands, main->effectParameters.at(0).data(), sizeof(bands));
    SBiquadCoefficients expected;
    ASSERT_TRUE(expected.SetPeaking(800.0f / 48000, 0.5f, 1.0f));
    EXPECT_EQ(bands.bands[1], expected);
    SLimiterParams limiter{};
    std::memcpy(&limiter, main->effectParameters.at(2).data(), sizeof(limiter));
    EXPECT_EQ(limiter.slope, 1.0f);
    EXPECT_EQ(limiter.outputGain, 1.0f);

    // Two buses at stage 0xA000000, each a meter and a limiter, sending to the main submix.
    const auto buses = SubmixesAtStage(fake, 0xA000000, 8);
    ASSERT_EQ(buses.size(), 2u);
    for (const Voice* bus : buses) {
        ASSERT_EQ(bus->sends.size(), 1u);
        EXPECT_EQ(bus->sends[0].output, core.GetMainSubmix());
        EXPECT_EQ(bus->effects.size(), 2u);
    }
    // Asking for one channel leaves out the two reverbs, which sit at the same stage with two.
    const auto detectors = SubmixesAtStage(fake, 0x8000000, 1);
    ASSERT_EQ(detectors.size(), 1u);
    EXPECT_EQ(detectors[0]->effects.size(), 1u);
    // Reverb B exists with bus 0 and sends to it.
    ASSERT_NE(core.GetReverb(1), nullptr);
    // Reverb B therefore passes through the meter and limiter of bus 0 before it reaches the main
    // submix.
    EXPECT_EQ(fake.Find(core.GetReverb(1))->sends[0].output, core.GetBus(0));

    // Each update sends the bus limiters their parameters; while the detector reads silence (it starts as
    // -0) the slope is 1, so the limiters let everything pass.
    fake.ClearLog();
    ASSERT_EQ(core.Update(0), 0);
    const Voice* bus0 = fake.Find(core.GetBus(0));
    SLimiterParams sent{};
    std::memcpy(&sent, bus0->effectParameters.at(1).data(), sizeof(sent));
    EXPECT_EQ(sent.slope, 1.0f);
}

TEST(DeviceCore, OutputTargetsResolveToSends) {
    RecordingAudioSystem fake;
    {
        // The inner scope destroys this core before the next one is built on the same fake. The
        // fake is declared first, so it outlives both.
        CSonelDeviceCore core(&fake);
        ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
        // The array needs room for three sends, the most that a code gives in this test; the
        // return value says how many were filled in.
        platform::audio::SendDescriptor sends[3];
        // Without buses every code is the main submix and reverb A.
        for (uint8_t code : {0, 1, 2, 3, 4, 5, 6, 7, 200}) {
            ASSERT_EQ(core.GetOutputTargets(sends, code), 2u) << int(code);
            EXPECT_EQ(sends[0].output, core.GetMainSubmix());
            EXPECT_EQ(sends[1].output, core.GetReverb(0));
        }
    }
    CSonelDeviceCore core(&fake);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 2}), 0);
    platform::audio::SendDescriptor sends[3];
    // With buses present, code 2 has the level detector as a third target. Without them the same
    // code gave two.
    ASSERT_EQ(core.GetOutputTargets(sends, 2), 3u);
    EXPECT_EQ(sends[2].output, core.GetDetectorSubmix());
    // Codes from 3 upward name a bus by code - 3: 3 is bus 0, 4 is bus 1, and 5 would be bus 2.
    // Bus 0 is paired with reverb B, while bus 1 is the only target of its code.
    ASSERT_EQ(core.GetOutputTargets(sends, 3), 2u);
    EXPECT_EQ(sends[0].output, core.GetBus(0));
    EXPECT_EQ(sends[1].output, core.GetReverb(1));
    ASSERT_EQ(core.GetOutputTargets(sends, 4), 1u);
    EXPECT_EQ(sends[0].output, core.GetBus(1));
    ASSERT_EQ(core.GetOutputTargets(sends, 5), 2u) << "bus 2 does not exist: as code 1";
    EXPECT_EQ(sends[0].output, core.GetMainSubmix());
}

// The results follow one scheme: -1 before initialisation, -2 when the place is already taken or
// no slot is free, -5 for a null or unregistered player, and otherwise 0 or the slot number.
TEST(DeviceCore, RegistrationsUpdatesAndSuspend) {
    RecordingAudioSystem fake;
    CSonelDeviceCore core(&fake);
    CountingSePlayer se, other;
    // One more player than the four slots, so the last one has to be turned away.
    CountingStreamPlayer streams[5];
    EXPECT_EQ(core.RegisterSePlayer(&se), -1) << "uninitialised";
    EXPECT_EQ(core.Update(0), -1);
    EXPECT_EQ(core.Suspend(true), -1);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
    EXPECT_EQ(core.Initialize({0, 0, 2, 0, 0}), -2) << "a second initialisation";

    EXPECT_EQ(core.RegisterSePlayer(nullptr), -5);
    EXPECT_EQ(core.RegisterSePlayer(&se), 0);
    EXPECT_EQ(core.RegisterSePlayer(&other), -2);
    EXPECT_EQ(core.UnregisterSePlayer(&other), -5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(core.RegisterStreamPlayer(&streams[i]), i);
    EXPECT_EQ(core.RegisterStreamPlayer(&streams[4]), -2) << "four slots without the eight-player flag";
    EXPECT_EQ(core.UnregisterStreamPlayer(&streams[4]), -5);

    // 0x100 << slot picks a stream player, here slot 2, so stream 2 hands over and stream 0 does
    // not.
    ASSERT_EQ(core.Update(0x1 | (0x100 << 2)), 0);
    EXPECT_EQ(se.applied, 1);
    EXPECT_EQ(se.updated, 1);
    EXPECT_EQ(streams[2].handed, 1);
    EXPECT_EQ(streams[0].handed, 0);
    ASSERT_EQ(core.Update(0), 0);
    EXPECT_EQ(se.updated, 2);
    // Without any slot bit, stream 0 is handed over as well, so 0 does not mean that no stream is
    // wanted.
    EXPECT_EQ(streams[0].handed, 1);
    EXPECT_EQ(core.UnregisterStreamPlayer(&streams[1]), 0);
    EXPECT_EQ(core.RegisterStreamPlayer(&streams[4]), 1) << "a freed slot is used again";

    const Voice* master = fake.Living(Kind::Mastering)[0];
    ASSERT_EQ(core.Suspend(true), 0);
    // Suspending shows as a master volume of 0, and resuming sets it back to 1.
    EXPECT_EQ(master->volume, 0.0f);
    ASSERT_EQ(core.Suspend(false), 0);
    EXPECT_EQ(master->volume, 1.0f);

    // Work that a player's update runs on the worker runs there at once.
    ASSERT_EQ(core.UnregisterSePlayer(&se), 0);
    NestingSePlayer nesting;
    nesting.core = &core;
    ASSERT_EQ(core.RegisterSePlayer(&nesting), 0);
    ASSERT_EQ(core.Update(0x1), 0);
    EXPECT_EQ(nesting.ran, 1);
    // Called from outside the worker, RunOnWorker must not return before the work is done: the
    // lambda refers to a local object, and the count is read straight afterwards without a lock.
    core.RunOnWorker([&] { ++nesting.ran; });
    EXPECT_EQ(nesting.ran, 2);

    core.Shutdown();
    EXPECT_EQ(core.Update(0), -1);
    // se was unregistered before the update that served the nesting player, so its count is still
    // 2.
    EXPECT_EQ(se.updated, 2);
    EXPECT_EQ(nesting.ran, 2) << "players are forgotten at shutdown";

    // A second core on the same fake, now with the eight-player flag: the fifth player gets slot
    // 4, where the first core answered -2.
    CSonelDeviceCore eight(&fake);
    ASSERT_EQ(eight.Initialize({0x2000000, 0, 2, 0, 0}), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(eight.RegisterStreamPlayer(&streams[i]), i);
}

TEST(DeviceCore, FailsCleanlyWithoutAnOutputDevice) {
    struct Case {
        const char* what;
        void (*set)(RecordingAudioSystem&);
        int32_t expected;
    };
    // Each row breaks a different step of the set-up, so the teardown is tried with more or fewer
    // voices already made. failSubmixAt 0 hits the first submix created. In the last row the mask
    // names front left and right but the device has one channel, the combination that BuildDownmix
    // answers with Fail.
    const Case cases[] = {
        {"no engine", [](RecordingAudioSystem& f) { f.createEngineResult = platform::audio::E_FAIL; }, -4},
        {"no device", [](RecordingAudioSystem& f) { f.deviceDetailsResult = platform::audio::XAUDIO2_E_INVALID_CALL; }, -4},
        {"no mastering voice", [](RecordingAudioSystem& f) { f.masteringResult = platform::audio::XAUDIO2_E_INVALID_CALL; }, -4},
        {"main submix fails", [](RecordingAudioSystem& f) { f.failSubmixAt = 0; }, -4},
        {"reverb fails", [](RecordingAudioSystem& f) { f.reverbResult = platform::audio::E_OUTOFMEMORY; }, -4},
        {"fronts present but one channel", [](RecordingAudioSystem& f) { f.device = {1, 48000, 0x3}; }, -4},
    };
    for (const Case& c : cases) {
        RecordingAudioSystem fake;
        // The fault has to be in place before Initialize, which is where the engine and the voices
        // are created.
        c.set(fake);
        CSonelDeviceCore core(&fake);
        EXPECT_EQ(core.Initialize({0, 0, 2, 0, 0}), c.expected) << c.what;
        EXPECT_FALSE(core.IsInitialised()) << c.what;
        EXPECT_EQ(fake.EnginesAlive(), 0u) << c.what << ": the partial set-up is torn down";
        for (const auto& voice : fake.Voices())
            EXPECT_TRUE(voice->destroyed) << c.what;
        EXPECT_EQ(core.Update(0), -1) << c.what;
    }
    RecordingAudioSystem fake;
    CSonelDeviceCore core(&fake);
    // Unsupported numbers give -5 rather than the -4 of a failing device: first a third value of
    // 4, then five buses.
    EXPECT_EQ(core.Initialize({0, 0, 4, 0, 0}), -5);
    EXPECT_EQ(core.Initialize({0, 0, 2, 0, 5}), -5);
    // A mono device without front left and right still works, with no down-mix matrix.
    fake.device = {1, 48000, 0x4};
    // The two refusals above leave the core ready for use. The device was changed after the core
    // was constructed, so its details are read during Initialize. Mask 0x4 is the front centre
    // alone, which means no matrix rather than a failure.
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
    EXPECT_TRUE(fake.Find(core.GetMainSubmix())->outputMatrices.empty());
}

TEST(DeviceCore, PassesCountAndWake) {
    RecordingAudioSystem fake;
    CSonelDeviceCore core(&fake);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
    EXPECT_FALSE(core.WaitForPass()) << "no pass: gives up after 100 ms";
    fake.RunPassCallbacks();
    fake.RunPassCallbacks();
    EXPECT_EQ(core.GetPassCount(), 2u);
    // Each pass counts as 10 ms, so two passes give 20. The clock follows the passes and not real
    // time: the 100 ms spent waiting above did not move it.
    EXPECT_EQ(core.GetClockMs(), 20u);
    EXPECT_FALSE(core.HasCriticalError());
    // The code has its top bit set and is too large for a positive int32_t, hence the cast; as a
    // failing HRESULT it is negative.
    fake.RaiseCriticalError(static_cast<int32_t>(0x88960004u));
    EXPECT_TRUE(core.HasCriticalError());
}

TEST(Downmix, FoldsTheMainSubmixOntoTheSpeakers) {
    // About 1 / sqrt(2), which is -3 dB. The matrices are compared exactly, so this must be the
    // same float that the down-mix uses and not a more precise root.
    const float h = 0.707f;
    struct Case {
        const char* what;
        uint32_t speakers, masteringChannels, mask;
        SDownmix::EResult result;
        // The number of speakers the mix is laid out for, which can be lower than
        // masteringChannels: stereo on a 5.1 device gives 2.
        uint32_t n;
        std::vector<std::tuple<uint32_t, uint32_t, float>> entries;  // source, destination, level
    };
    // In the stereo fold, source 2 goes to both sides at h, sources 4 and 6 go left, 5 and 7 go
    // right, and source 3 has no entry, so it is dropped. On 5.1 the pairs 4, 6 and 5, 7 each
    // share one speaker at full level.
    const std::vector<Case> cases = {
        {"stereo", 2, 2, 0x3, SDownmix::EResult::Matrix, 2,
         {{0, 0, 1}, {1, 1, 1}, {2, 0, h}, {2, 1, h}, {4, 0, h}, {6, 0, h}, {5, 1, h}, {7, 1, h}}},
        {"5.1 content on a stereo device", 6, 2, 0x3, SDownmix::EResult::Matrix, 2,
         {{0, 0, 1}, {1, 1, 1}, {2, 0, h}, {2, 1, h}, {4, 0, h}, {6, 0, h}, {5, 1, h}, {7, 1, h}}},
        {"stereo on a 5.1 device uses the front fold only", 2, 6, 0x3F, SDownmix::EResult::Matrix, 2,
         {{0, 0, 1}, {1, 1, 1}, {2, 0, h}, {2, 1, h}, {4, 0, h}, {6, 0, h}, {5, 1, h}, {7, 1, h}}},
        {"5.1", 6, 6, 0x3F, SDownmix::EResult::Matrix, 6,
         {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {6, 4, 1}, {5, 5, 1}, {7, 5, 1}}},
        {"5.1 side", 6, 6, 0x60F, SDownmix::EResult::Matrix, 6,
         {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {6, 4, 1}, {5, 5, 1}, {7, 5, 1}}},
        {"7.1 swaps back and side", 8, 8, 0x63F, SDownmix::EResult::Matrix, 8,
         {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {6, 4, 1}, {7, 5, 1}, {4, 6, 1}, {5, 7, 1}}},
        {"7.1 with a mask of another layout falls back to stereo", 8, 8, 0xFF, SDownmix::EResult::Matrix, 2,
         {{0, 0, 1}, {1, 1, 1}, {2, 0, h}, {2, 1, h}, {4, 0, h}, {6, 0, h}, {5, 1, h}, {7, 1, h}}},
        {"no front pair: no matrix", 2, 1, 0x4, SDownmix::EResult::NoMatrix, 0, {}},
        {"fronts but one channel", 2, 1, 0x3, SDownmix::EResult::Fail, 0, {}},
    };
    for (const Case& c : cases) {
        const SDownmix mix = BuildDownmix(c.speakers, c.masteringChannels, c.mask);
        ASSERT_EQ(mix.result, c.result) << c.what;
        // Without a matrix there are no levels to compare.
        if (c.result != SDownmix::EResult::Matrix)
            continue;
        EXPECT_EQ(mix.speakers, c.n) << c.what;
        // The size follows the device's channels and not the speakers used: stereo on a 5.1 device
        // still has 8 x 6 = 48 levels, with the last four rows zero.
        ASSERT_EQ(mix.levels.size(), 8u * c.masteringChannels) << c.what;
        std::vector<float> expected(8 * c.masteringChannels, 0.0f);
        for (const auto& [source, destination, level] : c.entries)
            expected[destination * 8 + source] = level;
        // Comparing the whole matrix also proves that each pair not listed in the row is 0.
        EXPECT_EQ(mix.levels, expected) << c.what;
    }
    // 4, 5 and 7 speakers, by their layouts.
    const SDownmix quad = BuildDownmix(8, 4, 0x33);
    EXPECT_EQ(quad.speakers, 4u);
    // Levels are indexed by destination * 8 + source, so source 4 goes to destination 2 and, on
    // the next line, source 7 to destination 3.
    EXPECT_EQ(quad.levels[2 * 8 + 4], 1.0f);
    EXPECT_EQ(quad.levels[3 * 8 + 7], 1.0f);
    // Mask 0x33 has no front centre, so source 2 is folded into the front pair at h.
    EXPECT_EQ(quad.levels[0 * 8 + 2], h);
    const SDownmix seven = BuildDownmix(8, 7, 0x70F);
    // In mask 0x70F the fifth speaker, destination 4, is the back centre, and no source channel is
    // sent to it.
    EXPECT_EQ(seven.speakers, 7u);
    for (uint32_t s = 0; s < 8; ++s)
        EXPECT_EQ(seven.levels[4 * 8 + s], 0.0f) << "destination 4 receives nothing";
    // Mask 0x3F names six speakers and cannot describe five channels. The front pair is there, so
    // the result is the stereo fold and not a failure.
    EXPECT_EQ(BuildDownmix(8, 5, 0x3F).speakers, 2u) << "5 channels need 0x607 or 0x37";
}

TEST(FilterDescriptions, AreCheckedAndDesignedByType) {
    struct Case {
        // The order is type, frequency in Hz, Q and gain.
        SFilterDescription description;
        bool ok;
        const char* what;
    };
    // Only the values a type uses are checked, so 0 or 99 may stand in the others. The limits are
    // narrower than those of the design methods themselves: SetPeaking accepts a Q of 0.3 and a
    // gain of 0, both refused here.
    const Case cases[] = {
        {{0, 0, 0, 0}, true, "pass-through tests nothing"},
        {{1, 1000, 0.7f, 0}, true, "low-pass"},
        {{1, 19, 0.7f, 1}, false, "frequency below 20"},
        {{2, 20001, 0.7f, 1}, false, "frequency above 20,000"},
        {{4, 1000, 0.4f, 1}, false, "Q below 0.5"},
        {{5, 1000, 11, 1}, false, "Q above 10"},
        {{8, 1000, 0.4f, 2}, false, "peaking with Q 0.4"},
        {{8, 1000, 2, 0.05f}, false, "gain below 0.1"},
        {{6, 1000, 0, 2}, true, "low shelf ignores Q"},
        {{9, 1000, 0, 0}, true, "first-order low-pass ignores Q and gain"},
        {{10, 30, 99, 99}, true, "first-order high-pass ignores Q and gain"},
        {{3, 500, 0, 11}, false, "band-pass gain above 10"},
        {{16, 1000, 1, 1}, false, "type 16"},
    };
    for (const Case& c : cases) {
        SBiquadCoefficients record;
        EXPECT_EQ(DesignFilter(&record, c.description), c.ok) << c.what;
        if (!c.ok) {
            // This is checked for refused rows only, because an accepted type 0 also leaves
            // enabled at 0.
            EXPECT_EQ(record.enabled, 0u) << c.what;
        }
    }
    // Type 0 is the one pass-through record: enabled 0 (effects skip it), b0 1.
    SBiquadCoefficients open;
    ASSERT_TRUE(DesignFilter(&open, {0, 0, 0, 0}));
    // The members are enabled, b0, b1, b2, negA1 and negA2. With b0 = 1 and the rest 0, the output
    // equals the input.
    EXPECT_EQ(open, (SBiquadCoefficients{0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    SBiquadCoefficients byTable, direct;
    // Type 7 is given a Q of 0 and still designs a high shelf, because it uses the fixed Q
    // 0.70710677 seen in the direct call.
    ASSERT_TRUE(DesignFilter(&byTable, {7, 4000, 0, 3}));
    ASSERT_TRUE(direct.SetHighShelf(4000.0f / 48000, 0.70710677f, 3));
    EXPECT_EQ(byTable, direct);
    // Type 13 does use its Q, here 2, and ignores the gain of 0.
    ASSERT_TRUE(DesignFilter(&byTable, {13, 4000, 2, 0}));
    ASSERT_TRUE(direct.SetBandPassSkirt(4000.0f / 48000, 2));
    EXPECT_EQ(byTable, direct);
}

}  // namespace
}  // namespace sonel
