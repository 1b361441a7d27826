// The stream player object's pending command on the recording audio system: how requests made between two
// updates merge, what is refused, and what the ramps do.
#include "sound/CSonelStrPlayer.h"

#include "sound/CSonelDeviceCore.h"
#include "sound/SLinearRamp.h"
#include "sound/SonelApi.h"

#include "platform/audio/RecordingAudioSystem.h"

#include <gtest/gtest.h>

namespace sonel {
namespace {

using platform::audio::RecordingAudioSystem;

// A stream file that counts its owner references.
class CountedFile final : public CSonelStrFile {
public:
    void AddRefOwner() override { ++references; }
    void ReleaseOwner() override { --references; }
    int references = 0;
};

struct Rig {
    CountedFile a, b;  // outlive the player
    RecordingAudioSystem fake;
    CSonelDeviceCore core{&fake};
    CSonelStrPlayer player{&core};
    Rig() {
        EXPECT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
        EXPECT_EQ(player.Initialize({}), 0);
    }
};

TEST(StreamPlayer, RequestsBetweenUpdatesMerge) {
    Rig rig;
    // Two plays: only the second stays; the first file's reference is given back.
    ASSERT_EQ(PlayStream(&rig.player, &rig.a, 0, true, 0, 0), 0);
    ASSERT_EQ(PlayStream(&rig.player, &rig.b, 64, false, 0, 0), 0);
    EXPECT_EQ(rig.a.references, 0);
    EXPECT_EQ(rig.b.references, 1);
    SStrPlayerCommand pending = rig.player.PeekPending();
    EXPECT_EQ(pending.file, &rig.b);
    EXPECT_EQ(pending.offset, 64u);
    EXPECT_EQ(pending.play.loopCount, 0);
    EXPECT_EQ(GetStreamState(&rig.player) & 3u, 3u);

    // A stop cancels the pending play: its reference goes, an immediate stop is sent.
    const SStreamStopRequest fade{0, 2000, 1};
    ASSERT_EQ(StopStream(&rig.player, &fade), 0);
    EXPECT_EQ(rig.b.references, 0);
    pending = rig.player.PeekPending();
    EXPECT_EQ(pending.flags & (STRCMD_PLAY | STRCMD_STOP), uint32_t{STRCMD_STOP});
    EXPECT_EQ(pending.stop.fadeMs, 0u);
    rig.core.Update(0);
    EXPECT_EQ(rig.player.PeekPending().flags, 0u);

    // A looping play asks for endless passes.
    ASSERT_EQ(PlayStream(&rig.player, &rig.a, 0, true, 0, 0), 0);
    EXPECT_EQ(rig.player.PeekPending().play.loopCount, -1);
    rig.core.Update(0);
    EXPECT_EQ(rig.a.references, 0) << "a file that is not open fails and is given back";
    EXPECT_EQ(GetStreamState(&rig.player), uint32_t{STREAM_FAILED});
}

TEST(StreamPlayer, PendingStopsKeepTheLongerOrShorterFadeByMode) {
    struct Case {
        uint32_t mode;
        uint32_t kept;
    };
    for (const Case& c : {Case{0, 2000}, Case{1, 3000}, Case{2, 2000}, Case{3, 3000}}) {
        SCOPED_TRACE(c.mode);
        Rig rig;
        const SStreamStopRequest first{0, 3000, 1}, second{c.mode, 2000, 1};
        ASSERT_EQ(StopStream(&rig.player, &first), 0);
        ASSERT_EQ(StopStream(&rig.player, &second), 0);
        EXPECT_EQ(rig.player.PeekPending().stop.fadeMs, c.kept);
    }
}

TEST(StreamPlayer, OutOfRangeRequestsAreRefusedAndLeaveThePendingCommand) {
    Rig rig;
    const SStreamGroupLevel twice[] = {{2, 0.5f}, {2, 0.5f}};
    const SStreamGroupLevel seventh[] = {{6, 0.5f}};
    struct Case {
        const char* what;
        SStrPlayParams params;
    };
    SStrPlayParams base;
    std::vector<Case> cases;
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
    add("cut-off above 24 kHz", [](SStrPlayParams& p) { p.flags = STREAM_CUT_OFF; p.cutOff = 24001; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayStreamEx(&rig.player, &rig.a, 0, &c.params), -5);
        EXPECT_EQ(rig.player.PeekPending().flags, 0u);
        EXPECT_EQ(rig.a.references, 0);
    }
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
    EXPECT_TRUE(pending.flags & STRCMD_VOLUME);
    EXPECT_EQ(pending.volume.value, 0.25f);
}

TEST(StreamPlayer, FifthPlayerOnAFourPlayerDeviceIsRefused) {
    RecordingAudioSystem fake;
    CSonelDeviceCore core(&fake);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
    std::vector<std::unique_ptr<CSonelStrPlayer>> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::make_unique<CSonelStrPlayer>(&core));
        ASSERT_EQ(players.back()->Initialize({}), 0);
    }
    CSonelStrPlayer fifth(&core);
    EXPECT_EQ(fifth.Initialize({}), -2);
}

TEST(Ramps, LinearRampsAndFadeCurvesReachTheirTargets) {
    SLinearRamp ramp;
    ramp.SetAtRest(1.0f);
    ramp.RampTo(0.0f, 100, 1000, false);
    EXPECT_TRUE(ramp.Step(1050));
    EXPECT_FLOAT_EQ(ramp.current, 0.5f);
    ramp.Freeze(1050);
    EXPECT_FALSE(ramp.Step(2000)) << "held";
    ramp.Release(3000);
    ramp.Step(3025);
    EXPECT_FLOAT_EQ(ramp.current, 0.25f);
    ramp.Step(4000);
    EXPECT_FALSE(ramp.Running());
    EXPECT_EQ(ramp.current, 0.0f);

    struct Case {
        uint32_t curve;
        float at25, at50;
    };
    for (const Case& c : {Case{1, 0.25f, 0.5f}, Case{2, 0.38268343f, 0.70710677f}, Case{3, 0.0625f, 0.25f},
                          Case{4, 0.14644662f, 0.5f}, Case{9, 0.25f, 0.5f}}) {
        SCOPED_TRACE(c.curve);
        SFadeCurve fade;
        fade.Set(0.0f, 1.0f, 400, c.curve, false);
        fade.Step(100);
        EXPECT_NEAR(fade.current, c.at25, 1e-5);
        fade.Step(200);
        EXPECT_NEAR(fade.current, c.at50, 1e-5);
        // Falling, the curve is mirrored: from 1 to 0 at a quarter gives 1 - shape(3/4)... read from the end.
        SFadeCurve down;
        down.Set(1.0f, 0.0f, 400, c.curve, false);
        down.Step(100);
        EXPECT_NEAR(down.current, SFadeCurve::Shape(c.curve == 9 ? 1 : c.curve, 0.75f), 1e-5);
        down.Step(500);
        EXPECT_EQ(down.current, 0.0f);
    }
}

}  // namespace
}  // namespace sonel
