// A game event over the command view, on the real screen manager: the command panels give way to the
// compact country panel while the event shows, and its flags go up over the campaign's event country.
#include "app/IMapStateOwners.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/mainmap/MapColours.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/CEventDialog.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

class EventOwners : public IMapStateOwners {
public:
    bool IsCampaignLoaded() override { return loaded; }
    int32_t GetStateRuler(int32_t) override { return -1; }
    bool IsStateUnowned(int32_t) override { return true; }
    bool GetEventFlagPlace(int32_t* palette, int32_t* x, int32_t* y) override {
        *palette = 4;
        *x = 500;
        *y = 210;
        return true;
    }
    bool loaded = true;
};

struct SPanels {
    bool fullCity, compactCity, menu, messageLine;
    bool operator==(const SPanels&) const = default;
};

SPanels Panels(test_support::UiDriver& ui) {
    return {ui.IsLayoutVisible(LAYOUT_MAININFO_CITY_01), ui.IsLayoutVisible(LAYOUT_MAININFO_CITY_02),
            ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW), ui.IsLayoutVisible(LAYOUT_MAININFO_MSG_LINE_01)};
}

std::ostream& operator<<(std::ostream& out, const SPanels& p) {
    return out << "full city " << p.fullCity << ", compact city " << p.compactCity << ", menu " << p.menu
               << ", message line " << p.messageLine;
}

TEST(EventOverCommandViewGlTest, TheCommandPanelsGiveWayWhileTheEventShowsAndItsFlagsGoUpOverItsCountry) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    EventOwners owners;
    screens.SetMapStateOwners(&owners);
    // The command view as it waits for commands: the menu may show.
    CScreenManager::SShowRules rules;
    rules.isCommandMenuActive = [] { return true; };
    screens.SetShowRules(rules);
    for (int32_t slot : {LAYOUT_MAINMAP, LAYOUT_MAININFO_CITY_01, LAYOUT_MAINCOMMAND_NEW, LAYOUT_MAININFO_MSG_LINE_01})
        screens.ShowLayout(slot, true, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    ASSERT_EQ(Panels(ui), (SPanels{true, false, true, true}));
    CMainMapLayer& map = screens.GetMainMap();
    ASSERT_NE(map.GetFlagPane(0), nullptr) << "the main map's flags are bound";

    CEventDialog dialog(CEventDialog::kKindWithFlags, "A banner is raised.", -1, -1, true, nullptr);
    // A long message wait: the event stays until it is clicked.
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return 60000u; };
    ui.Host().SetGameQueries(queries);
    SPanels during{};
    ui.onFrame = [&](int frame) {
        if (frame == 3) {
            during = Panels(ui);
            ASSERT_TRUE(ui.ClickPane(dialog.GetLayoutSlot(), "ST_MESSAGE"));
        }
        if (frame > 200) {
            ADD_FAILURE() << "the click did not end the event";
            orvik_plume::ThrowUserException();
        }
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDOK);
    screens.SetMapStateOwners(nullptr);
    screens.SetShowRules({});
    ui.Host().SetGameQueries({});

    EXPECT_EQ(during, (SPanels{false, true, false, false})) << "while the event shows";
    // Afterwards the full panels and the menu come back; the message line stays for the caller to show.
    EXPECT_EQ(Panels(ui), (SPanels{true, false, true, false})) << "after the event";
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(map.GetFlagPane(i)->GetTranslation()[0], 468.0f) << i;
        EXPECT_FLOAT_EQ(map.GetFlagPane(i)->GetTranslation()[1], -120.0f) << i;
    }
    const uint32_t colour = map.GetFlagPane(1)->GetVertexColor(0);
    EXPECT_EQ(colour, (GetRulerPaletteColour(4) & 0x00ffffffu) | 0xc8000000u);
}

}  // namespace
