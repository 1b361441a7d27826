/*
 * Builds dialogs from fake layouts and runs them against scripted mouse samples, checking which
 * panes become items, how buttons click, sound and look, and how text moves between panes and
 * variables. A test sets up the layout and the id list first; BuildItems or DoModal then makes the
 * items from the pane names. DoModal works through the queued samples pump by pump, and the onPump
 * hook lets a test look at or change the dialog while it runs. The fake host collects sounds and
 * pane states, which are compared afterwards.
 */
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "platform/base/DebugOutput.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

TEST(DialogItemTest, PrefixesDecideTheKind) {
    struct Case {
        const char* name;
        int32_t kind;
    };
    // The underscore belongs to most prefixes, so BTN alone has no kind, and case matters, as
    // btn_ok shows. Only the start of the name counts: CGNLIST_KING contains NLIST_ but gets its
    // own kind.
    const Case cases[] = {
        {"BTN_OK", DLGITEM_BUTTON},       {"SLIDERBAR", DLGITEM_SLIDER},      {"SLIDER_A", DLGITEM_SLIDER},
        {"SPIN_X", DLGITEM_SPIN},         {"LIST_A", DLGITEM_LISTCTRL},       {"RB_1", DLGITEM_RADIO},
        {"CMB_A", DLGITEM_COMBOBOX},      {"CHK_A", DLGITEM_CHECKBOX},        {"LB_A", DLGITEM_LISTBOX},
        {"ED_NAME", DLGITEM_EDIT},        {"NLIST_X", DLGITEM_NLIST},         {"CGNLIST_KING", DLGITEM_CGNLIST},
        {"TAB_00", DLGITEM_TAB},          {"HINTTEXT_A", DLGITEM_HINTTEXT},   {"btn_ok", -1},
        {"BTN", -1},                      {"TXT_TITLE", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DlgItemKindOfPaneName(c.name), c.kind) << c.name;
}

// Records commands and hover events. A command also ends the dialog with its id, so DoModal
// returns the id of the item that was clicked, and a test in which nothing clicks has to end the
// dialog itself.
class CommandDialog : public CDialog {
public:
    explicit CommandDialog(int32_t slot) : CDialog(slot, 0) {}
    std::vector<int32_t> commands;
    std::vector<std::string> events;
    void OnCommand(int32_t id) override {
        commands.push_back(id);
        EndDialog(id);
    }
    void OnItemMouseEnter(int32_t id) override { events.push_back("enter " + std::to_string(id)); }
    void OnItemMouseLeave(int32_t id) override { events.push_back("leave " + std::to_string(id)); }
};

TEST(DialogItemTest, BuildItemsTakesRootsAndChildrenOfWndBaseAndIdList) {
    // The clock comes before the host, which is given its address and so must not outlive it.
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    FakeLayout& layout = host.layouts[41];
    layout.Add("BTN_ROOT", nullptr, PANE_KIND_PICTURE, {0, 0, 10, 10})
        .Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 300, 300})
        .Add("BTN_OK", "WndBase", PANE_KIND_PICTURE, {10, 10, 50, 30})
        .Add("GROUP", "WndBase", PANE_KIND_NULL, {0, 0, 300, 300})
        .Add("BTN_DEEP", "GROUP", PANE_KIND_PICTURE, {60, 10, 90, 30})
        .Add("AlphaCtrl", nullptr, PANE_KIND_NULL, {0, 0, 300, 300})
        .Add("RB_A", "AlphaCtrl", PANE_KIND_PICTURE, {0, 50, 20, 70})
        .Add("RB_A_TXT", "RB_A", PANE_KIND_TEXT, {0, 50, 20, 70})
        .Add("RB_A_OFF", "RB_A", PANE_KIND_PICTURE, {0, 50, 20, 70})
        .Add("RB_A_ON", "RB_A", PANE_KIND_PICTURE, {0, 50, 20, 70})
        .Add("TXT_PLAIN", "WndBase", PANE_KIND_TEXT, {0, 100, 100, 120});
    // Puts the radio button in a named group, which the built item has to report back.
    layout.groups.push_back({"RADIO", {"RB_A"}});
    // TXT_PLAIN has no prefix that gives it a kind and becomes a plain item only through this
    // list. MISSING names no pane and yields no item.
    static const SDlgItemId ids[] = {{"BTN_OK", 500}, {"TXT_PLAIN", 600}, {"MISSING", 700}};
    CommandDialog dialog(41);
    dialog.SetDlgItemIdList(ids, 3);
    ASSERT_TRUE(dialog.BuildItems());
    std::vector<std::string> names;
    for (int i = 0; i < dialog.GetItemCount(); ++i)
        names.push_back(std::string(dialog.GetItem(i)->GetPaneName()) + ":" + std::to_string(dialog.GetItem(i)->GetId()));
    // Panes outside the id list get id -1. BTN_DEEP is left out although its prefix fits, because
    // its parent GROUP is neither of the containers whose children are taken. The panes below RB_A
    // are parts of that button and not items, even with RB_ in front.
    EXPECT_EQ(names, (std::vector<std::string>{"BTN_ROOT:-1", "BTN_OK:500", "RB_A:-1", "TXT_PLAIN:600"}));
    EXPECT_EQ(dialog.GetDlgItem(600)->GetKind(), DLGITEM_PLAIN);
    EXPECT_EQ(dialog.GetItemByPaneName("RB_A")->GetGroup(), "RADIO");
    // Dialog texts start without a shadow.
    EXPECT_FALSE(layout.Find("TXT_PLAIN")->shadow);
    // Built again: the same items, not a second set.
    ASSERT_TRUE(dialog.BuildItems());
    EXPECT_EQ(dialog.GetItemCount(), 4);
}

TEST(DialogItemTest, MoreThan256ItemsKeepTheDialogClosed) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    FakeLayout& layout = host.layouts[41];
    for (int i = 0; i < 257; ++i)
        layout.Add(("BTN_" + std::to_string(i)).c_str(), nullptr, PANE_KIND_PICTURE, {0, 0, 1, 1});
    CommandDialog dialog(41);
    // With 257 items the build fails, and DoModal returns IDCANCEL before the first pump. Taking
    // away one pane leaves 256, which is still accepted.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(host.pumps, 0);
    layout.panes.pop_back();
    CommandDialog fits(41);
    EXPECT_TRUE(fits.BuildItems());
    EXPECT_EQ(fits.GetItemCount(), 256);
}

// Clicks one button with the given id in the given slot; the sounds and the command that resulted.
struct ClickResult {
    std::vector<int> sounds;
    std::vector<int32_t> commands;
    // What DoModal returned, here the id of the clicked button.
    int result;
};

// Each call has its own clock, host and dialog, so neither sounds nor button state carry over from
// one case to the next. A negative oneShot leaves the button's own sound in place.
ClickResult ClickButton(int32_t slot, int32_t id, int32_t oneShot = -1) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    FakeLayout& layout = host.layouts[slot];
    // Layout texture 900 stands for resource 5, a texture with a button skin, so the button finds
    // its looks.
    layout.textureIndex[900] = 5;
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 300, 300})
        .Add("BTN_X", "WndBase", PANE_KIND_PICTURE, {10, 10, 50, 30}, 900);
    static SDlgItemId ids[1];
    ids[0] = {"BTN_X", id};
    CommandDialog dialog(slot);
    dialog.SetDlgItemIdList(ids, 1);
    // The items are made inside DoModal, so the one-shot sound can be set only once the dialog is
    // running.
    host.onPump = [&](int pump) {
        if (pump == 1 && oneShot >= 0)
            dialog.GetDlgItem(id)->SetClickSound(oneShot);
    };
    // A sample that only hovers comes first. It gives pump 1 the time to set the one-shot sound
    // before the click arrives.
    host.QueueMouse(30, 20);
    host.Click(30, 20);
    ClickResult result;
    result.result = dialog.DoModal();
    result.sounds = host.sounds;
    result.commands = dialog.commands;
    // The first sound is the hover sound of the pointer arriving on the button.
    if (!result.sounds.empty() && result.sounds.front() == kSeHover)
        result.sounds.erase(result.sounds.begin());
    return result;
}

TEST(DialogItemTest, ClickSoundsFollowIdAndSlot) {
    struct Case {
        int32_t slot;
        int32_t id;
        int32_t oneShot;
        std::vector<int> sounds;
        int result;
    };
    // IDCANCEL, IDNO, 101 and ID_WIZBACK sound as cancel and the other ids as decide. The slot can
    // override this for an ordinary id: 36 and 68 are silent and 99 has its own sound, while 62
    // behaves like 41. One-shot 33 replaces the sound, but 71 has no effect and the decide sound
    // plays. The command goes through in every case.
    const Case cases[] = {
        {41, IDOK, -1, {kSeDecide}, IDOK},
        {41, IDCANCEL, -1, {kSeCancel}, IDCANCEL},
        {41, IDNO, -1, {kSeCancel}, IDNO},
        {41, 101, -1, {kSeCancel}, 101},
        {41, ID_WIZBACK, -1, {kSeCancel}, ID_WIZBACK},
        {41, 100, -1, {kSeDecide}, 100},
        {41, ID_WIZNEXT, -1, {kSeDecide}, ID_WIZNEXT},
        {41, 500, -1, {kSeDecide}, 500},
        {36, 500, -1, {}, 500},
        {68, 500, -1, {}, 500},
        {62, 500, -1, {kSeDecide}, 500},
        {99, 500, -1, {kSeTitleClick}, 500},
        {41, 500, 33, {33}, 500},
        {41, 500, 71, {kSeDecide}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " id " << c.id << " one-shot " << c.oneShot);
        const ClickResult result = ClickButton(c.slot, c.id, c.oneShot);
        EXPECT_EQ(result.sounds, c.sounds);
        EXPECT_EQ(result.result, c.result);
    }
}

// A dialog with one button and its text, ready for DoModal. The members depend on their order: the
// host uses the clock, and the dialog is declared last so that it is destroyed before both.
struct ButtonFixture {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host{&clock};
    CommandDialog dialog{41};
    ButtonFixture() {
        FakeLayout& layout = host.layouts[41];
        // The four looks are normal 17, hover 18, pressed 19 and disabled 20; the tests below tell
        // the button's state from these numbers.
        layout.textureIndex[900] = 17;  // the "yes" look: 17 18 19 20
        layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 300, 300})
            .Add("BTN_GO", "WndBase", PANE_KIND_PICTURE, {10, 10, 50, 30}, 900)
            .Add("BTN_GO_TXT", "BTN_GO", PANE_KIND_TEXT, {10, 10, 50, 30});
        static const SDlgItemId ids[] = {{"BTN_GO", 300}};
        dialog.SetDlgItemIdList(ids, 1);
    }
    // The item exists only after the dialog has been built, so this is called from within onPump.
    // The cast holds because the BTN_ prefix makes the item a button.
    CDlgItemButton* Button() { return static_cast<CDlgItemButton*>(dialog.GetDlgItem(300)); }
    uint32_t Texture() { return host.layouts[41].Find("BTN_GO")->texture; }
};

TEST(DialogItemTest, ButtonClicksOnReleaseInsideOnly) {
    ButtonFixture f;
    std::vector<uint32_t> textures;
    std::vector<float> offsets;
    // Takes one reading per pump, so entry n of both lists shows the state after the nth mouse
    // sample.
    f.host.onPump = [&](int) {
        textures.push_back(f.Texture());
        offsets.push_back(f.host.layouts[41].Find("BTN_GO_TXT")->translateX);
    };
    // Press inside, leave, release outside: nothing. Press, leave, come back, release: one click.
    f.host.QueueMouse(30, 20, MOUSE_PRESSED);
    f.host.QueueMouse(200, 200, MOUSE_HELD);
    f.host.QueueMouse(200, 200, MOUSE_RELEASED);
    f.host.QueueMouse(30, 20, MOUSE_PRESSED);
    f.host.QueueMouse(200, 200, MOUSE_HELD);
    f.host.QueueMouse(30, 20, MOUSE_HELD);
    f.host.QueueMouse(30, 20, MOUSE_RELEASED);
    // The release outside ends the first press without a command. In the second gesture the press
    // survives leaving and coming back, and the release inside is the single click.
    EXPECT_EQ(f.dialog.DoModal(), 300);
    EXPECT_EQ(f.dialog.commands, std::vector<int32_t>{300});
    // pressed, normal (outside), normal, pressed, normal, pressed, released (normal)
    EXPECT_EQ(textures, (std::vector<uint32_t>{19, 17, 17, 19, 17, 19, 17}));
    // The text moves one pixel while pressed inside and comes back otherwise.
    EXPECT_EQ(offsets, (std::vector<float>{1, 0, 0, 1, 0, 1, 0}));
    // The press on the button does not make the hover sound; the click does the decide sound.
    EXPECT_EQ(f.host.sounds, std::vector<int>{kSeDecide});
}

// The mouse snapshot lags the window's events. A dialog opened by a click whose release the program handled
// before the snapshot saw it finds the button held at its first read: when the button is already up, that press
// is not the dialog's and its release clicks nothing (a press made once the dialog is up still clicks); when the
// button is still down, the press goes on into the dialog and its release clicks.
TEST(DialogItemTest, AButtonHeldWhenTheDialogOpensIsItsPressOnlyWhileStillDown) {
    // Click adds three samples to the four queued ones, seven in all. With the button still down,
    // the third sample, a release, clicks and leaves 4. With the button already up, that release
    // is ignored and the click comes with the sixth sample, leaving 1.
    const struct {
        bool downNow;
        size_t pendingAtClick;  // samples left when the button clicked
    } cases[] = {{false, 1u}, {true, 4u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downNow);
        ButtonFixture f;
        // The state of the button at this moment, which can differ from the queued samples. The
        // dialog needs both to decide whose press it is.
        f.host.buttonsDownNow[0] = c.downNow;
        f.host.QueueMouse(30, 20, MOUSE_HELD);
        f.host.QueueMouse(30, 20, MOUSE_HELD);  // a snapshot not yet caught up
        f.host.QueueMouse(30, 20, MOUSE_RELEASED);
        f.host.QueueMouse(30, 20, MOUSE_UP);
        f.host.Click(30, 20);
        EXPECT_EQ(f.dialog.DoModal(), 300);
        EXPECT_EQ(f.host.PendingMouse(), c.pendingAtClick);
        EXPECT_EQ(f.dialog.commands, std::vector<int32_t>{300});
    }
}

TEST(DialogItemTest, DisabledButtonReportsHoverButNeverClicks) {
    ButtonFixture f;
    // The button is disabled on the first pump, while the pointer is still elsewhere. Nothing will
    // click, so the hook ends the dialog on pump 8, after the seven queued samples.
    f.host.onPump = [&](int pump) {
        if (pump == 1)
            f.Button()->EnableWindow(false);
        if (pump == 8)
            f.dialog.EndDialog(IDCANCEL);
    };
    f.host.QueueMouse(200, 200);
    f.host.QueueMouse(30, 20, MOUSE_PRESSED);
    f.host.QueueMouse(30, 20, MOUSE_HELD);
    f.host.QueueMouse(30, 20, MOUSE_RELEASED);
    f.host.QueueMouse(30, 20, MOUSE_PRESSED);
    f.host.QueueMouse(30, 20, MOUSE_RELEASED);
    f.host.QueueMouse(200, 200);
    EXPECT_EQ(f.dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(f.dialog.commands.empty());
    // One sound for each of the two presses and none for hovering. The enter and leave events
    // still arrive, so a dialog can react to the pointer over a disabled button.
    EXPECT_EQ(f.host.sounds, (std::vector<int>{kSeDisabledPress, kSeDisabledPress}));
    EXPECT_EQ(f.dialog.events, (std::vector<std::string>{"enter 300", "leave 300"}));
    EXPECT_EQ(f.Texture(), 20u);
}

TEST(DialogItemTest, HoverAndHighlightLockLooks) {
    ButtonFixture f;
    f.host.onPump = [&](int pump) {
        if (pump == 1) {
            EXPECT_EQ(f.Texture(), 18u);  // hover
        }
        if (pump == 2) {
            EXPECT_EQ(f.Texture(), 17u);  // left: normal
            // The lock changes the texture at once, without waiting for the next pump.
            f.Button()->SetHighlightLock(true);
            EXPECT_EQ(f.Texture(), 19u);
        }
        if (pump == 3) {
            EXPECT_EQ(f.Texture(), 19u);  // locked look kept under hover
            f.dialog.EndDialog(IDCANCEL);
        }
    };
    f.host.QueueMouse(30, 20);
    f.host.QueueMouse(200, 200);
    f.host.QueueMouse(30, 20);
    f.dialog.DoModal();
    // The locked look does not stop the hover handling: the third sample still reports an enter
    // and plays the hover sound a second time.
    EXPECT_EQ(f.dialog.events, (std::vector<std::string>{"enter 300", "leave 300", "enter 300"}));
    EXPECT_EQ(f.host.sounds, (std::vector<int>{kSeHover, kSeHover}));
}

TEST(DialogItemTest, SkinLookupPrefersTheNormalTextureRow) {
    struct Case {
        int32_t texture;
        int row;
    };
    // A texture of another state finds its row as well: 5 and 8 both give row 0, and 48 and 51
    // both give row 53. A number found in no row gives -1.
    const Case cases[] = {
        {5, 0}, {8, 0}, {17, 2}, {414, 5}, {504, 15}, {91, 16}, {99, 17}, {192, 23}, {669, 25}, {701, 33},
        {733, 41}, {739, 44}, {48, 53}, {51, 53}, {492, 0}, {9999, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgItemButton::FindSkinRow(c.texture), c.row) << c.texture;
    // Checks a few names by row number, since a row added or lost in the table would shift all
    // those after it.
    EXPECT_STREQ(GetButtonSkin(53).name, "cmn_base_icon_06");
    EXPECT_STREQ(GetButtonSkin(41).name, "edit_menu_com_font_18_00");
    EXPECT_STREQ(GetButtonSkin(22).name, "edit_com_menu_04_00");
}

// A button pane with no texture of its own (drawn in its colours) has no skin to look up and takes row 0
// without a word; one whose texture is in no skin row is reported. An untextured pane's texture number 0
// is no texture: looked up, it named whatever the slot's first texture was (the yes/no box's base, 21).
TEST(DialogItemTest, OnlyATexturedButtonOutsideTheSkinsIsReported) {
    const struct {
        const char* what;
        bool textured;
        int32_t resource;  // what layout texture 0 stands for in the slot
        std::string debug;
        uint32_t pressed;  // the state texture the button then uses
    } cases[] = {
        {"untextured, slot with textures", false, 21, "", 7},
        {"untextured, slot without textures", false, -1, "", 7},
        {"textured, in a skin row", true, 17, "", 19},
        {"textured, in no skin row", true, 21, "RESTEX_ID 21 is unregistered\n", 7},
    };
    for (const auto& c : cases) {
        std::string debug;
        // Debug text goes into this round's string. The sink that was set before is kept so that
        // it can be put back at the end of the round.
        auto previous = platform::SetDebugOutputSink([&debug](std::string_view text) { debug += text; });
        {
            // The inner block destroys dialog and host before the old sink returns, so text
            // written while they are torn down is captured too.
            platform::testing::ScopedTestClock clock;
            FakeFrameworkHost host{&clock};
            CommandDialog dialog{41};
            FakeLayout& layout = host.layouts[41];
            // The number 0 can lead to a real resource. With 21 behind it, the untextured pane
            // must still report nothing, which shows that the number was not looked up.
            layout.textureIndex[0] = c.resource;
            layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 300, 300})
                .Add("BTN_GO", "WndBase", PANE_KIND_PICTURE, {10, 10, 50, 30}, c.textured ? 0 : kNoOwnTexture);
            static const SDlgItemId ids[] = {{"BTN_GO", 300}};
            dialog.SetDlgItemIdList(ids, 1);
            ASSERT_TRUE(dialog.BuildItems()) << c.what;
            auto* button = static_cast<CDlgItemButton*>(dialog.GetDlgItem(300));
            ASSERT_NE(button, nullptr) << c.what;
            // The highlight lock shows the pressed look without any mouse input. That tells which
            // skin row was taken: 19 belongs to the row of 17, and 7 to row 0, the fallback.
            button->SetHighlightLock(true);
            EXPECT_EQ(layout.Find("BTN_GO")->texture, c.pressed) << c.what;
        }
        platform::SetDebugOutputSink(std::move(previous));
        EXPECT_EQ(debug, c.debug) << c.what;
    }
}

TEST(DialogItemTest, DataExchangeMovesTextAndNumbers) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    host.layouts[41].Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 300, 300})
        .Add("TXT_NAME", "WndBase", PANE_KIND_TEXT, {0, 0, 100, 20})
        .Add("TXT_COUNT", "WndBase", PANE_KIND_TEXT, {0, 20, 100, 40});
    static const SDlgItemId ids[] = {{"TXT_NAME", 10}, {"TXT_COUNT", 11}};
    // Ties the panes to the variables. The same function serves both directions, chosen by the
    // argument of UpdateData: false writes the variables to the panes, true reads them back.
    class ExchangeDialog : public CDialog {
    public:
        ExchangeDialog() : CDialog(41, 0) {}
        char name[256] = "Kesh";
        int count = 42;
        void DoDataExchange(CDataExchange* pDX) override {
            DDX_Text(pDX, 10, name);
            DDX_Int(pDX, 11, &count);
            DDX_Int(pDX, 99, &count);  // no such item: nothing
        }
    } dialog;
    dialog.SetDlgItemIdList(ids, 2);
    ASSERT_TRUE(dialog.BuildItems());
    dialog.UpdateData(false);
    EXPECT_EQ(host.layouts[41].Find("TXT_NAME")->text, "Kesh");
    EXPECT_EQ(host.layouts[41].Find("TXT_COUNT")->text, "42");
    // 300 characters do not fit the array of 256. The read keeps 255 and the terminator, and
    // leaves the pane's text as it is.
    host.layouts[41].Find("TXT_NAME")->text = std::string(300, 'x');
    // A number is read from the leading digits, so the words after 17 are ignored.
    host.layouts[41].Find("TXT_COUNT")->text = "17 men";
    dialog.UpdateData(true);
    EXPECT_EQ(std::string(dialog.name), std::string(255, 'x'));
    EXPECT_EQ(dialog.count, 17);
    EXPECT_EQ(dialog.GetDlgItemInt(11), 17);
    // Four bytes hold three characters and the terminator. The return value is the number of
    // characters stored, not the length of the pane's text.
    char small[4];
    EXPECT_EQ(dialog.GetDlgItemText(10, small, sizeof small), 3);
    EXPECT_STREQ(small, "xxx");
}

// A text cut to fit a buffer never ends in the first byte of a two-byte character.
TEST(DialogItemTest, TextGettersCutAtACharacterNotInsideOne) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    host.layouts[41].Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 300, 300})
        .Add("TXT_NAME", "WndBase", PANE_KIND_TEXT, {0, 0, 100, 20})
        .Add("PLAIN", "WndBase", PANE_KIND_TEXT, {0, 20, 100, 40});
    static const SDlgItemId ids[] = {{"TXT_NAME", 10}, {"PLAIN", 12}};
    class ExchangeDialog : public CDialog {
    public:
        ExchangeDialog() : CDialog(41, 0) {}
        char name[256] = {};
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 10, name); }
    } dialog;
    dialog.SetDlgItemIdList(ids, 2);
    ASSERT_TRUE(dialog.BuildItems());
    const std::string kana = "\x82\xA0";  // one two-byte character
    // 254 single bytes, then the character across bytes 254 and 255: 255 bytes fit, the character does not.
    host.layouts[41].Find("TXT_NAME")->text = std::string(254, 'x') + kana;
    // A plain cut at 255 bytes would keep the first half of the last character. The text is
    // shortened to 254 bytes, and the item's own getter below has to give the same result.
    dialog.UpdateData(true);
    EXPECT_EQ(std::string(dialog.name), std::string(254, 'x'));
    char text[256];
    EXPECT_EQ(dialog.GetDlgItem(10)->GetWindowText(text, sizeof text), 254);
    EXPECT_EQ(std::string(text), std::string(254, 'x'));

    // Both texts are longer than the three bytes that fit, but the cut falls differently. After xx
    // the third byte would split the character, so two remain; y and one whole character fill the
    // three bytes exactly.
    host.layouts[41].Find("TXT_NAME")->text = "xx" + kana;
    host.layouts[41].Find("PLAIN")->text = "y" + kana + kana;
    char small[4];
    EXPECT_EQ(dialog.GetDlgItemText(10, small, sizeof small), 2);
    EXPECT_STREQ(small, "xx");
    EXPECT_EQ(dialog.GetDlgItemText(12, small, sizeof small), 3) << "a pane of the id list without an item";
    EXPECT_EQ(std::string(small), "y" + kana);
    // Four bytes fit here, and the fourth would be the first half of the second character, so the
    // result stays at three.
    char five[5];
    EXPECT_EQ(dialog.GetDlgItemText(12, five, sizeof five), 3);
    EXPECT_EQ(std::string(five), "y" + kana);
}

}  // namespace
