// The settings dialog on the demo layout: the volume buttons are heard at once, the current choices show as
// disabled buttons, and the battles setting is locked while a country is under attack.
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/info/DemoGame.h"
#include "commands/saves/CSettingEnvironmentDialog.h"
#include "game/CRunningGame.h"
#include "game/DemoMessages.h"
#include "game/ScopedMessageTable.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CUserException.h"
#include "app/screen/CScreenManager.h"
#include "engine/scl/CPaneBase.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using commands::CSettingEnvironmentDialog;
using Values = ICommandScreens::SSettingsValues;

constexpr int32_t kSettingsSlot = LAYOUT_SETTING;

// Keeps the volume calls in order, so a test can compare the whole list and catch a call too many
// as well as a wrong value. Off is stored as -1 whatever volume comes with it, which keeps it
// apart from a call with the volume on at 0.
struct RecordingVolumes : commands::ILiveVolumes {
    void ApplyMusic(bool on, int32_t volume10) override { music.push_back(on ? volume10 : -1); }
    void ApplyEffects(bool on, int32_t volume10) override { effects.push_back(on ? volume10 : -1); }
    std::vector<int32_t> music;    // -1: switched off
    std::vector<int32_t> effects;
};

// Each value leaves room for a visible change: music at 9 is one press below the top, and effects
// are off with 6 stored, so a first press must give 1 and not 7.
Values Opening() {
    Values values;
    values.bgmOn = true;
    values.bgmVolume10 = 9;
    values.seOn = false;
    values.seVolume10 = 6;  // off: counts as 0
    values.messageSpeed = 5;
    values.horseSpeed = 2;
    values.horseSpeedNonZero = true;
    values.displaySwitch = false;
    return values;
}

// A missing item counts as disabled, so only a true result shows that the item is there.
bool Enabled(CSettingEnvironmentDialog& dialog, int32_t id) {
    const orvik_plume::CDlgItemBase* item = dialog.GetDlgItem(id);
    return item != nullptr && item->IsWindowEnabled();
}

TEST(SettingsDialogGl, VolumesAreHeardAtOnceAndChoicesKeptUntilYes) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    Values values = Opening();
    RecordingVolumes live;
    // The dialog writes its results into this same object, so the checks after DoModal read them
    // from here. The second argument is the battles lock, open in this test.
    CSettingEnvironmentDialog dialog(values, false, live);
    // Each flag starts at the opposite of what is expected below, so a frame step that never runs
    // fails the test.
    bool addMusicAtTen = true;
    bool reduceEffectsAtZero = true;
    bool commonWaitEnabled = true;
    bool hexOnEnabled = false;
    bool barShown = false;
    // DoModal does not return until the dialog closes, so the presses and the readings have to
    // come from this frame callback. The steps lie 20 frames apart to let each press take effect
    // before the next one.
    ui.onFrame = [&](int frame) {
        if (frame == 10) {
            // These three are read before the first click, so they show the state the dialog
            // opened with.
            commonWaitEnabled = Enabled(dialog, CSettingEnvironmentDialog::ID_WAIT_COMMON);
            hexOnEnabled = Enabled(dialog, CSettingEnvironmentDialog::ID_HEX_ON);
            reduceEffectsAtZero = Enabled(dialog, CSettingEnvironmentDialog::ID_REDUCE_SE);
            ui.ClickPane(kSettingsSlot, "BTN_ADD_BGM");
        }
        if (frame == 30) {
            // The press at frame 10 took the music from 9 to 10, the top of the range, so the
            // button that adds must be disabled by now.
            addMusicAtTen = Enabled(dialog, CSettingEnvironmentDialog::ID_ADD_BGM);
            barShown = ui.IsPaneVisible(kSettingsSlot, "SCROLL_BGM");
            ui.ClickPane(kSettingsSlot, "BTN_ADD_EFFECT");
        }
        if (frame == 50)
            ui.ClickPane(kSettingsSlot, "BTN_WAITING_LONG");
        if (frame == 70)
            ui.ClickPane(kSettingsSlot, "BTN_SPEED_OFF");
        if (frame == 90)
            ui.ClickPane(kSettingsSlot, "BTN_HEX_ON");
        if (frame == 110)
            ui.ClickPane(kSettingsSlot, "BTN_YES");
        // Ends a dialog that none of the presses closed; otherwise the test would hang in DoModal.
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDYES);
    EXPECT_FALSE(commonWaitEnabled) << "the current wait shows as chosen";
    EXPECT_TRUE(hexOnEnabled);
    EXPECT_FALSE(reduceEffectsAtZero) << "effects that are off open at volume 0";
    EXPECT_FALSE(addMusicAtTen);
    EXPECT_TRUE(barShown);
    // One press gives one call: 9 + 1 = 10. Neither opening the dialog nor answering yes may add
    // another. The braces make a list holding the single value 10, not ten elements.
    EXPECT_EQ(live.music, std::vector<int32_t>{10});
    EXPECT_EQ(live.effects, std::vector<int32_t>{1});
    EXPECT_TRUE(values.bgmOn);
    EXPECT_EQ(values.bgmVolume10, 10);
    EXPECT_TRUE(values.seOn);
    // The stored 6 is not picked up again when the effects come back on: they count from 0, and 0
    // + 1 = 1.
    EXPECT_EQ(values.seVolume10, 1);
    EXPECT_EQ(values.messageSpeed, 8);
    EXPECT_EQ(values.horseSpeed, 0);
    // The flag has to follow the speed: switching the speed off sets 2 to 0 and true to false
    // together.
    EXPECT_FALSE(values.horseSpeedNonZero);
    EXPECT_TRUE(values.displaySwitch);
}

TEST(SettingsDialogGl, MusicDownToZeroSwitchesItOff) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    Values values = Opening();
    // One press from the bottom, so a single click reaches 0.
    values.bgmVolume10 = 1;
    RecordingVolumes live;
    CSettingEnvironmentDialog dialog(values, false, live);
    bool barShown = true;
    ui.onFrame = [&](int frame) {
        if (frame == 10)
            ui.ClickPane(kSettingsSlot, "BTN_REDUCE_BGM");
        if (frame == 30) {
            barShown = ui.IsPaneVisible(kSettingsSlot, "SCROLL_BGM");
            ui.ClickPane(kSettingsSlot, "BTN_NO");
        }
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDNO);
    // Reaching 0 is passed on as switched off and not as a volume of 0, which the recorder would
    // have stored as 0.
    EXPECT_EQ(live.music, std::vector<int32_t>{-1});
    // The answer was no, yet the music stays off in the values: a volume change is not taken back
    // by closing the dialog that way.
    EXPECT_FALSE(values.bgmOn);
    EXPECT_FALSE(barShown);
}

TEST(SettingsDialogGl, BattlesSettingIsLockedWhileACountryIsUnderAttack) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    // Short texts make the captions easy to tell apart. The choice in force is put through the
    // pattern 2542, so "hide" in "[%s]" becomes "[hide]", while the other caption stays plain.
    kvtest::ScopedMessageTable table({{1917, "show"}, {1918, "hide"}, {2542, "[%s]"}, {2594, "locked"}});
    ASSERT_TRUE(table.Loaded());
    Values values = Opening();
    RecordingVolumes live;
    CSettingEnvironmentDialog dialog(values, true, live);
    bool onEnabled = true;
    bool offEnabled = true;
    uint8_t alpha = 255;
    std::string onCaption, offCaption, hint;
    ui.onFrame = [&](int frame) {
        if (frame == 10) {
            onEnabled = Enabled(dialog, CSettingEnvironmentDialog::ID_HEX_ON);
            offEnabled = Enabled(dialog, CSettingEnvironmentDialog::ID_HEX_OFF);
            alpha = ui.PaneAlpha(kSettingsSlot, "BTN_HEX_ON");
            onCaption = ui.ShownPaneText(kSettingsSlot, "BTN_HEX_ON_TEXT");
            offCaption = ui.ShownPaneText(kSettingsSlot, "BTN_HEX_OFF_TEXT");
            ui.ClickPane(kSettingsSlot, "BTN_HEX_ON");
        }
        // The click at frame 10 tried the disabled button; this hands the command straight to the
        // dialog, past the button. The setting must hold against both ways.
        if (frame == 30)
            dialog.OnCommand(CSettingEnvironmentDialog::ID_HEX_ON);
        if (frame == 35)
            hint = ui.ShownPaneText(kSettingsSlot, "EXPLAIN_TEXT");
        if (frame == 40)
            ui.ClickPane(kSettingsSlot, "BTN_YES");
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDYES);
    EXPECT_FALSE(onEnabled);
    EXPECT_FALSE(offEnabled);
    EXPECT_EQ(alpha, 165);
    // Both are locked, but only the setting in force is marked as the choice.
    EXPECT_EQ(onCaption, "show");
    EXPECT_EQ(offCaption, "[hide]");
    EXPECT_EQ(hint, "locked") << "pointing at the locked buttons tells why";
    EXPECT_FALSE(values.displaySwitch) << "the battles setting did not change";
}

// A new game on the demo data opens the dialog with its message wait chosen: one row's caption marked. The
// explanation box is empty until the pointer rests on a row's label, shows that row's explanation, and
// empties again when the pointer leaves.
TEST(SettingsDialogGl, ANewDemoGameShowsItsMessageWaitChosenAndARowExplainsItselfUnderThePointer) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    kvtest::ScopedMessageTable table(kvtest::ReadDemoMessagesShiftJis());
    ASSERT_TRUE(table.Loaded());
    const std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    Values values = Opening();
    // Only the message wait comes from the demo game; the other values are still those of Opening.
    values.messageSpeed = game->options.messageWait;
    RecordingVolumes live;
    CSettingEnvironmentDialog dialog(values, false, live, &ui.Screens());
    struct SRow {
        const char* caption;
        uint32_t line;
    };
    const SRow waits[] = {
        {"BTN_WAITING_SHORT_TEXT", 1911}, {"BTN_WAITING_COMMON_TEXT", 1912}, {"BTN_WAITING_LONG_TEXT", 1913}};
    std::vector<std::string> marked;
    // The expected text of two of these is empty, so they start as "-": a reading that never
    // happened cannot pass for an empty box.
    std::string before = "-", under = "-", after = "-", underButton = "-", underOtherRow = "-";
    ui.onFrame = [&](int frame) {
        int32_t x = 0, y = 0;
        if (frame == 10) {
            for (const SRow& row : waits) {
                const std::string shown = ui.ShownPaneText(kSettingsSlot, row.caption);
                const std::string plain = GetMessageText(row.line);
                // A marked caption differs from the plain text but still contains it, as "[hide]"
                // does "hide". This finds the mark without knowing its form, and an empty or
                // unrelated caption is not counted.
                if (shown != plain && shown.find(plain) != std::string::npos)
                    marked.push_back(row.caption);
            }
            before = ui.ShownPaneText(kSettingsSlot, "EXPLAIN_TEXT");
            if (ui.PaneCentre(kSettingsSlot, "HINTTEXT_WAITING", &x, &y))
                ui.MovePointer(x, y);
        }
        // Each step first reads what the move ten frames earlier brought up and only then moves
        // on, so the order within a step matters.
        if (frame == 20) {
            under = ui.ShownPaneText(kSettingsSlot, "EXPLAIN_TEXT");
            // The explanation box itself belongs to no row, so resting there must empty the text.
            if (ui.PaneCentre(kSettingsSlot, "EXPLAIN_BASE", &x, &y))
                ui.MovePointer(x, y);
        }
        if (frame == 30) {
            after = ui.ShownPaneText(kSettingsSlot, "EXPLAIN_TEXT");
            if (ui.PaneCentre(kSettingsSlot, "BTN_SPEED_FAST", &x, &y))
                ui.MovePointer(x, y);
        }
        if (frame == 40) {
            underButton = ui.ShownPaneText(kSettingsSlot, "EXPLAIN_TEXT");
            // The pointer goes from one row's button straight to another's, so the text has to
            // change without an empty stop between them.
            if (ui.PaneCentre(kSettingsSlot, "BTN_REDUCE_BGM", &x, &y))
                ui.MovePointer(x, y);
        }
        if (frame == 50) {
            underOtherRow = ui.ShownPaneText(kSettingsSlot, "EXPLAIN_TEXT");
            ui.ClickPane(kSettingsSlot, "BTN_NO");
        }
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDNO);
    EXPECT_EQ(marked, std::vector<std::string>{"BTN_WAITING_COMMON_TEXT"}) << "the demo game's wait is the common one";
    // A row's buttons explain the row as its label does.
    EXPECT_EQ(underButton, GetMessageText(2371));
    EXPECT_EQ(underOtherRow, GetMessageText(2368));
    EXPECT_EQ(before, "");
    EXPECT_EQ(under, GetMessageText(2370));
    // Without this the comparison above would also hold if both texts were empty.
    EXPECT_NE(under, "");
    EXPECT_EQ(after, "");
}

struct SBar {
    bool shown = false;
    int32_t left = 0, width = 0, height = 0;
};

// If the rectangle cannot be had, the sizes stay 0 and the width checks fail.
SBar ReadBar(test_support::UiDriver& ui, const char* pane) {
    SBar bar;
    SPaneRect rect;
    bar.shown = ui.IsPaneVisible(kSettingsSlot, pane);
    if (ui.Screens().GetPaneRect(kSettingsSlot, pane, &rect)) {
        bar.left = rect.left;
        bar.width = rect.right - rect.left;
        bar.height = rect.bottom - rect.top;
    }
    return bar;
}

// The cover lies in the root layout, not in the settings slot. A missing pane counts as not shown,
// so the final check for false means something only because the cover was seen while the dialog
// was open.
bool CoverShown(test_support::UiDriver& ui) {
    const plume::scl::CPaneBase* cover = ui.Screens().FindPane(LAYOUT_ROOT_LAYOUT, "Cover");
    return cover != nullptr && cover->IsVisible();
}

TEST(SettingsDialogGl, EachVolumeIsOneBarFromItsLeftEndAndTheDialogLiesOnItsCover) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    Values values = Opening();
    values.bgmVolume10 = 4;
    values.seOn = true;
    values.seVolume10 = 10;
    RecordingVolumes live;
    CSettingEnvironmentDialog dialog(values, false, live, &ui.Screens());
    SBar music[2], effects;
    bool coverOpen = false;
    ui.onFrame = [&](int frame) {
        if (frame == 10) {
            music[0] = ReadBar(ui, "SCROLL_BGM");
            effects = ReadBar(ui, "SCROLL_EFFECT");
            coverOpen = CoverShown(ui);
            ui.ClickPane(kSettingsSlot, "BTN_ADD_BGM");
        }
        if (frame == 30) {
            music[1] = ReadBar(ui, "SCROLL_BGM");
            ui.ClickPane(kSettingsSlot, "BTN_NO");
        }
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDNO);
    EXPECT_TRUE(coverOpen);
    EXPECT_FALSE(CoverShown(ui)) << "the cover goes with the dialog";
    // 26 pixels a tenth, 16 high, growing to the right from where it starts.
    EXPECT_TRUE(music[0].shown && music[1].shown && effects.shown);
    // At volume 4 the bar is 4 * 26 = 104 pixels wide, after one press 130, and at the full 10 it
    // is 260.
    EXPECT_EQ(music[0].width, 4 * 26);
    EXPECT_EQ(music[1].width, 5 * 26);
    EXPECT_EQ(effects.width, 10 * 26);
    EXPECT_EQ(music[0].height, 16);
    EXPECT_EQ(music[1].left, music[0].left);
    // Both bars start at the same left edge, though their volumes differ.
    EXPECT_EQ(effects.left, music[0].left);
}

}  // namespace
