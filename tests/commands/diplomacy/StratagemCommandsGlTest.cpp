// The stratagem commands from the command view on the demo layouts, clicked as a user does: the country,
// the general there, our envoy, the questions; the envoy rides the real road. Each step waits for the
// dialog's own prompt, since the general choices follow one another in one slot.
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "util/MessageTable.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/envoy/EnvoyFlow.h"
#include "commands/kit/CommandText.h"
#include "commands/kit/Refusals.h"
#include "commands/view/CommandIds.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using domestictest::DomesticWorld;

// The country list and the general list have a slot each, but the general list serves twice in one
// command: first for the target, then for the envoy. Visibility alone cannot tell these two apart,
// so the steps also compare the prompt.
constexpr int32_t kTargetCountrySlot = LAYOUT_KUNI_02;
constexpr int32_t kTargetGeneralSlot = LAYOUT_BUSYOU_02;
constexpr int32_t kTigerRulerSlot = LAYOUT_KUNSYU_MUL;
// NamesListed reads rows 00 to 11. A name further down is not seen, so PickRow cannot click it.
constexpr int kRowsLooked = 12;
constexpr uint8_t kUs = 0;
constexpr uint8_t kLodmark = 10;  // influence 1's second country
// Written into mission.kind before a command runs. If it is still there afterwards, no mission was
// started; any real kind shows that one was.
constexpr uint8_t kNoMissionKind = 0xFF;

// Names are turned into plain text so they can be compared with what a pane shows. A null general
// gives an empty string, so a missing one fails a comparison instead of crashing.
std::string PlainNameOf(const SGeneralData* g) {
    char name[32] = {};
    if (g != nullptr)
        commands::CopyNameAsPlainText(name, sizeof(name), g->name, sizeof(g->name));
    return name;
}

std::string PlainNameOf(const SCountryData* c) {
    char name[32] = {};
    if (c != nullptr)
        commands::CopyNameAsPlainText(name, sizeof(name), c->name, sizeof(c->name));
    return name;
}

// The row number is padded to two digits, as the panes are named: row 3 gives NLIST_ROW_03.
std::string RowPaneName(int row) {
    char pane[24];
    std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d", row);
    return pane;
}

// The row's name: a general list shows it first; a country list after its mark and number cells, so the
// first cell naming a country is taken.
std::string RowName(DomesticWorld& w, int32_t slot, int row) {
    // A general list returns on the first pass with whatever cell 0 holds, even empty text. Only
    // the country list goes on to the later cells.
    for (int cell = 0; cell < 4; ++cell) {
        const std::string text = w.ui.PaneText(slot, (RowPaneName(row) + "_CELLS_" + std::to_string(cell)).c_str());
        if (slot != LAYOUT_KUNI_02)
            return text;
        // A cell counts only when its text equals a country's name, which passes over marks and
        // numbers. The empty check keeps a blank cell from matching a country whose name is empty.
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
            if (!text.empty() && PlainNameOf(w.game->Country(i)) == text)
                return text;
    }
    return {};
}

// The dialog in `slot` is up and shows `prompt`.
bool Prompted(DomesticWorld& w, int32_t slot, const std::string& prompt) {
    return w.ui.IsLayoutVisible(slot) && w.ui.PaneText(slot, "MSG_BOX_TXT") == prompt;
}

// The names the list shows, top to bottom.
std::vector<std::string> NamesListed(DomesticWorld& w, int32_t slot) {
    std::vector<std::string> names;
    // Rows without a name are left out, so an index in the result equals the row number only while
    // there is no gap above it. PickRow counts on that when it turns an index back into a pane.
    for (int row = 0; row < kRowsLooked; ++row) {
        const std::string text = RowName(w, slot, row);
        if (!text.empty())
            names.push_back(text);
    }
    return names;
}

// Once the dialog in `slot` shows `prompt`, the row named `name` (empty: the first row) is clicked; `picked`
// gets the row's name, `listed` every name the list showed.
void PickRow(DomesticWorld& w, int32_t slot, const std::string& prompt, const std::string& name,
             std::string* picked, std::vector<std::string>* listed = nullptr) {
    // This only queues a step; nothing is clicked until Run. The prompt and name are captured by
    // value because the callers pass temporaries, while `picked` and `listed` are plain pointers
    // and must outlive Run.
    w.When([&w, slot, prompt] { return Prompted(w, slot, prompt); },
           [&w, slot, name, picked, listed] {
               const std::vector<std::string> names = NamesListed(w, slot);
               if (listed != nullptr)
                   *listed = names;
               // With an empty name the first entry is taken. An empty list then gives begin()
               // equal to end(), so it ends in the same no-click return as a name that was not
               // found.
               const auto it = name.empty() ? names.begin() : std::find(names.begin(), names.end(), name);
               if (it == names.end())
                   return;  // nothing clicked: the script runs out of frames and the test fails
               if (picked != nullptr)
                   *picked = *it;
               // The distance from the start is the row: the third name gives 2 and so
               // NLIST_ROW_02.
               w.ui.ClickPane(slot, RowPaneName(static_cast<int>(it - names.begin())).c_str());
           });
}

void PickFirstRow(DomesticWorld& w, int32_t slot, const std::string& prompt, std::string* picked,
                  std::vector<std::string>* listed = nullptr) {
    PickRow(w, slot, prompt, {}, picked, listed);
}

// Needs a living DomesticWorld, whose constructor loads the message table and whose destructor
// frees it.
std::string Prompt(uint32_t line) { return GetMessageText(line); }

// Walks the list of our home country, so it tells whose turn was spent among those still serving
// there. A general who has left for another country is not counted.
std::vector<SGeneralData*> ActedAtHome(DomesticWorld& w) {
    std::vector<SGeneralData*> acted;
    for (SGeneralData* g : w.HomeGenerals())
        if (HasGeneralActed(g))
            acted.push_back(g);
    return acted;
}

// Both kinds count because the wording depends on who rode: the sleeper check below expects a
// notice when the envoy is the ruler and a report otherwise.
bool AnyReport(const DomesticWorld& w) { return w.presenter.Has("notice:") || w.presenter.Has("report:"); }

// Compares by address, not by name, and follows `next`, so it works for the serving list and the
// free list alike. A null start is an empty list.
bool InList(const SGeneralData* first, const SGeneralData* wanted) {
    for (const SGeneralData* g = first; g != nullptr; g = g->next)
        if (g == wanted)
            return true;
    return false;
}

// A general of a foreign country made our sleeper while still serving there.
SGeneralData* OurSleeperServingIn(DomesticWorld& w, uint8_t country) {
    // The general right after the governor is taken, so the country must have at least two. He
    // stays in that country's list; only the mark and the master's number change.
    SGeneralData* sleeper = w.game->Country(country)->governor->next;
    sleeper->flags |= GENERAL_FLAG_SLEEPER;
    sleeper->sleeperFor = kUs;
    return sleeper;
}

// One of our generals planted earlier: a free general in a foreign country who still serves us.
SGeneralData* OurSleeperFreeIn(DomesticWorld& w, uint8_t country, uint8_t years) {
    SGeneralData* sleeper = w.HomeGenerals().back();
    // He must leave our list before he joins the other one, since both lists are chained through
    // the same `next` field.
    DetachGeneralFromCountry(*w.game, &w.Home(), sleeper);
    AddFreeGeneral(*w.game, w.game->Country(country), sleeper);
    sleeper->flags |= GENERAL_FLAG_SLEEPER;
    sleeper->sleeperFor = kUs;
    // The old years are kept aside while the running count starts at 0, so a test can tell
    // restored years from years never lost. The loyalty of 60 likewise makes a later 100 a visible
    // change.
    sleeper->savedServiceYears = years;
    sleeper->serviceYears = 0;
    sleeper->loyalty = 60;
    return sleeper;
}

// Each case gets a fresh world, since a command changes generals, the mission and the modified
// flag. The script picks the country, the target and the envoy in that order, then answers the
// advice if a strategist is there to give it.
TEST(StratagemCommandsGl, ALetterOrDiscordAimsAtTheGeneralChosenInTheCountryChosen) {
    enum class EAdvice { None, Yes, No };
    struct SCase {
        const char* name;
        int32_t command;
        uint32_t generalPrompt;
        uint8_t kind;
        // None removes the strategist, so no question is answered. Yes and No leave him in place
        // and click that button on his question.
        EAdvice advice;
    } const cases[] = {
        {"forged letter, no strategist", commands::ID_CMD_FORGED_LETTER, 1853, ENVOY_FORGED_LETTER, EAdvice::None},
        {"forged letter, the advice taken", commands::ID_CMD_FORGED_LETTER, 1853, ENVOY_FORGED_LETTER, EAdvice::Yes},
        {"sow discord, no strategist", commands::ID_CMD_SOW_DISCORD, 1852, ENVOY_SOW_DISCORD, EAdvice::None},
        {"sow discord, the advice refused", commands::ID_CMD_SOW_DISCORD, 1852, ENVOY_SOW_DISCORD, EAdvice::No},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        // A fixed seed makes the rules' random draws the same on every run.
        world.game->SeedRulesRandom(7);
        world.game->mission.kind = kNoMissionKind;
        if (c.advice == EAdvice::None)
            world.NoStrategist();
        std::string country;
        std::string general;
        std::string envoy;
        std::vector<std::string> envoys;
        PickFirstRow(world, kTargetCountrySlot, Prompt(1851), &country);
        PickFirstRow(world, kTargetGeneralSlot, Prompt(c.generalPrompt), &general);
        // The same slot as the step before; the envoy prompt is what keeps this step from clicking
        // in the target list. The whole list is kept for the check that the target is not in it.
        PickFirstRow(world, kTargetGeneralSlot, Prompt(commands::kEnvoyChoiceLine), &envoy, &envoys);
        if (c.advice != EAdvice::None)
            world.Answer(c.advice == EAdvice::Yes);
        // The budget is higher than the default 600 frames to leave time for the envoy's ride.
        // Past it RunScript throws to get out of the open dialog and returns false, as it does
        // when a step never ran.
        ASSERT_TRUE(world.Run(c.command, 1500));
        const SEnvoyMission& m = world.game->mission;
        const auto acted = ActedAtHome(world);
        ASSERT_EQ(acted.size(), 1u);
        EXPECT_EQ(PlainNameOf(acted.front()), envoy);
        // Our own generals only: the target's country is not offered as envoys.
        EXPECT_EQ(std::find(envoys.begin(), envoys.end(), general), envoys.end());
        // Refusing the advice comes after the envoy was chosen, and he is spent all the same: the
        // check for one acted general has already passed. There is no mission, no change mark and
        // no report.
        if (c.advice == EAdvice::No) {
            EXPECT_EQ(m.kind, kNoMissionKind);
            EXPECT_FALSE(world.game->modified);
            EXPECT_FALSE(AnyReport(world));
            continue;
        }
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.envoy, acted.front());
        EXPECT_EQ(PlainNameOf(m.targetCountry), country);
        ASSERT_NE(m.targetGeneral, nullptr);
        EXPECT_EQ(PlainNameOf(m.targetGeneral), general);
        EXPECT_EQ(m.targetGeneral->country, world.game->IndexOf(m.targetCountry));
        EXPECT_NE(world.game->OwnerOf(m.targetCountry), world.game->Influence(kUs));
        EXPECT_TRUE(world.game->modified);
        EXPECT_TRUE(AnyReport(world));
    }
}

// The country alone decides the target here: the command asks about its governor, and the only
// general list that follows is the one for the envoy.
TEST(StratagemCommandsGl, TigerWolfAsksAboutTheGovernorAndAimsAtHim) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.NoStrategist();
        world.game->mission.kind = kNoMissionKind;
        std::string country;
        std::string envoy;
        std::string question;
        PickFirstRow(world, kTargetCountrySlot, Prompt(1850), &country);
        // The text is read before the click, because the click closes the question. The captures
        // by reference hold because Run is called in this same scope.
        world.WhenShown(domestictest::kQuestionSlot, [&] {
            question = world.ui.PaneText(domestictest::kQuestionSlot, "TEXT_COMMON");
            world.ui.ClickPane(domestictest::kQuestionSlot, yes ? "BTN_YES" : "BTN_NO");
        });
        // After a No the envoy list does not come. A step queued for it would stay unrun and make
        // Run return false.
        if (yes)
            PickFirstRow(world, kTargetGeneralSlot, Prompt(commands::kEnvoyChoiceLine), &envoy);
        ASSERT_TRUE(world.Run(commands::ID_CMD_TIGER_WOLF, 1500));
        EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_INFO_BUSHOU));
        const SCountryData* chosen = nullptr;
        // The script knows the chosen country only by the name on the row, so the record is looked
        // up by that name.
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
            if (PlainNameOf(world.game->Country(i)) == country)
                chosen = world.game->Country(i);
        ASSERT_NE(chosen, nullptr) << country;
        EXPECT_NE(question.find(PlainNameOf(chosen->governor)), std::string::npos) << question;
        const SEnvoyMission& m = world.game->mission;
        // Saying No here comes before an envoy is picked, so nobody's turn is spent, unlike a
        // refused advice in the letter test.
        if (!yes) {
            EXPECT_TRUE(ActedAtHome(world).empty());
            EXPECT_EQ(m.kind, kNoMissionKind);
            continue;
        }
        const auto acted = ActedAtHome(world);
        ASSERT_EQ(acted.size(), 1u);
        EXPECT_EQ(PlainNameOf(acted.front()), envoy);
        EXPECT_EQ(m.kind, ENVOY_TIGER_WOLF);
        EXPECT_EQ(m.targetCountry, chosen);
        EXPECT_EQ(m.targetGeneral, chosen->governor);
        EXPECT_TRUE(AnyReport(world));
    }
}

// The envoy's answer follows the mark on the sleeper: 0 while GENERAL_FLAG_SLEEPER is set, 1 when
// it is gone although sleeperFor still names us.
TEST(StratagemCommandsGl, CheckingASleeperTellsWhetherHeIsStillOurs) {
    struct SCase {
        const char* name;
        bool stillMarked;
        uint8_t answer;
    } const cases[] = {
        {"still ours", true, 0},
        {"turned to his new lord", false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.NoStrategist();
        SGeneralData* sleeper = OurSleeperServingIn(world, kLodmark);
        if (!c.stillMarked) {
            // He keeps the master's number but not the mark; the governor there, still ours, keeps the
            // country on the list.
            sleeper->flags &= static_cast<uint8_t>(~GENERAL_FLAG_SLEEPER);
            SGeneralData* governor = world.game->Country(kLodmark)->governor;
            governor->flags |= GENERAL_FLAG_SLEEPER;
            governor->sleeperFor = kUs;
        }
        std::string country;
        std::string general;
        std::string envoy;
        PickRow(world, kTargetCountrySlot, Prompt(1845), PlainNameOf(world.game->Country(kLodmark)), &country);
        // Picked by name rather than as the first row: in the second case the governor there is
        // marked as ours too, so the list may hold more than one general.
        PickRow(world, kTargetGeneralSlot, Prompt(1846), PlainNameOf(sleeper), &general);
        PickFirstRow(world, kTargetGeneralSlot, Prompt(commands::kEnvoyChoiceLine), &envoy);
        ASSERT_TRUE(world.Run(commands::ID_CMD_AMBUSH_CHECK, 1500));
        EXPECT_EQ(country, PlainNameOf(world.game->Country(kLodmark)));
        EXPECT_EQ(general, PlainNameOf(sleeper));
        const SEnvoyMission& m = world.game->mission;
        EXPECT_EQ(m.kind, ENVOY_SLEEPER_CONTACT);
        EXPECT_EQ(m.targetGeneral, sleeper);
        EXPECT_EQ(m.targetCountry, world.game->Country(kLodmark));
        const auto acted = ActedAtHome(world);
        ASSERT_EQ(acted.size(), 1u);
        EXPECT_EQ(PlainNameOf(acted.front()), envoy);
        EXPECT_TRUE(world.game->modified);
        EXPECT_TRUE(AnyReport(world));
        if (m.result > ENVOY_PASSED_READ)
            continue;  // the ride's own report was told
        EXPECT_EQ(m.answer, c.answer);
        const bool ruler = IsRuler(*world.game, acted.front());
        std::string expected;
        if (c.answer == 0)
            expected = GetMessageText(ruler ? 750 : 751);
        else
            expected = std::string(GetMessageText(752)) + PlainNameOf(sleeper) + GetMessageText(ruler ? 753 : 754);
        EXPECT_TRUE(world.presenter.Has((ruler ? "notice:" : "report:") + expected));
        // The check only reads the sleeper's state; the mark is as it was set up, in both cases.
        EXPECT_EQ((sleeper->flags & GENERAL_FLAG_SLEEPER) != 0, c.stillMarked);
    }
}

TEST(StratagemCommandsGl, PlantingASleeperSendsTheGeneralOverOnlyWhenConfirmed) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        // Planting takes only generals of full loyalty, so raising the third of our list to 100
        // puts him on it. The script clicks the first row, and the name check below shows that
        // this row was his.
        SGeneralData* candidate = world.HomeGenerals()[2];
        candidate->loyalty = 100;
        std::string country;
        std::string general;
        PickFirstRow(world, kTargetCountrySlot, Prompt(1843), &country);
        PickFirstRow(world, kTargetGeneralSlot, Prompt(1844), &general);
        world.Answer(yes);
        ASSERT_TRUE(world.Run(commands::ID_CMD_AMBUSH_INFILTRATE, 1500));
        EXPECT_EQ(general, PlainNameOf(candidate));
        SCountryData* target = nullptr;
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
            if (PlainNameOf(world.game->Country(i)) == country)
                target = world.game->Country(i);
        ASSERT_NE(target, nullptr) << country;
        EXPECT_NE(world.game->OwnerOf(target), world.game->Influence(kUs));
        // Declined, he still serves at home without the mark, and the game is not flagged as
        // changed.
        if (!yes) {
            EXPECT_TRUE(IsGeneralServingIn(candidate, &world.Home()));
            EXPECT_EQ(candidate->flags & GENERAL_FLAG_SLEEPER, 0);
            EXPECT_FALSE(world.game->modified);
            EXPECT_FALSE(world.presenter.Has("notice:"));
            continue;
        }
        // Planting moves him between lists: out of our serving list and into the target country's
        // free generals, now with the mark and our number as his master.
        EXPECT_FALSE(InList(world.Home().governor, candidate));
        EXPECT_TRUE(InList(target->freeGenerals, candidate));
        EXPECT_NE(candidate->flags & GENERAL_FLAG_SLEEPER, 0);
        EXPECT_EQ(candidate->sleeperFor, kUs);
        EXPECT_TRUE(world.game->modified);
        EXPECT_EQ(world.LastNotice(), Prompt(748));
    }
}

// OurSleeperFreeIn sets 7 saved years, 0 running years and loyalty 60; after the command
// serviceYears is 7 and loyalty 100. Both sleeper marks are cleared, and coming home counts as his
// action for the turn.
TEST(StratagemCommandsGl, AWithdrawnSleeperComesHomeWithHisOldYears) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SGeneralData* sleeper = OurSleeperFreeIn(world, kLodmark, 7);
    std::string country;
    std::string general;
    PickFirstRow(world, kTargetCountrySlot, Prompt(1845), &country);
    PickFirstRow(world, kTargetGeneralSlot, Prompt(1847), &general);
    ASSERT_TRUE(world.Run(commands::ID_CMD_AMBUSH_WITHDRAW, 1500));
    EXPECT_EQ(country, PlainNameOf(world.game->Country(kLodmark)));
    EXPECT_EQ(general, PlainNameOf(sleeper));
    EXPECT_TRUE(IsGeneralServingIn(sleeper, &world.Home()));
    EXPECT_FALSE(InList(world.game->Country(kLodmark)->freeGenerals, sleeper));
    EXPECT_EQ(sleeper->influence, kUs);
    EXPECT_EQ(sleeper->serviceYears, 7);
    EXPECT_EQ(sleeper->loyalty, 100);
    EXPECT_EQ(sleeper->flags & (GENERAL_FLAG_SLEEPER | GENERAL_FLAG_SLEEPER_CONTACTED), 0);
    EXPECT_TRUE(HasGeneralActed(sleeper));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(755, PlainNameOf(sleeper).c_str()));
}

TEST(StratagemCommandsGl, TwoTigersTicksTwoRulersAndSendsTwoDifferentEnvoys) {
    for (const bool declined : {false, true}) {
        SCOPED_TRACE(declined ? "the advice refused" : "no strategist");
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.game->SeedRulesRandom(3);
        world.game->mission.kind = kNoMissionKind;
        if (!declined)
            world.NoStrategist();
        std::string first;
        std::string second;
        // The names are read before the rows are ticked. No OK is clicked after the second tick;
        // the next step simply waits for the first envoy prompt.
        world.When([&] { return world.ui.IsLayoutVisible(kTigerRulerSlot); }, [&] {
            first = world.ui.PaneText(kTigerRulerSlot, "NLIST_ROW_00_CELLS_0");
            second = world.ui.PaneText(kTigerRulerSlot, "NLIST_ROW_01_CELLS_0");
            world.ui.ClickPane(kTigerRulerSlot, "NLIST_ROW_00");
            world.ui.ClickPane(kTigerRulerSlot, "NLIST_ROW_01");
        });
        // The prompts name the rulers ticked; they are read once the ticks are known.
        std::string envoyA;
        std::string envoyB;
        std::vector<std::string> secondList;
        const auto envoyListFor = [&](const std::string& ruler) {
            return !ruler.empty() && Prompted(world, kTargetGeneralSlot, DomesticWorld::Line(1849, ruler.c_str()));
        };
        world.When([&] { return envoyListFor(first); },
                   [&] {
                       envoyA = world.ui.PaneText(kTargetGeneralSlot, "NLIST_ROW_00_CELLS_0");
                       world.ui.ClickPane(kTargetGeneralSlot, "NLIST_ROW_00");
                   });
        world.When([&] { return envoyListFor(second); },
                   [&] {
                       // Read before the click closes the list, to check later that the first
                       // envoy is no longer offered.
                       secondList = NamesListed(world, kTargetGeneralSlot);
                       envoyB = world.ui.PaneText(kTargetGeneralSlot, "NLIST_ROW_00_CELLS_0");
                       world.ui.ClickPane(kTargetGeneralSlot, "NLIST_ROW_00");
                   });
        if (declined)
            world.Answer(false);
        ASSERT_TRUE(world.Run(commands::ID_CMD_TWO_TIGERS, 2000));
        EXPECT_FALSE(first.empty());
        EXPECT_FALSE(second.empty());
        EXPECT_NE(first, second);
        EXPECT_FALSE(envoyA.empty());
        EXPECT_NE(envoyA, envoyB);
        EXPECT_EQ(std::find(secondList.begin(), secondList.end(), envoyA), secondList.end());
        std::vector<std::string> acted;
        for (const SGeneralData* g : ActedAtHome(world))
            acted.push_back(PlainNameOf(g));
        // ActedAtHome follows the order of our country's list, not the order of choice, so both
        // sides are sorted before they are compared.
        std::sort(acted.begin(), acted.end());
        std::vector<std::string> envoys{envoyA, envoyB};
        std::sort(envoys.begin(), envoys.end());
        EXPECT_EQ(acted, envoys);
        const SEnvoyMission& m = world.game->mission;
        // As with the letters, both envoys are spent even when the advice is refused, but no
        // mission or report comes of it.
        if (declined) {
            EXPECT_EQ(m.kind, kNoMissionKind);
            EXPECT_FALSE(world.game->modified);
            EXPECT_FALSE(AnyReport(world));
            continue;
        }
        EXPECT_EQ(m.kind, ENVOY_TIGER);
        EXPECT_TRUE(world.game->modified);
        EXPECT_TRUE(AnyReport(world));
        // The last envoy to ride went to the second ruler and named the first as the one to fear.
        ASSERT_NE(m.thirdInfluence, nullptr);
        ASSERT_NE(m.envoy, nullptr);
        const std::string lastEnvoy = PlainNameOf(m.envoy);
        const std::string against = PlainNameOf(m.thirdInfluence->ruler);
        // Either order of riding passes, as long as the pair fits: envoyB last must name `first`,
        // envoyA last must name `second`. An envoy who names the ruler he was chosen for fails.
        EXPECT_TRUE((lastEnvoy == envoyB && against == first) || (lastEnvoy == envoyA && against == second))
            << lastEnvoy << " against " << against;
    }
}

TEST(StratagemCommandsGl, GivingUpAfterTheCountryLeavesOurCountrySelectedAndNothingSpent) {
    struct SCase {
        const char* name;
        int32_t command;
        uint32_t countryPrompt;
        // Prepares what the command needs to get past its refusals: a general of loyalty 100 for
        // planting, a sleeper abroad for withdrawing. The other two need nothing.
        std::function<void(DomesticWorld&)> setUp;
    } const cases[] = {
        {"forged letter", commands::ID_CMD_FORGED_LETTER, 1851, [](DomesticWorld&) {}},
        {"tiger-wolf", commands::ID_CMD_TIGER_WOLF, 1850, [](DomesticWorld&) {}},
        {"planting", commands::ID_CMD_AMBUSH_INFILTRATE, 1843,
         [](DomesticWorld& w) { w.HomeGenerals()[2]->loyalty = 100; }},
        {"withdrawing", commands::ID_CMD_AMBUSH_WITHDRAW, 1845,
         [](DomesticWorld& w) { OurSleeperFreeIn(w, kLodmark, 3); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.NoStrategist();
        c.setUp(world);
        world.game->mission.kind = kNoMissionKind;
        std::string country;
        int32_t selectedWhileChoosing = -1;
        PickFirstRow(world, kTargetCountrySlot, Prompt(c.countryPrompt), &country);
        // The tiger-wolf asks about the governor next; the others list generals.
        if (c.command == commands::ID_CMD_TIGER_WOLF) {
            world.WhenShown(domestictest::kQuestionSlot, [&] {
                selectedWhileChoosing = world.ui.Screens().GetMainMap().GetSelectedRuler();
                world.ui.ClickPane(domestictest::kQuestionSlot, "BTN_NO");
            });
        } else {
            // No prompt is needed here, because the first dialog in this slot is the target list
            // and the script cancels it there.
            world.WhenShown(kTargetGeneralSlot, [&] {
                selectedWhileChoosing = world.ui.Screens().GetMainMap().GetSelectedRuler();
                world.ui.ClickPane(kTargetGeneralSlot, "BTN_CANCEL");
            });
        }
        ASSERT_TRUE(world.Run(c.command, 1200));
        // While the player chooses, the map has another country selected; after giving up the
        // selection must be back at 0, our own.
        EXPECT_NE(selectedWhileChoosing, 0);
        EXPECT_EQ(world.ui.Screens().GetMainMap().GetSelectedRuler(), 0);
        EXPECT_FALSE(world.ui.IsLayoutVisible(kTargetGeneralSlot));
        EXPECT_TRUE(ActedAtHome(world).empty());
        EXPECT_EQ(world.game->mission.kind, kNoMissionKind);
        EXPECT_FALSE(world.game->modified);
    }
}

TEST(StratagemCommandsGl, RefusalsBeforeAnyDialog) {
    struct SCase {
        const char* name;
        int32_t command;
        std::function<void(DomesticWorld&)> setUp;
        uint32_t line;   // a message line, or
        uint32_t coded;  // a coded notice
    } const cases[] = {
        {"forged letter, a governor not the ruler", commands::ID_CMD_FORGED_LETTER,
         [](DomesticWorld& w) { w.game->turn.currentCountry = w.game->Country(1); }, 0, commands::kRefuseNoTarget},
        {"sow discord, nobody free to go", commands::ID_CMD_SOW_DISCORD,
         [](DomesticWorld& w) {
             // With every general at home marked as acted, nobody is left to be the envoy.
             for (SGeneralData* g : w.HomeGenerals())
                 MarkGeneralActed(g);
         },
         0, commands::kRefuseNoAvailableGeneral},
        {"checking, no sleeper abroad", commands::ID_CMD_AMBUSH_CHECK, [](DomesticWorld&) {}, 749, 0},
        {"withdrawing, no sleeper abroad", commands::ID_CMD_AMBUSH_WITHDRAW, [](DomesticWorld&) {}, 749, 0},
        {"planting, nobody of full loyalty", commands::ID_CMD_AMBUSH_INFILTRATE,
         [](DomesticWorld& w) {
             // Caps loyalty just below the full 100 and leaves lower values alone: 100 becomes 99,
             // 80 stays 80.
             for (SGeneralData* g : w.HomeGenerals())
                 g->loyalty = std::min<uint8_t>(g->loyalty, 99);
         },
         0, commands::kRefuseNoAvailableGeneral},
        // The ruler governs here and is never on the planting list: his full loyalty offers nobody.
        {"planting, only the ruler of full loyalty", commands::ID_CMD_AMBUSH_INFILTRATE,
         [](DomesticWorld& w) {
             for (SGeneralData* g : w.HomeGenerals())
                 g->loyalty = IsRuler(*w.game, g) ? 100 : std::min<uint8_t>(g->loyalty, 99);
         },
         0, commands::kRefuseNoAvailableGeneral},
        {"two tigers, one envoy free", commands::ID_CMD_TWO_TIGERS,
         [](DomesticWorld& w) {
             const auto home = w.HomeGenerals();
             // Starts at 1 so that only the first of the list, the governor, is still free. Two
             // envoys are needed, so one is not enough.
             for (size_t i = 1; i < home.size(); ++i)
                 MarkGeneralActed(home[i]);
         },
         0, commands::kRefuseNoAvailableGeneral},
        {"two tigers, one ruler left to receive envoys", commands::ID_CMD_TWO_TIGERS,
         [](DomesticWorld& w) {
             // Influences 0 and 1 keep their rulers. As 0 is ours, a single foreign ruler is left
             // where the command needs two.
             for (uint8_t i = 2; i < INFLUENCE_COUNT; ++i)
                 w.game->Influence(i)->ruler = nullptr;
         },
         758, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        c.setUp(world);
        // No steps are queued, so an empty script counts as complete and Run is true once the
        // command returns by itself. A dialog left waiting for a click would use up the frames and
        // make it false.
        ASSERT_TRUE(world.Run(c.command));
        EXPECT_FALSE(world.ui.IsLayoutVisible(kTargetCountrySlot));
        EXPECT_FALSE(world.ui.IsLayoutVisible(kTigerRulerSlot));
        std::string expected;
        // Each case fills just one of the two fields and leaves the other 0, which selects where
        // the expected text comes from.
        if (c.line != 0) {
            expected = GetMessageText(c.line);
        } else {
            char text[256] = {};
            ASSERT_TRUE(GetCodedMessage(c.coded, text, sizeof(text)));
            expected = text;
        }
        EXPECT_EQ(world.LastNotice(), expected);
        // LastNotice sees only the latest notice, so the count makes sure that no other was shown
        // before it.
        EXPECT_EQ(world.presenter.Count("notice:"), 1u);
    }
}

}  // namespace
