// The war result screen on the demo layouts: it closes on a click (stopping the sounds), on its timer after
// the message time, and when its result music ends; a right click does not close it. The battle result
// fades in over half a second of the test clock; the event layout shows at once.
#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CSteppedFade.h"
#include "app/screen/LayoutSlots.h"
#include "commands/war/CWarEndDialog.h"
#include "orvik_plume/CUserException.h"
#include "platform/base/Clock.h"
#include "sound/IGameSoundService.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using commands::CWarEndDialog;

// A sound service whose music plays until the test says it stopped.
class ScriptedMusic : public sonel::CUnavailableGameSoundService {
public:
    bool PlayBgm(int, bool, bool) override {
        playing = true;
        return true;
    }
    bool StopBgm(int) override {
        ++bgmStops;
        playing = false;
        return true;
    }
    bool StopSe(int, int) override {
        ++seStops;
        return true;
    }
    bool IsBgmPlaying() override { return playing; }
    bool playing = false;
    int bgmStops = 0;
    int seStops = 0;
};

commands::SWarResultInfo LostBattle() {
    commands::SWarResultInfo info;
    info.layoutKind = 1;
    info.won = 0;
    info.firstText = "The castle fell.";
    info.secondText = "Our army was beaten.";
    info.music = 4;
    return info;
}

TEST(WarEndDialogGl, ClosesOnAClickOnItsTimerAndAtTheEndOfItsMusic) {
    enum class EEnd { Click, Timer, MusicEnds };
    struct SCase {
        const char* name;
        EEnd end;
        bool effectsOn;
        bool rightClickFirst;
    };
    const SCase cases[] = {
        {"a click closes at once and stops the sounds", EEnd::Click, true, true},
        {"effects off: the message time closes it", EEnd::Timer, false, false},
        {"the result music's end closes it", EEnd::MusicEnds, true, false},
    };
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    for (const SCase& c : cases) {
        ScriptedMusic sound;
        commands::SWarEndServices services;
        services.screens = &ui.Screens();
        services.sound = &sound;
        services.now = [] { return platform::MillisecondsSinceStart(); };
        services.effectsOn = c.effectsOn;
        services.resultMusic = true;
        services.messageWaitMs = 400;
        CWarEndDialog dialog(LostBattle(), services);
        const int start = ui.Frames();
        int closedAt = -1;  // the frame the screen began to close (to fade to black)
        int lastFrame = -1;
        bool loseShown = false;
        ui.onFrame = [&](int frame) {
            const int f = frame - start;
            if (f == 5)
                loseShown = ui.IsPaneVisible(LAYOUT_BTLRESULT, "IMG_LOSE") &&
                            !ui.IsPaneVisible(LAYOUT_BTLRESULT, "IMG_WIN");
            if (c.rightClickFirst && f == 6)
                ui.RightClickAt(640, 360);
            if (c.end == EEnd::Click && f == 12)
                ui.ClickPane(LAYOUT_BTLRESULT, "PANEL");
            if (c.end == EEnd::MusicEnds && f == 60)
                sound.playing = false;
            if (closedAt < 0 && ui.Screens().GetFadeState() != CSteppedFade::IDLE)
                closedAt = f;
            lastFrame = f;
            if (f > 300)
                orvik_plume::ThrowUserException();
        };
        EXPECT_EQ(dialog.DoModal(), orvik_plume::IDOK) << c.name;
        if (closedAt < 0)
            closedAt = lastFrame;
        EXPECT_TRUE(loseShown) << c.name;
        EXPECT_EQ(ui.PaneText(LAYOUT_BTLRESULT, "LBL_LOSE1"), "The castle fell.") << c.name;
        switch (c.end) {
        case EEnd::Click:
            EXPECT_LT(closedAt, 40) << c.name;
            EXPECT_EQ(sound.bgmStops, 1) << c.name;
            EXPECT_EQ(sound.seStops, 1) << c.name;
            break;
        case EEnd::Timer:
            // 400 ms at 16 ms a frame, with the timer's 100 ms steps; the music is left to the caller.
            EXPECT_GE(closedAt, 20) << c.name;
            EXPECT_LT(closedAt, 60) << c.name;
            EXPECT_EQ(sound.bgmStops, 0) << c.name;
            break;
        case EEnd::MusicEnds:
            EXPECT_GE(closedAt, 60) << c.name;
            EXPECT_LT(closedAt, 80) << c.name;
            break;
        }
    }
}

// Closed, the battle result goes to black over the fade time, frame by frame, before the dialog ends; the
// screen is left black for the view that fades in after it.
TEST(WarEndDialogGl, TheBattleResultClosesWithAFadeToBlackDrawnFrameByFrame) {
    test_support::UiDriver ui;  // 16 ms of the test clock a frame
    ASSERT_TRUE(ui.Started()) << ui.Error();
    commands::SWarResultInfo info = LostBattle();
    info.music = -1;
    commands::SWarEndServices services;
    services.screens = &ui.Screens();
    services.now = [] { return platform::MillisecondsSinceStart(); };
    services.messageWaitMs = 60000;
    services.closeFadeMs = 300;
    CWarEndDialog dialog(info, services);
    const int start = ui.Frames();
    int shown = -1;
    std::vector<int> closing;  // the brightness of each frame while the fade runs
    ui.onFrame = [&](int frame) {
        const int f = frame - start;
        if (f == 40) {
            shown = test_support::PresentedBrightness(ui.Screens());
            ui.ClickAt(640, 360);
        }
        if (ui.Screens().GetFadeState() == CSteppedFade::FORWARDS)
            closing.push_back(test_support::PresentedBrightness(ui.Screens()));
        if (f > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDOK);
    ui.onFrame = nullptr;
    ASSERT_GT(shown, 10) << "the result shows a picture";
    EXPECT_EQ(ui.Screens().GetFadeState(), CSteppedFade::IDLE) << "the fade ran to its end";
    // 300 ms in 30 ms steps at 16 ms a frame.
    ASSERT_GE(closing.size(), 15u);
    for (size_t i = 1; i < closing.size(); ++i)
        EXPECT_LE(closing[i], closing[i - 1] + 1) << "darker frame by frame: " << i;
    EXPECT_GT(closing.front(), shown / 2) << "from the picture";
    ui.Screens().Redraw();
    ui.Frame();
    EXPECT_LE(test_support::PresentedBrightness(ui.Screens()), 3) << "black at the end";
}

// The alpha the slot's layout is drawn with (255 when it has no alpha control).
int LayoutAlpha(test_support::UiDriver& ui, int32_t slot) {
    plume::scl::CPaneBase* control = ui.Screens().FindPane(slot, "AlphaCtrl");
    const plume::scl::S_PANE_MATERIAL* material = control != nullptr ? control->GetMaterial(0) : nullptr;
    return material != nullptr ? material->alpha : 255;
}

TEST(WarEndDialogGl, TheBattleResultFadesInOverHalfASecondAndTheEventLayoutShowsAtOnce) {
    struct SCase {
        const char* name;
        uint8_t layoutKind;
        int32_t slot;
        bool fades;
    };
    const SCase cases[] = {
        {"battle result", 1, LAYOUT_BTLRESULT, true},
        {"event layout", 0, LAYOUT_EVENT_NEW, false},
    };
    test_support::UiDriver ui;  // 16 ms of the test clock a frame
    ASSERT_TRUE(ui.Started()) << ui.Error();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        commands::SWarResultInfo info = LostBattle();
        info.layoutKind = c.layoutKind;
        info.music = -1;
        commands::SWarEndServices services;
        services.screens = &ui.Screens();
        services.now = [] { return platform::MillisecondsSinceStart(); };
        services.messageWaitMs = 60000;
        CWarEndDialog dialog(info, services);
        const int start = ui.Frames();
        std::vector<int> alphas;
        ui.onFrame = [&](int frame) {
            const int f = frame - start;
            if (ui.IsLayoutVisible(c.slot))
                alphas.push_back(LayoutAlpha(ui, c.slot));
            if (f == 50)
                ui.ClickAt(640, 360);
            if (f > 300)
                orvik_plume::ThrowUserException();
        };
        EXPECT_EQ(dialog.DoModal(), orvik_plume::IDOK);
        ui.onFrame = nullptr;
        ASSERT_GT(alphas.size(), 40u);
        if (!c.fades) {
            EXPECT_EQ(alphas.front(), 255);
            continue;
        }
        // 500 ms at 16 ms a frame: about 31 frames on the way up, evenly, and full once it is over.
        EXPECT_LT(alphas.front(), 32);
        const auto full = std::find(alphas.begin(), alphas.end(), 255);
        ASSERT_NE(full, alphas.end());
        const auto rising = full - alphas.begin();
        EXPECT_GE(rising, 29);
        EXPECT_LE(rising, 33);
        EXPECT_TRUE(std::is_sorted(alphas.begin(), full + 1));
        EXPECT_TRUE(std::all_of(full, alphas.end(), [](int a) { return a == 255; }));
    }
}

}  // namespace
