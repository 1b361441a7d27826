// The heir and governor prompts on the demo layout: they cannot be cancelled (hidden buttons, a right click
// ignored), a chosen row answers, and a prompt with nobody to offer is not shown at all.
#include "app/screen/LayoutSlots.h"
#include "commands/info/DemoGame.h"
#include "commands/prompts/CGeneralPromptDialog.h"
#include "commands/prompts/SuccessionPrompts.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kPromptSlot = commands::CGeneralPromptDialog::kSlot;

TEST(SuccessionPromptsGl, OnlyAChosenRowEndsTheHeirPrompt) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    std::vector<SGeneralData*> candidates;
    for (SGeneralData* g = game->Country(0)->governor->next; g != nullptr; g = g->next)
        candidates.push_back(g);
    ASSERT_GE(candidates.size(), 2u);
    bool buttonsHidden = false;
    bool stillOpenAfterRightClick = false;
    ui.onFrame = [&](int frame) {
        if (frame == 20) {
            buttonsHidden = !ui.IsPaneVisible(kPromptSlot, "BTN_CANCEL") && !ui.IsPaneVisible(kPromptSlot, "BTN_WIZ_NEXT");
            ui.RightClickAt(640, 360);
        }
        if (frame == 40) {
            stillOpenAfterRightClick = ui.IsLayoutVisible(kPromptSlot);
            ui.ClickPane(kPromptSlot, "NLIST_ROW_01");
        }
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    SGeneralData* heir = commands::PromptHeir(*game, game->Influence(0), candidates, candidates.front());
    EXPECT_TRUE(buttonsHidden);
    EXPECT_TRUE(stillOpenAfterRightClick);
    EXPECT_EQ(heir, candidates[1]);
}

TEST(SuccessionPromptsGl, APromptWithNobodyToChooseKeepsTheRulesChoiceWithoutWaiting) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    SGeneralData* rulesChoice = game->Country(0)->governor;
    int frames = 0;
    ui.onFrame = [&](int) {
        // A dialog without a row to choose could never end: unwind it.
        if (++frames > 60)
            orvik_plume::ThrowUserException();
    };
    const std::vector<SGeneralData*> nobody;
    const std::vector<SGeneralData*> onlyNull{nullptr};
    EXPECT_EQ(commands::PromptGovernor(*game, 0, nobody, rulesChoice), rulesChoice);
    EXPECT_EQ(commands::PromptHeir(*game, game->Influence(0), onlyNull, rulesChoice), rulesChoice);
    EXPECT_EQ(frames, 0);
}

}  // namespace
