// The war-end screen's surroundings on the program's screens: the battle layers fade out to black over the
// given time, the screen comes back in from the black cover, and the command view keeps the battle country.
// And a sound effect let play out sounds for the rest of its length before it stops.
#include "app/PresentedFrame.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CSteppedFade.h"
#include "app/screen/LayoutSlots.h"
#include "commands/info/DemoGame.h"
#include "commands/kit/CommandText.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "game/CHeadlessHumanTurn.h"
#include "game/CRunningGame.h"
#include "game/IFramePump.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The rules' frames are the driver's; each one's picture is measured.
class CMeasuringPump : public IFramePump {
public:
    explicit CMeasuringPump(test_support::UiDriver& ui) : m_ui(ui) {}
    void PumpFrame() override {
        m_ui.Frame();
        brightness.push_back(test_support::PresentedBrightness(m_ui.Screens()));
    }
    void WaitMilliseconds(uint32_t ms) override {
        m_ui.Advance(ms);
        m_ui.Frame();
    }
    std::vector<int> brightness;

private:
    test_support::UiDriver& m_ui;
};

struct SFadeStage {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    CMeasuringPump pump{ui};
    CHeadlessHumanTurn human;

    bool Ready() {
        if (!ui.Started() || game == nullptr)
            return false;
        SRulesPorts ports;
        ports.pump = &pump;
        ports.humanTurn = &human;
        game->SetPorts(ports);
        return true;
    }
    // Slots just shown take a few frames to load and draw.
    void ShowNewPicture() {
        ui.Screens().Redraw();
        ui.Frame();
        ui.Frame();
    }
    // The slots shown at full alpha, and the brightness of the picture they make.
    int ShowSlots(std::initializer_list<int32_t> slots) {
        for (int32_t slot : slots) {
            ui.Screens().ShowLayout(slot, true, false);
            ui.Screens().SetLayoutAlpha(slot, 255);
        }
        ShowNewPicture();
        return test_support::PresentedBrightness(ui.Screens());
    }
};

// Frames darker and darker from the picture's brightness, through shades between it and black (not black
// at once), down to black.
void ExpectDarkerDownToBlack(const std::vector<int>& seen, int before) {
    bool between = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(seen[i], (i == 0 ? before : seen[i - 1]) + 1);
        between = between || (seen[i] > 5 && seen[i] < before - 5);
    }
    EXPECT_TRUE(between) << "the picture fades, it does not go black at once";
    EXPECT_LE(seen.back(), 3);
}

TEST(WarEndFadesGl, TheBattleLayersDarkenStepByStepToBlack) {
    SFadeStage stage;
    ASSERT_TRUE(stage.Ready()) << stage.ui.Error();
    CScreenRulesPresenter presenter(*stage.game, stage.ui.Screens(), stage.ui.sound);
    const int before = stage.ShowSlots({LAYOUT_BTLMAP, LAYOUT_BTLINFO});
    ASSERT_GT(before, 20) << "the battle layers show a picture";

    presenter.FadeLayersOut(500);
    const std::vector<int>& seen = stage.pump.brightness;
    ASSERT_GE(seen.size(), 10u) << "500 ms at 16 ms a frame";
    ExpectDarkerDownToBlack(seen, before);
}

// The black cover goes over the whole screen, map and panels alike, darker with each 30 ms step, until the
// screen is black; it stays black when the fade is over.
TEST(WarEndFadesGl, TheFadeToBlackCoversTheWholeScreenStepByStep) {
    SFadeStage stage;
    ASSERT_TRUE(stage.Ready()) << stage.ui.Error();
    const int before = stage.ShowSlots({LAYOUT_MAINBG, LAYOUT_MAINMAP, LAYOUT_MAININFO_CITY_01});
    ASSERT_GT(before, 20) << "the map view shows a picture";
    CScreenManager& screens = stage.ui.Screens();
    screens.BeginFadeToBlack(300);
    std::vector<int> seen;
    for (int frame = 0; frame < 60 && screens.GetFadeState() == CSteppedFade::FORWARDS; ++frame) {
        screens.StepFade();
        screens.Redraw();
        stage.ui.Frame();
        seen.push_back(test_support::PresentedBrightness(stage.ui.Screens()));
    }
    EXPECT_EQ(screens.GetFadeState(), CSteppedFade::IDLE);
    ASSERT_GE(seen.size(), 10u) << "300 ms at 16 ms a frame";
    ExpectDarkerDownToBlack(seen, before);
    stage.ShowNewPicture();
    EXPECT_LE(test_support::PresentedBrightness(stage.ui.Screens()), 3) << "the screen stays black after the fade";
}

// The screen comes back from the black cover, which is shown while the fade runs and taken away once it has
// run, the picture as it was before.
TEST(WarEndFadesGl, TheScreenComesBackFromTheBlackCoverWhichThenGoes) {
    SFadeStage stage;
    ASSERT_TRUE(stage.Ready()) << stage.ui.Error();
    CScreenRulesPresenter presenter(*stage.game, stage.ui.Screens(), stage.ui.sound);
    const int shown = stage.ShowSlots({LAYOUT_MAINBG, LAYOUT_MAINMAP});
    ASSERT_GT(shown, 20) << "the map view shows a picture";
    int coveredFrames = 0;
    stage.ui.onFrame = [&](int) { coveredFrames += stage.ui.IsLayoutVisible(LAYOUT_FADE) ? 1 : 0; };
    presenter.FadeLayersIn(1000);
    stage.ui.onFrame = nullptr;
    EXPECT_GE(coveredFrames, 10) << "the cover stays while the fade runs (1 s at 16 ms a frame)";
    const std::vector<int>& seen = stage.pump.brightness;
    ASSERT_GE(seen.size(), 10u);
    EXPECT_LT(seen.front(), shown / 2) << "the screen comes out of black";
    EXPECT_GT(seen[seen.size() / 2], seen.front()) << "and brightens as the fade runs";
    EXPECT_FALSE(stage.ui.IsLayoutVisible(LAYOUT_FADE)) << "the cover is taken away";
    stage.ShowNewPicture();
    EXPECT_NEAR(test_support::PresentedBrightness(stage.ui.Screens()), shown, 16) << "the picture as before";
}

TEST(WarEndFadesGl, TheCommandViewKeepsTheBattleCountryOnceThenTheCurrentOne) {
    SFadeStage stage;
    ASSERT_TRUE(stage.Ready()) << stage.ui.Error();
    CScreenRulesPresenter presenter(*stage.game, stage.ui.Screens(), stage.ui.sound);
    SRulesPorts ports;
    ports.presenter = &presenter;
    ports.pump = &stage.pump;
    ports.humanTurn = &stage.human;
    stage.game->SetPorts(ports);
    CScreenManager& screens = stage.ui.Screens();
    constexpr uint8_t kBattleCountry = 7;
    screens.SelectRulerOnMap(0);

    presenter.KeepMapCountry(kBattleCountry);
    presenter.SwitchMapView(EMapView::Command);
    EXPECT_EQ(screens.GetMainMap().GetSelectedRuler(), kBattleCountry);
    const SCountryData* country = stage.game->Country(kBattleCountry);
    char name[32] = {};
    commands::CopyNameAsPlainText(name, sizeof(name), country->name, sizeof(country->name));
    EXPECT_EQ(stage.ui.ShownPaneText(LAYOUT_MAININFO_CITY_01, "ST_STATENAME"), name);

    // Kept for one return only.
    screens.SelectRulerOnMap(0);
    presenter.SwitchMapView(EMapView::Command);
    EXPECT_EQ(screens.GetMainMap().GetSelectedRuler(), 0);
}

// The driver's recorded effects with a length of one second; an effect may fall silent on its own after a
// given number of questions.
class CTimedSounds : public test_support::RecordingSoundService {
public:
    int GetSeLength(int) override { return 1000; }
    bool IsSePlaying(int id) override {
        if (silentAfter >= 0 && asked++ >= silentAfter)
            sounding.erase(id);
        return RecordingSoundService::IsSePlaying(id);
    }
    int silentAfter = -1;
    int asked = 0;
};

TEST(WarEndFadesGl, AnEffectLetPlayOutSoundsTheRestOfItsLengthThenStops) {
    SFadeStage stage;
    ASSERT_TRUE(stage.Ready()) << stage.ui.Error();
    CTimedSounds sound;
    CScreenRulesPresenter presenter(*stage.game, stage.ui.Screens(), sound);
    struct SCase {
        const char* name;
        bool sounding;
        uint64_t playedMs;
        int silentAfter;
        int leastFrames;
        int mostFrames;
        std::vector<int> stopped;
    };
    // Frames of 16 ms.
    const SCase cases[] = {
        {"the rest of its second", true, 300, -1, 700 / 16, 700 / 16 + 1, {7}},
        {"past its length: stopped at once", true, 1200, -1, 0, 0, {7}},
        {"falls silent early: the wait ends with it", true, 300, 5, 4, 5, {7}},
        {"no longer sounding: left alone", false, 300, -1, 0, 0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        sound.stopped.clear();
        sound.asked = 0;
        sound.silentAfter = c.silentAfter;
        presenter.PlaySe(7);
        if (c.sounding)
            sound.sounding.insert(7);
        stage.ui.Advance(c.playedMs);
        const int before = stage.ui.Frames();
        presenter.LetSePlayOut(7, 100);
        EXPECT_GE(stage.ui.Frames() - before, c.leastFrames);
        EXPECT_LE(stage.ui.Frames() - before, c.mostFrames);
        EXPECT_EQ(sound.stopped, c.stopped);
        sound.sounding.clear();
    }
}

}  // namespace
