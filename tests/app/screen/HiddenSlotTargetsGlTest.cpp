// The targets of hidden slots: the screens a user opened and left keep their targets only within a budget, the
// ones hidden longest giving theirs back, and a slot shown again draws as it did before.
#include "app/PresentedFrame.h"
#include "app/ScreensGlFixture.h"
#include "app/screen/CScreenManager.h"
#include "engine/gfx/CDX9Texture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

class HiddenSlotTargetsGl : public test_support::ScreensGlFixture {
protected:
    HiddenSlotTargetsGl() : ScreensGlFixture("hidden targets", true) {}

    std::vector<uint32_t> ShownAlone(int32_t slot) {
        screens->ShowLayout(slot, true, true);
        screens->Redraw();
        return test_support::ReadPresentedFrame(*screens, [this] { Pump(); SDL_Delay(2); });
    }
    void Hide(int32_t slot) {
        screens->ShowLayout(slot, false, true);
        screens->Redraw();
    }
    // Bytes of the targets that hidden slots keep for themselves.
    size_t HiddenTargetBytes() const {
        size_t bytes = 0;
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
            const SLayoutSlot& record = screens->GetSlot(slot);
            if (record.renderTarget != nullptr && record.targetSlot == slot && record.shown.load() == 0)
                bytes += size_t{static_cast<uint32_t>(record.renderTarget->Binding().width)} *
                         static_cast<uint32_t>(record.renderTarget->Binding().height) * 4;
        }
        return bytes;
    }
    // Every screen of the program but `kept` opened and left, one after another; how many were.
    int LeaveEveryScreen(int32_t kept) {
        int opened = 0;
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
            if (slot == kept || slot == LAYOUT_FADE || screens->GetLayout(slot) == nullptr)
                continue;
            screens->ShowLayout(slot, true, true);
            screens->Redraw();
            Hide(slot);
            ++opened;
            EXPECT_LE(HiddenTargetBytes(), CScreenManager::kHiddenTargetBudget) << "after " << GetLayoutSlotName(slot);
        }
        return opened;
    }
    static bool OneColour(const std::vector<uint32_t>& pixels) {
        return std::all_of(pixels.begin(), pixels.end(),
                           [&](uint32_t p) { return (p & 0xFFFFFF) == (pixels[0] & 0xFFFFFF); });
    }
};

TEST_F(HiddenSlotTargetsGl, LeftScreensKeepTheirTargetsWithinTheBudgetAndDrawAgainWhenShown) {
    const std::vector<uint32_t> before = ShownAlone(LAYOUT_TITLE_BG);
    ASSERT_FALSE(before.empty());
    Hide(LAYOUT_TITLE_BG);
    EXPECT_GT(LeaveEveryScreen(LAYOUT_TITLE_BG), 40);
    EXPECT_EQ(screens->GetSlot(LAYOUT_TITLE_BG).renderTarget, nullptr) << "the screen left first keeps its target";
    // Shown again, it gets a target and shows the same picture.
    const std::vector<uint32_t> after = ShownAlone(LAYOUT_TITLE_BG);
    EXPECT_NE(screens->GetSlot(LAYOUT_TITLE_BG).renderTarget, nullptr);
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differing += after[i] != before[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

// The command sub-menus, each shown alone once other screens gave their targets back, and again after being left
// themselves: each gets a target where a target given back lay before, and shows its own picture there, not the
// clear colour of a target whose drawn part is taken for another's.
TEST_F(HiddenSlotTargetsGl, CommandSubMenusShownAfterTargetsWereGivenBackDrawTheirPictures) {
    ASSERT_GT(LeaveEveryScreen(-1), 40);
    for (int round = 0; round < 2; ++round) {
        for (int32_t slot = LAYOUT_MAINCOMMAND_NEW_PERSONNAL; slot <= LAYOUT_MAINCOMMAND_NEW_MERCHANT; ++slot) {
            if (screens->GetLayout(slot) == nullptr)
                continue;
            const std::vector<uint32_t> pixels = ShownAlone(slot);
            ASSERT_FALSE(pixels.empty());
            EXPECT_FALSE(OneColour(pixels)) << GetLayoutSlotName(slot) << " in round " << round;
            Hide(slot);
        }
        if (round == 0)
            LeaveEveryScreen(-1);
    }
}

}  // namespace
