// The transport from the command view on the demo world: the destination, the escort, the gold and the rice
// on the keypad beside the transport panel, the confirmation; the escort rides as an envoy mission.
#include "commands/view/CommandIds.h"
#include "game/GameDataOps.h"
#include "commands/personnel/PersonnelWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using domestictest::DomesticWorld;
using domestictest::kKeypadSlot;
using personneltest::ClickRowWhenShown;
using personneltest::NameOf;

constexpr int32_t kDestinationSlot = LAYOUT_MOVE_KUNI;
constexpr int32_t kEscortSlot = LAYOUT_MOVE_BUSYOU;
constexpr int32_t kPanelSlot = LAYOUT_MAININFO_TRANS;

// Filled by EnterAndSee's step while a keypad is open and read after the run, so an object must
// outlive the run it is passed to.
struct SKeypadSeen {
    std::string maximum;
    std::string destinationGold;
    bool panelShown = false;
    std::vector<std::string> unlabelled;  // value panes with no label on their left
};

// Every number of the panel has its label just left of it on its row.
std::vector<std::string> UnlabelledValues(DomesticWorld& world) {
    const struct {
        const char* value;
        const char* label;
    } pairs[] = {{"CAPTION_TXT_03", "LBL_03"}, {"CAPTION_TXT_04", "LBL_04"}, {"CAPTION_TXT_05", "LBL_05"},
                 {"CAPTION_TXT_09", "LBL_09"}, {"CAPTION_TXT_10", "LBL_10"}};
    std::vector<std::string> unlabelled;
    for (const auto& pair : pairs) {
        SPaneRect value{}, label{};
        char text[64] = {};
        const bool found = world.ui.Screens().GetPaneRect(kPanelSlot, pair.value, &value) &&
                           world.ui.Screens().GetPaneRect(kPanelSlot, pair.label, &label) &&
                           world.ui.Screens().GetPaneTextByName(kPanelSlot, pair.label, text, sizeof(text));
        // A value counts as labelled when its label has text, is visible, has the same top, ends
        // at or before the value's left edge and leaves a gap of at most 40. A label ending at 200
        // passes for a value starting at 230 and fails for one at 250. A pane that cannot be read
        // counts as unlabelled.
        if (!found || text[0] == '\0' || !world.ui.IsPaneVisible(kPanelSlot, pair.label) || label.top != value.top ||
            label.right > value.left || value.left - label.right > 40)
            unlabelled.push_back(pair.value);
    }
    return unlabelled;
}

// Reads the keypad's bound and the panel, then enters the amount.
void EnterAndSee(DomesticWorld& world, const std::string& amount, SKeypadSeen& seen) {
    // The reading is queued first, since entering the amount ends that keypad.
    world.WhenShown(kKeypadSlot, [&world, &seen] {
        seen.maximum = world.ui.PaneText(kKeypadSlot, "BTN_MAX_TXT");
        // The panel is the screen's own (no dialog's): its text is read from the screen manager.
        char text[64] = {};
        world.ui.Screens().GetPaneTextByName(kPanelSlot, "CAPTION_TXT_09", text, sizeof(text));
        seen.destinationGold = text;
        seen.panelShown = world.ui.IsLayoutVisible(kPanelSlot);
        seen.unlabelled = UnlabelledValues(world);
    });
    world.EnterOnKeypad(amount);
}

TEST(TransportGl, TheShipmentReachesTheOtherCountry) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    SCountryData& dellmoor = *world.game->Country(1);
    home.gold = 400;
    dellmoor.gold = 29000;
    // The rice is left as the demo data has it, so the checks below are relative to these two
    // numbers.
    const int32_t homeRice = home.rice;
    const int32_t dellmoorRice = dellmoor.rice;
    SKeypadSeen gold;
    SKeypadSeen rice;
    // Steps are queued in the order the command asks: destination, escort, gold, rice,
    // confirmation. Gold and rice share one keypad slot, so only the order tells the two apart.
    ClickRowWhenShown(world, kDestinationSlot, NameOf(dellmoor));
    ClickRowWhenShown(world, kEscortSlot, "CaleAske");
    EnterAndSee(world, "300", gold);
    EnterAndSee(world, "1000", rice);
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_TRANSPORT, 1500));
    // 29,000 gold at the destination leaves room for 1,000; the sender holds 400.
    EXPECT_EQ(gold.maximum, "400");
    EXPECT_TRUE(gold.panelShown);
    EXPECT_EQ(gold.destinationGold, "29000");
    EXPECT_EQ(gold.unlabelled, std::vector<std::string>{});
    // 400 less the 300 sent; the same 300 lifts the destination from 29,000 to 29,300.
    EXPECT_EQ(home.gold, 100);
    EXPECT_EQ(home.rice, homeRice - 1000);
    // The arrival checks hold only for a mission that got through, so another result ends the test
    // here.
    ASSERT_EQ(world.game->mission.result, ENVOY_PASSED);
    EXPECT_EQ(dellmoor.gold, 29300);
    EXPECT_EQ(dellmoor.rice, dellmoorRice + 1000);
    // Index 2 stands for the escort chosen above, so this relies on the order of the home
    // country's generals.
    EXPECT_TRUE(HasGeneralActed(world.HomeGenerals()[2]));
    EXPECT_EQ(world.LastNotice(), "") << "a general's report goes to the messenger, not a notice";
    EXPECT_TRUE(world.presenter.Has("se:9"));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kPanelSlot));
    EXPECT_EQ(world.game->relatedCountry, nullptr);
}

TEST(TransportGl, ABesiegedDestinationCountsItsBattleSupplies) {
    struct SCase {
        const char* name;
        uint16_t battleGold;
        const char* maximum;
        const char* shownGold;
    };
    // Both cases work against a cap of 30,000: 29,000 in store and 500 in the battle leave 500,
    // while 29,000 and 1,500 make 30,500, which is over it.
    const SCase cases[] = {
        {"500 gold of room", 500, "500", "29500"},
        // Store and supplies over the cap: the keypad offers nothing, not a wrapped-around bound.
        {"over the cap", 1500, "0", "30500"},
    };
    for (const SCase& c : cases) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        SCountryData& home = world.Home();
        SCountryData& dellmoor = *world.game->Country(1);
        // More than the room in either case, so the bound shown comes from the destination and not
        // from the sender's stock.
        home.gold = 5000;
        dellmoor.gold = 29000;
        // Setting an attacker makes the country count as besieged; the supplies of the battle
        // there then add to its store.
        dellmoor.attacker = 3;
        world.game->CarriedBattle(1)->supplies.gold[0] = c.battleGold;
        SKeypadSeen gold;
        ClickRowWhenShown(world, kDestinationSlot, NameOf(dellmoor));
        ClickRowWhenShown(world, kEscortSlot, "CaleAske");
        // Zero is an accepted amount here and leads on to the rice keypad, unlike in the gold
        // reward, where it cancels.
        EnterAndSee(world, "0", gold);
        world.ClickWhenShown(kKeypadSlot, "BTN_CANCEL");
        ASSERT_TRUE(world.Run(commands::ID_CMD_TRANSPORT, 900)) << c.name;
        EXPECT_EQ(gold.maximum, c.maximum) << c.name;
        EXPECT_EQ(gold.destinationGold, c.shownGold) << c.name;
        // The rice keypad was cancelled: nothing left.
        EXPECT_EQ(home.gold, 5000) << c.name;
        EXPECT_FALSE(HasGeneralActed(world.HomeGenerals()[2])) << c.name;
        EXPECT_FALSE(world.ui.IsLayoutVisible(kPanelSlot)) << c.name;
    }
}

TEST(TransportGl, NoToTheConfirmationSendsNothing) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    const uint16_t gold = home.gold;
    ClickRowWhenShown(world, kDestinationSlot, NameOf(*world.game->Country(2)));
    ClickRowWhenShown(world, kEscortSlot, "CaleAske");
    // Gold, then rice. Even an empty shipment reaches the confirmation.
    world.EnterOnKeypad("0");
    world.EnterOnKeypad("0");
    world.Answer(false);
    ASSERT_TRUE(world.Run(commands::ID_CMD_TRANSPORT, 900));
    EXPECT_EQ(home.gold, gold);
    // With both amounts 0 the gold would be the same either way, so this flag is what shows that
    // nothing was sent.
    EXPECT_FALSE(world.game->modified);
    EXPECT_FALSE(world.ui.IsLayoutVisible(kPanelSlot));
}

TEST(TransportGl, Refusals) {
    struct SCase {
        const char* name;
        std::function<void(DomesticWorld&)> setUp;
        uint32_t line;
    };
    // Nothing to send means neither gold nor rice, so both are cleared; nobody free needs the
    // acted mark on the whole list of home generals.
    const SCase cases[] = {
        {"nothing to send", [](DomesticWorld& w) { w.Home().gold = 0; w.Home().rice = 0; }, 642},
        {"one country", [](DomesticWorld& w) { w.Home().nextCountry = nullptr; }, 642},
        {"nobody free", [](DomesticWorld& w) { for (SGeneralData* g : w.HomeGenerals()) MarkGeneralActed(g); }, 1561},
    };
    for (const SCase& c : cases) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        c.setUp(world);
        EXPECT_TRUE(world.Run(commands::ID_CMD_TRANSPORT, 200)) << c.name;
        EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(c.line)) << c.name;
        EXPECT_FALSE(world.ui.IsLayoutVisible(kDestinationSlot)) << c.name;
    }
}

}  // namespace
