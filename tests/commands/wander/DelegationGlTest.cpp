// Delegating one of the ruler's other countries to the computer and taking it back, on the demo layouts: the
// country, the supplied country and the war target chosen in their lists, the confirmation, and the flags the
// computer's turn reads; cancelling a step changes nothing and reopens the sub-menu.
#include "app/screen/LayoutSlots.h"
#include "commands/basic/BasicCommands.h"
#include "commands/delegation/DelegationCommand.h"
#include "commands/info/DemoGame.h"
#include "commands/view/CommandIds.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/DialogIds.h"
#include "UiSteps.h"

#include <gtest/gtest.h>

namespace {

using commands::CDelegationCommand;
using commands::EDelegationChoice;
using commands::SDelegationHooks;
using wandertest::CUiSteps;

// Checks the delegation command two ways on a demo game that SetUp makes anew for each test. The
// first test clicks through the real lists and dialogs with CUiSteps, while the other two put
// lambdas in SDelegationHooks, so that chosen answers reach the command without clicks. The
// outcome is read from country 2 itself: the low two bits of countryFlags, countryByte30 and
// warTarget. Throughout, turn.currentCountry has to stay on home, even while a list for another
// country is open.
constexpr int32_t kDelegationQuestion = CCommonYesNoSafeDialog::kSlot;

class DelegationGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        game->SetPorts({.presenter = &presenter});
        home = game->turn.currentCountry;
        // The demo ruler holds countries 0 (home), 1 and 2; country 2 borders a rival's country 6.
        ASSERT_EQ(home, game->Country(0));
        // The tests delegate country 2 on behalf of owner 0, so a demo world without that
        // ownership stops them here.
        ASSERT_EQ(game->Country(2)->owner, 0);
    }

    // Dereferences game, so it may be called only once SetUp has made one.
    commands::SCommandContext Context() { return {*game, ui.Screens()}; }

    // Members are destroyed in reverse order: game goes first, then the presenter whose address it
    // was given, and the heap guard last. Keep game below both.
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    CRecordingPresenter presenter;
    std::unique_ptr<CRunningGame> game;
    // Borrowed from game, which owns the country; valid only as long as game is.
    SCountryData* home = nullptr;
};

TEST_F(DelegationGl, TheChosenCountryIsDelegatedWithItsPolicySuppliedCountryAndTargetAndTakenBack) {
    CDelegationCommand delegation;
    commands::SCommandContext context = Context();
    {
        // The second row gives country 2, as the assert after this block confirms.
        CUiSteps steps(ui, {{LAYOUT_KUNI_02, "NLIST_ROW_01"}});
        steps.Install();
        ASSERT_TRUE(delegation.ChooseCountry(context));
    }
    SCountryData* delegated = delegation.Country();
    ASSERT_EQ(delegated, game->Country(2));
    SCountryData* turnCountryInTargetList = nullptr;
    {
        // Both lists use the same slot and row, so only the order of the steps tells them apart:
        // the supply question and its list, then the war question and its list, then the final
        // confirmation. The callback on the second list notes whose turn it is while that list is
        // open.
        CUiSteps steps(ui, {{kDelegationQuestion, "BTN_YES"},
                            {LAYOUT_KUNI_02, "NLIST_ROW_00"},
                            {kDelegationQuestion, "BTN_YES"},
                            {LAYOUT_KUNI_02, "NLIST_ROW_00", false,
                             [&] { turnCountryInTargetList = game->turn.currentCountry; }},
                            {LAYOUT_DELEGATION, "BTN_YES"}});
        steps.Install();
        EXPECT_EQ(delegation.OnDelegation(context, commands::ID_CMD_DELEGATE_MILITARY), 1);
        EXPECT_TRUE(steps.Finished());
    }
    // The steps object has gone out of scope, so the driver must not keep a frame callback into
    // the rest of the test.
    ui.onFrame = nullptr;
    EXPECT_EQ(turnCountryInTargetList, home);
    EXPECT_EQ(game->turn.currentCountry, home);
    EXPECT_TRUE(IsCountryDelegated(delegated));
    // The low two bits hold the policy, and the military button stores 2.
    EXPECT_EQ(delegated->countryFlags & 3, 2);
    EXPECT_EQ(delegated->countryByte30, 0);  // the first of the same owner's other countries
    // 255 means no target. It has to be ruled out before the value is used as a country index on
    // the next line.
    ASSERT_NE(delegated->warTarget, 255);
    EXPECT_TRUE(commands::IsDelegationWarTarget(*game, delegated, game->Country(delegated->warTarget)));
    EXPECT_FALSE(IsCountryDelegated(home));

    // The first button takes it back.
    EXPECT_EQ(delegation.OnDelegation(context, commands::ID_CMD_DELEGATE_DIRECT), 1);
    EXPECT_FALSE(IsCountryDelegated(delegated));
    // Taking the country back also drops the command's choice, which is why the next button
    // returns -1 and not 1.
    EXPECT_EQ(delegation.Country(), nullptr);
    // With no country chosen the buttons do nothing.
    EXPECT_EQ(delegation.OnDelegation(context, commands::ID_CMD_DELEGATE_ALL), -1);
}

// Scripted answers: the questions, the lists (the first row of each) and the confirmation.
struct SScript {
    // With the defaults both questions get a no and the confirmation a yes, so `{}` completes the
    // delegation and a case names only what differs.
    bool supply = false;
    bool war = false;
    int32_t listResult = orvik_plume::IDOK;
    int32_t confirm = orvik_plume::IDYES;
};

TEST_F(DelegationGl, TheQuestionsAndListsDecideWhatIsStoredAndACancelStoresNothing) {
    struct SCase {
        const char* name;
        int32_t button;
        SScript script;
        // The result expected of the command; the loop checks it through the slot to reopen, not
        // directly.
        int32_t result;
        bool delegated;
        uint8_t supplied, target, policy;
    };
    const SCase cases[] = {
        {"no to both: none stored", commands::ID_CMD_DELEGATE_ALL, {}, 1, true, 255, 255, 0},
        {"supplied and target", commands::ID_CMD_DELEGATE_PERSONNEL, {.supply = true, .war = true}, 1, true, 1, 6, 3},
        {"no on the confirmation", commands::ID_CMD_DELEGATE_PRODUCE, {.confirm = orvik_plume::IDNO}, 0, false, 9, 9, 1},
        {"a list cancelled", commands::ID_CMD_DELEGATE_MILITARY, {.supply = true, .listResult = 2}, 0, false, 9, 9, 1},
    };
    for (const SCase& c : cases) {
        SCountryData* delegated = game->Country(2);
        // Every case shares one game, so the fields are reset each time. The values differ from
        // what a completed run stores: a cancel must leave 1, 9 and 9, while a no to both
        // questions ends with policy 0 and 255 in both bytes.
        delegated->countryFlags = 1;
        delegated->countryByte30 = 9;
        delegated->warTarget = 9;
        SDelegationHooks hooks;
        // Questions are told apart by their message line: 1828 asks about the supplied country,
        // and any other line is taken as the war question.
        hooks.ask = [&](uint32_t line, int32_t) { return line == 1828 ? c.script.supply : c.script.war; };
        hooks.choose = [&](EDelegationChoice kind, const SCountryData*, SCountryData*& chosen) {
            EXPECT_EQ(game->turn.currentCountry, home) << c.name;
            // A country is handed back even when listResult is 2. The cancelled case therefore
            // shows that the command goes by the return value: country 1 was filled in, yet
            // countryByte30 stays 9.
            chosen = game->Country(kind == EDelegationChoice::Supplied ? 1 : 6);
            return c.script.listResult;
        };
        hooks.confirm = [&](const SCountryData*, int32_t, int32_t, int32_t) { return c.script.confirm; };
        CDelegationCommand delegation(hooks);
        delegation.SetCountry(delegated);
        commands::SCommandContext context = Context();
        const int32_t reopen = commands::RunMoveOrDelegationCommand(context, delegation, c.button);
        // A result of 0 asks for the sub-menu's slot again; a completed delegation gives 0,
        // meaning nothing to reopen.
        EXPECT_EQ(reopen, c.result == 0 ? CDelegationCommand::kSubMenuSlot : 0) << c.name;
        EXPECT_EQ(IsCountryDelegated(delegated), c.delegated) << c.name;
        EXPECT_EQ(delegated->countryFlags & 3, c.policy) << c.name;
        EXPECT_EQ(delegated->countryByte30, c.supplied) << c.name;
        EXPECT_EQ(delegated->warTarget, c.target) << c.name;
        EXPECT_EQ(game->turn.currentCountry, home) << c.name;
    }
}

TEST_F(DelegationGl, TheWarTargetsAreTheDelegatedCountrysWhileTheTurnKeepsItsOwnCountry) {
    // Home borders only its own country 1: it has no target of its own. Country 2 borders the rival's 6.
    SCountryData* delegated = game->Country(2);
    // Home has no target, so a command that looked at the turn's country would have no reason to
    // ask about war. The question asked below must come from country 2.
    EXPECT_FALSE(commands::AnyDelegationWarTarget(*game, home));
    EXPECT_TRUE(commands::IsDelegationWarTarget(*game, delegated, game->Country(6)));
    bool warAsked = false;
    SCountryData* turnCountry = nullptr;
    SDelegationHooks hooks;
    hooks.ask = [&](uint32_t line, int32_t) {
        warAsked = warAsked || line == 1830;
        // Yes to the war question only, so the one list to open is the target list.
        return line == 1830;
    };
    hooks.choose = [&](EDelegationChoice kind, const SCountryData* reference, SCountryData*& chosen) {
        EXPECT_EQ(kind, EDelegationChoice::WarTarget);
        // The list learns whose targets to show from this argument, without the turn being
        // switched to that country.
        EXPECT_EQ(reference, delegated);
        turnCountry = game->turn.currentCountry;
        chosen = nullptr;
        return 2;  // cancelled
    };
    CDelegationCommand delegation(hooks);
    delegation.SetCountry(delegated);
    commands::SCommandContext context = Context();
    EXPECT_EQ(delegation.OnDelegation(context, commands::ID_CMD_DELEGATE_MILITARY), 0);
    EXPECT_TRUE(warAsked);
    EXPECT_EQ(turnCountry, home);
    EXPECT_EQ(game->turn.currentCountry, home);
    EXPECT_FALSE(IsCountryDelegated(delegated));
}

}  // namespace
