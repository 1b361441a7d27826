// The sound-effect player on the recording audio system: variations, limits, start positions, stops and
// handles, as the voices it asks the engine for show them.
#include "sound/CSonelSePlayer.h"

#include "sound/CSonelDeviceCore.h"
#include "sound/CSoundBank.h"
#include "sound/SonelApi.h"

#include "platform/audio/RecordingAudioSystem.h"
#include "tools/lib/SoundBankWriter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace sonel {
namespace {

using platform::audio::RecordingAudioSystem;
using Kind = RecordingAudioSystem::Kind;
using kvtools::SoundBankWriter;

// A mono layer whose sample rate names it (so a test can tell which layer a voice plays).
SoundBankWriter::Layer Layer(uint32_t rate, uint32_t frames = 4800) {
    return SoundBankWriter::PcmLayer(std::vector<int16_t>(frames, 1000), rate);
}

// Members stand in the order they depend on each other: the core takes a pointer to the fake, the
// player one to the core. Destruction runs in reverse, so nothing is left pointing at a member
// that is already gone.
struct Fixture {
    RecordingAudioSystem fake;
    CSonelDeviceCore core{&fake};
    CSonelSePlayer player{&core};
    CSoundBank bank;
    SoundBankWriter::Built built;

    explicit Fixture(const SoundBankWriter& writer) {
        EXPECT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
        EXPECT_EQ(player.Initialize({0, 1, 1, 128, 32, 0}), 0);
        // The built blobs are a member, not a local, so the bytes given to Attach stay in memory
        // while the test plays from the bank.
        built = writer.Build();
        EXPECT_TRUE(bank.Attach(built.header, built.data));
        EXPECT_EQ(player.SetBank(0, 0, &bank), 0);
    }
    // The body of the destructor runs before any member is destroyed, so the player shuts down
    // while the bank, the core and the fake still exist.
    ~Fixture() { player.Shutdown(); }

    // Expects the play to be accepted. Tests that provoke a refusal call player.Play themselves.
    uint32_t Play(uint8_t cue, uint8_t note = 60, uint32_t startMs = 0) {
        SSePlayRequest request;
        request.cue = cue;
        request.note = note;
        request.startOffsetMs = startMs;
        uint32_t handle = 0;
        EXPECT_EQ(player.Play(0, request, &handle), 0);
        return handle;
    }
    // A play is only a request until the core's update turns it into a voice, so tests call this
    // before they look at the sources.
    void Update() {
        fake.RunPassCallbacks();
        core.Update(0);
    }
    std::vector<RecordingAudioSystem::Voice*> Sources() const { return fake.Living(Kind::Source); }
    // Voices() keeps destroyed voices in the order of creation, so the search from the back finds
    // the source created last, whether or not it still lives. The fake owns the voice; the result
    // is null before the first source.
    RecordingAudioSystem::Voice* NewestSource() const {
        for (auto it = fake.Voices().rbegin(); it != fake.Voices().rend(); ++it)
            if ((*it)->kind == Kind::Source)
                return it->get();
        return nullptr;
    }
};

TEST(SePlayer, VariationModesChooseLayersInTheirOrderForEveryCue) {
    struct Case {
        const char* what;
        uint16_t mode;
        uint32_t layers;
        std::vector<uint32_t> expected;  // layer index per play
    };
    const Case cases[] = {
        {"in sequence", 0x2000, 3, {0, 1, 2, 0, 1}},
        {"always the first", 0x3000, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Cue 200 sits behind 200 empty cues, so the same order of choice must hold for a high cue
        // index as well as for the first.
        for (const uint8_t cueIndex : {uint8_t(0), uint8_t(200)}) {
            SCOPED_TRACE(std::string(c.what) + " at cue " + std::to_string(cueIndex));
            SoundBankWriter writer;
            for (uint8_t i = 0; i < cueIndex; ++i)
                writer.AddEmptyCue();
            SoundBankWriter::Cue cue;
            // The mode bits count together with CUE_VARIATIONS: here 0x2000 steps through the
            // layers and 0x3000 stays on the first.
            cue.record.flags = uint16_t(CUE_VARIATIONS | c.mode);
            for (uint32_t l = 0; l < c.layers; ++l)
                cue.layers.push_back(Layer(8000 * (l + 1)));
            writer.AddCue(cue);
            // A new player for each cue makes the sequence start at layer 0 again.
            Fixture f(writer);
            for (uint32_t expected : c.expected) {
                f.Play(cueIndex);
                f.Update();
                ASSERT_NE(f.NewestSource(), nullptr);
                // Layer n has a rate of 8000 * (n + 1), so the sequence 0, 1, 2, 0, 1 is seen as
                // 8000, 16000, 24000, 8000, 16000 Hz.
                EXPECT_EQ(f.NewestSource()->sampleRate, 8000 * (expected + 1));
            }
        }
    }
}

// With two layers and no repeat, one choice is left after the first play. The outcome is therefore
// fixed whatever the random numbers are, and the test needs no seed.
TEST(SePlayer, RandomWithoutRepeatAlternatesBetweenTwoVariations) {
    SoundBankWriter writer;
    for (int i = 0; i < 150; ++i)
        writer.AddEmptyCue();
    SoundBankWriter::Cue cue;
    cue.record.flags = uint16_t(CUE_VARIATIONS | 0x1000);
    cue.layers = {Layer(8000), Layer(16000)};
    writer.AddCue(cue);
    Fixture f(writer);
    uint32_t last = 0;
    for (int i = 0; i < 8; ++i) {
        f.Play(150);
        f.Update();
        const uint32_t rate = f.NewestSource()->sampleRate;
        // The first play has no predecessor and may pick either layer.
        if (i > 0) {
            EXPECT_NE(rate, last) << "play " << i;
        }
        last = rate;
    }
}

TEST(SePlayer, AnInstanceLimitStopsTheOldestOrDropsTheNewPlay) {
    for (const bool yields : {false, true}) {
        SCOPED_TRACE(yields ? "yielding cue" : "plain cue");
        SoundBankWriter writer;
        SoundBankWriter::Cue cue;
        cue.record.instanceLimit = 2;
        cue.record.flags = yields ? CUE_YIELDS : 0;
        SoundBankWriter::Layer layer = Layer(8000);
        // Looping layers do not run out, so a missing voice can be put down to the limit and not
        // to the end of its sound.
        layer.record.flags = LAYER_LOOP;
        cue.layers = {layer};
        writer.AddCue(cue);
        Fixture f(writer);
        for (int i = 0; i < 3; ++i) {
            f.Play(0);
            // Updating after each play gives the earlier ones their voices before the next one
            // meets the limit of two.
            f.Update();
        }
        const auto sources = f.Sources();
        EXPECT_EQ(sources.size(), 2u);
        // Created in order: without yielding the first is gone, with it the third never came.
        size_t created = 0;
        for (const auto& voice : f.fake.Voices())
            created += voice->kind == Kind::Source;
        EXPECT_EQ(created, yields ? 2u : 3u);
        if (!yields) {
            // The three sources are the last voices created, so the third from the end belongs to
            // the first play.
            EXPECT_TRUE(f.fake.Voices()[f.fake.Voices().size() - 3]->destroyed);
        }
    }
}

TEST(SePlayer, StartPositionsWrapIntoTheLoopOrPlayNothing) {
    struct Case {
        const char* what;
        bool loop;
        uint32_t loopStart;
        uint32_t startMs;  // at 1000 Hz one sample per ms
        bool submitted;
        uint32_t playBegin, loopBegin, loopLength;
    };
    // The layer has 5000 samples. A loop from 1000 is 4000 long, so a start at 7000 wraps to 1000
    // + (7000 - 1000) % 4000 = 3000. A loop start of 5000 leaves a length of 0, which nothing can
    // wrap into.
    const Case cases[] = {
        {"inside a loop region", true, 1000, 7000, true, 3000, 1000, 4000},
        {"before the end", true, 1000, 2500, true, 2500, 1000, 4000},
        {"past the end without a loop", false, 0, 5000, false, 0, 0, 0},
        {"past the end of a loop of no samples", true, 5000, 7000, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundBankWriter writer;
        SoundBankWriter::Cue cue;
        SoundBankWriter::Layer layer = Layer(1000, 5000);
        layer.record.flags = c.loop ? LAYER_LOOP : 0;
        layer.record.loopStart = c.loopStart;
        cue.layers = {layer};
        writer.AddCue(cue);
        Fixture f(writer);
        f.Play(0, 60, c.startMs);
        f.Update();
        auto* voice = f.NewestSource();
        ASSERT_NE(voice, nullptr);
        // The voice is created in every case; a start that cannot be played shows as a voice
        // without a buffer.
        ASSERT_EQ(voice->buffers.size(), c.submitted ? 1u : 0u);
        if (c.submitted) {
            EXPECT_EQ(voice->buffers[0].PlayBegin, c.playBegin);
            EXPECT_EQ(voice->buffers[0].LoopBegin, c.loopBegin);
            EXPECT_EQ(voice->buffers[0].LoopLength, c.loopLength);
            // 255 is FAudio's value for an endless loop; both submitted cases loop.
            EXPECT_EQ(voice->buffers[0].LoopCount, 255u);
            EXPECT_TRUE(voice->started);
        }
    }
}

TEST(SePlayer, NotesTransposeAndThePitchIsClampedToTwoOctaves) {
    struct Case {
        float layerPitch;
        uint8_t note;
        float ratio;
    };
    // Note 60 plays at the original rate and twelve notes make an octave, so 72 doubles the ratio
    // and 48 halves it. Note 84 already reaches the upper limit of 4, so the extra layer pitch of
    // 1.5 must not raise it further.
    const Case cases[] = {{0.0f, 60, 1.0f}, {0.0f, 72, 2.0f}, {0.0f, 48, 0.5f}, {1.5f, 84, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        SoundBankWriter writer;
        SoundBankWriter::Cue cue;
        SoundBankWriter::Layer layer = Layer(8000);
        layer.record.pitch = c.layerPitch;
        cue.layers = {layer};
        writer.AddCue(cue);
        Fixture f(writer);
        f.Play(0, c.note);
        f.Update();
        EXPECT_NEAR(f.NewestSource()->frequencyRatio, c.ratio, 1e-4);
    }
}

TEST(SePlayer, StopsHandlesAndPendingPlays) {
    SoundBankWriter writer;
    SoundBankWriter::Cue cue;
    SoundBankWriter::Layer layer = Layer(8000);
    layer.record.flags = LAYER_LOOP;
    cue.layers = {layer};
    cue.record.release = 300;
    writer.AddCue(cue);
    Fixture f(writer);

    // A play stopped before the next update never reaches the engine.
    const uint32_t cancelled = f.Play(0);
    // The play is still pending here, and stopping it succeeds like stopping a sounding one.
    EXPECT_EQ(f.player.Stop(cancelled, 1, 0), 0);
    f.Update();
    EXPECT_TRUE(f.Sources().empty());

    // A released handle is refused at once, while its sound goes on.
    const uint32_t handle = f.Play(0);
    uint32_t state = 0;
    EXPECT_EQ(f.player.GetState(handle, &state), 0);
    // State 3 is a play waiting for its update; after the update it reads 1.
    EXPECT_EQ(state, 3u);
    f.Update();
    EXPECT_EQ(f.player.GetState(handle, &state), 0);
    EXPECT_EQ(state, 1u);
    EXPECT_EQ(f.player.ReleaseHandle(handle), 0);
    EXPECT_EQ(f.player.GetState(handle, &state), -6);
    EXPECT_EQ(f.player.Stop(handle, 1, 0), -6);
    f.Update();
    // The layer loops, so this voice stays for the rest of the test and counts as one in the
    // checks below.
    EXPECT_EQ(f.Sources().size(), 1u);

    // The cue's own release time fades; mode 1 silences at once.
    const uint32_t second = f.Play(0);
    f.Update();
    ASSERT_EQ(f.Sources().size(), 2u);
    // Mode 0 with no time of its own falls back on the cue's release of 300.
    EXPECT_EQ(f.player.Stop(second, 0, 0), 0);
    f.Update();
    EXPECT_EQ(f.Sources().size(), 2u) << "still releasing";
    // At 10 ms a pass the release takes 30 passes; these 32 leave a small margin. The one source
    // left is the sound whose handle was released.
    for (int i = 0; i < 32; ++i)
        f.Update();
    EXPECT_EQ(f.Sources().size(), 1u) << "released after 300 ms";
}

TEST(SePlayer, PlayEntriesRunOutAtTheirCount) {
    SoundBankWriter writer;
    SoundBankWriter::Cue cue;
    cue.layers = {Layer(8000)};
    writer.AddCue(cue);
    Fixture f(writer);
    SSePlayRequest request;
    uint32_t handle = 0;
    // There is no update between the plays, so no entry is freed. The 32 matches the value the
    // fixture gives to Initialize, and the next play gets -7.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(f.player.Play(0, request, &handle), 0);
    EXPECT_EQ(f.player.Play(0, request, &handle), -7);
    request.sendScale = 11.0f;
    // The entries are still used up, yet the answer is -5 and not -7: the send scale is checked
    // before an entry is looked for.
    EXPECT_EQ(f.player.Play(SE_PLAY_SEND_SCALE, request, &handle), -5);
}

// The device update takes the core's lock, then the player's; a bank change on another thread stops the
// slot's voices through the core. Both take the locks in that one order, so they run side by side to the
// end (under the race checker the order itself is checked); the opposite order could freeze the game.
TEST(SePlayer, BankChangesBesideDeviceUpdatesTakeTheLocksInOneOrder) {
    SoundBankWriter writer;
    SoundBankWriter::Cue cue;
    cue.layers = {Layer(8000)};
    writer.AddCue(cue);
    Fixture f(writer);
    constexpr int kRounds = 300;
    // Calls the core directly instead of Fixture::Update, which would also run the fake's pass
    // callbacks on this thread.
    std::thread updates([&] {
        for (int i = 0; i < kRounds; ++i)
            f.core.Update(0);
    });
    int bound = 0;
    for (int i = 0; i < kRounds; ++i) {
        SSePlayRequest request;
        uint32_t handle = 0;
        // The result is not checked, because the number of free entries depends on how the two
        // threads interleave.
        f.player.Play(0, request, &handle);
        // Binding the same bank again still goes through the whole change, and it must succeed in
        // all 300 rounds.
        bound += f.player.SetBank(0, 0, &f.bank) == 0;
        // Giving the handle back lets the entry be used again; otherwise the 32 entries would soon
        // be held by handles nobody uses.
        f.player.ReleaseHandle(handle);
    }
    updates.join();
    EXPECT_EQ(bound, kRounds);
}

}  // namespace
}  // namespace sonel
