// The stream player object's pending command on the recording audio system: how requests made between two
// updates merge, what is refused, and what the ramps do.
#include "sound/CSonelStrPlayer.h"

#include "sound/CSonelDeviceCore.h"
#include "sound/SLinearRamp.h"
#include "sound/SonelApi.h"

#include "sound/FilterDesign.h"

#include "platform/audio/RecordingAudioSystem.h"
#include "tools/lib/OggVorbisWriter.h"
#include "tools/lib/TestTone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace sonel {
namespace {

using platform::audio::RecordingAudioSystem;

// A stream file that counts its owner references.
class CountedFile final : public CSonelStrFile {
public:
    // The count stands in for ownership: reaching zero destroys nothing, since the object belongs
    // to the rig. A test reads 1 while a pending command holds the file and 0 once it has been
    // given back.
    void AddRefOwner() override { ++references; }
    void ReleaseOwner() override { --references; }
    int references = 0;
};

// Members are destroyed in reverse order: the player goes first, then the core it was built on,
// then the audio system the core points to, and the files last. Keep this order when adding a
// member.
struct Rig {
    CountedFile a, b;  // outlive the player
    RecordingAudioSystem fake;
    CSonelDeviceCore core{&fake};
    CSonelStrPlayer player{&core};
    Rig() {
        // These are EXPECT and not ASSERT because a fatal gtest assertion returns from its
        // function, which a constructor does not allow. A failed set-up is therefore reported, but
        // the test still runs on.
        EXPECT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
        EXPECT_EQ(player.Initialize({}), 0);
    }
};

TEST(StreamPlayer, RequestsBetweenUpdatesMerge) {
    Rig rig;
    // Two plays: only the second stays; the first file's reference is given back.
    ASSERT_EQ(PlayStream(&rig.player, &rig.a, 0, true, 0, 0), 0);
    // The second play differs from the first in file, offset and looping, so the checks below show
    // that the whole request was replaced and not only its file.
    ASSERT_EQ(PlayStream(&rig.player, &rig.b, 64, false, 0, 0), 0);
    EXPECT_EQ(rig.a.references, 0);
    EXPECT_EQ(rig.b.references, 1);
    // This is a copy of the command as it stands now. It has to be read again after each further
    // request, as is done after the stop below.
    SStrPlayerCommand pending = rig.player.PeekPending();
    EXPECT_EQ(pending.file, &rig.b);
    EXPECT_EQ(pending.offset, 64u);
    EXPECT_EQ(pending.play.loopCount, 0);
    // Both low state bits are already set while the play is only pending, before any update has
    // run.
    EXPECT_EQ(GetStreamState(&rig.player) & 3u, 3u);

    // A stop cancels the pending play: its reference goes, an immediate stop is sent.
    const SStreamStopRequest fade{0, 2000, 1};
    ASSERT_EQ(StopStream(&rig.player, &fade), 0);
    EXPECT_EQ(rig.b.references, 0);
    pending = rig.player.PeekPending();
    // Comparing under a mask of both flags proves two things at once: the stop is there and the
    // play is gone.
    EXPECT_EQ(pending.flags & (STRCMD_PLAY | STRCMD_STOP), uint32_t{STRCMD_STOP});
    // The request asked for 2000 ms, but the play it cancels never began, so there is nothing to
    // fade and the pending time is 0.
    EXPECT_EQ(pending.stop.fadeMs, 0u);
    rig.core.Update(0);
    // The update takes the command over and leaves an empty one, so the next request starts
    // without anything to merge with.
    EXPECT_EQ(rig.player.PeekPending().flags, 0u);

    // A looping play asks for endless passes.
    ASSERT_EQ(PlayStream(&rig.player, &rig.a, 0, true, 0, 0), 0);
    EXPECT_EQ(rig.player.PeekPending().play.loopCount, -1);
    rig.core.Update(0);
    EXPECT_EQ(rig.a.references, 0) << "a file that is not open fails and is given back";
    // The whole state word is compared here, not a masked bit: after the failed play no other
    // state flag may remain beside the failure.
    EXPECT_EQ(GetStreamState(&rig.player), uint32_t{STREAM_FAILED});
}

TEST(StreamPlayer, PendingStopsKeepTheLongerOrShorterFadeByMode) {
    struct Case {
        uint32_t mode;
        uint32_t kept;
    };
    // The first stop asks for 3000 ms and the second for 2000 ms, and the mode of the second
    // decides. Modes 0 and 2 end with the 2000 ms, modes 1 and 3 keep the 3000 ms.
    for (const Case& c : {Case{0, 2000}, Case{1, 3000}, Case{2, 2000}, Case{3, 3000}}) {
        SCOPED_TRACE(c.mode);
        // A new rig for each mode, because a stop left pending by one case would merge with the
        // stops of the next.
        Rig rig;
        const SStreamStopRequest first{0, 3000, 1}, second{c.mode, 2000, 1};
        ASSERT_EQ(StopStream(&rig.player, &first), 0);
        ASSERT_EQ(StopStream(&rig.player, &second), 0);
        EXPECT_EQ(rig.player.PeekPending().stop.fadeMs, c.kept);
    }
}

// One rig serves the whole table. This works only because a refusal leaves nothing behind: a flag
// or a reference that leaked from one case would also fail the cases after it.
TEST(StreamPlayer, OutOfRangeRequestsAreRefusedAndLeaveThePendingCommand) {
    Rig rig;
    // The parameters hold only a pointer to these levels, so the arrays have to live until the
    // loop over the cases has ended.
    const SStreamGroupLevel twice[] = {{2, 0.5f}, {2, 0.5f}};
    // Groups are numbered from 0, so group 6 is the seventh.
    const SStreamGroupLevel seventh[] = {{6, 0.5f}};
    struct Case {
        const char* what;
        SStrPlayParams params;
    };
    SStrPlayParams base;
    std::vector<Case> cases;
    // Each case starts from a copy of the default parameters and changes only what it is about, so
    // a refusal can have no other cause. The change is a template parameter because each lambda
    // has a type of its own.
    auto add = [&](const char* what, auto change) {
        SStrPlayParams p = base;
        change(p);
        cases.push_back({what, p});
    };
    add("group named twice", [&](SStrPlayParams& p) { p.groupLevelCount = 2; p.groupLevels = twice; });
    add("group 6", [&](SStrPlayParams& p) { p.groupLevelCount = 1; p.groupLevels = seventh; });
    add("track volume above 1", [](SStrPlayParams& p) { p.flags = STREAM_TRACK_VOLUME; p.initialTrackVolume = 1.5f; });
    add("pitch above an octave", [](SStrPlayParams& p) { p.flags = STREAM_PITCH; p.initialPitch = 1.5f; });
    add("fade-in above 30 s", [](SStrPlayParams& p) { p.fadeInMs = 30001; });
    // 24001 is one above the highest accepted cut-off; the filter test below plays with 24000. The
    // fade-in of 30001 ms is likewise one above its limit.
    add("cut-off above 24 kHz", [](SStrPlayParams& p) { p.flags = STREAM_CUT_OFF; p.cutOff = 24001; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayStreamEx(&rig.player, &rig.a, 0, &c.params), -5);
        EXPECT_EQ(rig.player.PeekPending().flags, 0u);
        // A refused play must not keep a reference to the file, or the file would never be
        // released.
        EXPECT_EQ(rig.a.references, 0);
    }
    // The default parameters are valid by themselves, so the null file is the only reason for this
    // refusal.
    EXPECT_EQ(PlayStreamEx(&rig.player, nullptr, 0, &base), -5);
    const SStreamStopRequest tooLong{0, 30001, 1};
    EXPECT_EQ(StopStream(&rig.player, &tooLong), -5);
    EXPECT_EQ(SetStreamVolume(&rig.player, 1.1f, 0), -5);
}

TEST(StreamPlayer, AVolumeWithoutRampBecomesThePlaysStartingVolume) {
    Rig rig;
    // Track volume is the player's own setting here; a play takes it as its initial value.
    ASSERT_EQ(SetStreamVolume(&rig.player, 0.25f, 0), 0);
    ASSERT_EQ(PlayStream(&rig.player, &rig.a, 0, false, 0, 0), 0);
    const SStrPlayerCommand pending = rig.player.PeekPending();
    // The volume stays in the command as an entry of its own beside the play, and both are handed
    // over by the same update.
    EXPECT_TRUE(pending.flags & STRCMD_VOLUME);
    EXPECT_EQ(pending.volume.value, 0.25f);
}

TEST(StreamPlayer, FifthPlayerOnAFourPlayerDeviceIsRefused) {
    RecordingAudioSystem fake;
    CSonelDeviceCore core(&fake);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
    // The vector keeps the four players alive while the fifth asks for a place. It is declared
    // after the core, so the players are destroyed before the core they point to.
    std::vector<std::unique_ptr<CSonelStrPlayer>> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::make_unique<CSonelStrPlayer>(&core));
        ASSERT_EQ(players.back()->Initialize({}), 0);
    }
    CSonelStrPlayer fifth(&core);
    // A full device answers -2, which a caller can tell from the -5 given for arguments out of
    // range.
    EXPECT_EQ(fifth.Initialize({}), -2);
}

TEST(StreamPlayer, ACutOffBecomesFilterZeroOfThePlay) {
    struct Case {
        uint32_t cutOff;
        uint32_t type;
        float frequency;
    };
    // An accepted cut-off is brought into 20 to 20000 Hz: 10 becomes 20, 24000 becomes 20000 and
    // 1000 stays. A cut-off of 0 gives type 0 with frequency and q at zero, that is, no filter.
    for (const Case& c : {Case{0, 0, 0.0f}, Case{10, 1, 20.0f}, Case{1000, 1, 1000.0f}, Case{24000, 1, 20000.0f}}) {
        SCOPED_TRACE(c.cutOff);
        Rig rig;
        SStrPlayParams params;
        params.flags = STREAM_CUT_OFF;
        params.cutOff = c.cutOff;
        ASSERT_EQ(PlayStreamEx(&rig.player, &rig.a, 0, &params), 0);
        const SStrPlayerCommand pending = rig.player.PeekPending();
        // The play loses its cut-off flag once the value has moved to the filters, so the cut-off
        // exists in one place only.
        EXPECT_EQ(pending.play.flags & STREAM_CUT_OFF, 0u);
        EXPECT_EQ(pending.flags & STRCMD_FILTERS, uint32_t{STRCMD_FILTERS});
        // The mask has one bit for each filter; 1 means that only filter 0 is set by this command.
        EXPECT_EQ(pending.filterMask, 1u);
        EXPECT_EQ(pending.filters[0].type, c.type);
        EXPECT_EQ(pending.filters[0].frequency, c.frequency);
        // 0.7071 is 1 over the square root of 2, the q at which a second-order low-pass has no
        // peak at its cut-off.
        EXPECT_NEAR(pending.filters[0].q, c.type != 0 ? 0.7071f : 0.0f, 1e-4f);
    }
}

TEST(StreamPlayer, GroupLevelsWithoutARampJoinThePlayAndACancelledPlayKeepsItsOwn) {
    Rig rig;
    const SStreamGroupLevel early[] = {{1, 0.5f}, {3, 0.25f}};
    const SStreamGroupLevel ramped[] = {{4, 0.75f}};
    // The last argument is the ramp in milliseconds, and it decides what the play does with the
    // levels: with 0 they are merged into it, with 500 they remain a separate setting.
    ASSERT_EQ(rig.player.SetGroupLevels(early, 2, 0), 0);
    ASSERT_EQ(rig.player.SetGroupLevels(ramped, 1, 500), 0);
    const SStreamGroupLevel own[] = {{3, 1.0f}};
    SStrPlayParams params;
    params.groupLevelCount = 1;
    params.groupLevels = own;
    ASSERT_EQ(PlayStreamEx(&rig.player, &rig.a, 0, &params), 0);
    SStrPlayerCommand pending = rig.player.PeekPending();
    // Group 3 keeps the play's level, group 1 joins it; group 4 ramps after the play.
    ASSERT_EQ(pending.play.groupLevelCount, 2u);
    // The play's own levels come first and the joined ones follow, so group 3 is at index 0 and
    // group 1 at index 1. The earlier 0.25 for group 3 is dropped in favour of the play's 1.0.
    EXPECT_EQ(pending.play.groupLevels[0].group, 3u);
    EXPECT_EQ(pending.play.groupLevels[0].level, 1.0f);
    EXPECT_EQ(pending.play.groupLevels[1].group, 1u);
    EXPECT_EQ(pending.play.groupLevels[1].level, 0.5f);
    // Only bit 4 is left: groups 1 and 3 moved into the play, and leaving their bits set would
    // apply them a second time.
    EXPECT_EQ(pending.groupMask, 1u << 4);
    EXPECT_EQ(pending.flags & STRCMD_GROUP_LEVELS, uint32_t{STRCMD_GROUP_LEVELS});

    // Stopped before the hand-over: the play's levels stay as settings without a ramp.
    ASSERT_EQ(rig.player.Stop({0, 0, 0}), 0);
    pending = rig.player.PeekPending();
    // Groups 1 and 3 return from the cancelled play and join group 4, which was never part of it:
    // 2 + 8 + 16 = 26.
    EXPECT_EQ(pending.groupMask, (1u << 1) | (1u << 3) | (1u << 4));
    EXPECT_EQ(pending.groupLevel[1], 0.5f);
    EXPECT_EQ(pending.groupMs[3], 0u);
    EXPECT_EQ(pending.groupMs[4], 500u);

    const SStreamGroupLevel twice[] = {{2, 0.5f}, {2, 0.5f}};
    // The rule that a group may be named only once holds for this call as well as for the levels
    // of a play.
    EXPECT_EQ(rig.player.SetGroupLevels(twice, 2, 0), -5);
}

TEST(StreamPlayer, FiltersPanLoopCountAndMatrixReachThePlayingVoice) {
    // A mono track with a loop region from sample 1,000 to its end.
    const std::vector<uint8_t> ogg =
        kvtools::EncodeOggVorbis(kvtools::SineTone(48000, 1, 48000, 500.0, 0.5), 48000, 1, {"LOOP=1000"});
    Rig rig;
    CSonelStrFile track;
    ASSERT_EQ(track.OpenMemory(ogg.data(), uint32_t(ogg.size()), nullptr), 0);
    SStrPlayParams params;
    params.flags = STREAM_CUT_OFF;
    params.cutOff = 1000;
    ASSERT_EQ(rig.player.PlayEx(&track, 0, params), 0);
    rig.core.Update(0);
    // The file has a loop region, yet the play does not loop: the default parameters do not ask
    // for it, and the region alone is not enough.
    ASSERT_EQ(rig.player.GetState() & (STREAM_STARTED | STREAM_LOOPING), uint32_t{STREAM_STARTED});
    const auto sources = rig.fake.Living(RecordingAudioSystem::Kind::Source);
    ASSERT_EQ(sources.size(), 1u);
    // The reference follows the recorded voice, so the checks after later updates see its new
    // state without another search.
    const RecordingAudioSystem::Voice& voice = *sources[0];
    SBiquadCoefficients lowPass;
    ASSERT_TRUE(DesignFilter(&lowPass, {1, 1000.0f, 0.7071f, 0.0f}));
    // Checked first because at() throws when the key is missing.
    ASSERT_EQ(voice.effectParameters.count(0), 1u);
    // The coefficients are compared byte by byte. That holds only while the player designs its
    // filter with the same function from exactly the same floats, 0.7071f included.
    EXPECT_EQ(std::memcmp(voice.effectParameters.at(0).data(), &lowPass, sizeof lowPass), 0) << "the cut-off";

    // A pan to the left, endless loop passes, group 0 at a quarter, another filter.
    ASSERT_EQ(rig.player.SetPan(-1.0f), 0);
    ASSERT_EQ(rig.player.SetLoopCount(-1), 0);
    const SStreamGroupLevel quarter[] = {{0, 0.25f}};
    ASSERT_EQ(rig.player.SetGroupLevels(quarter, 1, 0), 0);
    const SFilterDescription highPass[] = {{2, 500.0f, 1.0f, 0.0f}};
    ASSERT_EQ(rig.player.SetFilters(1, highPass), 0);
    const SFilterDescription outOfRange[] = {{1, 5.0f, 1.0f, 0.0f}};
    // The high-pass is already pending at this point. The refused filter must not disturb it,
    // which the coefficient check after the update confirms.
    EXPECT_EQ(rig.player.SetFilters(1, outOfRange), -5);
    rig.core.Update(0);
    EXPECT_EQ(rig.player.GetState() & STREAM_LOOPING, uint32_t{STREAM_LOOPING});
    // The matrix is stored under the output that the voice's first send leads to. With one source
    // channel, its first two entries are the left and right levels.
    const std::vector<float>& main = voice.outputMatrices.at(voice.sends[0].output);
    ASSERT_GE(main.size(), 2u);
    EXPECT_GT(main[0], 0.9f) << "left";
    EXPECT_LT(main[1], 0.1f) << "right";
    // A mono track has one channel, so there is one volume: the level of group 0.
    EXPECT_EQ(voice.channelVolumes, std::vector<float>{0.25f});
    SBiquadCoefficients designed;
    ASSERT_TRUE(DesignFilter(&designed, highPass[0]));
    EXPECT_EQ(std::memcmp(voice.effectParameters.at(0).data(), &designed, sizeof designed), 0);

    // A loop count of 0 ends the looping.
    ASSERT_EQ(rig.player.SetLoopCount(0), 0);
    rig.core.Update(0);
    EXPECT_EQ(rig.player.GetState() & STREAM_LOOPING, 0u);

    // On a stereo track, a user matrix of zeros silences every bus channel.
    const std::vector<uint8_t> stereoOgg =
        kvtools::EncodeOggVorbis(kvtools::SineTone(48000, 2, 48000, 500.0, 0.5), 48000, 2, {});
    CSonelStrFile stereo;
    ASSERT_EQ(stereo.OpenMemory(stereoOgg.data(), uint32_t(stereoOgg.size()), nullptr), 0);
    ASSERT_EQ(rig.player.PlayEx(&stereo, 0, {}), 0);
    rig.core.Update(0);
    const auto now = rig.fake.Living(RecordingAudioSystem::Kind::Source);
    // One living source means that the second play has replaced the first voice. The new one is
    // looked up, and the old reference is not used from here on.
    ASSERT_EQ(now.size(), 1u);
    float silent[8][8] = {};
    ASSERT_EQ(rig.player.SetUserMatrix(silent), 0);
    rig.core.Update(0);
    const std::vector<float>& levels = now[0]->outputMatrices.at(now[0]->sends[0].output);
    // 2 source channels times 8 bus channels give 16 levels.
    ASSERT_EQ(levels.size(), 16u);
    for (const float level : levels)
        EXPECT_EQ(level, 0.0f);
    // Both files are declared after the rig and so are destroyed before the player. The stop and
    // the update that carries it out come while they still exist.
    ASSERT_EQ(rig.player.Stop({0, 0, 0}), 0);
    rig.core.Update(0);
}

TEST(StreamPlayer, PauseResumeAndRampedSettingsReachThePlayingStream) {
    const std::vector<uint8_t> ogg = kvtools::EncodeOggVorbis(kvtools::SineTone(48000, 1, 48000, 500.0, 0.5), 48000, 1, {});
    Rig rig;
    CSonelStrFile track;
    ASSERT_EQ(track.OpenMemory(ogg.data(), uint32_t(ogg.size()), nullptr), 0);
    ASSERT_EQ(rig.player.PlayEx(&track, 0, {}), 0);
    rig.core.Update(0);
    const auto sources = rig.fake.Living(RecordingAudioSystem::Kind::Source);
    ASSERT_EQ(sources.size(), 1u);
    const RecordingAudioSystem::Voice& voice = *sources[0];
    ASSERT_TRUE(voice.started);

    ASSERT_EQ(rig.player.Pause(0), 0);
    rig.core.Update(0);
    EXPECT_EQ(rig.player.GetState() & STREAM_PAUSED, uint32_t{STREAM_PAUSED});
    EXPECT_FALSE(voice.started);
    // A resume replaces a pause asked for before the same update.
    ASSERT_EQ(rig.player.Pause(0), 0);
    ASSERT_EQ(rig.player.Resume(0), 0);
    rig.core.Update(0);
    EXPECT_EQ(rig.player.GetState() & STREAM_PAUSED, 0u);
    EXPECT_TRUE(voice.started);

    // A ramped track volume and pitch run until their time has passed.
    ASSERT_EQ(rig.player.SetTrackVolume(0.5f, 1000), 0);
    ASSERT_EQ(rig.player.SetPitch(-1.0f, 0), 0);
    rig.core.Update(0);
    EXPECT_EQ(rig.player.GetState() & STREAM_TRACK_RAMP, uint32_t{STREAM_TRACK_RAMP});
    // Pitch is given in octaves: -1 gives 2 to the power -1, a ratio of 0.5. Without a ramp it is
    // reached in this update, while the volume is still under way.
    EXPECT_EQ(voice.frequencyRatio, 0.5f);

    // Out of range: refused, nothing pending.
    EXPECT_EQ(rig.player.Pause(30001), -5);
    EXPECT_EQ(rig.player.SetTrackVolume(1.5f, 0), -5);
    EXPECT_EQ(rig.player.SetPitch(1.5f, 0), -5);
    EXPECT_EQ(rig.player.SetSecondSendLevel(-0.1f), -5);
    EXPECT_EQ(rig.player.SetPan(1.5f), -5);
    // -1 is the lowest accepted count and means endless, so -2 is the first value refused.
    EXPECT_EQ(rig.player.SetLoopCount(-2), -5);
    EXPECT_EQ(rig.player.SetFilters(4, nullptr), -5);
    float notFinite[8][8] = {};
    // A matrix of zeros is accepted in the test above, so this single infinite entry is what
    // causes the refusal.
    notFinite[3][3] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(rig.player.SetUserMatrix(notFinite), -5);
    // The update before these calls emptied the command, so one check at the end covers the whole
    // row of refusals.
    EXPECT_EQ(rig.player.PeekPending().flags, 0u);
    ASSERT_EQ(rig.player.Stop({0, 0, 0}), 0);
    rig.core.Update(0);
}

TEST(Ramps, LinearRampsAndFadeCurvesReachTheirTargets) {
    SLinearRamp ramp;
    ramp.SetAtRest(1.0f);
    // The ramp goes from 1 to 0 in 100 ms, starting at time 1000. At 1050 half of it has passed,
    // which gives 0.5.
    ramp.RampTo(0.0f, 100, 1000, false);
    EXPECT_TRUE(ramp.Step(1050));
    EXPECT_FLOAT_EQ(ramp.current, 0.5f);
    // Freezing keeps the 50 ms that are left. Released at 3000, the ramp has used 25 of them at
    // 3025, so 75 of 100 ms have passed and the value is 0.25; the time held does not count.
    ramp.Freeze(1050);
    EXPECT_FALSE(ramp.Step(2000)) << "held";
    ramp.Release(3000);
    ramp.Step(3025);
    EXPECT_FLOAT_EQ(ramp.current, 0.25f);
    ramp.Step(4000);
    EXPECT_FALSE(ramp.Running());
    // 4000 is far past the end at 3050. The value must be the target itself and not run below it,
    // hence the exact comparison.
    EXPECT_EQ(ramp.current, 0.0f);

    struct Case {
        uint32_t curve;
        float at25, at50;
    };
    // For a progress x, curve 1 gives x, curve 2 the sine of x times 90 degrees, curve 3 x
    // squared, and curve 4 (1 - cos(180 degrees times x)) / 2. The unknown curve 9 behaves like
    // curve 1.
    for (const Case& c : {Case{1, 0.25f, 0.5f}, Case{2, 0.38268343f, 0.70710677f}, Case{3, 0.0625f, 0.25f},
                          Case{4, 0.14644662f, 0.5f}, Case{9, 0.25f, 0.5f}}) {
        SCOPED_TRACE(c.curve);
        SFadeCurve fade;
        fade.Set(0.0f, 1.0f, 400, c.curve, false);
        // Step takes the time since the start of the fade, not an increment: 100 of 400 ms is a
        // quarter, and the 200 below is the half.
        fade.Step(100);
        EXPECT_NEAR(fade.current, c.at25, 1e-5);
        fade.Step(200);
        EXPECT_NEAR(fade.current, c.at50, 1e-5);
        // Falling, the curve is mirrored: from 1 to 0 at a quarter gives 1 - shape(3/4)... read from the end.
        SFadeCurve down;
        down.Set(1.0f, 0.0f, 400, c.curve, false);
        down.Step(100);
        // A quarter of the way down, the value equals the rising shape at three quarters: 0.5625
        // for curve 3. Shape is called directly here, so the test itself puts curve 1 in place of
        // 9.
        EXPECT_NEAR(down.current, SFadeCurve::Shape(c.curve == 9 ? 1 : c.curve, 0.75f), 1e-5);
        down.Step(500);
        EXPECT_EQ(down.current, 0.0f);
    }
}

}  // namespace
}  // namespace sonel
