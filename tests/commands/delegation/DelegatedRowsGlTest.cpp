// The delegation's country list on the demo layouts: a country already handed to the computer is written in
// the delegated colour in every cell, the others in the list's own colour.
#include "app/screen/LayoutSlots.h"
#include "commands/basic/BasicCommands.h"
#include "commands/delegation/DelegationCommand.h"
#include "commands/info/DemoGame.h"
#include "commands/lists/ListColumns.h"
#include "commands/lists/ListRowWriter.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "commands/wander/UiSteps.h"

#include <gtest/gtest.h>

namespace {

TEST(DelegatedRowsGl, TheDelegationsCountryListWritesDelegatedCountriesInTheirColour) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CRecordingPresenter presenter;
    game->SetPorts({.presenter = &presenter});
    // The demo ruler's other countries are 1 and 2, listed in that order; 1 is delegated already.
    game->Country(1)->countryFlags |= COUNTRY_FLAG_DELEGATED;
    ASSERT_EQ(game->Country(2)->owner, 0);
    ASSERT_FALSE(IsCountryDelegated(game->Country(2)));

    std::vector<std::string> delegatedRow;
    std::vector<std::string> otherRow;
    const auto readRows = [&] {
        // Cell 0 is the list's mark cell; the model's columns follow.
        for (int cell = 1; cell <= 3; ++cell) {
            const std::string suffix = "_CELLS_" + std::to_string(cell);
            delegatedRow.push_back(ui.PaneText(LAYOUT_KUNI_02, ("NLIST_ROW_00" + suffix).c_str()));
            otherRow.push_back(ui.PaneText(LAYOUT_KUNI_02, ("NLIST_ROW_01" + suffix).c_str()));
        }
    };
    commands::CDelegationCommand delegation;
    commands::SCommandContext context{*game, ui.Screens()};
    {
        wandertest::CUiSteps steps(ui, {{LAYOUT_KUNI_02, "NLIST_ROW_01", false, readRows}});
        steps.Install();
        ASSERT_TRUE(delegation.ChooseCountry(context));
        EXPECT_TRUE(steps.Finished());
    }
    ui.onFrame = nullptr;
    EXPECT_EQ(delegation.Country(), game->Country(2));
    const std::string colour = commands::ColourMarkup(commands::kColourDelegated);
    ASSERT_EQ(delegatedRow.size(), 3u);
    for (size_t i = 0; i < delegatedRow.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delegatedRow[i].rfind(colour, 0), 0u) << delegatedRow[i];
        EXPECT_GT(delegatedRow[i].size(), colour.size()) << "the cell keeps its text";
        EXPECT_EQ(otherRow[i].find('\033'), std::string::npos) << otherRow[i];
    }
}

}  // namespace
