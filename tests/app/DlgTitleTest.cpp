/*
 * Checks the title dialog's blink, its opening pictures and its press handling against a recording
 * host, with the time passed in by each call.
 */
#include "app/CDlgTitle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Records the latest value for each pane and every sound in order. Reading a pane that was not set
// yields 0 or false, because operator[] creates the entry.
class FakeTitleScreenHost : public IDlgTitleHost {
public:
    void SetPanePicture(const char* pane, int32_t picture) override { pictures[pane] = picture; }
    void ShowPane(const char* pane, bool show) override { shown[pane] = show; }
    void SetPaneAlpha(const char* pane, uint8_t alpha) override { alphas[pane] = alpha; }
    void PlaySe(int32_t id) override { se.push_back(id); }
    std::map<std::string, int32_t> pictures;
    std::map<std::string, bool> shown;
    std::map<std::string, uint8_t> alphas;
    std::vector<int32_t> se;
};

TEST(DlgTitleTest, BlinkRisesHoldsFadesAndRests) {
    const struct {
        uint32_t phase;
        uint8_t alpha;
    } cases[] = {{0, 0}, {1, 42}, {5, 212}, {6, 255}, {49, 255}, {50, 255}, {63, 128}, {75, 10}, {76, 0}, {97, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgTitle::BlinkAlpha(c.phase), c.alpha) << c.phase;
}

TEST(DlgTitleTest, PicturesOnOpeningAndTheBlinkFollowsTheClock) {
    FakeTitleScreenHost host;
    CDlgTitle title(host);
    title.OnInitDialog(10000);
    EXPECT_EQ(host.pictures["title_logo"], 164);
    EXPECT_EQ(host.pictures["titile_bg"], 147);
    EXPECT_TRUE(host.shown["title_anybtn"]);
    // Time counts from the opening at 10000, with 16 units to a phase. Phase 63 gives 128; 99
    // wraps at 98 to phase 1 and gives 42.
    title.Step(10000 + 63 * 16, -1, -1, false, false);
    EXPECT_EQ(host.alphas["title_anybtn"], 128);
    title.Step(10000 + (98 + 1) * 16, -1, -1, false, false);  // the next cycle
    EXPECT_EQ(host.alphas["title_anybtn"], 42);
}

TEST(DlgTitleTest, OnlyADownThenUpOnTheScreenPresses) {
    FakeTitleScreenHost host;
    CDlgTitle title(host);
    title.OnInitDialog(0);
    EXPECT_FALSE(title.Step(16, 640, 360, false, true)) << "an up without a down";
    // An x of 1280 is already outside, so the up that follows on the screen has no valid down
    // before it.
    EXPECT_FALSE(title.Step(32, 1280, 360, true, false)) << "a down beside the screen";
    EXPECT_FALSE(title.Step(48, 640, 360, false, true));
    EXPECT_FALSE(title.Step(64, 640, 360, true, false));
    // The up may land away from the down, as long as both are on the screen.
    EXPECT_TRUE(title.Step(80, 10, 10, false, true));
    EXPECT_EQ(title.GetResult(), 1);
    EXPECT_EQ(host.se, std::vector<int32_t>{4});
    EXPECT_FALSE(host.shown["title_anybtn"]);
    EXPECT_TRUE(title.Step(96, 10, 10, true, true));
    EXPECT_EQ(host.se.size(), 1u) << "done: nothing more";
}

}  // namespace
