// The envoy commands from the command view on the demo layouts, clicked as a user does: the ruler, the
// envoy, the keypad, the strategist's question and the recruit's way; the envoy rides the real road.
#include "commands/diplomacy/ArmyHelpDialogs.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/kit/CommandText.h"
#include "commands/view/CommandIds.h"
#include "util/MessageTable.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using domestictest::DomesticWorld;

// The envoy commands that ride to a ruler (alliance, gift, surrender demand) click through these
// two pages. Ending an alliance, recruiting and the army help use the choice lists below instead,
// so a step waiting on the wrong one of the pair would not match.
constexpr int32_t kKingPage = LAYOUT_MOVE_KUNSYU;
constexpr int32_t kGeneralPage = LAYOUT_MOVE_BUSYOU;
constexpr int32_t kRulerChoice = LAYOUT_KUNSYU;
constexpr int32_t kCountryChoice = LAYOUT_KUNI_02;
constexpr int32_t kGeneralChoice = LAYOUT_BUSYOU_02;

// Filters Home's generals by their acted mark. The tests read the size to see that one envoy spent
// his month, and the front element to learn which general it was.
std::vector<SGeneralData*> Acted(DomesticWorld& world) {
    std::vector<SGeneralData*> acted;
    for (SGeneralData* g : world.HomeGenerals())
        if (HasGeneralActed(g))
            acted.push_back(g);
    return acted;
}

// Either kind of event counts, because the wording's channel depends on who rode: the surrender
// test below expects "notice:" when the ruler went himself and "report:" for another general.
bool Reported(const DomesticWorld& world) {
    return world.presenter.Has("notice:") || world.presenter.Has("report:");
}

// The clicks are queued before Run, which then plays them while the command is open. The
// strategist is removed first, so no question comes between choosing the envoy and his departure.
TEST(EnvoyCommandsGl, AnAllianceEnvoyRidesToTheChosenRulerAndReports) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    world.ClickWhenShown(kKingPage, "NLIST_ROW_00");
    world.ClickWhenShown(kGeneralPage, "NLIST_ROW_00");
    ASSERT_TRUE(world.Run(commands::ID_CMD_ALLIANCE, 2400));
    EXPECT_EQ(world.game->mission.kind, ENVOY_ALLIANCE);
    const auto acted = Acted(world);
    ASSERT_EQ(acted.size(), 1u);
    EXPECT_EQ(world.game->mission.envoy, acted.front());
    EXPECT_TRUE(world.game->modified);
    EXPECT_TRUE(Reported(world));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kKingPage));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kGeneralPage));
}

// NoStrategist is left out here on purpose: the question has to appear for Answer(false) to refuse
// it. The chosen general still counts as acted, yet the game stays unmodified and nothing is
// reported.
TEST(EnvoyCommandsGl, NoToTheStrategistKeepsTheEnvoyHomeButSpendsHisMonth) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.ClickWhenShown(kKingPage, "NLIST_ROW_00");
    world.ClickWhenShown(kGeneralPage, "NLIST_ROW_00");
    world.Answer(false);
    ASSERT_TRUE(world.Run(commands::ID_CMD_ALLIANCE, 2400));
    EXPECT_EQ(Acted(world).size(), 1u);
    EXPECT_FALSE(world.game->modified);
    EXPECT_FALSE(Reported(world));
}

// Home holds 5000 gold, well above the 1000 expected on the keypad's maximum button, so the limit
// seen is the gift's own and not the treasury's.
TEST(EnvoyCommandsGl, TheGiftKeypadStopsAtAThousandAndTheGoldSetsOut) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    world.Home().gold = 5000;
    std::string maximum;
    world.ClickWhenShown(kKingPage, "NLIST_ROW_00");
    world.ClickWhenShown(kGeneralPage, "NLIST_ROW_00");
    // This step is queued ahead of the keypad entry so that the maximum is read while the keypad
    // is still open.
    world.WhenShown(domestictest::kKeypadSlot,
                    [&] { maximum = world.ui.PaneText(domestictest::kKeypadSlot, "BTN_MAX_TXT"); });
    world.EnterOnKeypad("250");
    ASSERT_TRUE(world.Run(commands::ID_CMD_GIFT, 2400));
    EXPECT_EQ(maximum, "1000");
    EXPECT_EQ(world.game->mission.kind, ENVOY_GIFT);
    EXPECT_EQ(world.game->mission.gold, 250);
    // Delivered, or back home when it did not arrive.
    EXPECT_TRUE(world.Home().gold == 5000 - 250 || world.Home().gold == 5000);
    EXPECT_TRUE(Reported(world));
}

// Gives an empty string for a missing influence or one without a ruler, so callers can compare
// names without checking for null themselves.
std::string RulerName(const SInfluenceData* influence) {
    char name[32] = {};
    if (influence != nullptr && influence->ruler != nullptr)
        commands::CopyNameAsPlainText(name, sizeof(name), influence->ruler->name, sizeof(influence->ruler->name));
    return name;
}

// Goes from a name read off the screen back to the influence; the first match wins. The empty name
// is rejected because RulerName also returns it for a rulerless influence, which would otherwise
// match a blank row.
SInfluenceData* InfluenceRuledBy(DomesticWorld& world, const std::string& name) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
        if (!name.empty() && RulerName(world.game->Influence(i)) == name)
            return world.game->Influence(i);
    return nullptr;
}

// Runs the whole command under two seeds, so the rule holds for more than one series of rolls.
// Each pass builds a fresh world and seeds it before Run.
TEST(EnvoyCommandsGl, ARulerOfTwoCountriesNeverYieldsToASurrenderDemand) {
    for (const uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.NoStrategist();
        world.game->SeedRulesRandom(seed);
        std::string ruler;
        // The name is taken from the row just before the click, while the page is still shown;
        // after the run it is the only record of whom the demand went to.
        world.WhenShown(kKingPage, [&] {
            ruler = world.ui.PaneText(kKingPage, "NLIST_ROW_00_CELLS_0");
            world.ui.ClickPane(kKingPage, "NLIST_ROW_00");
        });
        world.ClickWhenShown(kGeneralPage, "NLIST_ROW_00");
        ASSERT_TRUE(world.Run(commands::ID_CMD_DEMAND_SURRENDER, 2400));
        SInfluenceData* target = InfluenceRuledBy(world, ruler);
        ASSERT_NE(target, nullptr) << ruler;
        // Checks the premise: the first row must really be a ruler with more than one country, or
        // the rest would prove nothing about such rulers.
        ASSERT_GT(CountCountriesOfInfluence(target), 1);
        SCountryData* capital = target->firstCountry;
        const SEnvoyMission& m = world.game->mission;
        EXPECT_EQ(m.kind, ENVOY_SURRENDER_DEMAND);
        EXPECT_EQ(m.thirdInfluence, target);
        EXPECT_EQ(m.targetCountry, capital);
        EXPECT_NE(m.answer, 0);
        // The country demanded must still belong to its ruler after the envoy's ride.
        EXPECT_EQ(world.game->OwnerOf(capital), target);
        const auto acted = Acted(world);
        ASSERT_EQ(acted.size(), 1u);
        EXPECT_EQ(m.envoy, acted.front());
        EXPECT_TRUE(world.game->modified);
        EXPECT_TRUE(Reported(world));
        // The exact refusal is compared only when the result is no higher than ENVOY_PASSED_READ
        // and the answer is 1; for other outcomes Reported above is enough. A ruler as envoy gives
        // "notice:" with text 711, another general "report:" with text 712.
        if (m.result <= ENVOY_PASSED_READ && m.answer == 1) {
            const bool byRuler = IsRuler(*world.game, acted.front());
            const std::string refusal = ruler + GetMessageText(byRuler ? 711 : 712);
            EXPECT_TRUE(world.presenter.Has((byRuler ? "notice:" : "report:") + refusal));
        }
    }
}

TEST(EnvoyCommandsGl, ASurrenderDemandToAHumanRulerIsRefusedOnItsPage) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    // A marker value: finding it unchanged at the end shows that the refused demand never wrote a
    // mission.
    world.game->mission.kind = 0xFF;
    SInfluenceData* human = world.game->Influence(1);
    world.game->turn.humanFlags[1] = 1;
    bool stayed = false;
    world.WhenShown(kKingPage, [&] {
        // Searches the first eight rows by name, so the test does not depend on where the human
        // ruler stands in the list.
        for (int row = 0; row < 8; ++row) {
            char pane[24];
            std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d", row);
            if (world.ui.PaneText(kKingPage, (std::string(pane) + "_CELLS_0").c_str()) == RulerName(human))
                world.ui.ClickPane(kKingPage, pane);
        }
    });
    // The refusal itself is the trigger. At that moment the ruler page must still be open and the
    // general page not yet shown; Cancel then lets the command end.
    world.When([&] { return world.presenter.Has("notice:"); }, [&] {
        stayed = world.ui.IsLayoutVisible(kKingPage) && !world.ui.IsLayoutVisible(kGeneralPage);
        world.ui.ClickPane(kKingPage, "BTN_CANCEL");
    });
    ASSERT_TRUE(world.Run(commands::ID_CMD_DEMAND_SURRENDER, 1200));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(707));
    EXPECT_EQ(world.game->mission.kind, 0xFF);
    EXPECT_TRUE(Acted(world).empty());
    EXPECT_FALSE(world.ui.IsLayoutVisible(kKingPage));
}

TEST(EnvoyCommandsGl, EndingAnAllianceAtOnce) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SInfluenceData* we = world.game->Influence(0);
    SInfluenceData* ally = world.game->Influence(1);
    // An alliance is kept on both sides, so both marks are set here and both must be gone
    // afterwards. No envoy is chosen in this command.
    we->SetAllied(1, true);
    ally->SetAllied(0, true);
    world.ClickWhenShown(kRulerChoice, "NLIST_ROW_00");
    ASSERT_TRUE(world.Run(commands::ID_CMD_STOP_ALLIANCE));
    EXPECT_FALSE(we->IsAllied(1));
    EXPECT_FALSE(ally->IsAllied(0));
    char name[32] = {};
    commands::CopyNameAsPlainText(name, sizeof(name), ally->ruler->name, sizeof(ally->ruler->name));
    EXPECT_TRUE(world.presenter.Has("notice:" + DomesticWorld::Line(736, static_cast<const char*>(name))));
}

// No clicks are queued, so each command has to end by itself. Three notices for three runs show
// that each one was refused.
TEST(EnvoyCommandsGl, RefusalsBeforeAnyDialog) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    // No ally: the joint front and the end of an alliance are refused with 735.
    ASSERT_TRUE(world.Run(commands::ID_CMD_COMMON_FRONT));
    ASSERT_TRUE(world.Run(commands::ID_CMD_STOP_ALLIANCE));
    world.Home().gold = 99;
    ASSERT_TRUE(world.Run(commands::ID_CMD_GIFT));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kKingPage));
    std::vector<std::string> notices;
    for (const std::string& e : world.presenter.events)
        if (e.rfind("notice:", 0) == 0)
            notices.push_back(e.substr(7));
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0], DomesticWorld::Line(735));
    EXPECT_EQ(notices[1], DomesticWorld::Line(735));
}

// The general list is used twice, once before the question and once after the letter button, so
// the order of the queued steps decides which list each click lands on.
TEST(EnvoyCommandsGl, RecruitByLetterFromTheCountryToTheWayMenu) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    world.ClickWhenShown(kCountryChoice, "NLIST_ROW_00");
    world.ClickWhenShown(kGeneralChoice, "NLIST_ROW_00");
    world.Answer(true);
    world.ClickWhenShown(LAYOUT_MAINCOMMAND_NEW_APPOINTMENT, "BTN_APPOINTMENT_MAIL");
    world.ClickWhenShown(kGeneralChoice, "NLIST_ROW_00");
    ASSERT_TRUE(world.Run(commands::ID_CMD_APPOINTMENT, 3000));
    EXPECT_EQ(Acted(world).size(), 1u);
    EXPECT_TRUE(world.game->modified);
    EXPECT_TRUE(Reported(world));
}

// Home governed by its second general: the ruler stands second in the serving list.
void LetTheSecondGeneralGovern(DomesticWorld& world) {
    // Swaps the first two nodes: ruler, A, B becomes A, ruler, B. Home needs at least two serving
    // generals, since the second is used without a check. The ruler must take over second->next
    // before it is overwritten, or the rest of the list is lost.
    SGeneralData* ruler = world.Home().governor;
    SGeneralData* second = ruler->next;
    ruler->next = second->next;
    second->next = ruler;
    world.Home().governor = second;
}

// The last serving general of Home leaves service and stays as a free general there.
SGeneralData* FreeTheLastGeneral(DomesticWorld& world) {
    // Walks with a pointer to the link rather than to the general, so the last one can be cut off
    // without remembering his predecessor. Home must have at least one serving general.
    SGeneralData** link = &world.Home().governor;
    while ((*link)->next != nullptr)
        link = &(*link)->next;
    SGeneralData* freed = *link;
    *link = nullptr;
    // His old link is replaced as he goes to the head of the free list; generals already free
    // there follow him.
    freed->next = world.Home().freeGenerals;
    world.Home().freeGenerals = freed;
    return freed;
}

std::string FreedGeneralName(const SGeneralData* general) {
    char name[32] = {};
    commands::CopyNameAsPlainText(name, sizeof(name), general->name, sizeof(general->name));
    return name;
}

TEST(EnvoyCommandsGl, AGovernorRecruitsOnlyAmongHisOwnCountrysFreeGenerals) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    // Empties the free list first, so the general freed next is its only entry and the second row
    // must be blank. Freeing one and then swapping two needs at least three serving generals.
    world.Home().freeGenerals = nullptr;
    SGeneralData* freed = FreeTheLastGeneral(world);
    LetTheSecondGeneralGovern(world);
    std::string firstRow;
    std::string secondRow;
    // The general list opens at once on the country's own free generals; Cancel ends the command.
    world.WhenShown(kGeneralChoice, [&] {
        firstRow = world.ui.PaneText(kGeneralChoice, "NLIST_ROW_00_CELLS_0");
        secondRow = world.ui.PaneText(kGeneralChoice, "NLIST_ROW_01_CELLS_0");
        world.ui.ClickPane(kGeneralChoice, "BTN_CANCEL");
    });
    ASSERT_TRUE(world.Run(commands::ID_CMD_APPOINTMENT, 1200));
    EXPECT_EQ(firstRow, FreedGeneralName(freed));
    EXPECT_EQ(secondRow, "");
    EXPECT_FALSE(world.ui.IsLayoutVisible(kCountryChoice));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kGeneralChoice));
    EXPECT_TRUE(Acted(world).empty());
}

// With someone other than the ruler governing and no free generals at home, the command ends on
// the notice before the country list opens.
TEST(EnvoyCommandsGl, AGovernorWithNoFreeGeneralsIsRefusedWith666) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.Home().freeGenerals = nullptr;
    LetTheSecondGeneralGovern(world);
    ASSERT_TRUE(world.Run(commands::ID_CMD_APPOINTMENT, 300));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(666));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kCountryChoice));
}

TEST(EnvoyCommandsGl, TheHelpEnvoysCancelIsAskedOverTheMaskAndNoReturnsToTheList) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    const std::vector<SGeneralData*> home = world.HomeGenerals();
    // Leaves out the first of Home's generals, so the list offers the others; Home must not be
    // empty for this.
    const std::vector<SGeneralData*> generals(home.begin() + 1, home.end());
    bool maskShown = false;
    world.ClickWhenShown(kGeneralChoice, "BTN_CANCEL");
    world.WhenShown(domestictest::kQuestionSlot, [&] {
        maskShown = world.ui.IsLayoutVisible(LAYOUT_BLACK_MASK);
        world.ui.ClickPane(domestictest::kQuestionSlot, "BTN_NO");
    });
    // Waits for both conditions, because the list may still be visible beneath the question; the
    // list alone could trigger the click before No has closed the question.
    world.When([&] { return !world.ui.IsLayoutVisible(domestictest::kQuestionSlot) && world.ui.IsLayoutVisible(kGeneralChoice); },
               [&] { world.ui.ClickPane(kGeneralChoice, "NLIST_ROW_00"); });
    SGeneralData* chosen = nullptr;
    ASSERT_TRUE(world.RunScript([&] { chosen = commands::ChooseArmyHelpEnvoy(*world.game, generals); }));
    EXPECT_TRUE(maskShown);
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_BLACK_MASK));
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(std::find(generals.begin(), generals.end(), chosen), generals.end());
}

// The turn belongs to influence 3 while the list passed in holds influence 1 alone. One filled row
// and one blank row show that the dialog follows its argument and not the current turn.
TEST(EnvoyCommandsGl, TheHelpAllyListShowsTheDefendersAlliesWhileTheAttackerHasTheTurn) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    // A computer ruler attacks: his turn is the current one while the human defender is asked.
    world.game->turn.currentInfluence = world.game->Influence(3);
    world.game->turn.currentCountry = world.game->Country(6);
    SInfluenceData* ally = world.game->Influence(1);
    std::vector<SInfluenceData*> allies{ally};
    std::string firstRow;
    std::string secondRow;
    world.WhenShown(kRulerChoice, [&] {
        firstRow = world.ui.PaneText(kRulerChoice, "NLIST_ROW_00_CELLS_0");
        secondRow = world.ui.PaneText(kRulerChoice, "NLIST_ROW_01_CELLS_0");
        world.ui.ClickPane(kRulerChoice, "NLIST_ROW_00");
    });
    SInfluenceData* chosen = nullptr;
    ASSERT_TRUE(world.RunScript([&] { chosen = commands::ChooseArmyHelpAlly(*world.game, allies); }));
    char name[32] = {};
    commands::CopyNameAsPlainText(name, sizeof(name), ally->ruler->name, sizeof(ally->ruler->name));
    EXPECT_EQ(firstRow, name);
    EXPECT_EQ(secondRow, "");
    EXPECT_EQ(chosen, ally);
}

}  // namespace
