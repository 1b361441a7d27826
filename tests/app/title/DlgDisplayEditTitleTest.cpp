// The scenario's title display on the test clock over the fake framework host: the picture's five seconds,
// the rising story, its end and the closing fade.
#include "app/title/CDlgDisplayEditTitle.h"
#include "app/screen/LayoutSlots.h"
#include "platform/base/Clock.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

// The screen side: records the picture, the story's places and the fade, which runs until the test ends it.
class FakeEditTitleScreen final : public IEditTitleScreen {
public:
    void InvalidateSlot() override { ++invalidations; }
    bool SetTitlePicture(const uint8_t* pixels) override {
        // Keeps the caller's pointer without copying the pixels, so a test can check that the very
        // same buffer was handed on.
        picture = pixels;
        return canMakeTexture;
    }
    // Ignores the text and answers with a number the test picks, so the story's end position
    // depends on no font.
    int32_t CountStoryLines(const char*) override { return lines; }
    void PlaceStory(int32_t y) override { storyYs.push_back(y); }
    // Does not follow the test clock: the fade counts as running until a test clears fadeRunning.
    void BeginTimedFade(uint32_t ms) override {
        fades.push_back(ms);
        fadeRunning = true;
    }
    bool IsTimedFadeRunning() override { return fadeRunning; }

    int invalidations = 0;
    const uint8_t* picture = nullptr;
    bool canMakeTexture = true;
    int32_t lines = 3;
    std::vector<int32_t> storyYs;
    std::vector<uint32_t> fades;
    bool fadeRunning = false;
};

class DlgDisplayEditTitleTest : public ::testing::Test {
protected:
    DlgDisplayEditTitleTest() : host(&clock) {
        FakeLayout& layout = host.layouts[LAYOUT_EDIT_TITLE_DISPLAY];
        layout.Add("IMG_TITLE", nullptr, PANE_KIND_PICTURE, {0, 0, 1280, 720})
            .Add("IMG_MASK", nullptr, PANE_KIND_PICTURE, {0, 0, 1280, 720})
            .Add("LBL_STORY", nullptr, PANE_KIND_TEXT, {240, 0, 1040, 720});
    }
    FakeLayout& Layout() { return host.layouts[LAYOUT_EDIT_TITLE_DISPLAY]; }
    // The clock moves first, so the single Step sees the whole interval at once.
    void StepAfter(uint64_t ms) {
        clock.Advance(ms);
        display.Step();
    }

    // The order of these members matters: host is given the clock's address and display is built
    // on screen, so clock and screen must be constructed first.
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host;
    FakeEditTitleScreen screen;
    CDlgDisplayEditTitle display{screen};
};

TEST_F(DlgDisplayEditTitleTest, PictureHoldsFiveSecondsThenTheStoryRisesSixteenPixelsASecond) {
    ASSERT_TRUE(display.Open());
    EXPECT_FALSE(Layout().Find("IMG_MASK")->visible) << "the mask waits for the story";
    display.Prepare(true, true, "story");
    EXPECT_FALSE(Layout().Find("LBL_STORY")->visible);
    EXPECT_FALSE(display.IsDone());

    StepAfter(5000);
    EXPECT_EQ(display.GetPhase(), 0) << "exactly five seconds still show the picture";
    // The switch needs more than 5000 ms, so 5001 ms is the first whole millisecond that starts
    // the story.
    StepAfter(1);
    ASSERT_EQ(display.GetPhase(), 1);
    EXPECT_TRUE(Layout().Find("IMG_MASK")->visible);
    EXPECT_EQ(Layout().Find("LBL_STORY")->text, "story");
    EXPECT_FLOAT_EQ(display.GetStoryEnd(), -4.0f * 48.0f) << "three lines end at -(3 + 1) x 48";

    // Elapsed time in the story -> mask alpha and story top.
    struct Case {
        // Added to the clock, not counted from the start: the rows stand at 0, 500, 1000 and 10000
        // ms of story time.
        uint64_t step;
        // The mask darkens to 122 over the first second and then holds, so half a second gives 61
        // and ten seconds still give 122.
        int alpha;
        // The top starts at 720 and rises 16 pixels a second, so ten seconds give 720 - 160 = 560.
        float y;
    } cases[] = {{0, 0, 720.0f}, {500, 61, 712.0f}, {500, 122, 704.0f}, {9000, 122, 560.0f}};
    for (const Case& c : cases) {
        // The first row checks what the step that began the story left behind, without stepping
        // again.
        if (c.step != 0)
            StepAfter(c.step);
        EXPECT_EQ(Layout().Find("IMG_MASK")->alpha, c.alpha) << "after " << c.step;
        EXPECT_FLOAT_EQ(display.GetStoryY(), c.y) << "after " << c.step;
        // The screen is given whole pixels, while the display keeps the position as a float.
        EXPECT_EQ(screen.storyYs.back(), static_cast<int32_t>(c.y));
        EXPECT_TRUE(Layout().Find("LBL_STORY")->visible);
    }
    EXPECT_TRUE(screen.fades.empty());
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(DlgDisplayEditTitleTest, StoryPastItsEndFadesOutOnceAndIsDoneWhenTheFadeHasRun) {
    ASSERT_TRUE(display.Open());
    screen.lines = 0;  // ends at -48: 768 pixels = 48 s of rising
    display.Prepare(false, true, "one line");
    display.Step();
    ASSERT_EQ(display.GetPhase(), 1) << "without a picture the story begins at once";
    StepAfter(48000);
    EXPECT_TRUE(screen.fades.empty()) << "at its end position the story has not passed it";
    // One more millisecond lifts the story 0.016 pixels past -48, which is enough to end it.
    StepAfter(1);
    EXPECT_EQ(screen.fades, std::vector<uint32_t>{CDlgDisplayEditTitle::kFadeMs});
    EXPECT_EQ(host.sounds, std::vector<int>{CDlgDisplayEditTitle::kEndSe});
    EXPECT_FALSE(display.IsDone()) << "not while the fade runs";
    StepAfter(100);
    EXPECT_EQ(screen.fades.size(), 1u) << "the fade starts once";
    // The end has been reached already, so clearing the fade is all IsDone still waits for, with
    // no further Step.
    screen.fadeRunning = false;
    EXPECT_TRUE(display.IsDone());
}

TEST_F(DlgDisplayEditTitleTest, DisplayWithoutPictureAndStoryFadesOutAtOnce) {
    ASSERT_TRUE(display.Open());
    // With neither picture nor story there is nothing to wait for, so the first Step goes straight
    // to the fade and the end sound.
    display.Prepare(false, false);
    display.LoadPicture(nullptr);
    EXPECT_EQ(Layout().Find("IMG_TITLE")->texture, static_cast<uint32_t>(CDlgDisplayEditTitle::kNoPicture));
    display.Step();
    EXPECT_EQ(screen.fades.size(), 1u);
    EXPECT_EQ(host.sounds.size(), 1u);
    screen.fadeRunning = false;
    EXPECT_TRUE(display.IsDone());
}

TEST_F(DlgDisplayEditTitleTest, PictureGoesOnTheTitlePaneAsATextureOrTheBlankWhenNoneCanBeMade) {
    ASSERT_TRUE(display.Open());
    // A full 1280 by 720 image at three bytes a pixel, 2764800 bytes. LoadPicture is given no
    // size, so the buffer has to be complete.
    const std::vector<uint8_t> image(1280 * 720 * 3, 0x40);
    display.Prepare(true, false);
    display.LoadPicture(image.data());
    EXPECT_EQ(screen.picture, image.data());
    EXPECT_EQ(Layout().Find("IMG_TITLE")->texture, 0u) << "the texture, not a resource picture";

    // Loading again with the texture refused must replace the texture set above with the blank
    // picture.
    screen.canMakeTexture = false;
    display.LoadPicture(image.data());
    EXPECT_EQ(Layout().Find("IMG_TITLE")->texture, static_cast<uint32_t>(CDlgDisplayEditTitle::kNoPicture));
}

// A click during the picture begins the story; during the story it ends the display; after that nothing.
TEST_F(DlgDisplayEditTitleTest, ClicksCutThePictureShortThenEndTheStory) {
    ASSERT_TRUE(display.Open());
    display.Prepare(true, true, "story");
    StepAfter(1200);
    // The click changes the phase by itself, with no Step between, and well before the five
    // seconds are over.
    display.OnLButtonUp(0, {640, 360});
    EXPECT_EQ(display.GetPhase(), 1);
    EXPECT_TRUE(screen.fades.empty());
    StepAfter(1000);
    // One second after the click gives 720 - 16 = 704. Counted from Prepare, 2.2 seconds would
    // give 684.8.
    EXPECT_FLOAT_EQ(display.GetStoryY(), 704.0f) << "the story's clock starts at the click";

    display.OnLButtonUp(0, {640, 360});
    EXPECT_EQ(screen.fades.size(), 1u);
    EXPECT_EQ(host.sounds.size(), 1u);
    // This third click comes while the fade is still running, and must add neither a second fade
    // nor a second sound.
    display.OnLButtonUp(0, {640, 360});
    StepAfter(10);
    EXPECT_EQ(screen.fades.size(), 1u) << "a finished display is not ended again";
    EXPECT_EQ(host.sounds.size(), 1u);
}

// Shown again, the display begins with its picture.
TEST_F(DlgDisplayEditTitleTest, PreparedAgainItStartsOverWithThePicture) {
    ASSERT_TRUE(display.Open());
    // Runs the display to its end first, so that the second Prepare has a finished state to clear.
    display.Prepare(false, false);
    display.Step();
    screen.fadeRunning = false;
    ASSERT_TRUE(display.IsDone());
    display.Prepare(true, true, "again");
    EXPECT_FALSE(display.IsDone());
    // Ten milliseconds lie well inside the new picture time, so a phase or start time left from
    // the first run would show here.
    StepAfter(10);
    EXPECT_EQ(display.GetPhase(), 0);
}

}  // namespace
