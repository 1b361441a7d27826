// A ruler abandons his realm and plays on as a wanderer in the wander view, clicked as a user does: his move
// to the neighbouring empty country with its arrival event, then, a month later, raising his banner there,
// after which his influence owns a country again.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/basic/AbandonCommand.h"
#include "commands/basic/BasicCommands.h"
#include "commands/info/DemoGame.h"
#include "commands/wander/CWanderView.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "game/IFramePump.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "UiSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using wandertest::CUiSteps;

constexpr int32_t kWanderQuestion = CCommonYesNoSafeDialog::kSlot;

// The program's frame pump in small: the driver's frame, then the current view's frame step.
class CWanderViewPump : public IFramePump {
public:
    explicit CWanderViewPump(test_support::UiDriver& ui) : m_ui(ui) {}
    void PumpFrame() override {
        m_ui.Frame();
        if (view != nullptr)
            view->OnFrame();
    }
    void WaitMilliseconds(uint32_t ms) override {
        m_ui.Advance(ms);
        PumpFrame();
    }
    CBaseView* view = nullptr;

private:
    test_support::UiDriver& m_ui;
};

bool Saw(const CRecordingPresenter& presenter, const std::string& event) {
    return std::find(presenter.events.begin(), presenter.events.end(), event) != presenter.events.end();
}

// A seed whose first draw makes the people of a country with this loyalty come to the wanderer.
uint32_t SeedForRising(uint8_t loyalty) {
    for (uint32_t seed = 1;; ++seed) {
        CRunningGame scratch;
        scratch.SeedRulesRandom(seed);
        if (!RollPercent(scratch, loyalty / 3 + 33))
            return seed;
    }
}

TEST(WanderViewGl, AnAbandonedRulerMovesWithAnArrivalEventAndRaisesHisBannerToOwnACountryAgain) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CRecordingPresenter presenter;
    CWanderViewPump pump(ui);
    game->SetPorts({.pump = &pump, .presenter = &presenter});
    ui.Screens().SetShowRules({[&] { return game->commandPhase; }, [&] { return IsAllComputerGame(*game); }});
    SInfluenceData* influence = game->turn.currentInfluence;
    SGeneralData* ruler = influence->ruler;
    SCountryData* home = game->turn.currentCountry;
    commands::SCommandContext context{*game, ui.Screens()};

    // Abandon, taking the generals along.
    {
        CUiSteps steps(ui, {{kWanderQuestion, "BTN_YES"}, {kWanderQuestion, "BTN_YES"}});
        steps.Install();
        commands::OnAbandon(context);
        EXPECT_TRUE(steps.Finished());
    }
    ASSERT_TRUE(IsWanderingInfluence(influence));
    ASSERT_EQ(influence->location, game->IndexOf(home));
    const int party = CountGeneralsInList(ruler);
    EXPECT_GT(party, 1);
    SCountryData* empty = game->Country(1);  // home's only neighbour, given up with the realm
    ASSERT_TRUE(IsCountryUnowned(empty));

    // Next month's wandering pass shows the wander view and plays his turn at his location.
    influence->flags = 0;
    game->turn.currentCountry = home;
    commands::CWanderView view(*game, ui.Screens());
    pump.view = &view;
    view.OnActivateView(true);
    view.OnAfterEnterView();
    game->SeedRulesRandom(SeedForRising(empty->peopleLoyalty));
    const uint16_t gold = influence->influenceWord2;
    const uint32_t rice = influence->influenceDword;
    const uint32_t soldiers = commands::BuildWanderSummary(*game).soldiers;
    {
        CUiSteps steps(ui, {{LAYOUT_WANDER_COMMAND, "BTN_IDOU", true},
                            {LAYOUT_MOVE_KUNI, "NLIST_ROW_00"},
                            {kWanderQuestion, "BTN_YES"}});
        steps.Install();
        view.RunTurn();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(influence->location, 1);
    // The people came (their rising's sound): they robbed the party, gave it gold and rice, or joined its
    // ranks, and the party's stock shows which.
    EXPECT_TRUE(Saw(presenter, "se:7"));
    const commands::SWanderSummary after = commands::BuildWanderSummary(*game);
    const bool robbed = Saw(presenter, "se:10") && influence->influenceWord2 <= gold && influence->influenceDword <= rice;
    const bool gift = influence->influenceWord2 > gold && influence->influenceDword > rice;
    const bool joined = after.soldiers > soldiers;
    EXPECT_EQ(robbed + gift + joined, 1);

    // A month later he raises his banner where he stays.
    game->turn.currentCountry = empty;
    {
        CUiSteps steps(ui, {{LAYOUT_WANDER_COMMAND, "BTN_HATAAGE", true}, {kWanderQuestion, "BTN_YES"}});
        steps.Install();
        view.RunTurn();
        EXPECT_TRUE(steps.Finished());
    }
    ui.onFrame = nullptr;
    pump.view = nullptr;
    view.OnActivateView(false);
    EXPECT_FALSE(IsWanderingInfluence(influence));
    EXPECT_EQ(empty->owner, game->IndexOf(influence));
    EXPECT_EQ(influence->firstCountry, empty);
    EXPECT_EQ(empty->governor, ruler);
    EXPECT_EQ(CountGeneralsInList(empty->governor), party);
}

}  // namespace
