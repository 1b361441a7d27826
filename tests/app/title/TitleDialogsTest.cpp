// The title menu and the new-game confirmation over the fake framework host, and the scenario list's tabs.
#include "app/title/CInitGeneralCGListCtrl.h"
#include "app/title/CScenarioListCtrl.h"
#include "app/title/CTitleConfirmDialog.h"
#include "app/title/CTitleKunshuSelectDialog.h"
#include "app/title/CTitleMainDialog.h"
#include "app/util/ProgramTexts.h"
#include "orvik_plume/AppMemory.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"
#include "orvik_plume/ListSkins.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

// Builds the menu's slot by hand: a base pane and four buttons whose tops are 300, 364, 428 and
// 492. A button is 52 high, so 12 units separate neighbours and a click meant for one can't land
// on the next. A menu opened on a host without this layout refuses to open.
void AddMenuLayout(FakeFrameworkHost& host) {
    FakeLayout& layout = host.layouts[CTitleMainDialog::kSlot];
    layout.Add("MENU_BASE", nullptr, PANE_KIND_NULL, {0, 0, 1280, 720});
    for (int i = 0; i < 4; ++i) {
        const std::string button = "BTN_TITLE_MENU_0" + std::to_string(i);
        const int top = 300 + i * 64;
        layout.Add(button.c_str(), nullptr, PANE_KIND_PICTURE, {480, top, 800, top + 52})
            .Add((button + "_TXT").c_str(), button.c_str(), PANE_KIND_TEXT, {490, top + 6, 790, top + 46});
    }
    for (uint32_t line : {1980u, 1981u, 1982u, 1983u, 1984u})
        host.messages[static_cast<int32_t>(line)] = "line " + std::to_string(line);
}

// Checks the fade twice: first as plain arithmetic through the static ButtonAlpha, then by
// stepping an opened menu until it reports the end.
TEST(TitleMainDialogTest, ButtonsAppearOneAfterAnotherAndRestAtFrame33) {
    // Button b starts at frame 6 * b and takes 14 frames to reach 255, rounded down. Button 0 at
    // frame 7 gives 255 * 7 / 14 = 127, and button 3 at frame 31 is 13 frames in, so 255 * 13 / 14
    // = 236. Before its start a button reports -1, which differs from a started one at alpha 0.
    struct Case {
        int32_t button, frame, alpha;
    } cases[] = {{0, 0, 0},   {0, 7, 127},  {0, 13, 236}, {0, 14, 255}, {1, 5, -1},
                 {1, 6, 0},   {2, 11, -1},  {3, 17, -1},  {3, 18, 0},   {3, 31, 236}, {3, 32, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(CTitleMainDialog::ButtonAlpha(c.button, c.frame), c.alpha) << c.button << " at " << c.frame;

    // The host keeps the clock's address, so the clock is declared first and destroyed last.
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddMenuLayout(host);
    CTitleMainDialog menu(false);
    ASSERT_TRUE(menu.Open());
    FakeLayout& layout = host.layouts[CTitleMainDialog::kSlot];
    EXPECT_FALSE(layout.Find("BTN_TITLE_MENU_00")->visible) << "prepared: hidden until the animation runs";
    menu.RestartAnimation();
    // Counts the calls that report the animation as still running; the call that returns true
    // isn't counted.
    int frames = 0;
    while (!menu.StepAnimation())
        ++frames;
    // Calls 1 to 32 draw frames 0 to 31 and return false. The 33rd draws frame 32, where button 3
    // reaches 255 (18 + 14), and returns true.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(menu.GetFrame(), CTitleMainDialog::kRestFrame);
    for (const char* pane : {"BTN_TITLE_MENU_00", "BTN_TITLE_MENU_03"}) {
        EXPECT_TRUE(layout.Find(pane)->visible) << pane;
        EXPECT_EQ(layout.Find(pane)->alpha, 255) << pane;
    }
}

// The buttons slide from their start places to their end places: the layout's null panes, start at x 760.
TEST(TitleMainDialogTest, ButtonsSlideFromTheirStartToTheirEndPlaces) {
    // Places are four floats with x first and y second. Both ends share y -40 and a last component
    // of 1, so x alone should change, and the loop checks that the other two come through
    // untouched.
    const float start[4] = {760.0f, -40.0f, 0.0f, 1.0f};
    const float end[4] = {0.0f, -40.0f, 0.0f, 1.0f};
    // The slide keeps the fade's timing: x = 760 * (1 - t / 14), with t counted from frame 6 *
    // button. Button 3 at frame 25 has t = 7, so 380. Button 1 at frame 5 hasn't started and gets
    // the end place, 0, and frame 40 is past the end and stays there.
    struct Case {
        int32_t button, frame;
        float x;
    } cases[] = {{0, 0, 760.0f}, {0, 7, 380.0f}, {0, 13, 760.0f / 14.0f}, {0, 14, 0.0f}, {1, 5, 0.0f},
                 {1, 6, 760.0f}, {3, 25, 380.0f}, {3, 32, 0.0f}, {3, 40, 0.0f}};
    for (const Case& c : cases) {
        float place[4];
        CTitleMainDialog::ButtonPlace(c.button, c.frame, start, end, place);
        EXPECT_FLOAT_EQ(place[0], c.x) << c.button << " at " << c.frame;
        EXPECT_FLOAT_EQ(place[1], -40.0f);
        EXPECT_FLOAT_EQ(place[3], 1.0f);
    }

    // The second half repeats the slide on real panes, where the start and end places come from
    // the layout instead of from arrays.
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddMenuLayout(host);
    FakeLayout& layout = host.layouts[CTitleMainDialog::kSlot];
    // Button i gets a start pane and an end pane named after it. They have to be in the layout
    // before the menu opens and animates.
    for (int i = 0; i < 4; ++i) {
        const std::string place = "NULL_POS_TITLE_MENU_0" + std::to_string(i);
        layout.Add((place + "_START").c_str(), nullptr, PANE_KIND_NULL, {0, 0, 8, 8})
            .Add((place + "_END").c_str(), nullptr, PANE_KIND_NULL, {0, 0, 8, 8});
        // The x of the start pane alone is moved; the end pane and the button keep the x they were
        // created with.
        layout.Find((place + "_START").c_str())->translateX = 760.0f;
        // Start, end and button share one y per line, -40, -104, -168 and -232, so the slide is
        // purely sideways.
        for (const std::string& name : {place + "_START", place + "_END", "BTN_TITLE_MENU_0" + std::to_string(i)})
            layout.Find(name.c_str())->translateY = -40.0f - 64.0f * static_cast<float>(i);
    }
    CTitleMainDialog menu(true);
    ASSERT_TRUE(menu.Open());
    menu.RestartAnimation();
    // Eight steps stop the animation in the middle, with button 0 half way, button 1 just begun
    // and buttons 2 and 3 still waiting.
    for (int frame = 0; frame < 8; ++frame)
        menu.StepAnimation();  // frames 0-7 drawn
    // At frame 7 button 0 is 7 of 14 frames in: 760 - 760 * 7 / 14 = 380.
    EXPECT_FLOAT_EQ(layout.Find("BTN_TITLE_MENU_00")->translateX, 380.0f);
    // Button 1 started at frame 6, so it has covered one fourteenth of the way.
    EXPECT_FLOAT_EQ(layout.Find("BTN_TITLE_MENU_01")->translateX, 760.0f - 760.0f / 14.0f);
    EXPECT_FLOAT_EQ(layout.Find("BTN_TITLE_MENU_01")->translateY, -104.0f);
    // Button 2 starts at frame 12. Until then the menu must leave its pane alone, not move it to
    // the start place.
    EXPECT_FLOAT_EQ(layout.Find("BTN_TITLE_MENU_02")->translateX, 0.0f) << "not started: where the layout put it";
    // A button knocked off its end place after its slide is put back on it.
    layout.Find("BTN_TITLE_MENU_00")->translateX = 3.0f;
    // The body is empty because the call in the condition does the work; the loop ends when the
    // last button rests.
    while (!menu.StepAnimation()) {
    }
    // After the last step the four buttons must stand on their end panes: x 0, and y 64 lower for
    // each following button.
    for (int i = 0; i < 4; ++i) {
        const test_support::FakePane* button = layout.Find(("BTN_TITLE_MENU_0" + std::to_string(i)).c_str());
        EXPECT_FLOAT_EQ(button->translateX, 0.0f) << i;
        EXPECT_FLOAT_EQ(button->translateY, -40.0f - 64.0f * static_cast<float>(i)) << i;
    }
}

// Runs the same script with and without a saved game. Both rounds use one host and one layout, so
// the second menu also shows that a slot can be opened again after Close.
TEST(TitleMainDialogTest, AClickIsHandedOutOnceAndLoadNeedsASavedGame) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddMenuLayout(host);
    for (bool saved : {false, true}) {
        CTitleMainDialog menu(saved);
        ASSERT_TRUE(menu.Open());
        menu.RestartAnimation();
        // Forty polls are more than the 33 steps of the opening animation. With no input queued,
        // each must answer -1, the value for nothing chosen.
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(menu.Poll(true), -1);
        FakeLayout& layout = host.layouts[CTitleMainDialog::kSlot];
        EXPECT_EQ(layout.Find("BTN_TITLE_MENU_00_TXT")->text, saved ? "line 1980" : "line 1981");
        // Line 1984 is the quit question the Exit button asks: the button says Exit in the program's words.
        EXPECT_EQ(layout.Find("BTN_TITLE_MENU_03_TXT")->text, GetProgramText(PROGRAM_TEXT_EXIT_LABEL));
        // The Load item exists in both rounds; without a saved game it is disabled, not removed.
        EXPECT_EQ(menu.GetDlgItem(CTitleMainDialog::kCommandLoad)->IsWindowEnabled(), saved);

        // Button 01 is used because it can be chosen in both rounds, unlike Load.
        host.ClickPane(CTitleMainDialog::kSlot, "BTN_TITLE_MENU_01");
        int32_t chosen = -1;
        // A click may need more than one poll to come through, so the loop allows four and stops
        // at the first answer. Polling on after that would overwrite the choice with -1.
        for (int i = 0; i < 4 && chosen == -1; ++i)
            chosen = menu.Poll(true);
        EXPECT_EQ(chosen, CTitleMainDialog::kCommandNewGame);
        // Poll clears the choice as it returns it, so a caller has to act on the value at once and
        // can't ask for it again.
        EXPECT_EQ(menu.Poll(true), -1) << "handed out once";

        // A right click leaves the menu open; with the menu disabled a click chooses nothing.
        host.RightClick(600, 330);
        // The point 600, 330 lies inside the first button (480 to 800, 300 to 352), so the right
        // click does hit something and still must not close the menu.
        for (int i = 0; i < 4; ++i)
            menu.Poll(true);
        EXPECT_TRUE(menu.IsOpen());
        // The Exit button is clicked while Poll is told the menu is disabled. Four polls, as many
        // as the enabled menu was given, must all stay at -1.
        host.ClickPane(CTitleMainDialog::kSlot, "BTN_TITLE_MENU_03");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(menu.Poll(false), -1);
        // Close must hide the slot's layout as well as end the menu, or the panes would stay on
        // the screen.
        menu.Close();
        EXPECT_FALSE(layout.visible);
    }
}

// The host gets no menu panes here. Open has to report the failure, and the menu that stayed shut
// must still accept Poll and answer -1.
TEST(TitleMainDialogTest, AMenuWhoseLayoutDidNotLoadDoesNotOpen) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    CTitleMainDialog menu(false);
    EXPECT_FALSE(menu.Open());
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(menu.Poll(true), -1);
}

// Builds slot 103 without the rulers' grid. Its seven buttons are 80 wide and 90 apart, from 0 to
// 620 inside the 640 wide window, so they don't overlap and a click reaches exactly one.
void AddConfirmLayout(FakeFrameworkHost& host) {
    FakeLayout& layout = host.layouts[103];
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 640, 480});
    const char* buttons[] = {"BTN_OK", "BTN_CANCEL", "BTN_SCENARIO", "BTN_KUNSHOU", "BTN_LEVEL", "BTN_VIEW_WAR", "BTN_MODE"};
    int left = 0;
    for (const char* button : buttons) {
        layout.Add(button, "WndBase", PANE_KIND_PICTURE, {left, 400, left + 80, 430})
            .Add((std::string(button) + "_TXT").c_str(), button, PANE_KIND_TEXT, {left, 400, left + 80, 430});
        left += 90;
    }
    // The labels share one rectangle because the tests read their text and visibility, not their
    // position.
    for (const char* text : {"LABEL_TXT_000", "LABEL_TXT_001", "LABEL_TXT_003", "LABEL_BASE_000", "LABEL_TXT_002",
                             "MSG_BOX_BASE", "MSG_BOX_TXT"})
        layout.Add(text, "WndBase", PANE_KIND_TEXT, {0, 0, 100, 20});
    // These message lines supply the dialog's words; the confirmation test expects 811 and 808 on
    // the first two labels.
    for (uint32_t line : {546u, 808u, 809u, 810u, 811u})
        host.messages[static_cast<int32_t>(line)] = "line " + std::to_string(line);
}

// Checks the level cycle as a plain function, then runs the whole modal dialog once for each way
// of leaving it.
TEST(TitleConfirmDialogTest, LevelCyclesWatchTogglesAndTheButtonsChooseWhereToGo) {
    // The cycle is 1, 2, 3 and back to 1. Values outside it, here 0 and 4, also lead to 1, so a
    // bad starting level corrects itself at the next click.
    for (int32_t level : {0, 1, 2, 3, 4})
        EXPECT_EQ(CTitleConfirmDialog::NextLevel(level), level >= 1 && level < 3 ? level + 1 : 1) << level;

    // OK and Cancel both report CHOICE_TITLE, so the caller must look at the modal result first
    // and read the choice after IDCANCEL. The answer matters for Cancel, the one button here that
    // asks a question.
    struct Case {
        const char* button;
        bool answerYes;
        int result;
        int32_t choice;
    } cases[] = {
        {"BTN_OK", false, IDOK, CTitleConfirmDialog::CHOICE_TITLE},
        {"BTN_SCENARIO", false, IDCANCEL, CTitleConfirmDialog::CHOICE_SCENARIO},
        {"BTN_KUNSHOU", false, IDCANCEL, CTitleConfirmDialog::CHOICE_RULERS},
        {"BTN_CANCEL", true, IDCANCEL, CTitleConfirmDialog::CHOICE_TITLE},
    };
    // A fresh clock, host and choice per case keep queued clicks and changed settings from leaking
    // into the next one.
    for (const Case& c : cases) {
        platform::testing::ScopedTestClock clock;
        FakeFrameworkHost host(&clock);
        AddConfirmLayout(host);
        SNewGameChoice choice;
        choice.scenarioName = "Demo";
        choice.rulerNames = {"Aldric", "Ivo"};
        choice.rulerGenerals = {7, 3};
        // Both lists are filled from inside the dialog's callbacks, which hold them by reference,
        // so they are declared before the dialog.
        std::vector<uint32_t> asked;
        std::vector<bool> watched;
        CTitleConfirmDialog dialog(
            choice,
            [&](uint32_t line, int32_t placement) {
                asked.push_back(line);
                // The check runs inside the callback because the dialog hides its buttons just for
                // the time of the question; after DoModal that state could no longer be seen.
                EXPECT_EQ(placement, CTitleConfirmDialog::kBackToTitlePlacement);
                // While asked, the buttons and labels of the box are hidden.
                EXPECT_FALSE(host.layouts[103].Find("BTN_OK")->visible);
                return c.answerYes;
            },
            [&](bool watch) { watched.push_back(watch); });
        // DoModal doesn't return until the dialog ends, so the whole script of clicks is queued
        // beforehand, with the leaving button last.
        host.ClickPane(103, "BTN_LEVEL");
        host.ClickPane(103, "BTN_LEVEL");
        host.ClickPane(103, "BTN_VIEW_WAR");
        host.ClickPane(103, c.button);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
        EXPECT_EQ(dialog.GetChoice(), c.choice) << c.button;
        // The dialog writes into the caller's choice: two clicks take the level from 1 through 2
        // to 3. This holds for the cancelled cases too, so leaving doesn't roll the settings back.
        EXPECT_EQ(choice.level, 3);
        EXPECT_TRUE(choice.watchBattles);
        // One toggle must give exactly one call, carrying the new state.
        EXPECT_EQ(watched, std::vector<bool>{true});
        FakeLayout& layout = host.layouts[103];
        EXPECT_EQ(layout.Find("LABEL_TXT_000")->text, "line 811");
        EXPECT_EQ(layout.Find("LABEL_TXT_001")->text, "line 808");
        EXPECT_EQ(layout.Find("LABEL_TXT_003")->text, "Demo");
        // This label and the mode button are in the layout but must be hidden by the dialog.
        EXPECT_FALSE(layout.Find("LABEL_TXT_002")->visible);
        EXPECT_FALSE(layout.Find("BTN_MODE")->visible);
        // A leaving button other than Cancel must go without a question, so its list stays empty.
        EXPECT_EQ(asked, c.answerYes ? std::vector<uint32_t>{CTitleConfirmDialog::kBackToTitleLine}
                                     : std::vector<uint32_t>{});
    }
}

// Checks two static helpers that need no dialog or layout.
TEST(TitleListsTest, TabsSplitBuiltInFromUserScenariosAndTheCountReadsTickedOverMaximum) {
    // List indexes 0 to 255 are built in. Both sides of the limit are tried, 255 and 256, and -1
    // counts as a user scenario, not as an error.
    struct Case {
        int32_t listIndex;
        bool builtIn;
    } cases[] = {{0, true}, {1, true}, {255, true}, {256, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) {
        STitleScenarioRow row;
        row.listIndex = c.listIndex;
        EXPECT_EQ(CScenarioListCtrl::IsInMode(row, CScenarioListCtrl::MODE_BUILT_IN), c.builtIn) << c.listIndex;
        EXPECT_EQ(CScenarioListCtrl::IsInMode(row, CScenarioListCtrl::MODE_USER), !c.builtIn) << c.listIndex;
        EXPECT_TRUE(CScenarioListCtrl::IsInMode(row, CScenarioListCtrl::MODE_ALL));
    }
    // The first number is how many rulers are ticked and the second how many may be; zero is
    // written out.
    EXPECT_EQ(CTitleKunshuSelectDialog::CountText(2, 4), "2/4");
    EXPECT_EQ(CTitleKunshuSelectDialog::CountText(0, 8), "0/8");
}

// Fills in the two fields that Compare sorts by and leaves the rest at their defaults.
STitleScenarioRow ScenarioRow(uint16_t year, const char* name) {
    STitleScenarioRow row;
    row.startYear = year;
    row.name = name;
    return row;
}

TEST(TitleListsTest, ScenarioRowsCompareByYearOrNameAndTheSameHeaderTurnsTheOrderRound) {
    using L = CScenarioListCtrl;
    // Year and name disagree on purpose: 189 comes before 207, but Zephyr comes after Alder.
    // Comparing by the wrong field would flip the expected sign. The third row equals the second,
    // for the ties.
    const STitleScenarioRow early = ScenarioRow(189, "Zephyr");
    const STitleScenarioRow late = ScenarioRow(207, "Alder");
    const STitleScenarioRow lateToo = ScenarioRow(207, "Alder");
    // Descending swaps the sign and leaves a tie at 0. A kind that has no order of its own, such
    // as KIND_YEAR_WORD or 0, makes any two rows equal.
    struct Case {
        const STitleScenarioRow* first;
        const STitleScenarioRow* second;
        int32_t kind;
        bool descending;
        int order;
    } cases[] = {
        {&early, &late, L::KIND_YEAR, false, -1},     {&early, &late, L::KIND_YEAR, true, 1},
        {&late, &lateToo, L::KIND_YEAR, false, 0},    {&early, &late, L::KIND_NAME, false, 1},
        {&early, &late, L::KIND_NAME, true, -1},      {&late, &lateToo, L::KIND_NAME, true, 0},
        {&early, &late, L::KIND_YEAR_WORD, false, 0}, {&early, &late, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::Compare(*c.first, *c.second, c.kind, c.descending), c.order)
            << c.first->name << " " << c.second->name << " kind " << c.kind << " descending " << c.descending;

    // Clicking a header sorts ascending; the same header again descending; another header ascending again.
    // The direction is one for all scenario lists.
    CScenarioListCtrl list;
    // A second list shows which part of the sorting state is shared and which belongs to a single
    // list.
    CScenarioListCtrl other;
    // The columns just outside the range, -1 and kColumns, are refused.
    EXPECT_FALSE(list.OnHeaderClick(-1));
    EXPECT_FALSE(list.OnHeaderClick(CScenarioListCtrl::kColumns));
    // Each list remembers its own column, while the direction is shared. The click on the other
    // list is its first on column 2, so it sets ascending. The last click finds the first list
    // still on column 2 and turns that shared ascending into descending.
    struct Click {
        CScenarioListCtrl* list;
        int32_t column;
        bool descending;
    } clicks[] = {{&list, 0, false}, {&list, 0, true}, {&list, 0, false}, {&list, 0, true},
                  {&list, 2, false}, {&list, 2, true}, {&other, 2, false}, {&list, 2, true}};
    for (const Click& click : clicks) {
        EXPECT_TRUE(click.list->OnHeaderClick(click.column));
        EXPECT_EQ(CScenarioListCtrl::IsDescending(), click.descending) << "column " << click.column;
        EXPECT_EQ(click.list->GetSortColumn(), click.column);
    }
}

// An empty data source for dialogs that must be constructed but show no rows. ThreeRulers derives
// from it and replaces just the two answers it needs.
class NoScenarios : public ITitleScenarios {
public:
    std::vector<STitleScenarioRow> ListScenarios() override { return {}; }
    bool ChooseScenario(const STitleScenarioRow&) override { return false; }
    std::string GetChosenName() override { return {}; }
    std::vector<STitleRulerRow> ListRulers() override { return {}; }
    int32_t GetMaxHumanRulers() override { return 0; }
    bool HasSavedGame() override { return false; }
};

// Checks the order of two rulers for each kind, then the header clicks of a dialog that was
// constructed but not created.
TEST(TitleListsTest, RulersCompareByReadingCountryNumbersOrTick) {
    using D = CTitleKunshuSelectDialog;
    // The first ruler's name sorts last and his reading first, so the expected -1 for KIND_NAME
    // proves that the reading decides. The equal country counts give the tie.
    STitleRulerRow a;
    a.name = "Zed";
    a.reading = "aa";  // the name sorts by its reading
    a.country = "North";
    a.generals = 12;
    a.countries = 3;
    STitleRulerRow b;
    b.name = "Abe";
    b.reading = "bb";
    b.country = "East";
    b.generals = 7;
    b.countries = 3;
    // In ascending order the mark kind puts ticked rulers before unticked ones, so an unticked
    // first row against a ticked second gives 1. Two ticked rows tie.
    struct Case {
        int32_t kind;
        bool aTicked, bTicked, descending;
        int order;
    } cases[] = {
        {D::KIND_NAME, false, false, false, -1},     {D::KIND_NAME, false, false, true, 1},
        {D::KIND_COUNTRY, false, false, false, 1},   {D::KIND_GENERALS, false, false, false, 1},
        {D::KIND_GENERALS, false, false, true, -1},  {D::KIND_COUNTRIES, false, false, false, 0},
        {D::KIND_MARK, false, true, false, 1},       {D::KIND_MARK, true, false, false, -1},
        {D::KIND_MARK, true, false, true, 1},        {D::KIND_MARK, true, true, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D::Compare(a, c.aTicked, b, c.bTicked, c.kind, c.descending), c.order)
            << "kind " << c.kind << " ticks " << c.aTicked << c.bTicked << " descending " << c.descending;

    NoScenarios data;
    SNewGameChoice choice;
    CTitleKunshuSelectDialog dialog(data, choice, false);
    // Four columns make 0 to 3 the valid headers; the mark column has a number of its own and is
    // accepted as well.
    EXPECT_FALSE(dialog.SortByHeader(4));
    EXPECT_FALSE(dialog.SortByHeader(-1));
    // A repeated column turns the direction round and a new one starts ascending, which also holds
    // when moving to and from the mark column.
    struct Click {
        int32_t column;
        bool descending;
    } clicks[] = {{3, false}, {3, true}, {D::kMarkColumn, false}, {D::kMarkColumn, true}, {0, false}};
    for (const Click& click : clicks) {
        EXPECT_TRUE(dialog.SortByHeader(click.column));
        EXPECT_EQ(CTitleKunshuSelectDialog::IsDescending(), click.descending) << "column " << click.column;
    }
}

// The framework's heap for the list buffers, and a host that gives the lists their pane rectangles.
class KunshuListHost : public FakeFrameworkHost, public orvik_plume::IListPaneRects {
public:
    using FakeFrameworkHost::FakeFrameworkHost;
    // Pane rectangles are relative to their layout, so the layout's position is added to give
    // screen coordinates. For an unknown pane the result is false and the rectangle is left as it
    // was.
    bool GetPaneScreenRect(int32_t slot, const char* pane, orvik_plume::SSlotRect* rect) override {
        FakeLayout& layout = layouts[slot];
        const test_support::FakePane* found = layout.Find(pane);
        if (found == nullptr)
            return false;
        *rect = {layout.x + found->rect.left, layout.y + found->rect.top, layout.x + found->rect.right,
                 layout.y + found->rect.bottom};
        return true;
    }
};

// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 20
// bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
void* KunshuAllocate(uint32_t alignment, uint32_t size) {
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
// Memory from aligned_alloc goes back through free, so this must stay paired with KunshuAllocate.
void KunshuRelease(void* block) { std::free(block); }

// The ruler list of slot 101 with four columns and three rows, OK, Cancel and the info panel of slot 102.
void AddKunshuLayout(FakeFrameworkHost& host) {
    FakeLayout& layout = host.layouts[101];
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 640, 480})
        .Add("NLIST_SCENARIO_KUNSYU", "WndBase", PANE_KIND_NULL, {0, 0, 560, 300});
    // Four headers of 140 fill the list's width of 560. The UP and DN children are the header's
    // arrow pictures.
    for (int h = 0; h < 4; ++h) {
        const std::string head = "NLIST_HEAD_0" + std::to_string(h);
        layout.Add(head.c_str(), "NLIST_SCENARIO_KUNSYU", PANE_KIND_PICTURE, {h * 140, 0, h * 140 + 140, 20})
            .Add((head + "_UP").c_str(), head.c_str(), PANE_KIND_PICTURE, {0, 0, 8, 8})
            .Add((head + "_DN").c_str(), head.c_str(), PANE_KIND_PICTURE, {0, 0, 8, 8});
    }
    // Rows are 50 high and begin under the 20 high header, at 20, 70 and 120. Three rows are
    // enough for the three rulers, so the test reads the whole order without scrolling.
    for (int r = 0; r < 3; ++r) {
        const std::string row = "NLIST_ROW_0" + std::to_string(r);
        const std::string cells = row + "_CELLS";
        const int top = 20 + r * 50;
        layout.Add(row.c_str(), "NLIST_SCENARIO_KUNSYU", PANE_KIND_NULL, {0, top, 560, top + 50})
            .Add((row + "_CHK").c_str(), row.c_str(), PANE_KIND_PICTURE, {0, top, 20, top + 20})
            .Add((row + "_MARK").c_str(), row.c_str(), PANE_KIND_PICTURE, {0, top, 12, top + 12})
            .Add(cells.c_str(), row.c_str(), PANE_KIND_PICTURE, {20, top, 560, top + 50});
        for (int c = 0; c < 4; ++c)
            layout.Add((cells + "_" + std::to_string(c)).c_str(), cells.c_str(), PANE_KIND_TEXT,
                       {c * 140, top, c * 140 + 140, top + 50});
    }
    // The check box parts and the scroll bar complete the list's pane names. The bar's track runs
    // from 40 to 260, between the two arrow buttons.
    layout.Add("NLIST_CKBOX", "NLIST_SCENARIO_KUNSYU", PANE_KIND_NULL, {0, 0, 20, 20})
        .Add("NLIST_CKBOX_FRAME", "NLIST_CKBOX", PANE_KIND_PICTURE, {0, 0, 20, 20})
        .Add("NLIST_CKBOX_FRAME_PIC", "NLIST_CKBOX_FRAME", PANE_KIND_PICTURE, {0, 0, 12, 12})
        .Add("NLIST_CKBOX_MARK", "NLIST_CKBOX", PANE_KIND_PICTURE, {0, 0, 12, 12})
        .Add("NLIST_SCROLL", "NLIST_SCENARIO_KUNSYU", PANE_KIND_NULL, {560, 20, 580, 280})
        .Add("NLIST_UP", "NLIST_SCROLL", PANE_KIND_PICTURE, {560, 20, 580, 40})
        .Add("NLIST_DOWN", "NLIST_SCROLL", PANE_KIND_PICTURE, {560, 260, 580, 280})
        .Add("NLIST_BLOCK_BASE", "NLIST_SCROLL", PANE_KIND_PICTURE, {560, 40, 580, 260})
        .Add("NLIST_BLOCK", "NLIST_SCROLL", PANE_KIND_PICTURE, {560, 40, 580, 80});
    // The character at index 4, just after BTN_, tells the two buttons apart: O puts OK at 100 to
    // 200, and anything else puts Cancel at 300 to 400.
    for (const char* pane : {"BTN_OK", "BTN_CANCEL"})
        layout.Add(pane, "WndBase", PANE_KIND_PICTURE, {pane[4] == 'O' ? 100 : 300, 400, pane[4] == 'O' ? 200 : 400, 440})
            .Add((std::string(pane) + "_TXT").c_str(), pane, PANE_KIND_TEXT, {0, 0, 10, 10});
    for (const char* pane : {"SELECT_NUM_TXT", "MSG_BOX_TXT", "MSG_BOX_BASE"})
        layout.Add(pane, "WndBase", PANE_KIND_TEXT, {0, 440, 10, 450});
    // The info panel is a layout of its own in another slot, so it can be shown and hidden apart
    // from the list.
    FakeLayout& info = host.layouts[CTitleKunshuSelectDialog::kInfoSlot];
    info.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 300, 300});
    for (const char* pane : {"KUN_RUBI_TXT", "KUN_NAME_TXT", "AGE_TXT", "COUNTRY_NAME_TXT", "GENERAL_TXT", "KUNI_TXT"})
        info.Add(pane, "WndBase", PANE_KIND_TEXT, {0, 0, 10, 10});
    info.Add("cmn_face_still", "WndBase", PANE_KIND_PICTURE, {0, 0, 96, 120});
}

class ThreeRulers : public NoScenarios {
public:
    std::vector<STitleRulerRow> ListRulers() override {
        std::vector<STitleRulerRow> rows(3);
        const char* names[] = {"Cyr", "Abe", "Bram"};
        // The fields order the rulers differently: by influence Cyr, Abe, Bram; by generals Bram
        // 1, Abe 2, Cyr 3; by reading Abe, Bram, Cyr. The first row's name therefore shows which
        // sort ran.
        for (int i = 0; i < 3; ++i) {
            rows[i].influence = static_cast<uint8_t>(i);
            rows[i].colour = static_cast<uint8_t>(10 + i);
            rows[i].name = names[i];
            rows[i].reading = names[i];
            rows[i].generals = 3 - i;
            rows[i].general = 100 + i;
            rows[i].face = static_cast<uint16_t>(500 + i);
        }
        return rows;
    }
    int32_t GetMaxHumanRulers() override { return 2; }
};

// The dialog opened without its modal loop, so that the test drives its list directly.
struct OpenKunshuDialog : CTitleKunshuSelectDialog {
    using CTitleKunshuSelectDialog::CTitleKunshuSelectDialog;
    using CDialog::Create;
};

// Drives the ruler dialog from creation to OK without its modal loop, calling its methods where a
// player would click. The inner block makes the dialog and its lists go before the memory hooks
// are put back.
TEST(TitleKunshuSelectDialogTest, TheSelectedRulerShowsHisFaceAndStatesAndAHeaderSortsTheRows) {
    // The program's own hooks (a test of the game heap may have installed them) come back afterwards.
    const orvik_plume::SAppMemoryHooks programHooks =
        orvik_plume::SetAppMemoryHooks({&KunshuAllocate, &KunshuRelease});
    {
        platform::testing::ScopedTestClock clock;
        KunshuListHost host(&clock);
        AddKunshuLayout(host);
        ThreeRulers data;
        SNewGameChoice choice;
        OpenKunshuDialog dialog(data, choice, false);
        // The callbacks append to these lists, so the checks cover the order and number of calls
        // as well as the last value.
        std::vector<int32_t> highlighted;
        std::vector<int32_t> faces;
        dialog.SetMapHighlighter([&](int32_t colour) { highlighted.push_back(colour); });
        dialog.SetFaceShower([&](int32_t slot, const char* pane, const STitleRulerRow& ruler) {
            EXPECT_EQ(slot, CTitleKunshuSelectDialog::kInfoSlot);
            EXPECT_STREQ(pane, "cmn_face_still");
            faces.push_back(ruler.general);
            return true;
        });
        ASSERT_TRUE(dialog.Create());
        FakeLayout& layout = host.layouts[101];
        EXPECT_EQ(layout.Find("NLIST_ROW_00_CELLS_0")->text, "Cyr") << "influence order";
        // Creating the dialog reports -1 once, which clears a highlight on the map.
        EXPECT_EQ(highlighted, std::vector<int32_t>{-1}) << "nobody shown yet";
        const FakeLayout& info = host.layouts[CTitleKunshuSelectDialog::kInfoSlot];
        EXPECT_FALSE(info.visible) << "no panel of bare labels before a ruler is chosen";

        // The generals column: smaller first (Bram 1, Abe 2, Cyr 3), again for the other way round; the
        // name column by reading.
        ASSERT_TRUE(dialog.SortByHeader(2));
        EXPECT_EQ(layout.Find("NLIST_ROW_00_CELLS_0")->text, "Bram");
        EXPECT_EQ(layout.Find("NLIST_ROW_02_CELLS_0")->text, "Cyr");
        // The second click on the same column reverses it, so Cyr with three generals comes first.
        ASSERT_TRUE(dialog.SortByHeader(2));
        EXPECT_EQ(layout.Find("NLIST_ROW_00_CELLS_0")->text, "Cyr");
        ASSERT_TRUE(dialog.SortByHeader(0));
        EXPECT_EQ(layout.Find("NLIST_ROW_00_CELLS_0")->text, "Abe");
        EXPECT_EQ(layout.Find("NLIST_ROW_01_CELLS_0")->text, "Bram");

        // Abe ticked and selected: his face and his states; ticked rows first by the mark column.
        dialog.List().SetItemState(0, kListStateSelected, kListStateSelected);
        // After the sort by reading, row 0 is Abe. Setting the selection from code is followed by
        // an explicit OnSelChange, the handler that updates the panel, face and map.
        dialog.List().SetCurSel(0);
        dialog.List().OnSelChange();
        // Abe was the second ruler listed, so his general is 101 and his colour 11. Values taken
        // by the row on screen would be 100 and 10.
        EXPECT_EQ(faces, std::vector<int32_t>{101});
        EXPECT_EQ(highlighted, (std::vector<int32_t>{-1, 11}));
        EXPECT_TRUE(info.visible) << "the chosen ruler's panel";
        ASSERT_TRUE(dialog.SortByHeader(CTitleKunshuSelectDialog::kMarkColumn));
        EXPECT_EQ(layout.Find("NLIST_ROW_00_CELLS_0")->text, "Abe");
        // Reversing the mark column sends the ticked row to the end, which also shows that the
        // tick travels with its ruler through the sorts.
        ASSERT_TRUE(dialog.SortByHeader(CTitleKunshuSelectDialog::kMarkColumn));
        EXPECT_EQ(layout.Find("NLIST_ROW_02_CELLS_0")->text, "Abe");

        dialog.OnOK();
        // Abe's influence is 1 and the choice stores 2, one higher. Code that reads this list must
        // allow for that offset.
        EXPECT_EQ(choice.humanRulers, std::vector<uint8_t>{2});
        EXPECT_EQ(choice.rulerGenerals, std::vector<int32_t>{101}) << "his general, for his face tile";
        EXPECT_EQ(highlighted, (std::vector<int32_t>{-1, 11, -1})) << "the map's highlight goes with the dialog";
        EXPECT_FALSE(info.visible) << "the panel goes with the dialog";
        // Closes the dialog while the test's hooks are still installed.
        dialog.CloseImmediately();
    }
    // Restored after the block has ended: the list buffers came from KunshuAllocate and must be
    // given back through KunshuRelease, not through the program's own hook.
    orvik_plume::SetAppMemoryHooks(programHooks);
}

// A faces grid of two lines of three tiles on the confirmation's slot: each tile a text box (its one text
// cell below it) and the face picture.
void AddConfirmKingsGrid(FakeFrameworkHost& host) {
    FakeLayout& layout = host.layouts[103];
    // The window pane is added just when it's missing, so the grid can stand alone or be put on
    // top of AddConfirmLayout.
    if (layout.Find("WndBase") == nullptr)
        layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 640, 480});
    layout.Add("CGNLIST_KING", "WndBase", PANE_KIND_NULL, {20, 250, 620, 370});
    // The remainder gives the column and the quotient the line: tile 4 is at x 20 + 1 * 200 = 220
    // and y 250 + 1 * 60 = 310.
    for (int k = 0; k < 6; ++k) {
        const std::string tile = "CGNLIST_ROW_00" + std::to_string(k);
        const int x = 20 + (k % 3) * 200;
        const int y = 250 + (k / 3) * 60;
        layout.Add(tile.c_str(), "CGNLIST_KING", PANE_KIND_PICTURE, {x, y, x + 190, y + 52})
            .Add((tile + "_TXT").c_str(), tile.c_str(), PANE_KIND_TEXT, {x + 50, y, x + 190, y + 52})
            .Add((tile + "_TXT_0").c_str(), (tile + "_TXT").c_str(), PANE_KIND_TEXT, {x + 50, y, x + 190, y + 52})
            .Add((tile + "_FACE").c_str(), tile.c_str(), PANE_KIND_PICTURE, {x, y, x + 42, y + 52});
    }
}

// A host that records the general whose face each picture pane was given.
class FaceTileHost : public FakeFrameworkHost, public orvik_plume::IListTextServices {
public:
    using FakeFrameworkHost::FakeFrameworkHost;
    // One unit per byte makes text widths predictable without a font.
    int32_t MeasureTextWidth(int32_t, const char*, const char* text) override {
        return static_cast<int32_t>(std::string(text).size());
    }
    bool GetRulerColour(int32_t, uint32_t*) override { return false; }
    int32_t GetInfluencePalette(int32_t) override { return kNoPalette; }
    // Keeps the last general given to each pane, so after a sort the map shows the present faces,
    // not the earlier ones.
    void ShowGeneralFace(int32_t slot, const char* pane, int32_t general) override {
        EXPECT_EQ(slot, 103);
        faces[pane] = general;
    }
    // Reading a missing pane with square brackets would insert it with 0; use count to test that a
    // pane got no face.
    std::map<std::string, int32_t> faces;
};

// A dialog on the confirmation's slot with only the rulers' tiles bound.
class KingsGridDialog : public CDialog {
public:
    // The table names the grid and nothing else, so the dialog can be built on a layout without
    // buttons or labels.
    KingsGridDialog() : CDialog(103, 0) { SetDlgItemIdList(kIds, 1); }
    // UpdateData runs this exchange, which ties the control to its panes with room for 1024 tiles.
    // Until then the list is unbound.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_CGNListCtrl(pDX, CTitleConfirmDialog::kKingsId, &kings, 1024);
    }
    CInitGeneralCGListCtrl kings;

private:
    static constexpr SDlgItemId kIds[] = {{"CGNLIST_KING", CTitleConfirmDialog::kKingsId}};
};

// Reads the names in tile order, empty tiles included. The count must not exceed the six tiles of
// the grid, since the found pane is used without a check.
std::vector<std::string> TileNames(FakeLayout& layout, int count) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k)
        names.push_back(layout.Find(("CGNLIST_ROW_00" + std::to_string(k) + "_TXT_0").c_str())->text);
    return names;
}

// The row number is the ruler's place in the initial order, which SortInitialOrder goes back to.
SInitGeneralRow KingRow(int32_t row, int32_t general, const char* name) {
    SInitGeneralRow king;
    king.row = row;
    king.general = general;
    king.name = name;
    return king;
}

// Checks the comparison on its own, then a bound grid where sorting has to move names and faces
// together.
TEST(InitGeneralListTest, RowsCompareByNameBytesOrRowNumberAndTheSameHeaderTurnsTheOrderRound) {
    using L = CInitGeneralCGListCtrl;
    // Row numbers and names disagree, Abe being row 2 and Cyr row 0, so a comparison by the wrong
    // field shows. The two Cyr rows tie by name but not by row number.
    const SInitGeneralRow abe = KingRow(2, 10, "Abe");
    const SInitGeneralRow cyr = KingRow(0, 30, "Cyr");
    const SInitGeneralRow cyrToo = KingRow(1, 31, "Cyr");
    const SInitGeneralRow lower = KingRow(3, 40, "abe");  // byte-wise: upper case first
    // The bytes must be compared as unsigned: 0x82 is 130, above the 97 of a lower case a, but as
    // a signed char it would be negative and sort first.
    const SInitGeneralRow high = KingRow(4, 41, "\x82\xa0");  // a Shift-JIS lead byte sorts after ASCII
    // Descending turns the name order round but not the initial order, which gives 1 for Abe and
    // Cyr both ways. A kind the list doesn't know gives 0.
    struct Case {
        const SInitGeneralRow* first;
        const SInitGeneralRow* second;
        int32_t kind;
        bool descending;
        int order;
    } cases[] = {
        {&abe, &cyr, L::KIND_NAME, false, -1},      {&abe, &cyr, L::KIND_NAME, true, 1},
        {&cyr, &cyrToo, L::KIND_NAME, false, 0},    {&cyr, &cyrToo, L::KIND_NAME, true, 0},
        {&lower, &abe, L::KIND_NAME, false, 1},     {&high, &lower, L::KIND_NAME, false, 1},
        {&abe, &cyr, L::kInitialOrder, false, 1},   {&cyr, &cyrToo, L::kInitialOrder, false, -1},
        {&abe, &cyr, L::kInitialOrder, true, 1},    {&abe, &cyr, 2, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::Compare(*c.first, *c.second, c.kind, c.descending), c.order)
            << c.first->name << " " << c.second->name << " kind " << c.kind << " descending " << c.descending;

    // The program's own hooks (a test of the game heap may have installed them) come back afterwards.
    const orvik_plume::SAppMemoryHooks programHooks =
        orvik_plume::SetAppMemoryHooks({&KunshuAllocate, &KunshuRelease});
    {
        platform::testing::ScopedTestClock clock;
        FaceTileHost host(&clock);
        AddConfirmKingsGrid(host);
        KingsGridDialog dialog;
        // This dialog is left unbuilt, to try a header click on a list without panes.
        KingsGridDialog other;
        // The order matters: BuildItems makes the controls from the layout, UpdateData binds the
        // grid to them, and columns and rulers come after that.
        ASSERT_TRUE(dialog.BuildItems());
        ASSERT_TRUE(dialog.UpdateData(false));
        ASSERT_TRUE(dialog.kings.IsBound());
        // A single column makes header 0 the one valid click below.
        const int32_t kinds[] = {L::KIND_NAME};
        dialog.kings.SetColumns(kinds, 1);
        // A general of -1 is refused and takes up no tile, as the count of 0 confirms.
        EXPECT_FALSE(dialog.kings.AddRuler(KingRow(0, -1, "Nobody"))) << "a ruler without a general";
        EXPECT_EQ(dialog.kings.GetItemCount(), 0);
        for (const SInitGeneralRow& king : {KingRow(0, 30, "Cyr"), KingRow(1, 10, "Abe"), KingRow(2, 20, "Bram")})
            EXPECT_TRUE(dialog.kings.AddRuler(king)) << king.name;
        FakeLayout& layout = host.layouts[103];
        // Rulers are shown in the order they were added, and the tile after the last one has empty
        // text.
        EXPECT_EQ(TileNames(layout, 4), (std::vector<std::string>{"Cyr", "Abe", "Bram", ""}));
        EXPECT_EQ(host.faces["CGNLIST_ROW_001_FACE"], 10) << "a tile shows its general's face";

        // The name header: ascending, again the other way round; the initial order by row number; the
        // direction is one for every list of the class.
        EXPECT_FALSE(dialog.kings.OnHeaderClick(1));
        EXPECT_FALSE(dialog.kings.OnHeaderClick(-1));
        EXPECT_FALSE(dialog.kings.OnHeaderClick(999)) << "no check-all column";
        ASSERT_TRUE(dialog.kings.OnHeaderClick(0));
        EXPECT_FALSE(L::IsDescending());
        EXPECT_EQ(TileNames(layout, 3), (std::vector<std::string>{"Abe", "Bram", "Cyr"}));
        EXPECT_EQ(host.faces["CGNLIST_ROW_000_FACE"], 10) << "the faces move with their tiles";
        EXPECT_EQ(host.faces["CGNLIST_ROW_002_FACE"], 30);
        ASSERT_TRUE(dialog.kings.OnHeaderClick(0));
        EXPECT_TRUE(L::IsDescending());
        EXPECT_EQ(TileNames(layout, 3), (std::vector<std::string>{"Cyr", "Bram", "Abe"}));
        // GetRow counts by the present order on screen, so position 0 is Cyr after the descending
        // sort; a position past the last ruler gives null.
        EXPECT_EQ(dialog.kings.GetRow(0)->general, 30);
        EXPECT_EQ(dialog.kings.GetRow(3), nullptr);
        EXPECT_FALSE(other.kings.OnHeaderClick(0)) << "unbound: no columns";
        // Goes back to row numbers 0, 1, 2 even though the direction is still descending.
        dialog.kings.SortInitialOrder();
        EXPECT_EQ(TileNames(layout, 3), (std::vector<std::string>{"Cyr", "Abe", "Bram"}));
        // The return to the initial order left the remembered column and direction alone, so this
        // click counts as a repeat and goes from descending to ascending.
        ASSERT_TRUE(dialog.kings.OnHeaderClick(0));
        EXPECT_FALSE(L::IsDescending()) << "the third click on the same header turns it round again";
        // Removing the rulers empties the grid but keeps it bound; it's DeleteItems that undoes
        // the binding.
        dialog.kings.DeleteAllRulers();
        EXPECT_EQ(dialog.kings.GetItemCount(), 0);
        EXPECT_EQ(dialog.kings.GetRow(0), nullptr);
        dialog.DeleteItems();
        EXPECT_FALSE(dialog.kings.IsBound());
    }
    orvik_plume::SetAppMemoryHooks(programHooks);
}

// The dialog opened without its modal loop, so that the test reads its tiles.
struct OpenConfirmDialog : CTitleConfirmDialog {
    using CTitleConfirmDialog::CTitleConfirmDialog;
    using CDialog::Create;
};

// Opens the whole confirmation with its grid and checks that the names and generals of the choice,
// two parallel lists, meet on the same tile.
TEST(TitleConfirmDialogTest, ShowsOneFaceTilePerChosenRulerInTheOrderChosen) {
    // The program's own hooks (a test of the game heap may have installed them) come back afterwards.
    const orvik_plume::SAppMemoryHooks programHooks =
        orvik_plume::SetAppMemoryHooks({&KunshuAllocate, &KunshuRelease});
    {
        platform::testing::ScopedTestClock clock;
        FaceTileHost host(&clock);
        AddConfirmLayout(host);
        // Follows AddConfirmLayout on the same slot, so the grid hangs under the window that is
        // already there.
        AddConfirmKingsGrid(host);
        SNewGameChoice choice;
        choice.scenarioName = "Demo";
        // Neither the names nor the generals are in sorted order, so a dialog that sorted its
        // tiles on opening would fail the check.
        choice.rulerNames = {"Ivo", "Aldric", "Bertil", "Edda"};
        choice.rulerGenerals = {7, 3, 12, 5};
        // The callbacks can be null here because no button is clicked.
        OpenConfirmDialog dialog(choice, nullptr, nullptr);
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(dialog.Kings().IsBound());
        EXPECT_EQ(dialog.Kings().GetItemCount(), 4);
        FakeLayout& layout = host.layouts[103];
        // A fifth tile is read as well, to show that the four rulers don't spill over or repeat.
        EXPECT_EQ(TileNames(layout, 5), (std::vector<std::string>{"Ivo", "Aldric", "Bertil", "Edda", ""}));
        const int32_t faces[] = {7, 3, 12, 5};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(host.faces["CGNLIST_ROW_00" + std::to_string(k) + "_FACE"], faces[k]) << k;
        // Asks with count because a lookup by square brackets would create the very entry whose
        // absence is checked.
        EXPECT_EQ(host.faces.count("CGNLIST_ROW_004_FACE"), 0u);
        EXPECT_EQ(layout.Find("CGNLIST_ROW_004_FACE")->texture, uint32_t(kEmptyFaceTilePicture))
            << "an empty tile shows the empty face";
        // The dialog is closed and destroyed inside the block, so its list memory is released
        // while the test's hooks still apply.
        dialog.CloseImmediately();
    }
    orvik_plume::SetAppMemoryHooks(programHooks);
}

}  // namespace
