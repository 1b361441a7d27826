/*
 * Runs the event dialog's modal loop on a headless host and checks when it ends, with which
 * result, and what it did to the music, picture and panels. The fixture's onPump callback copies
 * the pump number into frame; that counter times the scripted clicks and, through a pointer,
 * decides when the fake music stops. The host records effects as strings in call order, so a test
 * can compare a whole sequence. The frame bounds count 10 ms to a frame, which puts the 2000 ms
 * message wait at frame 200.
 */
#include "orvik_plume/CEventDialog.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "sound/IGameSoundService.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

// Music that plays for as long as the frame counter is below playingUntilFrame; the default 0
// means silence from the start. StopBgm records the fade time but does not end the playing state.
struct MusicSound : sonel::CUnavailableGameSoundService {
    int playingUntilFrame = 0;
    // Dereferenced unchecked by IsBgmPlaying, so the fixture's constructor sets it before a dialog
    // runs.
    int* frame = nullptr;
    std::vector<int> stops;
    bool PlayBgm(int, bool, bool) override { return true; }
    bool IsBgmPlaying() override { return *frame < playingUntilFrame; }
    bool StopBgm(int fadeMs) override {
        stops.push_back(fadeMs);
        return true;
    }
};

class EventHost : public FakeFrameworkHost, public IMessageBoxServices {
public:
    using FakeFrameworkHost::FakeFrameworkHost;
    MusicSound sound;
    int32_t MeasureTextHeight(int32_t, const char*) override { return 24; }
    void SetPaneSize(int32_t, const char*, uint16_t, uint16_t) override {}
    void SetPaneLocalPosition(int32_t, const char*, int32_t, int32_t) override {}
    bool IsBattleViewCurrent() override { return false; }
    uint32_t GetMessageWaitMs() override { return 2000; }
    sonel::IGameSoundService* GetSound() override { return &sound; }
    bool IsMusicOptionOn() override { return true; }

    // The event's picture and map effects, recorded in order.
    std::vector<std::string> effects;
    int blinkSteps = 0;
    int spriteSteps = 0;
    int spriteDoneAtStep = 0;  // the sprite reports done from this step on
    void ShowStillPicture(int32_t slot, const char* pane, int32_t index) override {
        effects.push_back("still " + std::to_string(slot) + " " + pane + " " + std::to_string(index));
    }
    void HideMainCommandPanels(bool withLine) override { effects.push_back(withLine ? "hide panels+line" : "hide panels"); }
    void ShowMainCommandPanels(bool withLine) override { effects.push_back(withLine ? "show panels+line" : "show panels"); }
    void PlaceEventFlags() override { effects.push_back("flags"); }
    void RunEventMapBlink(bool on) override { effects.push_back(on ? "blink on" : "blink off"); }
    // Counted instead of added to effects, because an entry per frame would swamp the sequence the
    // tests compare.
    void StepEventMapBlink() override { ++blinkSteps; }
    void ResetEventSprite() override { effects.push_back("sprite reset"); }
    void RunEventSpriteAnimation(bool on) override { effects.push_back(on ? "sprite on" : "sprite off"); }
    void StepEventSprite() override { ++spriteSteps; }
    // With spriteDoneAtStep left at 0 this is true before the first step, so a sprite holds the
    // dialog up only where a test raises the value.
    bool IsEventSpriteDone() override { return spriteSteps >= spriteDoneAtStep; }
};

class EventDialogTest : public ::testing::Test {
protected:
    EventDialogTest() {
        host.layouts[43]
            .Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 584, 200})
            .Add("ICON_BG_LINE", "WndBase", PANE_KIND_PICTURE, {0, 150, 584, 200})
            .Add("ST_MESSAGE", "WndBase", PANE_KIND_TEXT, {10, 155, 570, 195});
        host.sound.frame = &frame;
        host.onPump = [this](int n) {
            frame = n;
            if (n == clickAt)
                host.Click(100, 100);
            if (n == 5000)
                host.RightClick(1, 1);
        };
    }
    // Declared before host, whose initialiser takes this clock's address; members are destroyed in
    // reverse order, so the clock also outlives the host.
    platform::testing::ScopedTestClock clock;
    EventHost host{&clock};
    int frame = 0;
    // At -1 no click is sent; a test sets the frame on which it wants one.
    int clickAt = -1;
};

TEST_F(EventDialogTest, WaitsThroughTheMessageWaitForItsMusicAndEndsWithIt) {
    host.sound.playingUntilFrame = 400;  // 4 s of frames, past the 2 s message wait
    CEventDialog dialog(0, "An envoy arrives.", 10, 12, true, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GE(frame, 400);
    // The lower bound proves that the message wait at frame 200 did not close the dialog; this one
    // proves that it closed within ten frames of the music ending.
    EXPECT_LT(frame, 410);
    EXPECT_TRUE(host.sound.stops.empty()) << "the music ended by itself";
    EXPECT_EQ(host.layouts[43].Find("ST_MESSAGE")->text, "An envoy arrives.");
}

TEST_F(EventDialogTest, AClickEndsItAndFadesTheMusicOut) {
    host.sound.playingUntilFrame = 100000;
    clickAt = 50;
    CEventDialog dialog(0, "An envoy arrives.", 10, 12, true, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The whole vector is compared, so this also proves that the music was stopped just once, with
    // a 1000 ms fade.
    EXPECT_EQ(host.sound.stops, std::vector<int>{1000});
}

TEST_F(EventDialogTest, WithoutMusicItClosesAtTheMessageWait) {
    CEventDialog dialog(2, "The flags are raised.", 21, -1, true, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GE(frame, 200);
    EXPECT_LT(frame, 210);
}

TEST_F(EventDialogTest, FlagsKindRaisesAndBlinksTheFlagsEveryFrameAndRestoresTheCommandPanels) {
    host.layouts[16].visible = true;  // the letter panel goes while the event shows
    CEventDialog dialog(2, "The flags are raised.", 21, -1, true, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Order matters here: the flags are placed before the blink starts, and both come before the
    // picture. The panels are hidden with their line but shown again without it.
    EXPECT_EQ(host.effects, (std::vector<std::string>{"hide panels+line", "flags", "blink on", "still 43 IMG_STILL 2",
                                                      "show panels", "blink off"}));
    EXPECT_GE(host.blinkSteps, 200);
    EXPECT_EQ(host.spriteSteps, 0);
    // Checked after DoModal has returned: unlike the command panels, this layout is not brought
    // back.
    EXPECT_FALSE(host.layouts[16].visible);
}

TEST_F(EventDialogTest, SpriteKindWaitsForItsSpritePastTheMessageWait) {
    host.spriteDoneAtStep = 350;  // 3.5 s of frames, past the 2 s message wait
    CEventDialog dialog(9, "A star falls.", -1, -1, true, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GE(frame, 350);
    EXPECT_LT(frame, 360);
    EXPECT_EQ(host.effects, (std::vector<std::string>{"hide panels+line", "sprite reset", "sprite on",
                                                      "still 43 IMG_STILL 9", "show panels", "sprite off"}));
    EXPECT_EQ(host.blinkSteps, 0);
}

TEST_F(EventDialogTest, OnTheWanderingScreenItKeepsOnlyTheCityPanelAndBringsTheOthersBack) {
    for (int32_t slot : {37, 38, 39})
        host.layouts[slot].visible = true;
    std::vector<bool> duringShow;
    // Replaces the fixture's callback, so clickAt has no effect in this test, and frame must be
    // updated here because the fake music reads it.
    host.onPump = [this, &duringShow](int n) {
        frame = n;
        if (n == 1)
            for (int32_t slot : {37, 38, 39})
                duringShow.push_back(host.layouts[slot].visible);
    };
    CEventDialog dialog(8, "A letter arrives.", 22, -1, true, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Sampled on pump 1, while the dialog is up: slots 37 and 38 are hidden and 39 stays.
    EXPECT_EQ(duringShow, (std::vector<bool>{false, false, true}));
    for (int32_t slot : {37, 38, 39})
        EXPECT_TRUE(host.layouts[slot].visible) << slot;
    EXPECT_EQ(host.effects, (std::vector<std::string>{"still 43 IMG_STILL 8"})) << "no command panels touched";
}

}  // namespace
