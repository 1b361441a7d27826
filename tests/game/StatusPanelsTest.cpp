/*
 * Checks what the status panels, refusal notices and envoy reports show, by running them on a tiny
 * campaign and reading back what a recording presenter took down. The presenter keeps the latest
 * contents of a panel as text fields and a running list of event strings, so a test can check
 * wording, order and repetition. The fixture's message table supplies known texts, which makes it
 * visible which message number was picked. Envoy reports also depend on a record inside the game,
 * which one call changes for the next.
 */
#include "ScopedMessageTable.h"
#include "SyntheticCampaign.h"

#include "game/CRecordingPresenter.h"
#include "game/StatusPanels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kvtest;

// Influence 0 rules country 0; country 1 is unowned. Messages carry their own numbers.
class StatusPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter});
        ruler = NewGeneral(game, 0);
        std::snprintf(ruler->name, sizeof(ruler->name), "Ruler");
        ours = NewInfluence(game, 0, ruler, game.Country(0));
        officer = AddServing(game, 1, ours, game.Country(0));
        std::snprintf(officer->name, sizeof(officer->name), "Officer");
        freeGeneral = NewGeneral(game, 2);
        AddFreeGeneral(game, game.Country(1), freeGeneral);
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    ScopedMessageTable messages{{{27, "m27"},   {28, "m28"},   {30, "m30"},     {31, "m31"},
                                 {91, "m91"},   {216, "of %s"}, {1560, "no target"}, {1561, "nobody"},
                                 {1562, "no gold"}, {1763, "m1763"}, {1767, "m1767"}}};
    SGeneralData* ruler = nullptr;
    SGeneralData* officer = nullptr;
    SGeneralData* freeGeneral = nullptr;
    SInfluenceData* ours = nullptr;
};

TEST_F(StatusPanelsTest, GeneralPanelByPost) {
    struct Case {
        SGeneralData* general;
        const char* monarch;
        const char* post;
        const char* loyalty;
    };
    officer->loyalty = 77;
    // Loyalty is a number just for the serving officer; the ruler and the free general get dashes.
    const Case cases[] = {
        {ruler, "m27", "m1763", "---"},
        {officer, "of Ruler", "m30", "77"},
        {freeGeneral, "m91", "m31", "---"},
    };
    for (const Case& k : cases) {
        ShowGeneralStatusPanel(game, k.general, true);
        EXPECT_STREQ(presenter.generalPanel.monarch, k.monarch);
        EXPECT_STREQ(presenter.generalPanel.post, k.post);
        EXPECT_STREQ(presenter.generalPanel.loyalty, k.loyalty);
        EXPECT_STREQ(presenter.generalPanel.caption, "m1767");
    }
}

TEST_F(StatusPanelsTest, CountryPanelOfAnUnownedCountryNamesNobody) {
    ShowCountryStatusPanel(game, game.Country(1));
    EXPECT_STREQ(presenter.countryPanel.rulerName, "m91");
    EXPECT_STREQ(presenter.countryPanel.governorName, "m91");
    EXPECT_STREQ(presenter.countryPanel.trust, "");
    // The one free general is freeGeneral, placed in country 1 by SetUp.
    EXPECT_STREQ(presenter.countryPanel.free, "1");
    EXPECT_TRUE(presenter.countryPanel.defaultFace);
    EXPECT_EQ(presenter.countryPanel.faceGeneral, 999);
    ShowCountryStatusPanel(game, nullptr);  // nothing for no country
    // The count stays at 1 from the first call, so the null country added no panel event.
    EXPECT_EQ(presenter.Count("countrypanel:"), 1u);
}

TEST_F(StatusPanelsTest, RefusalsPlayTheNoticeSoundWithTheirText) {
    ShowNoTargetNotice(game);
    ShowNoAvailableGeneralNotice(game);
    ShowNoGoldNotice(game);
    // The whole list is compared, so a sound after its text or an extra event fails as well.
    const std::vector<std::string> expected = {"se:6", "notice:no target", "se:6", "notice:nobody",
                                               "se:6", "notice:no gold"};
    EXPECT_EQ(presenter.events, expected);
}

TEST_F(StatusPanelsTest, RefreshShowsTheCaptionThenThePanels) {
    game.Country(0)->countryFlags |= COUNTRY_FLAG_DELEGATED;
    RefreshCountryPanels(game, game.Country(0));
    EXPECT_EQ(game.captionCountry, game.Country(0));
    EXPECT_TRUE(presenter.caption.delegated);
    // Country 0 is shown as number 1: the caption counts countries from one.
    EXPECT_STREQ(presenter.caption.number, "1");
    const std::vector<std::string> expected = {"caption:1", "panels:0"};
    EXPECT_EQ(presenter.events, expected);
}

TEST_F(StatusPanelsTest, EnvoyReportsTellTheirMission) {
    SEnvoyReport& r = game.envoyReport;
    EXPECT_FALSE(ReportPendingMissionResult(game));
    EXPECT_TRUE(presenter.events.empty());

    // A pending alliance result (kind 1) is told once and lets the caller go on.
    r.reporter = officer;
    r.pendingKind = 1;
    r.pendingCountry = game.Country(0);
    EXPECT_FALSE(ReportPendingMissionResult(game));
    EXPECT_EQ(presenter.Count("report:"), 1u);
    // The first call must use up the pending result; otherwise this second call would tell it
    // again and the count would be 2.
    EXPECT_FALSE(ReportPendingMissionResult(game));
    EXPECT_EQ(presenter.Count("report:"), 1u);
    // Other kinds make the caller stop.
    r.pendingKind = 4;
    EXPECT_TRUE(ReportPendingMissionResult(game));

    // The report text: the messenger's report, or a notice when the ruler himself went.
    presenter.events.clear();
    r.text.Format("%s", "went well");
    ShowEnvoyReport(game);
    EXPECT_TRUE(presenter.Has("report:went well"));
    r.reporter = ruler;
    ShowEnvoyReport(game);
    EXPECT_TRUE(presenter.Has("notice:went well"));
}

}  // namespace
