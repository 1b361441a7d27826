/*
 * Steps the start-up frame by hand, one OnRenderFrame call at a time, with a fake scan and a list
 * that collects the commands it posts. Once activated, the frame wakes the scan, waits until it is
 * idle and then posts the opening command a single time. OnFrame is separate and runs the scan's
 * main-thread work only after the scan has finished.
 */
#include "app/util/AppTypes.h"
#include "app/program/CStartupDLCFrame.h"
#include "services/IContentScan.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class FakeScan : public IContentScan {
public:
    bool HasRegistry() override { return registry; }
    void Wake() override { ++wakes; }
    bool IsIdle() override { return idle; }
    bool RunMainThreadWork() override {
        ++mainThreadRuns;
        return true;
    }
    bool registry = true;
    bool idle = false;
    int wakes = 0;
    int mainThreadRuns = 0;
};

struct Posts {
    std::vector<std::pair<uint32_t, int32_t>> list;
    // The returned function holds a pointer to this object, so the Posts must outlive the frame
    // that uses it.
    CStartupDLCFrame::CommandPoster Poster() {
        return [this](uint32_t id, int32_t parameter) { list.emplace_back(id, parameter); };
    }
};

TEST(StartupFrameTest, AsksForTheOpeningThreeFramesAfterTheScanIsIdleAndOnlyOnce) {
    FakeScan scan;
    Posts posts;
    CStartupDLCFrame frame(&scan, posts.Poster(), nullptr);
    frame.OnRenderFrame();
    EXPECT_EQ(scan.wakes, 0) << "nothing before activation";
    frame.OnActivateView(true);
    frame.OnRenderFrame();
    EXPECT_EQ(scan.wakes, 1);
    for (int i = 0; i < 50; ++i)
        frame.OnRenderFrame();
    EXPECT_TRUE(posts.list.empty()) << "the scan still runs";
    frame.OnFrame();
    EXPECT_EQ(scan.mainThreadRuns, 0);
    // Counting from here, the first call notices the idle scan, the second and third post nothing,
    // and the fourth posts the opening.
    scan.idle = true;
    frame.OnRenderFrame();  // step 2 sees the idle scan
    frame.OnRenderFrame();
    frame.OnRenderFrame();
    EXPECT_TRUE(posts.list.empty());
    frame.OnRenderFrame();
    ASSERT_EQ(posts.list.size(), 1u);
    EXPECT_EQ(posts.list[0].first, static_cast<uint32_t>(ID_CMD_OPENING));
    for (int i = 0; i < 20; ++i)
        frame.OnRenderFrame();
    EXPECT_EQ(posts.list.size(), 1u);
    EXPECT_EQ(scan.wakes, 1);
    frame.OnFrame();
    EXPECT_EQ(scan.mainThreadRuns, 1) << "the finished scan's main-thread work";
}

TEST(StartupFrameTest, WithoutARegistryTheOpeningFollowsAtOnce) {
    FakeScan scan;
    scan.registry = false;
    Posts posts;
    // A scan without a registry and no scan at all must behave alike: nothing is woken, and five
    // calls are enough to post the opening and reach step 8.
    for (IContentScan* source : {static_cast<IContentScan*>(&scan), static_cast<IContentScan*>(nullptr)}) {
        posts.list.clear();
        CStartupDLCFrame frame(source, posts.Poster(), nullptr);
        frame.OnActivateView(true);
        for (int i = 0; i < 5; ++i)
            frame.OnRenderFrame();
        ASSERT_EQ(posts.list.size(), 1u);
        EXPECT_EQ(frame.GetStep(), 8);
    }
    EXPECT_EQ(scan.wakes, 0);
}

// The frame returns the callback's own answer. Neither a scan nor a poster is needed for this, so
// both are null.
TEST(StartupFrameTest, ClosingAsksTheDocumentToQuit) {
    int asked = 0;
    CStartupDLCFrame frame(nullptr, nullptr, [&] {
        ++asked;
        return true;
    });
    EXPECT_TRUE(frame.CanCloseFrame());
    EXPECT_EQ(asked, 1);
}

}  // namespace
