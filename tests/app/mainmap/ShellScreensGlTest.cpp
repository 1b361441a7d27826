// The map and the title slots on the demo data set, headless on Mesa: MAINMAP binds every state, flare and
// messenger pane when it loads, and a state coloured for its ruler shows that colour at the state's centre
// on the presented frame; the title's slots show their layouts.
#include "app/mainmap/CAnimationHorse.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "app/mainmap/MapColours.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "data/CArchiveGameDataServices.h"
#include "platform/window/VideoSubsystem.h"

#include "app/PresentedFrame.h"
#include "app/util/Clock.h"
#include "platform/base/Clock.h"
#include "app/ScreensGlFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class ShellScreensGlTest : public test_support::ScreensGlFixture {
protected:
    ShellScreensGlTest() : ScreensGlFixture("map", true) {}

    // An engine colour word 0xAABBGGRR as the frame reads back, 0xRRGGBB.
    static uint32_t AsRead(uint32_t colour) {
        return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    }

};

TEST_F(ShellScreensGlTest, TheDemoMapBindsItsPanesAndShowsARulersColourAtTheStateCentre) {
    CMainMapLayer& map = screens->GetMainMap();
    for (int32_t state = 0; state < CMainMapLayer::kStateCount; ++state) {
        EXPECT_NE(map.GetEffectPane(state), nullptr) << state;
        EXPECT_NE(map.GetMaskPane(state), nullptr) << state;
    }
    EXPECT_NE(map.GetFlarePane(81), nullptr);
    EXPECT_NE(map.GetSwordsPane(), nullptr);
    EXPECT_NE(map.GetFlagPane(7), nullptr);
    EXPECT_NE(map.GetCloudPane(63), nullptr);
    EXPECT_NE(GetAnimationHorse()->GetRiderPane(), nullptr);

    // The map alone: its cloud and frame slots come with it and are hidden again.
    screens->ShowLayout(LAYOUT_MAINMAP, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_CLOUD, false, true);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, false, true);
    screens->Redraw();
    const uint32_t sea = SettledPixel(4, 4);
    // Places come from the panes' world positions, known once the map has been drawn.
    int32_t x = 0;
    int32_t y = 0;
    screens->GetStateCentre(&x, &y, 1, 10);
    // State 10 sits on the grid's column 3, row 3 (an odd column, half a cell lower).
    EXPECT_EQ(x, 640 - 178);
    EXPECT_EQ(y, 360 - 91);
    screens->SetStateRulerColour(1, 10, 3);
    screens->Redraw();
    EXPECT_TRUE(Near(SettledPixel(x, y), AsRead(GetRulerPaletteColour(3)))) << std::hex << SettledPixel(x, y);
    EXPECT_FALSE(Near(sea, AsRead(GetRulerPaletteColour(3)))) << std::hex << sea;
    // Another state's centre keeps the map's land colour, which is not the sea's.
    int32_t otherX = 0;
    int32_t otherY = 0;
    screens->GetStateCentre(&otherX, &otherY, 1, 20);
    EXPECT_TRUE(Near(SettledPixel(otherX, otherY), AsRead(0xff98c8d8))) << std::hex << SettledPixel(otherX, otherY);
    EXPECT_FALSE(Near(sea, AsRead(0xff98c8d8))) << std::hex << sea;
    screens->SetStateRulerColour(1, 10, 255);
    screens->Redraw();
    EXPECT_TRUE(Near(SettledPixel(x, y), AsRead(0xff98c8d8))) << "no owner: the mask is transparent over the land";
}

// The selected state's flares are soft round glows: at the first step of the cycle the even flare is a
// 24-pixel box at full alpha over the state's centre. Its middle shines, and its corners show the state as
// the rest of its effect pane does: a flare drawn without a picture would be a white square.
TEST_F(ShellScreensGlTest, TheSelectedStatesFlareIsARoundGlowNotASquare) {
    // The clock stands still (only this thread's own sleeps move it), so the flare holds its step.
    platform::testing::ScopedTestClock clock(platform::testing::ScopedTestClock::Sleepers::MakingThread);
    screens->ShowLayout(LAYOUT_MAINMAP, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_CLOUD, false, true);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, false, true);
    constexpr int32_t kState = 10;
    screens->SetStateRulerColour(1, kState, 3);
    // Step 0 of the flares' cycle of 132 steps of 16 ms, and level 0 of the pulse.
    const uint64_t step = GetTickMilliseconds() / 16 % 132;
    clock.Advance((132 - step) % 132 * 16);
    ASSERT_EQ(GetTickMilliseconds() / 16 % 132, 0u);
    screens->SelectStateOnMap(kState);
    CMainMapLayer& map = screens->GetMainMap();
    plume::scl::CPaneBase* even = map.GetFlarePane(2 * kState);
    ASSERT_NE(even, nullptr);
    ASSERT_TRUE(WaitFor([&] {
        screens->Redraw();
        return even->IsVisible() && even->GetScale()[0] == 0.5f;
    }));
    screens->Redraw();
    int32_t x = 0;
    int32_t y = 0;
    screens->GetStateCentre(&x, &y, 1, kState);
    const uint32_t middle = SettledPixel(x, y, LAYOUT_MAINMAP);
    // The box's upper corners (its lower ones lie over the state's name badge).
    const uint32_t corners[] = {SettledPixel(x + 10, y - 10), SettledPixel(x - 10, y - 10)};
    // Inside the state's effect pane as those corners are, clear of the flare and the number badge.
    const uint32_t beside = SettledPixel(x + 30, y - 10);
    screens->SelectStateOnMap(-1);
    EXPECT_GT(test_support::ColourDistance(middle, beside), 120) << std::hex << middle << " " << beside;
    for (uint32_t corner : corners)
        EXPECT_LE(test_support::ColourDistance(corner, beside), 24) << std::hex << corner << " " << beside;
}

// A ruler's states pulsing and flaring change only their own places: the map is drawn again inside the box
// around them, which shows at every step of the cycle what a whole redraw of the map shows.
TEST_F(ShellScreensGlTest, AStepDrawnInPartsShowsWhatAWholeRedrawShows) {
    platform::testing::ScopedTestClock clock(platform::testing::ScopedTestClock::Sleepers::MakingThread);
    screens->ShowLayout(LAYOUT_MAINMAP, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_CLOUD, false, true);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, false, true);
    for (int32_t state = 0; state < CMainMapLayer::kStateCount; ++state)
        screens->SetStateRulerColour(1, state, state < 2 ? 2 : 5);
    screens->Redraw();
    const auto frame = [&] {
        WaitFor([&] {
            return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE &&
                   screens->GetSlotState(LAYOUT_MAINMAP) == SLOT_IDLE;
        });
        return test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
    };
    // From the start of the cycle, so that the flares do not start it again meanwhile.
    clock.Advance((132 - GetTickMilliseconds() / 16 % 132) % 132 * 16);
    screens->SelectRulerOnMap(2);
    CMainMapLayer& map = screens->GetMainMap();
    plume::scl::CPaneBase* even = map.GetFlarePane(0);
    plume::scl::CPaneBase* odd = map.GetFlarePane(1);
    plume::scl::CPaneBase* effect = map.GetEffectPane(0);
    ASSERT_NE(even, nullptr);
    ASSERT_NE(odd, nullptr);
    ASSERT_NE(effect, nullptr);
    // Whether the state's panes show the step: its pulse colour and its flares' scales and visibility.
    const auto showsStep = [&](uint32_t at) {
        const float level = MapHighlightLevel(static_cast<int32_t>(at));
        const bool evenShown = at < 30;
        const float evenScale = evenShown ? static_cast<float>(at) / 30.0f + 0.5f : 0.5f;
        const bool oddShown = at >= 14 && at < 44;
        const float oddScale = oddShown ? static_cast<float>(at - 14) / 30.0f + 0.5f : 0.5f;
        return effect->GetVertexColor(0) == BrightenMapColour(GetMapHighlightColour(2), 0.5f, level) &&
               even->IsVisible() == evenShown && even->GetScale()[0] == evenScale &&
               (at < 14 || (odd->IsVisible() == oddShown && odd->GetScale()[0] == oddScale));
    };
    uint32_t step = 0;
    // Flares growing, the odd one following, both gone, the pulse rising and falling.
    for (const uint32_t at : {4u, 20u, 40u, 50u, 80u}) {
        clock.Advance((at - step) * 16);
        step = at;
        // The render thread's step shows on the panes; the rebuild after it queues the map's part.
        ASSERT_TRUE(WaitFor([&] {
            screens->Redraw();
            return showsStep(at);
        })) << at;
        screens->Redraw();
        const std::vector<uint32_t> inParts = frame();
        screens->InvalidateSlot(LAYOUT_MAINMAP);
        screens->Redraw();
        const std::vector<uint32_t> whole = frame();
        ASSERT_EQ(inParts.size(), whole.size()) << at;
        ASSERT_FALSE(whole.empty()) << at;
        int differing = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            differing += test_support::ColourDistance(inParts[i] & 0xFFFFFF, whole[i] & 0xFFFFFF) > 3 ? 1 : 0;
        EXPECT_EQ(differing, 0) << "at step " << at;
    }
    screens->SelectRulerOnMap(-1);
}

// A state's label on the map reads the name it is given (bounded by the record's bytes), and a null name gives
// back the label the map's layout has (the title's map, after a game or the editor named the states otherwise).
TEST_F(ShellScreensGlTest, AStatesLabelShowsItsNameAndTheLayoutsAgainWithNone) {
    char text[64] = "";
    ASSERT_TRUE(screens->GetPaneTextByName(LAYOUT_MAINMAP, "Name05", text, sizeof text));
    const std::string own = text;
    ASSERT_FALSE(own.empty());
    const char renamed[12] = {'W', 'e', 's', 't', 'm', 'a', 'r', 'k', 'l', 'a', 'n', 'd'};  // no terminator
    screens->SetStateName(4, renamed, sizeof renamed);
    ASSERT_TRUE(screens->GetPaneTextByName(LAYOUT_MAINMAP, "Name05", text, sizeof text));
    EXPECT_STREQ(text, "Westmarkland");
    EXPECT_EQ(screens->GetSlot(LAYOUT_MAINMAP).redraw.load(), 1) << "the map is drawn again";
    screens->Redraw();
    screens->SetStateName(4, renamed, sizeof renamed);
    EXPECT_EQ(screens->GetSlot(LAYOUT_MAINMAP).redraw.load(), 0) << "the same name draws nothing again";
    screens->SetStateName(4, nullptr, 0);
    ASSERT_TRUE(screens->GetPaneTextByName(LAYOUT_MAINMAP, "Name05", text, sizeof text));
    EXPECT_EQ(text, own);
    screens->SetStateName(41, "Nowhere", 7);  // no such state: nothing happens
}

// The command wizards' amount step (develop, buy rice, war: the keypad opens beside its prompt) shows the
// wizard's window where the page before it was, not the map through a bare window frame: the wizard's frame
// slot draws a panel under its pages.
TEST_F(ShellScreensGlTest, TheWizardsAmountStepShowsItsWindowNotTheMapBehindIt) {
    screens->ShowLayout(LAYOUT_MAINMAP, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_CLOUD, false, true);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, false, true);
    screens->Redraw();
    // Inside the wizard's window (760 x 480 at 260, 120), clear of the prompt's bar near its top.
    constexpr int kX = 300, kY = 500;
    const uint32_t map = SettledPixel(kX, kY);
    for (int32_t slot : {LAYOUT_MOVE_SHEET, LAYOUT_MOVE_MSG_LINE}) {
        screens->SetLayoutPosition(slot, 260, 120);
        screens->ShowLayout(slot, true, false);
    }
    screens->Redraw();
    const uint32_t inside = SettledPixel(kX, kY);
    EXPECT_GT(test_support::ColourDistance(inside, map), 60) << std::hex << inside << " " << map;
    EXPECT_TRUE(Near(inside, AsRead(0xff202830))) << std::hex << inside;
    for (int32_t slot : {LAYOUT_MOVE_SHEET, LAYOUT_MOVE_MSG_LINE})
        screens->ShowLayout(slot, false, false);
}

// Showing the map's effects shows a horse that is riding and leaves one that has arrived hidden and silent.
TEST_F(ShellScreensGlTest, MapEffectsShowTheHorseOnlyWhileItRides) {
    CAnimationHorse* horse = GetAnimationHorse();
    ASSERT_TRUE(horse->HasArrived());
    screens->ShowMainMapEffects(true);
    EXPECT_FALSE(horse->IsShown());
    EXPECT_FALSE(horse->GetRiderPane()->IsVisible());
    EXPECT_TRUE(screens->GetMainMap().GetWarMarkerPane()->IsVisible());
    screens->HideMainMapEffects();
    // The hidden clouds are drawn again, in their own slot.
    EXPECT_FALSE(screens->GetMainMap().GetCloudPane(10)->IsVisible());
    screens->Redraw();
    ASSERT_EQ(screens->GetSlot(LAYOUT_MAINMAP_CLOUD).redraw.load(), 0);
    screens->ShowMainMapEffects(true);
    EXPECT_TRUE(screens->GetMainMap().GetCloudPane(10)->IsVisible());
    EXPECT_EQ(screens->GetSlot(LAYOUT_MAINMAP_CLOUD).redraw.load(), 1);
    screens->HideMainMapEffects();
    horse->SetRoute(100, 100, 400, 300, false, true, 0, 0);
    horse->SetDuration(60000, 8);
    horse->Start();
    screens->ShowMainMapEffects(true);
    EXPECT_TRUE(horse->IsShown());
    // The render thread steps the horse meanwhile: end the ride before hiding it.
    horse->Cancel();
    screens->HideMainMapEffects();
    horse->ClearCancelled();
}

// The title's background and menu as the title view shows them: a few pixels of the presented frame.
TEST_F(ShellScreensGlTest, TheTitleSlotsShowTheirLayouts) {
    screens->ShowLayout(LAYOUT_TITLE_BG, true, false);
    screens->Redraw();
    // Background 0xff402418 at the top, 0xff8a5a3c at the bottom (engine colour words).
    EXPECT_TRUE(Near(SettledPixel(20, 1), AsRead(0xff402418))) << std::hex << SettledPixel(20, 1);
    EXPECT_TRUE(Near(SettledPixel(20, 718), AsRead(0xff8a5a3c))) << std::hex << SettledPixel(20, 718);
    screens->ShowLayout(LAYOUT_TITLE_BG, false, false);
    // The menu: the first button (320 x 52, 104 below the centre, under the exit question's place) runs from 0xff6a3c24 at its top to
    // 0xff4a2814 at its bottom.
    screens->ShowLayout(LAYOUT_TITLE_MENU, true, false);
    screens->Redraw();
    const uint32_t button = SettledPixel(640 - 150, 360 + 104);
    const uint32_t top = AsRead(0xff6a3c24);
    const uint32_t bottom = AsRead(0xff4a2814);
    for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_LE((button >> shift) & 0xFF, ((top >> shift) & 0xFF) + 2) << std::hex << button;
        EXPECT_GE(((button >> shift) & 0xFF) + 2, (bottom >> shift) & 0xFF) << std::hex << button;
    }
    EXPECT_GT(button & 0xFF, 0x40u) << "the button's own colour, not black";
    // The fourth button, 192 further down.
    EXPECT_EQ(SettledPixel(640 - 150, 360 + 104 + 192) & 0xFFFFFF, SettledPixel(640 + 150, 360 + 104 + 192) & 0xFFFFFF);
    EXPECT_GT(SettledPixel(640 - 150, 360 + 104 + 192) & 0xFF, 0x40u);
}

// The horse on the other sheet: the render thread's step asks for it, the main thread's next rebuild puts it
// on the rider pane once, and the frame shows the other strip's horse where the rider stands.
TEST_F(ShellScreensGlTest, TheRidersOtherSheetReachesItsPaneFromTheRenderThreadOnce) {
    plume::scl::CLayout* map = screens->GetLayout(LAYOUT_MAINMAP);
    ASSERT_NE(map, nullptr);
    CAnimationHorse* horse = GetAnimationHorse();
    plume::scl::CPaneBase* rider = horse->GetRiderPane();
    ASSERT_NE(rider, nullptr);
    const auto sheetName = [&]() -> std::string {
        const plume::scl::S_TEXTURE_LAYER* layer = rider->GetTextureList(0, 0);
        if (layer == nullptr || layer->currentSlot >= map->GetTextureSlotCount())
            return "";
        const char* name = map->GetTextureSlot(layer->currentSlot).name;
        return name != nullptr ? name : "";
    };
    EXPECT_EQ(sheetName().rfind("stg_map_ani_msgr_tex_00", 0), 0u) << sheetName();

    screens->ShowLayout(LAYOUT_MAINMAP, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_CLOUD, false, true);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, false, true);
    // A long ride of one pixel: the rider stands still on gallop frame 0.
    horse->SetRoute(400, 300, 401, 300, true, true, 0, 0);
    horse->SetDuration(600000, 8);
    horse->Start();
    EXPECT_TRUE(WaitFor([&] {
        screens->Redraw();
        return sheetName().rfind("stg_map_ani_msgr_tex_01", 0) == 0;
    })) << sheetName();
    EXPECT_TRUE(WaitFor([&] { return horse->IsShown() && rider->IsVisible(); }));
    screens->Redraw();
    int32_t x = 0;
    int32_t y = 0;
    CScreenManager::GetPaneTopLeft(1280, 720, *rider, &x, &y);
    // The middle of a cell is the horse's body: 0xff1e3a8a on the other strip (a texel colour, as read).
    EXPECT_TRUE(Near(SettledPixel(x + 30, y + 33, LAYOUT_MAINMAP), 0x1e3a8a))
        << std::hex << SettledPixel(x + 30, y + 33, LAYOUT_MAINMAP);

    // Put back by hand, the usual sheet stays: the wish was applied once.
    screens->SetPaneTextureById(LAYOUT_MAINMAP, CAnimationHorse::kRiderPane, CAnimationHorse::kSheetTexture);
    for (int rebuild = 0; rebuild < 3; ++rebuild)
        screens->Redraw();
    EXPECT_EQ(sheetName().rfind("stg_map_ani_msgr_tex_00", 0), 0u) << sheetName();

    horse->Cancel();
    screens->HideMainMapEffects();
    horse->SetRoute(0, 0, 0, 0, false, true, 0, 0);
    horse->ClearCancelled();
}

}  // namespace
