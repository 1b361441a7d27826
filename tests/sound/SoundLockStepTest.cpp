// The stream player and the game sound service on real FAudio with SDL's dummy output, stepped one
// processing pass (10 ms, 480 frames) at a time with the mastering output captured.
#include "sound/CGameSoundService.h"
#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelStrPlayer.h"
#include "sound/SLinearRamp.h"
#include "sound/XwmaTestTrack.h"

#include "engine/fs/S_FS_CONFIG.h"
#include "platform/audio/FAudioSystem.h"
#include "platform/audio/RecordingAudioSystem.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/OggVorbisWriter.h"
#include "tools/lib/SoundBankWriter.h"
#include "tools/lib/StreamsetWriter.h"
#include "tools/lib/TestTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sonel {
namespace {

using namespace platform::audio;

// At 48 kHz 480 frames are 10 ms, so a pass index times ten is a time in milliseconds.
constexpr uint32_t kFrames = 480;

// RMS of the first output channel in each pass.
std::vector<double> PassLevels(const std::vector<float>& output, uint32_t channels) {
    std::vector<double> levels;
    const size_t frames = output.size() / channels;
    // Samples are interleaved, so frame f of the first channel is at f * channels. An incomplete
    // pass at the end is left out, as its level would not compare with the others.
    for (size_t start = 0; start + kFrames <= frames; start += kFrames) {
        double sum = 0;
        for (size_t f = start; f < start + kFrames; ++f)
            sum += double(output[f * channels]) * output[f * channels];
        levels.push_back(std::sqrt(sum / kFrames));
    }
    return levels;
}

// Passes whose level is above a floor.
size_t SoundingPasses(const std::vector<double>& levels, double floor = 0.01) {
    size_t count = 0;
    for (double level : levels)
        count += level > floor;
    return count;
}

// Holds one stream player on a stepped audio system. Call SetUp once, then Run to move time;
// nothing is processed between steps, so the captured output depends on the number of passes and
// not on the machine's speed. The file reads from the caller's track bytes, which must outlive the
// rig.
struct StreamRig {
    FAudioSystem system{true};
    CSonelDeviceCore core{&system};
    std::unique_ptr<CSonelStrPlayer> player;
    CSonelStrFile file;
    LockStep* step = nullptr;

    void SetUp(const std::vector<uint8_t>& track) {
        ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
        // Fetched after the core's Initialize, which sets the audio system up.
        step = system.GetLockStep();
        player = std::make_unique<CSonelStrPlayer>(&core);
        ASSERT_EQ(player->Initialize({}), 0);
        ASSERT_EQ(file.OpenMemory(track.data(), uint32_t(track.size()), nullptr), 0);
    }
    // One device update, then one processing pass.
    void Run(uint32_t passes) {
        for (uint32_t i = 0; i < passes; ++i) {
            // Updating before the step lets a play or stop made just before Run take effect in the
            // very next pass.
            core.Update(0);
            ASSERT_TRUE(step->Step(1));
        }
    }
    ~StreamRig() {
        // The player goes first because it works through the core. Stepping is given up next, and
        // then the core shuts down. The step is null if SetUp stopped early.
        player.reset();
        if (step != nullptr)
            step->Release();
        core.Shutdown();
    }
};

TEST(StreamLockStep, AnOggTrackPlaysThroughItsLoopTwiceAndEnds) {
    // 0.25 s of tone, looping from 0.125 s: 12,000 frames, then twice the last 6,000 = 24,000 frames (50 passes).
    const std::vector<uint8_t> ogg = kvtools::EncodeOggVorbis(kvtools::SineTone(48000, 1, 12000, 1000.0, 0.5), 48000, 1,
                                                              {"LOOP=6000"});
    StreamRig rig;
    rig.SetUp(ogg);
    SStrPlayParams params;
    params.loopCount = 2;
    ASSERT_EQ(rig.player->PlayEx(&rig.file, 0, params), 0);
    // One pass is enough to see the track started; the 80 that follow run well past its 50 passes
    // of sound.
    rig.Run(1);
    EXPECT_EQ(rig.player->GetState() & STREAM_STARTED, uint32_t{STREAM_STARTED});
    rig.Run(80);
    const std::vector<double> levels = PassLevels(rig.step->TakeOutput(), rig.step->OutputChannels());
    const size_t sounding = SoundingPasses(levels);
    // One pass either way allows for a start or end that does not fall on a pass boundary.
    EXPECT_GE(sounding, 49u);
    EXPECT_LE(sounding, 51u);
    EXPECT_EQ(rig.player->GetState(), 0u) << "the track ended";
}

TEST(StreamLockStep, FadeCurvesFollowTheirShapeOnTheOutput) {
    // Two seconds of tone outlast the 80 passes, so the end of the track cannot disturb the
    // measured levels.
    const std::vector<uint8_t> wav = kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 48000 * 2, 1000.0, 0.5), 48000, 1);
    for (const uint32_t curve : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(curve);
        StreamRig rig;
        rig.SetUp(wav);
        SStrPlayParams params;
        params.fadeInMs = 500;
        params.fadeInCurve = curve;
        ASSERT_EQ(rig.player->PlayEx(&rig.file, 0, params), 0);
        rig.Run(80);
        const std::vector<double> levels = PassLevels(rig.step->TakeOutput(), rig.step->OutputChannels());
        ASSERT_GE(levels.size(), 80u);
        // Pass 75 is 750 ms in, well after the 500 ms fade, and gives the full level. Dividing by
        // it removes the tone's own level and leaves the shape of the fade.
        const double full = levels[75];
        ASSERT_GT(full, 0.05);
        // The first sounding pass is where the fade began.
        size_t first = 0;
        // Passes before the track starts are exactly zero, so comparing with 0.0 is meant
        // literally.
        while (first < levels.size() && levels[first] == 0.0)
            ++first;
        for (const uint32_t ms : {100u, 250u, 400u}) {
            // For 250 ms this is 25 passes after the start, compared with the curve at 250 / 500 =
            // 0.5.
            const size_t pass = first + ms / 10;
            const float expected = SFadeCurve::Shape(curve, float(ms) / 500.0f);
            EXPECT_NEAR(levels[pass] / full, expected, 0.06) << ms << " ms";
        }
    }
}

TEST(StreamLockStep, AStopWithAFadeEndsTheTrackAndAnUnreadableTrackFails) {
    const std::vector<uint8_t> wav = kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 48000 * 3, 1000.0, 0.5), 48000, 1);
    StreamRig rig;
    rig.SetUp(wav);
    ASSERT_EQ(rig.player->PlayEx(&rig.file, 0, {}), 0);
    rig.Run(10);
    // A fade of 300 ms is 30 passes. With the 10 already played, about 40 should sound, and the 40
    // passes run next are enough for the fade to finish.
    ASSERT_EQ(rig.player->Stop({0, 300, 1}), 0);
    rig.Run(40);
    EXPECT_EQ(rig.player->GetState(), 0u);
    const std::vector<double> levels = PassLevels(rig.step->TakeOutput(), rig.step->OutputChannels());
    // The lower floor still counts the quiet tail of the fade, which the default of 0.01 would cut
    // off.
    const size_t sounding = SoundingPasses(levels, 0.001);
    EXPECT_GE(sounding, 38u);
    EXPECT_LE(sounding, 42u);

    // Bytes that are no track: the state says failed, nothing plays.
    std::vector<uint8_t> junk(1000, 0x55);
    CSonelStrFile bad;
    // Opening takes any bytes and PlayEx accepts the file; the failure appears in the state once
    // updates have run.
    ASSERT_EQ(bad.OpenMemory(junk.data(), uint32_t(junk.size()), nullptr), 0);
    ASSERT_EQ(rig.player->PlayEx(&bad, 0, {}), 0);
    rig.Run(2);
    // The whole state is compared, so no started bit may be left beside the failure.
    EXPECT_EQ(rig.player->GetState(), uint32_t{STREAM_FAILED});
}

// The engine system the service's objects live in, with a file system that reads host paths from drive C.
const plume::S_SYSTEM_CONFIG& LockStepWithFileSystem() {
    static const plume::S_SYSTEM_CONFIG config = [] {
        plume::S_SYSTEM_CONFIG c;
        c.fileSystem.flags = plume::FS_CONFIG_HARD_DISK_WORKER | plume::FS_CONFIG_MOUNT_CURRENT_DRIVE;
        c.fileSystem.mountSlots = 1;
        return c;
    }();
    return config;
}

// The game's service over files written to a temporary folder.
struct ServiceRig {
    // Declared before the service, so the engine memory is still there when the service is
    // destroyed.
    test_support::ScopedEngineSystem engine{16u << 20, &LockStepWithFileSystem()};
    std::filesystem::path folder;
    CGameSoundService service;
    CGameSoundService::SSetUp setUp;

    explicit ServiceRig(IAudioSystem* system) {
        // The test's name and the seed go into the folder name, so tests running side by side do
        // not share files.
        folder = std::filesystem::temp_directory_path() /
                 ("kv_sound_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Cue 0: a 1 kHz tone; cue 1: a 250 Hz tone.
        kvtools::SoundBankWriter writer;
        // Each tone is 48,000 frames long, which is the 1000 ms that GetSeLength reports later.
        for (const double frequency : {1000.0, 250.0}) {
            kvtools::SoundBankWriter::Cue cue;
            cue.layers = {kvtools::SoundBankWriter::PcmLayer(kvtools::SineTone(48000, 1, 48000, frequency, 0.5), 48000)};
            writer.AddCue(cue);
        }
        const auto built = writer.Build();
        // Music 0 quiet, music 1 loud, so the output tells them apart.
        const auto set = kvtools::BuildStreamset(
            {kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 48000 * 4, 500.0, 0.1), 48000, 1),
             kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 48000 * 4, 500.0, 0.8), 48000, 1)});
        const std::filesystem::path path = folder / "B000.bin";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the service opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(set.data()), std::streamsize(set.size()));
        // The set-up is filled in but Init is left to the test, which can add its own callbacks
        // first.
        setUp.system = system;
        setUp.bankHeader = built.header;
        setUp.bankData = built.data;
        setUp.mainBgmPath = path.string();
    }
    ~ServiceRig() {
        // The service lets go of its music file before the folder is removed. The error code form
        // of remove_all reports a failure without throwing from the destructor.
        service.Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Counts sign changes of the first channel over a span of passes: twice the frequency per second.
double Frequency(const std::vector<float>& output, uint32_t channels, size_t fromPass, size_t passes) {
    // A tone crosses zero twice per period. Over 20 passes (0.2 s) 1 kHz gives about 400 changes:
    // 400 / 2 / 0.2 = 1000.
    size_t changes = 0;
    const size_t begin = fromPass * kFrames, end = (fromPass + passes) * kFrames;
    // Starting one frame in keeps the comparison with f - 1 inside the span; the second condition
    // stops at the end of a shorter output.
    for (size_t f = begin + 1; f < end && f * channels < output.size(); ++f)
        changes += (output[(f - 1) * channels] < 0) != (output[f * channels] < 0);
    return double(changes) / 2.0 / (double(passes) * 0.01);
}

TEST(SoundServiceLockStep, PlaySeProducesItsToneAndSoundOffSilencesEverything) {
    FAudioSystem system(true);
    // The rig comes after the audio system, so it is destroyed first and the service shuts down
    // while the system still exists.
    ServiceRig rig(&system);
    ASSERT_TRUE(rig.service.Init(rig.setUp));
    LockStep* step = system.GetLockStep();
    const auto run = [&](int passes) {
        for (int i = 0; i < passes; ++i) {
            rig.service.Update();
            ASSERT_TRUE(step->Step(1));
        }
    };
    for (const int id : {0, 1}) {
        SCOPED_TRACE(id);
        // Drops what was captured so far, so pass 0 of the next output is the start of this
        // effect.
        step->TakeOutput();
        ASSERT_TRUE(rig.service.PlaySe(id));
        // The effect counts as playing from the call on, before any update.
        EXPECT_TRUE(rig.service.IsSePlaying(id));
        run(30);
        const std::vector<float> output = step->TakeOutput();
        // Skips the first five passes, so the start of the sound does not affect the count.
        EXPECT_NEAR(Frequency(output, step->OutputChannels(), 5, 20), id == 0 ? 1000.0 : 250.0, 30.0);
        EXPECT_EQ(rig.service.GetSeLength(id), 1000);
        EXPECT_TRUE(rig.service.StopSe(id, 0));
        // Lets the stopped effect drain, so that its tone does not reach the next measurement.
        run(5);
    }
    ASSERT_TRUE(rig.service.PlayBgm(1, true, true));
    run(20);
    step->TakeOutput();

    // The setting is shared by the whole process and read when a call is made, so it must be put
    // back for the tests that follow.
    GetSoundOffSetting() = 1;
    EXPECT_FALSE(rig.service.PlaySe(0));
    EXPECT_FALSE(rig.service.PlayBgm(0, true, true));
    // With sound off even a stop is refused, so the music started above is still there to be
    // stopped after the setting is cleared.
    EXPECT_FALSE(rig.service.StopBgm(0));
    GetSoundOffSetting() = 0;
    ASSERT_TRUE(rig.service.StopBgm(0));
    run(10);
    const std::vector<double> levels = PassLevels(step->TakeOutput(), step->OutputChannels());
    ASSERT_GE(levels.size(), 10u);
    EXPECT_LT(levels.back(), 1e-4) << "all sound has stopped";
    // Stepping is released before the rig's destructor shuts the service down, the same order
    // StreamRig keeps.
    step->Release();
}

TEST(SoundServiceLockStep, ADeferredSwitchWaitsForTheFadeOutAndStartsTheNewMusic) {
    FAudioSystem system(true);
    ServiceRig rig(&system);
    ASSERT_TRUE(rig.service.Init(rig.setUp));
    // Full volume keeps the two tracks' levels well above the floor, so the comparison below is
    // clear.
    ASSERT_TRUE(rig.service.SetBgmVolume(1.0f));
    LockStep* step = system.GetLockStep();
    const auto run = [&](int passes) {
        for (int i = 0; i < passes; ++i) {
            rig.service.Update();
            ASSERT_TRUE(step->Step(1));
        }
    };
    ASSERT_TRUE(rig.service.PlayBgm(0, true, true));
    run(20);
    EXPECT_EQ(rig.service.GetCurrentBgm(), 0);
    step->TakeOutput();
    // With false as the last argument the new music waits for the old one's fade. Until it starts,
    // no music is current and GetCurrentBgm gives -1.
    ASSERT_TRUE(rig.service.PlayBgm(1, true, false));
    EXPECT_EQ(rig.service.GetCurrentBgm(), -1) << "fading out";
    run(50);
    EXPECT_EQ(rig.service.GetCurrentBgm(), -1) << "still fading at 500 ms";
    // Together with the 50 passes before, this is 1200 ms, by which time the fade is over and the
    // new music has begun.
    run(70);
    EXPECT_EQ(rig.service.GetCurrentBgm(), 1);
    run(20);
    const std::vector<double> levels = PassLevels(step->TakeOutput(), step->OutputChannels());
    ASSERT_GE(levels.size(), 140u);
    // Output was cleared just before the switch, so pass 2 is the old music at the start of its
    // fade and pass 60 is 600 ms into it.
    EXPECT_GT(levels[2], levels[60]) << "the old music fades";
    // The new track has eight times the old one's amplitude (0.8 against 0.1); asking for four
    // times leaves room for the fade and the start.
    EXPECT_GT(levels[135], 4 * levels[2]) << "the new, louder music plays";
    step->Release();
}

TEST(StreamLockStep, AnXwmaTrackPlaysItsToneAndADamagedOneFails) {
    // One second of a 441 Hz tone (44.1 kHz, stereo): about 95 passes once the decoder's priming is dropped.
    const test::SXwmaTrack track = test::EncodeXwma(kvtools::SineTone(44100, 2, 44100, 441.0, 0.5), 44100, 2);
    ASSERT_GT(track.packetCount, 0u);
    const std::vector<uint8_t> good = track.Bytes();
    StreamRig rig;
    rig.SetUp(good);
    ASSERT_EQ(rig.player->PlayEx(&rig.file, 0, {}), 0);
    rig.Run(130);
    EXPECT_EQ(rig.player->GetState(), 0u) << "the track ended";
    const std::vector<float> output = rig.step->TakeOutput();
    const std::vector<double> levels = PassLevels(output, rig.step->OutputChannels());
    const size_t sounding = SoundingPasses(levels);
    // The range is wider than for the Ogg track because the codec works in blocks and can blur the
    // start and end of the tone.
    EXPECT_GE(sounding, 93u);
    EXPECT_LE(sounding, 101u);
    // Measured over passes 20 to 69, away from both ends; 3 % allows about 13 Hz either way.
    EXPECT_NEAR(Frequency(output, rig.step->OutputChannels(), 20, 50), 441.0, 441.0 * 0.03);

    // Packets the decoder refuses: the state says failed, nothing plays.
    test::SXwmaTrack damaged = track;
    // Just the packet data is overwritten. The track's description stays valid, so the failure
    // comes from decoding and not from opening the file.
    std::fill(damaged.data.begin(), damaged.data.end(), 0xFF);
    const std::vector<uint8_t> bytes = damaged.Bytes();
    CSonelStrFile bad;
    ASSERT_EQ(bad.OpenMemory(bytes.data(), uint32_t(bytes.size()), nullptr), 0);
    ASSERT_EQ(rig.player->PlayEx(&bad, 0, {}), 0);
    rig.Run(5);
    EXPECT_EQ(rig.player->GetState(), uint32_t{STREAM_FAILED});
    // The earlier output was already taken, so this holds only the passes since the damaged track;
    // the low floor would show even faint noise.
    const std::vector<double> after = PassLevels(rig.step->TakeOutput(), rig.step->OutputChannels());
    EXPECT_EQ(SoundingPasses(after, 1e-4), 0u);
}

TEST(SoundService, ACriticalErrorSilencesTheServiceWithoutACrash) {
    RecordingAudioSystem fake;
    ServiceRig rig(&fake);
    ASSERT_TRUE(rig.service.Init(rig.setUp));
    ASSERT_TRUE(rig.service.PlaySe(0));
    ASSERT_TRUE(rig.service.PlayBgm(0, true, true));
    rig.service.Update();
    fake.RaiseCriticalError(-1);
    // The players are checked after this update, the first to follow the error.
    rig.service.Update();
    EXPECT_FALSE(rig.service.HasPlayers());
    EXPECT_FALSE(rig.service.PlaySe(0));
    EXPECT_FALSE(rig.service.IsBgmPlaying());
    EXPECT_TRUE(rig.service.PlayBgm(1, true, true)) << "accepted, as ever, with nothing to play it";
    rig.service.Update();
    EXPECT_TRUE(fake.Living(RecordingAudioSystem::Kind::Source).empty());
}

TEST(SoundService, OptionBitsGateEffectsAndMusic) {
    RecordingAudioSystem fake;
    ServiceRig rig(&fake);
    uint32_t options = 0x2;
    // The callback reads the local variable by reference, so a change made after Init counts at
    // the next play.
    rig.setUp.optionFlags = [&] { return options; };
    ASSERT_TRUE(rig.service.Init(rig.setUp));
    EXPECT_FALSE(rig.service.PlaySe(0));
    // Bit 0x1 lets effects through, and 0x2 alone did not. Without 0x2 the music below does not
    // become current.
    options = 0x1;
    EXPECT_TRUE(rig.service.PlaySe(0));
    rig.service.PlayBgm(0, true, true);
    EXPECT_EQ(rig.service.GetCurrentBgm(), -1);
    EXPECT_FALSE(rig.service.SetBgmVolume(1.5f));
    // A volume above 1 is refused and the former value of 0.5 stays.
    EXPECT_EQ(rig.service.GetBgmVolume(), 0.5f);
}

TEST(SoundService, ItsObjectsLiveInEngineMemoryAndMusicAbove65ComesFromItsOwnFile) {
    RecordingAudioSystem fake;
    ServiceRig rig(&fake);
    // Taken after the rig is built but before Init, so the difference is the service's own memory.
    const int32_t blocksBefore = rig.engine.allocator()->GetUsedBlockCount();
    const auto extra = kvtools::BuildStreamset(
        {kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 4800, 700.0, 0.5), 48000, 1)});
    std::ofstream(rig.folder / "extra.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(extra.data()), std::streamsize(extra.size()));
    std::vector<int> asked;
    rig.setUp.extraBgmPath = [&](int index) {
        asked.push_back(index);
        // 66 has a real file, 67 an empty path and 68 a path to a file that does not exist.
        return index == 66 ? (rig.folder / "extra.bin").string()
                           : index == 67 ? std::string() : (rig.folder / "missing.bin").string();
    };
    ASSERT_TRUE(rig.service.Init(rig.setUp));
    EXPECT_GT(rig.engine.allocator()->GetUsedBlockCount(), blocksBefore) << "device, players, bank and set";
    ASSERT_TRUE(rig.service.PlayBgm(66, true, true));
    EXPECT_EQ(rig.service.GetCurrentBgm(), 66);
    rig.service.Update();
    for (const int noFile : {67, 68}) {
        SCOPED_TRACE(noFile);
        // Stopping first clears the current music, so the -1 below shows that the new request
        // started nothing.
        EXPECT_TRUE(rig.service.StopBgm(0));
        EXPECT_TRUE(rig.service.PlayBgm(noFile, true, true)) << "accepted; nothing starts";
        EXPECT_EQ(rig.service.GetCurrentBgm(), -1);
    }
    EXPECT_TRUE(rig.service.PlayBgm(1, true, true)) << "the main set is still there";
    EXPECT_EQ(rig.service.GetCurrentBgm(), 1);
    EXPECT_FALSE(rig.service.PlayBgm(-1, true, true));
    // The call reports success but changes nothing: music 1 stays current.
    EXPECT_TRUE(rig.service.PlayBgm(1066, true, true));
    EXPECT_EQ(rig.service.GetCurrentBgm(), 1) << "no music above 1065";
    // The path was asked for once per extra track. Music 1, -1 and 1066 did not reach the
    // callback.
    EXPECT_EQ(asked, (std::vector<int>{66, 67, 68}));
    rig.service.Update();
    // Shut down here by hand, so the blocks can be counted while the engine still stands. The
    // rig's destructor calls Shutdown again, so a second call must do no harm.
    rig.service.Shutdown();
    EXPECT_EQ(rig.engine.allocator()->GetUsedBlockCount(), blocksBefore) << "every block went back";
    EXPECT_EQ(fake.EnginesAlive(), 0u);
}

TEST(SoundService, WithoutAnEngineSystemItDoesNotStart) {
    // No ScopedEngineSystem is made in this test. Init has to fail before it touches the audio
    // system, which the count of engines at the end confirms.
    RecordingAudioSystem fake;
    CGameSoundService service;
    CGameSoundService::SSetUp setUp;
    setUp.system = &fake;
    EXPECT_FALSE(service.Init(setUp));
    EXPECT_FALSE(service.IsReady());
    EXPECT_FALSE(service.PlaySe(0));
    EXPECT_EQ(fake.EnginesAlive(), 0u);
}

}  // namespace
}  // namespace sonel
