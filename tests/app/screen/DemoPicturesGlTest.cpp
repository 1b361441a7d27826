// The demo data set's pictures as a player meets them, headless on Mesa: every event still shows a composed
// picture on the event screen (not a blank or flat box), each its own, and the battle panel's weather and
// wind show icons that tell each state apart.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"

#include "app/PresentedFrame.h"
#include "app/ScreensGlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tells pictures apart by coarse colour measurements on the presented frame. A test sets a picture
// on a pane, has Frame() show the layout and read the screen back, and reduces the pane to four
// mean colours with Quarters(). Spread() over those four rejects a flat picture, and the summed
// distance to the quarters of earlier pictures rejects a repeat. The picture must be set before
// Frame(), because that call does the drawing and reading.
class DemoPicturesGlTest : public test_support::ScreensGlFixture {
protected:
    DemoPicturesGlTest() : ScreensGlFixture("demo pictures", true) {}

    // The presented frame once the slot is drawn.
    std::vector<uint32_t> Frame(int32_t slot) {
        screens->ShowLayout(slot, true, false);
        screens->Redraw();
        // Both the root layout and the slot must be idle in the same check; with one left out, the
        // frame could be read while the other is still busy.
        WaitFor([&] {
            return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE && screens->GetSlotState(slot) == SLOT_IDLE;
        });
        return test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
    }
    // The mean colours of the pane's four quarters: a picture with something in it differs between them.
    std::vector<uint32_t> Quarters(const std::vector<uint32_t>& frame, int32_t slot, const char* pane) {
        SPaneRect r{};
        // An unknown pane gives an empty list, which the callers' check for four quarters turns
        // into a failure.
        if (!screens->GetPaneRect(slot, pane, &r))
            return {};
        // The same midpoint ends one half and starts the next, so an odd width is still covered:
        // edges 10 and 21 split at 15.
        const int32_t mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
        return {test_support::MeanColour(frame, 1280, r.left, r.top, mx, my),
                test_support::MeanColour(frame, 1280, mx, r.top, r.right, my),
                test_support::MeanColour(frame, 1280, r.left, my, mx, r.bottom),
                test_support::MeanColour(frame, 1280, mx, my, r.right, r.bottom)};
    }
    // Takes the largest distance among all pairs, so one quarter that stands out is enough. Fewer
    // than two colours give 0.
    static int Spread(const std::vector<uint32_t>& quarters) {
        int most = 0;
        for (size_t a = 0; a < quarters.size(); ++a)
            for (size_t b = a + 1; b < quarters.size(); ++b)
                most = std::max(most, test_support::ColourDistance(quarters[a], quarters[b]));
        return most;
    }
};

TEST_F(DemoPicturesGlTest, EveryEventStillIsAComposedPictureOfItsOwn) {
    ASSERT_NE(screens->GetLayout(LAYOUT_EVENT_NEW), nullptr);
    std::vector<std::vector<uint32_t>> seen;
    for (int32_t still = 0; still < static_cast<int32_t>(CScreenManager::kStillCount); ++still) {
        SCOPED_TRACE(still);
        ASSERT_TRUE(screens->SetPaneStillImage(LAYOUT_EVENT_NEW, "IMG_STILL", still));
        const std::vector<uint32_t> frame = Frame(LAYOUT_EVENT_NEW);
        // Stops before the measuring, which indexes the frame as 1280 pixels per row and would
        // read past a short or empty one.
        ASSERT_EQ(frame.size(), size_t{1280} * 720);
        const std::vector<uint32_t> quarters = Quarters(frame, LAYOUT_EVENT_NEW, "IMG_STILL");
        ASSERT_EQ(quarters.size(), 4u);
        // A sky above and ground below: not one flat colour.
        EXPECT_GE(Spread(quarters), 10) << std::hex << quarters[0] << " " << quarters[3];
        // Quarters are compared by position and their distances added, so 60 means an average of
        // 15 per quarter. Two stills with the same colours in different corners still count as
        // different.
        for (size_t other = 0; other < seen.size(); ++other) {
            int distance = 0;
            for (size_t q = 0; q < 4; ++q)
                distance += test_support::ColourDistance(quarters[q], seen[other][q]);
            EXPECT_GE(distance, 60) << "still " << still << " looks like still " << other;
        }
        // Added after the comparison, or the still would meet itself at distance 0 and fail.
        seen.push_back(quarters);
    }
}

TEST_F(DemoPicturesGlTest, WeatherAndWindShowIconsThatTellEachApart) {
    ASSERT_NE(screens->GetLayout(LAYOUT_BTLINFO), nullptr);
    // The counts give the values tried, 0 to 3 for weather and 0 to 6 for wind; the flag picks the
    // setter.
    const struct {
        const char* pane;
        int count;
        bool weather;
    } kinds[] = {{"IMG_WEATHER", 4, true}, {"IMG_WIND", 7, false}};
    for (const auto& kind : kinds) {
        // Starts empty for each pane, so a wind icon may resemble a weather icon; just icons of
        // the same kind must differ.
        std::vector<std::vector<uint32_t>> seen;
        for (int value = 0; value < kind.count; ++value) {
            SCOPED_TRACE(std::string(kind.pane) + " " + std::to_string(value));
            if (kind.weather)
                screens->SetPaneWeatherIcon(LAYOUT_BTLINFO, kind.pane, value);
            else
                screens->SetPaneWindIcon(LAYOUT_BTLINFO, kind.pane, value);
            const std::vector<uint32_t> frame = Frame(LAYOUT_BTLINFO);
            ASSERT_EQ(frame.size(), size_t{1280} * 720);
            const std::vector<uint32_t> quarters = Quarters(frame, LAYOUT_BTLINFO, kind.pane);
            ASSERT_EQ(quarters.size(), 4u);
            // The bound is lower than the 10 asked of the stills, so an icon passes with less
            // contrast between its quarters.
            EXPECT_GE(Spread(quarters), 3) << "a drawn icon, not a flat square";
            for (size_t other = 0; other < seen.size(); ++other) {
                int distance = 0;
                for (size_t q = 0; q < 4; ++q)
                    distance += test_support::ColourDistance(quarters[q], seen[other][q]);
                // A sum of 40 is an average of 10 per quarter. With 4 and 7 values this checks 6 +
                // 21 = 27 pairs.
                EXPECT_GE(distance, 40) << "looks like " << other;
            }
            seen.push_back(quarters);
        }
    }
}

}  // namespace
