// Pane animations: the 34 ms gate, linear keys, the life cycle in the manager.
#include "orvik_plume/CAnimationManager.h"
#include "orvik_plume/CAnimationObject.h"
#include "PaneScreenFixture.h"
#include "platform/base/Clock.h"

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;

// Puts two named panes in one slot and drives time with a test clock, so the steps don't depend on
// how fast the test runs.
class PaneAnimationTest : public PaneScreenTest {
protected:
    void SetUp() override {
        PaneScreenTest::SetUp();
        screen.AddLayout(kSlot, {"CLOUD", "CLOUD2"});
        pane = screen.FindPane(kSlot, "CLOUD");
        // Starts hidden, so that a visible pane later proves that the animation showed it.
        pane->SetVisible(false);
    }
    void TearDown() override {
        // The manager is shared by all tests and outlives them. Animations left in it would keep
        // pointing at panes of a screen that goes away with the fixture, so they are removed
        // first.
        CAnimationManager::GetInstance().DeleteAll();
        PaneScreenTest::TearDown();
    }
    // One render frame 40 ms after the last.
    void Frame() {
        // 40 ms is more than the 34 ms gate, so every call makes one step.
        clock.Advance(40);
        CAnimationManager::GetInstance().Update();
    }

    static constexpr int32_t kSlot = 7;
    platform::testing::ScopedTestClock clock;
    plume::scl::CPaneBase* pane = nullptr;
};

// The key runs from 0 to 100 over frames 0 to 10, that is 10 units a frame. Step n applies frame n
// - 1: the ninth gives 80 and the tenth 90, so the end value 100 is not reached.
TEST_F(PaneAnimationTest, TenFramesShowApplyKeysThenHideAndDelete) {
    // Made with new because the manager deletes it when it ends; the pointer must not be used
    // after the tenth frame.
    auto* animation = new CAnimationObject();
    ASSERT_TRUE(animation->Init(kSlot, pane, 10.0f, false));
    SAnimationKey move{ANIMATION_X, 0.0f, 10.0f, 0.0f, 100.0f};
    animation->AddKey(&move);
    ASSERT_TRUE(CAnimationManager::GetInstance().Add(animation));
    Frame();
    EXPECT_TRUE(pane->IsVisible()) << "shown on the first step";
    EXPECT_FLOAT_EQ(pane->GetTranslation()[0], 0.0f);
    for (int frame = 1; frame < 9; ++frame) Frame();
    EXPECT_FLOAT_EQ(pane->GetTranslation()[0], 80.0f);
    EXPECT_EQ(CAnimationManager::GetInstance().GetCount(), 1u);
    Frame();  // the tenth step applies frame 9 and ends the animation
    EXPECT_FLOAT_EQ(pane->GetTranslation()[0], 90.0f);
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_EQ(CAnimationManager::GetInstance().GetCount(), 0u) << "deleted in the same update";
}

// The wait is measured from the last step that advanced, not from the last call. After that step
// the calls come at 20, 33 and 34 ms, and only the last one moves the frame on. Calls that come
// too early return the unchanged frame number.
TEST_F(PaneAnimationTest, StepsWithin33MsAdvanceOnce) {
    // Lives on the stack and is stepped directly; it must not go to the manager, which deletes
    // what it finishes.
    CAnimationObject animation;
    ASSERT_TRUE(animation.Init(kSlot, pane, 100.0f, false));
    clock.Advance(40);
    EXPECT_FLOAT_EQ(animation.Step(), 1.0f);
    clock.Advance(20);
    EXPECT_FLOAT_EQ(animation.Step(), 1.0f);
    clock.Advance(13);
    EXPECT_FLOAT_EQ(animation.Step(), 1.0f) << "33 ms is not enough";
    clock.Advance(1);
    EXPECT_FLOAT_EQ(animation.Step(), 2.0f);
}

TEST_F(PaneAnimationTest, AlphaKeyRisesByEightAFrame) {
    CAnimationObject animation;
    ASSERT_TRUE(animation.Init(kSlot, pane, 30.0f, false));
    // 160 over 20 frames gives 8 a frame. The end frame is not part of the key, so the last value
    // written is 19 * 8 = 152.
    SAnimationKey alpha{ANIMATION_ALPHA, 0.0f, 20.0f, 0.0f, 160.0f};
    SAnimationKey never{ANIMATION_SCALE_X, 5.0f, 5.0f, 0.0f, 9.0f};
    animation.AddKey(&alpha);
    animation.AddKey(&never);
    // Five steps more than the key is long: frames 20 to 24 must not write any alpha, or the
    // recorded list would be longer than expected.
    for (int i = 0; i < 25; ++i) {
        clock.Advance(34);
        animation.Step();
    }
    std::vector<uint8_t> expected;
    for (int frame = 0; frame < 20; ++frame) expected.push_back(static_cast<uint8_t>(frame * 8));
    EXPECT_EQ(screen.alphas[pane], expected);
    EXPECT_FLOAT_EQ(pane->GetScale()[0], 1.0f) << "a key whose end equals its start never applies";
}

// A pane can have one animation in the manager at a time, whichever object asks for it.
TEST_F(PaneAnimationTest, ManagerRefusesDuplicatesAndLoopsOfLengthZeroEnd) {
    CAnimationManager& manager = CAnimationManager::GetInstance();
    EXPECT_FALSE(manager.Add(nullptr));
    auto* first = new CAnimationObject();
    ASSERT_TRUE(first->Init(kSlot, pane, 5.0f, true));
    ASSERT_TRUE(manager.Add(first));
    EXPECT_FALSE(manager.Add(first));
    // May live on the stack because the manager refuses it and so doesn't take it over.
    CAnimationObject samePane;
    ASSERT_TRUE(samePane.Init(kSlot, pane, 5.0f, false));
    EXPECT_FALSE(manager.Add(&samePane)) << "the pane is animated already";
    auto* empty = new CAnimationObject();
    // Uses the second pane, since the first is taken by the running loop and would be refused.
    ASSERT_TRUE(empty->Init(kSlot, screen.FindPane(kSlot, "CLOUD2"), 0.0f, true));
    ASSERT_TRUE(manager.Add(empty));
    Frame();
    EXPECT_EQ(manager.GetCount(), 1u) << "a loop of length 0 finishes at once";
    // With the frame above this makes 13 steps, more than twice through the loop of 5.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(manager.GetCount(), 1u) << "a loop never finishes";
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_FALSE(CAnimationObject().Init(kSlot, nullptr, 3.0f, false));
}

}  // namespace
}  // namespace orvik_plume_test
