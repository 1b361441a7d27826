// The found item's recipient on the screens: the country, then the general; the wizard cannot be declined,
// and backing out of the general page asks again.
#include "commands/personnel/CSpoilsWizard.h"
#include "commands/personnel/PersonnelWorld.h"
#include "commands/services/CProgramCampaign.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

namespace {

using domestictest::DomesticWorld;
using personneltest::ClickRowWhenShown;
using personneltest::NameOf;

constexpr int32_t kSpoilsCountrySlot = LAYOUT_MOVE_KUNI;
constexpr int32_t kSpoilsGeneralSlot = LAYOUT_MOVE_BUSYOU;

TEST(SpoilsWizardGl, ACountryThenAGeneralWhoMayHaveActed) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& dellmoor = *world.game->Country(1);
    SGeneralData* fenn = dellmoor.governor->next;
    ASSERT_NE(fenn, nullptr);
    // A general who has acted must still be offered: the row click below finds him only if the
    // list does not leave him out.
    MarkGeneralActed(fenn);
    bool cancelShown = true;
    bool stillOpen = false;
    world.WhenShown(kSpoilsCountrySlot, [&] {
        cancelShown = world.ui.IsPaneVisible(kSpoilsCountrySlot, "BTN_CANCEL");
        SPaneRect rect;
        // A failed ASSERT here returns from the lambda only; the right click is then left out and
        // the run goes on.
        ASSERT_TRUE(world.ui.Screens().GetPaneRect(kSpoilsCountrySlot, "NLIST_KUNI", &rect));
        world.ui.RightClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    });
    // Queued on the same slot after the right click and before the row click, so it sees whether
    // the list outlived that right click.
    world.WhenShown(kSpoilsCountrySlot, [&] { stillOpen = world.ui.IsLayoutVisible(kSpoilsCountrySlot); });
    ClickRowWhenShown(world, kSpoilsCountrySlot, NameOf(dellmoor));
    ClickRowWhenShown(world, kSpoilsGeneralSlot, NameOf(*fenn));
    commands::CScreenHumanDecisions decisions;
    decisions.game = world.game.get();
    SGeneralData* chosen = nullptr;
    ASSERT_TRUE(world.RunScript([&] { chosen = decisions.ChooseItemRecipient(world.game->Influence(0), 0); }));
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chosen, fenn);
}

TEST(SpoilsWizardGl, BackingOutOfTheGeneralsIsNoAnswer) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    ClickRowWhenShown(world, kSpoilsCountrySlot, NameOf(world.Home()));
    world.ClickWhenShown(kSpoilsGeneralSlot, "BTN_CANCEL");
    int32_t result = 0;
    // The wizard is run by itself because ChooseItemRecipient returns a general, which would hide
    // the wizard's own result code.
    ASSERT_TRUE(world.RunScript([&] {
        commands::CSpoilsWizard wizard(*world.game);
        result = wizard.DoModal();
    }));
    // Cancel on the general page has a result of its own, by which a caller can tell it from a
    // choice and ask again.
    EXPECT_EQ(result, commands::CSpoilsWizard::kBackedOut);
}

}  // namespace
