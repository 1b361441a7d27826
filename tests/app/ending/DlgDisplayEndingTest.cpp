/*
 * Drives the ending dialog without a screen, on a millisecond clock that the tests advance
 * themselves. CDlgDisplayEnding gets its data through Prepare, starts with OnInitDialogAt and then
 * moves through its numbered steps in OnFrameAt, which takes the time and whether a click came.
 * Its output goes to a fake host whose records the tests read between frames. The won ending is
 * followed into its finale stage, the lost endings from their message at step 15 to their
 * narration at step 18.
 */
#include "app/ending/CDlgDisplayEnding.h"
#include "data/SGeneralData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Maps hold the latest value for each pane, while the vectors keep every call in order, so tests
// can check both the final picture and how often or in which order something was asked for.
class FakeEndingHost : public IEndingHost {
public:
    void ShowPane(const char* pane, bool show) override { shown[pane] = show; }
    void SetPaneAlpha(const char* pane, uint8_t alpha) override { alphas[pane] = alpha; }
    void SetPaneTranslation(const char* pane, float x, float y) override { places[pane] = {x, y}; }
    void SetPaneText(const char* pane, const char* text) override { texts[pane] = text; }
    void SetPaneFace(const char* pane, uint16_t faceId, int32_t general) override {
        faces[pane] = faceId;
        faceGenerals.push_back(general);
    }
    void SetPanePicture(const char* pane, int32_t picture) override { pictures[pane] = picture; }
    void SetPaneSize(const char* pane, int16_t width, int16_t) override { widths[pane] = width; }
    void SetPaneCell(const char* pane, int32_t column, int32_t row, int32_t, int32_t) override {
        cells[pane] = {column, row};
    }
    // A line number without an entry gives null. The returned pointer belongs to the string in the
    // map and holds as long as that entry is left unchanged.
    const char* GetMessageLine(uint32_t line) override {
        const auto found = lines.find(line);
        return found == lines.end() ? nullptr : found->second.c_str();
    }
    void PlaySceneBgm(int32_t entry) override { bgm.push_back(entry); }
    void StopBgm(int32_t fadeMs) override { bgmStops.push_back(fadeMs); }
    void StopAllSe(int32_t fadeMs) override { seStops.push_back(fadeMs); }
    void HideTweetButton() override { tweetHidden = true; }
    // Replaces chance with a fixed sequence so that the drawn speakers are the same in each run:
    // for n = 4 the first draws are 0, 3, 2, 1. Zero is handled apart because the remainder by
    // zero is undefined.
    uint32_t RandMod(uint32_t n) override { return n == 0 ? 0 : (next++ * 7u) % n; }

    std::map<std::string, bool> shown;
    std::map<std::string, uint8_t> alphas;
    std::map<std::string, std::pair<float, float>> places;
    std::map<std::string, std::string> texts;
    std::map<std::string, uint16_t> faces;
    std::vector<int32_t> faceGenerals;
    std::map<std::string, int32_t> pictures;
    std::map<std::string, int16_t> widths;
    std::map<std::string, std::pair<int32_t, int32_t>> cells;
    std::map<uint32_t, std::string> lines;
    std::vector<int32_t> bgm;
    std::vector<int32_t> bgmStops;
    std::vector<int32_t> seStops;
    bool tweetHidden = false;
    uint32_t next = 0;
};

// The record starts zeroed and the copy stops one byte short of the field, so even a name that is
// too long stays terminated.
SGeneralData General(const char* name, uint16_t face, uint8_t influence, uint8_t status = 0) {
    SGeneralData general{};
    general.faceId = face;
    general.influence = influence;
    general.status = status;
    std::strncpy(general.name, name, sizeof general.name - 1);
    return general;
}

class DlgDisplayEndingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The formats take the name and the year in different orders: 300 has the name first, 2378
        // and 2382 the year first. A dialog that passed the arguments in one fixed order would
        // fail on one of them.
        host.lines = {{300, "%s unified the land in %d."}, {2386, "narration"}, {299, "%s speaks"},
                      {298, "%s again"}, {296, "line 296"}, {297, "line 297"}, {2376, "destroyed"},
                      {2380, "year limit"}, {2378, "%d: %s fell"}, {2382, "%d: time ran out for %s"}};
        // The list points into the fixture's array in array order, so a general's place in the
        // list equals his array index, and a test may still change a general before Start.
        ruler.ruler = &generals[0];
        for (SGeneralData& general : generals)
            ruler.generals.push_back(&general);
    }
    // Frames 16 ms apart until the condition holds or the time runs out; the click comes on the first frame.
    template <class Condition>
    void RunUntil(Condition condition, uint64_t limitMs, bool clickFirst = false) {
        const uint64_t end = now + limitMs;
        bool click = clickFirst;
        while (!condition() && now < end) {
            now += 16;
            ending.OnFrameAt(now, click);
            click = false;
        }
    }
    // Both calls get the same time, so the ending begins at the current test time with nothing
    // elapsed.
    void Start(int32_t kind) {
        ending.Prepare(kind, ruler, 1590, now);
        ending.OnInitDialogAt(now);
    }

    // The ruler (influence 3), two of his generals who may speak, one busy one, one of another influence.
    SGeneralData generals[5] = {General("Ruler", 10, 3), General("Aide", 11, 3), General("Guard", 12, 3),
                                General("Busy", 13, 3, 2), General("Other", 14, 4)};
    SEndingRuler ruler;
    FakeEndingHost host;
    // Members are built in the order they are declared, so the host and the clock must stand above
    // the dialog that is constructed from them.
    uint64_t now = 100000;
    CDlgDisplayEnding ending{host, now};
};

// The samples fit a rise over about a third of a second and, for messages, a fall over the last
// sixth before 4000 ms. At 3834 ms, 166 ms remain, and 166 * 255 / 167 is cut to 253; at 3999 ms
// the one remaining millisecond still gives 1.
TEST(DlgDisplayEndingRampsTest, FadesAndMarkerBounce) {
    const struct {
        uint64_t d;
        uint8_t fadeIn, message;
    } ramps[] = {{0, 0, 0}, {167, 127, 127}, {333, 254, 254}, {334, 255, 255}, {2000, 255, 255},
                 {3834, 255, 253}, {3999, 255, 1}, {4000, 255, 0}};
    for (const auto& r : ramps) {
        EXPECT_EQ(CDlgDisplayEnding::FadeInAlpha(r.d), r.fadeIn) << r.d;
        EXPECT_EQ(CDlgDisplayEnding::MessageAlpha(r.d), r.message) << r.d;
    }
    EXPECT_EQ(CDlgDisplayEnding::MarkerOffset(4), 2.0f);
    EXPECT_EQ(CDlgDisplayEnding::MarkerOffset(11), -2.0f);
    // The bounce repeats after 16 counts.
    EXPECT_EQ(CDlgDisplayEnding::MarkerOffset(16), CDlgDisplayEnding::MarkerOffset(0));
}

TEST_F(DlgDisplayEndingTest, WonEndingPlaysItsMessagesAndEndsTheFinaleAfter35Seconds) {
    Start(CDlgDisplayEnding::WON);
    EXPECT_EQ(host.bgm, std::vector<int32_t>{6});
    EXPECT_TRUE(host.tweetHidden);
    EXPECT_TRUE(host.shown["IMG_ENDING_BG"]);
    EXPECT_FALSE(host.shown["IMG_LOSE_STILL"]);
    // Without a strategist the speakers are drawn from the ruler's free generals; too few leave the rest empty.
    EXPECT_EQ(ending.GetSpeaker(0), &generals[0]);
    // Aide and Guard are the two generals who qualify, and which of them comes first depends on
    // the draw, so the test asks just for two different speakers.
    EXPECT_NE(ending.GetSpeaker(1), nullptr);
    EXPECT_NE(ending.GetSpeaker(2), nullptr);
    EXPECT_NE(ending.GetSpeaker(1), ending.GetSpeaker(2));
    EXPECT_EQ(ending.GetSpeaker(3), nullptr);
    EXPECT_EQ(ending.GetSpeaker(4), nullptr);

    // The narration waits for a click.
    RunUntil([&] { return ending.GetCurrentStep() == 3; }, 2000);
    EXPECT_EQ(host.texts["TXT_N_MSG_000"], "Ruler unified the land in 1590.");
    EXPECT_EQ(host.alphas["NARATION_WIN"], 255);
    // Meanwhile its end marker bounces through its offsets.
    std::set<float> markerYs;
    // The condition serves as a probe here: it notes the marker's height before each frame and
    // returns false, so the full five seconds run without a click.
    RunUntil([&] {
        markerYs.insert(host.places["NARATION_END_MRK"].second);
        return false;
    }, 5000);
    EXPECT_EQ(ending.GetCurrentStep(), 3);
    EXPECT_EQ(markerYs.size(), 9u);  // -15 with the offsets -2 to 2 in half steps
    EXPECT_EQ(*markerYs.begin(), -17.0f);
    // The scene already counts as moving while the narration waits, yet its picture still stands
    // at 360. It has dropped below that by step 7 and rests at -270 in the finale.
    EXPECT_TRUE(ending.IsSceneMoving());
    EXPECT_EQ(ending.GetBackgroundY(), 360.0f);

    // The click comes on the first of these frames and releases step 3; the steps after it pass on
    // time alone.
    RunUntil([&] { return ending.GetCurrentStep() == 7; }, 10000, true);
    EXPECT_EQ(host.places["MASSAGE_WIN"], std::make_pair(0.0f, -214.0f));
    EXPECT_EQ(host.texts["TXT_MSG_000"], "line 297");
    // Speaker 3 does not exist: no name and no face.
    EXPECT_EQ(host.texts["TXT_BUSHOU_NAME"], "");
    EXPECT_FALSE(host.shown["IMG_FACE_STILL"]);
    EXPECT_LT(ending.GetBackgroundY(), 360.0f);

    RunUntil([&] { return ending.GetStage() == CDlgDisplayEnding::STAGE_FINALE; }, 60000);
    ASSERT_EQ(ending.GetStage(), CDlgDisplayEnding::STAGE_FINALE);
    EXPECT_EQ(ending.GetBackgroundY(), -270.0f);
    EXPECT_EQ(host.texts["TXT_BUSHOU_NAME"], "Ruler");
    EXPECT_EQ(host.faces["IMG_FACE_STILL"], 10);
    // Each face is the speaker's by his number, his place among the running game's generals.
    ASSERT_EQ(host.faceGenerals.size(), 3u);
    EXPECT_EQ(host.faceGenerals.back(), 0);
    for (int i = 0; i < 2; ++i) {
        const SGeneralData* speaker = ending.GetSpeaker(i + 1);
        EXPECT_EQ(host.faceGenerals[static_cast<size_t>(i)], speaker - &generals[0]);
    }
    // The stage change is noticed after a frame has run, so the measured wait can differ from the
    // constant by a few 16 ms frames; the upper bound leaves 40 ms for that.
    const uint64_t finale = now;
    RunUntil([&] { return ending.IsDone(); }, 40000);
    EXPECT_TRUE(ending.IsDone());
    EXPECT_GE(now - finale, CDlgDisplayEnding::kFinaleMs);
    EXPECT_LT(now - finale, CDlgDisplayEnding::kFinaleMs + 40);
    EXPECT_EQ(ending.GetLensFlareFrame(), 44);
    EXPECT_EQ(host.widths["EFF_YOUKOU_000"], 1024);
    EXPECT_EQ(host.bgmStops.back(), 2000);
    EXPECT_EQ(host.seStops.back(), 100);
}

// The click arrives at step 2, before the narration waits for one. Reaching step 4 without a
// second click shows that step 3 used the remembered one.
TEST_F(DlgDisplayEndingTest, AClickDuringTheNarrationFadeInIsRememberedAndAClickEndsTheFinale) {
    generals[1].status = 0;
    // A strategist takes the first place after the ruler, ahead of the draw.
    ruler.strategist = &generals[2];
    Start(CDlgDisplayEnding::WON);
    EXPECT_EQ(ending.GetSpeaker(1), &generals[2]);
    RunUntil([&] { return ending.GetCurrentStep() == 2; }, 1000);
    RunUntil([&] { return ending.GetCurrentStep() >= 4; }, 1000, true);
    EXPECT_EQ(ending.GetCurrentStep(), 4);
    RunUntil([&] { return ending.GetStage() == CDlgDisplayEnding::STAGE_FINALE; }, 60000);
    ASSERT_EQ(ending.GetStage(), CDlgDisplayEnding::STAGE_FINALE);
    // A second without a click shows that the finale does not end early by itself, so the click
    // that follows is what ends it.
    RunUntil([] { return false; }, 1000);
    EXPECT_FALSE(ending.IsDone());
    RunUntil([&] { return ending.IsDone(); }, 100, true);
    EXPECT_TRUE(ending.IsDone());
}

TEST_F(DlgDisplayEndingTest, LostEndingsEndFortySecondsAfterTheirNarrationOrAtAClick) {
    const struct {
        int32_t kind;
        bool clickAtEnd;
        const char* message;
        const char* narration;
    } cases[] = {{CDlgDisplayEnding::DESTROYED, false, "destroyed", "1590: Ruler fell"},
                 {CDlgDisplayEnding::YEAR_LIMIT, false, "year limit", "1590: time ran out for Ruler"},
                 {CDlgDisplayEnding::DESTROYED, true, "destroyed", "1590: Ruler fell"}};
    // Each case has its own host and dialog so that music, faces and texts do not mix, while the
    // clock runs on from case to case.
    for (const auto& c : cases) {
        FakeEndingHost lostHost;
        lostHost.lines = host.lines;
        CDlgDisplayEnding lost(lostHost, now);
        lost.Prepare(c.kind, ruler, 1590, now);
        lost.OnInitDialogAt(now);
        EXPECT_EQ(lostHost.bgm, std::vector<int32_t>{1});
        EXPECT_TRUE(lostHost.shown["IMG_LOSE_STILL"]);
        EXPECT_EQ(lostHost.pictures["IMG_LOSE_STILL"], CDlgDisplayEnding::kLoseStillPicture);
        // A lost ending draws no further speakers, although two generals would qualify; the
        // ruler's face is therefore the sole one requested.
        EXPECT_EQ(lost.GetSpeaker(1), nullptr);
        // Same loop as RunUntil, which is tied to the fixture's own dialog and cannot drive this
        // one.
        auto run = [&](auto condition, uint64_t limit, bool click) {
            const uint64_t end = now + limit;
            while (!condition() && now < end) {
                now += 16;
                lost.OnFrameAt(now, click);
                click = false;
            }
        };
        run([&] { return lost.GetCurrentStep() == 15; }, 2000, false);
        EXPECT_EQ(lostHost.texts["TXT_MSG_000"], c.message) << c.kind;
        EXPECT_EQ(lostHost.texts["TXT_BUSHOU_NAME"], "Ruler");
        EXPECT_EQ(lostHost.faceGenerals, std::vector<int32_t>{0});
        EXPECT_TRUE(lostHost.shown["MASSAGE_END_MRK"]);
        // Three more seconds without a click must leave the message waiting at step 15.
        run([] { return false; }, 3000, false);
        EXPECT_EQ(lost.GetCurrentStep(), 15);
        run([&] { return lost.GetCurrentStep() == 18; }, 10000, true);
        ASSERT_EQ(lost.GetCurrentStep(), 18);
        EXPECT_EQ(lostHost.texts["TXT_N_MSG_000"], c.narration);
        EXPECT_FALSE(lostHost.shown["MASSAGE_WIN"]);
        const uint64_t begun = now;
        if (c.clickAtEnd) {
            run([&] { return lost.IsDone(); }, 100, true);
            // One frame is 16 ms, so the very frame that carries the click has to finish the
            // ending.
            EXPECT_LE(now - begun, 16u);
        } else {
            run([&] { return lost.IsDone(); }, 50000, false);
            // The step change is seen at a frame boundary, so the wait may measure up to one frame
            // short, or less than two frames long.
            EXPECT_GE(now - begun, CDlgDisplayEnding::kLostEndMs - 16);
            EXPECT_LT(now - begun, CDlgDisplayEnding::kLostEndMs + 32);
        }
        EXPECT_TRUE(lost.IsDone());
        EXPECT_EQ(lostHost.bgmStops.back(), 2000);
    }
}

// The stranger is the ruler but has no place in the list of generals. His name and face id still
// reach the host, with kNoGeneralNumber in place of a list number.
TEST_F(DlgDisplayEndingTest, ASpeakerOutsideTheGeneralTableShowsThePlaceholderFace) {
    SGeneralData stranger = General("Stranger", 77, 3);
    ruler.ruler = &stranger;
    Start(CDlgDisplayEnding::DESTROYED);
    RunUntil([&] { return ending.GetCurrentStep() == 15; }, 2000);
    EXPECT_EQ(host.texts["TXT_BUSHOU_NAME"], "Stranger");
    EXPECT_EQ(host.faces["IMG_FACE_STILL"], 77);
    EXPECT_EQ(host.faceGenerals, std::vector<int32_t>{CDlgDisplayEnding::kNoGeneralNumber});
}

}  // namespace
