// Check box, slider, spin and radio button as their dialog's input pass drives them.
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemCheckBox.h"
#include "orvik_plume/CDlgItemComboBox.h"
#include "orvik_plume/CDlgItemRadioButton.h"
#include "orvik_plume/CDlgItemSlider.h"
#include "orvik_plume/CDlgItemSpin.h"
#include "orvik_plume/CDlgItemTab.h"
#include "PaneScreenFixture.h"
#include "support/FakeFrameworkHost.h"

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;
// The dialog, the host layouts and each Create call share this slot, so it is the key under which
// a test adds panes and later reads them back.
constexpr int32_t kSimpleItemsSlot = 60;

// Records the notifications items send.
class SimpleItemsDialog : public CDialog {
public:
    SimpleItemsDialog() : CDialog(kSimpleItemsSlot, 0) {}
    void OnCommand(int32_t id) override { log.push_back("command " + std::to_string(id)); }
    void OnPosChange(int32_t id, int32_t position) override {
        log.push_back("pos " + std::to_string(id) + " " + std::to_string(position));
    }
    void OnItemWheel(int32_t id, int32_t delta) override {
        log.push_back("wheel " + std::to_string(id) + " " + std::to_string(delta));
    }
    // The item id is dropped from this entry, so a spin shows up as its value alone, such as "spin
    // 6".
    void OnSpinChange(int32_t, int32_t value) override { log.push_back("spin " + std::to_string(value)); }
    void OnItemMouseEnter(int32_t id) override { log.push_back("enter " + std::to_string(id)); }
    // Counted instead of logged, so that hovering does not disturb the exact comparisons of the
    // log.
    void OnItemMouseOver(int32_t) override { ++overs; }
    void OnItemMouseLeave(int32_t id) override { log.push_back("leave " + std::to_string(id)); }
    // Entries stay in order of arrival, a word and then its numbers: "pos 3 5" is item 3 at
    // position 5. Tests mostly compare the whole vector, so one extra, missing or reordered
    // notification fails them.
    std::vector<std::string> log;
    int overs = 0;
};

class SimpleItemsTest : public PaneScreenTest {
protected:
    // Takes the pane's kind from the fake layout, so the two cannot disagree. The pane must be in
    // the layout before this call, because the result of Find is dereferenced at once.
    SPaneInfo Info(const char* name) {
        SPaneInfo info;
        info.name = name;
        info.kind = host.layouts[kSimpleItemsSlot].Find(name)->info.kind;
        return info;
    }
    SMouseSnapshot Mouse(int32_t x, int32_t y, int32_t left, int32_t wheel = 0) {
        SMouseSnapshot mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = left;
        mouse.wheel = wheel;
        return mouse;
    }
    // Hands one frame of mouse state straight to the item instead of going through the dialog's
    // items, so an item need not be added to the dialog to be tested. Each call builds a fresh
    // snapshot; a drag or a repeat that spans several calls is therefore remembered elsewhere than
    // in the mouse data.
    void Input(CDlgItemBase& item, int32_t x, int32_t y, int32_t left, int32_t wheel = 0) {
        SMouseSnapshot mouse = Mouse(x, y, left, wheel);
        item.OnInput(&dialog, &mouse);
    }

    // The clock has to be declared before the host: members are built in declaration order and the
    // host is given the clock's address. They are destroyed in reverse, so the clock also outlives
    // the host.
    platform::testing::ScopedTestClock clock;
    test_support::FakeFrameworkHost host{&clock};
    SimpleItemsDialog dialog;
};

TEST_F(SimpleItemsTest, CheckBoxFlipsOnEachPressAndReportsEach) {
    host.layouts[kSimpleItemsSlot]
        .Add("CHK_A", nullptr, PANE_KIND_PICTURE, {0, 0, 100, 20})
        .Add("CHK_A_TXT", "CHK_A", PANE_KIND_TEXT, {20, 0, 100, 20})
        .Add("CHK_A_OFF", "CHK_A", PANE_KIND_PICTURE, {0, 0, 20, 20})
        .Add("CHK_A_ON", "CHK_A", PANE_KIND_PICTURE, {0, 0, 20, 20});
    CDlgItemCheckBox box;
    ASSERT_TRUE(box.Create(kSimpleItemsSlot, Info("CHK_A"), 7));
    EXPECT_FALSE(box.GetCheck());
    Input(box, 50, 10, MOUSE_PRESSED);
    EXPECT_TRUE(box.GetCheck());
    // A held button must not flip the box. If it did, this frame would uncheck it, the next press
    // would check it again, and the log would hold three commands instead of two.
    Input(box, 50, 10, MOUSE_HELD);
    Input(box, 50, 10, MOUSE_PRESSED);
    EXPECT_FALSE(box.GetCheck());
    EXPECT_EQ(dialog.log, std::vector<std::string>({"command 7", "command 7"}));
    box.EnableWindow(false);
    // The box is unchecked at this point, so this shows that the disabled grey also reaches the
    // part belonging to the other state.
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("CHK_A_ON")->colour, 0xFFC8C8C8u);
    // A missing part: no item.
    host.layouts[kSimpleItemsSlot].Add("CHK_B", nullptr, PANE_KIND_PICTURE, {0, 0, 1, 1});
    CDlgItemCheckBox broken;
    EXPECT_FALSE(broken.Create(kSimpleItemsSlot, Info("CHK_B"), 8));
}

TEST_F(SimpleItemsTest, SliderValuesFromPointsDragAndWheel) {
    host.layouts[kSimpleItemsSlot]
        .Add("SLIDER_V", nullptr, PANE_KIND_PICTURE, {200, 100, 300, 120})
        .Add("SLIDER_V_KNOB", "SLIDER_V", PANE_KIND_PICTURE, {200, 100, 210, 120});
    // The screen fixture gets the same track as the host layout above: origin 200,100 and size 100
    // by 20. A change to one set of numbers needs the same change in the other.
    screen.AddLayout(kSimpleItemsSlot, {"SLIDER_V"}, 100, 20);
    screen.places[screen.FindPane(kSimpleItemsSlot, "SLIDER_V")] = {200, 100, 0.0f};
    // Wherever the layout left the knob, the slider puts it at its start when made, and at its value after.
    host.layouts[kSimpleItemsSlot].Find("SLIDER_V_KNOB")->translateX = 37.0f;
    CDlgItemSlider slider;
    ASSERT_TRUE(slider.Create(kSimpleItemsSlot, Info("SLIDER_V"), 3));
    EXPECT_FLOAT_EQ(host.layouts[kSimpleItemsSlot].Find("SLIDER_V_KNOB")->translateX, 0.0f);
    // Offsets count from the track's left edge, and the values run from 0 to 10. The pairs sit on
    // the borders of the bands: 3 still gives 0, 4 to 13 give 1, and 14 starts 2, so a band is ten
    // pixels wide. Both 95 and 100 give 10, so the far end does not run past the maximum.
    struct Case {
        int32_t local, value;
    } cases[] = {{3, 0}, {4, 1}, {5, 1}, {13, 1}, {14, 2}, {95, 10}, {100, 10}};
    for (const Case& c : cases) EXPECT_EQ(slider.ValueAt(c.local), c.value) << c.local;
    // Screen x 250 is 50 pixels into the track that starts at 200, which is value 5. The knob is
    // then shifted by 50 pixels, ten for each step.
    Input(slider, 250, 110, MOUSE_PRESSED);
    EXPECT_EQ(slider.GetPos(), 5);
    EXPECT_FLOAT_EQ(host.layouts[kSimpleItemsSlot].Find("SLIDER_V_KNOB")->translateX, 50.0f);
    // The knob the track press put under the pointer is held until the release, where it stays.
    EXPECT_TRUE(slider.IsDragging());
    Input(slider, 250, 110, MOUSE_RELEASED);
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_EQ(slider.GetPos(), 5);
    // Drag from the knob: its place follows and the drag ends on release.
    host.layouts[kSimpleItemsSlot].Find("SLIDER_V_KNOB")->rect = {250, 100, 260, 120};
    Input(slider, 255, 110, MOUSE_PRESSED);
    ASSERT_TRUE(slider.IsDragging());
    // Pointers beyond the track are clamped to its ends: 400 lies to the right of 300 and gives
    // 10, and 150 lies to the left of 200 and gives 0. The second one arrives with the release, so
    // the release frame still moves the knob.
    Input(slider, 400, 110, MOUSE_HELD);
    EXPECT_EQ(slider.GetPos(), 10);
    Input(slider, 150, 110, MOUSE_RELEASED);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_FALSE(slider.IsDragging());
    // The pointer is far outside the track and the button is up, yet the wheel is reported with
    // its raw delta. No position entry follows, which leaves the reaction to the dialog.
    Input(slider, 900, 600, MOUSE_UP, -120);
    // There is one position entry for each change of value. The first release left the slider at 5
    // and the second press took hold of the knob, so neither adds one.
    EXPECT_EQ(dialog.log, std::vector<std::string>({"pos 3 5", "pos 3 10", "pos 3 0", "wheel 3 -120"}));
    slider.SetRange(2, 4);
    EXPECT_EQ(slider.GetPos(), 2) << "the position is clamped into a new range";
    // A value outside the range is clamped, not refused: with the range 2 to 4, 99 becomes 4.
    slider.SetPos(99);
    EXPECT_EQ(slider.GetPos(), 4);
    // An empty range has no steps: every point gives its minimum instead of a division by zero.
    slider.SetRange(3, 3);
    EXPECT_EQ(slider.ValueAt(50), 3);
    EXPECT_EQ(slider.GetPos(), 3);
}

TEST_F(SimpleItemsTest, SpinRepeatsAfter500MsThenEvery50AndStopsAtTheLimit) {
    host.layouts[kSimpleItemsSlot]
        .Add("SPIN_N", nullptr, PANE_KIND_PICTURE, {0, 0, 100, 40})
        .Add("SPIN_N_TXT", "SPIN_N", PANE_KIND_TEXT, {0, 0, 80, 40})
        .Add("SPIN_N_UP", "SPIN_N", PANE_KIND_PICTURE, {80, 0, 100, 20})
        .Add("SPIN_N_DOWN", "SPIN_N", PANE_KIND_PICTURE, {80, 20, 100, 40});
    CDlgItemSpin spin;
    ASSERT_TRUE(spin.Create(kSimpleItemsSlot, Info("SPIN_N"), 4));
    // The first set belongs to the up arrow. Its last entry, 13, is the texture expected further
    // down once the value has reached the limit.
    spin.SetArrowTextures({10, 11, 12, 13}, {20, 21, 22, 23});
    // Setting the value from code sends no notification: the log compared at the end begins with
    // "spin 6", not "spin 5".
    spin.SetValue(5);
    // Counted from this press, the steps are: 6 at once, still 6 at 499 ms, 7 at 500, 8 at 550 and
    // 9 at 600. The frame at 610 comes just 10 ms after the last step, so the value stays at 9.
    Input(spin, 90, 10, MOUSE_PRESSED);
    EXPECT_EQ(spin.GetValue(), 6);
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("SPIN_N_TXT")->text, "6");
    clock.Advance(499);
    Input(spin, 90, 10, MOUSE_HELD);
    EXPECT_EQ(spin.GetValue(), 6);
    clock.Advance(1);
    Input(spin, 90, 10, MOUSE_HELD);
    EXPECT_EQ(spin.GetValue(), 7);
    clock.Advance(50);
    Input(spin, 90, 10, MOUSE_HELD);
    clock.Advance(50);
    Input(spin, 90, 10, MOUSE_HELD);
    EXPECT_EQ(spin.GetValue(), 9);
    clock.Advance(10);
    Input(spin, 90, 10, MOUSE_HELD);
    EXPECT_EQ(spin.GetValue(), 9) << "50 ms between repeats";
    // Two long gaps in a row would carry the value past 10 if nothing stopped it. The test sets no
    // range, so 10 is the maximum the spin starts out with.
    clock.Advance(100);
    Input(spin, 90, 10, MOUSE_HELD);
    clock.Advance(100);
    Input(spin, 90, 10, MOUSE_HELD);
    EXPECT_EQ(spin.GetValue(), 10) << "stops at the maximum";
    Input(spin, 90, 10, MOUSE_RELEASED);
    // One more frame with the button up follows the release, so the texture is read from an arrow
    // that is no longer held.
    Input(spin, 90, 10, MOUSE_UP);
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("SPIN_N_UP")->texture, 13u) << "the limit texture";
    Input(spin, 90, 10, MOUSE_PRESSED);
    EXPECT_EQ(spin.GetValue(), 10);
    // The one sound comes from the first press, so the automatic repeats are silent as well.
    EXPECT_EQ(host.sounds, std::vector<int>({0})) << "a press at the limit makes no sound";
    EXPECT_EQ(dialog.log, std::vector<std::string>({"spin 6", "spin 7", "spin 8", "spin 9", "spin 10"}));
}

TEST_F(SimpleItemsTest, RadioSelectUnchecksItsGroupOnlyAndACheckedRadioIgnoresClicks) {
    test_support::FakeLayout& layout = host.layouts[kSimpleItemsSlot];
    const char* names[] = {"RB_A", "RB_B", "RB_C"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = names[i];
        const int32_t top = i * 30;
        layout.Add(names[i], nullptr, PANE_KIND_PICTURE, {0, top, 100, top + 20});
        layout.Add((n + "_TXT").c_str(), names[i], PANE_KIND_TEXT, {20, top, 100, top + 20});
        layout.Add((n + "_OFF").c_str(), names[i], PANE_KIND_PICTURE, {0, top, 20, top + 20});
        layout.Add((n + "_ON").c_str(), names[i], PANE_KIND_PICTURE, {0, top, 20, top + 20});
        // The ON part was added last, so back() is that pane. Hiding it gives the unchecked look;
        // a pane added after it in this loop would be hidden in its place.
        layout.panes.back().visible = false;
    }
    SDlgItemId ids[] = {{"RB_A", 1}, {"RB_B", 2}, {"RB_C", 3}};
    dialog.SetDlgItemIdList(ids, 3);
    auto* a = new CDlgItemRadioButton();
    auto* b = new CDlgItemRadioButton();
    auto* c = new CDlgItemRadioButton();
    ASSERT_TRUE(a->Create(kSimpleItemsSlot, Info("RB_A"), 1));
    ASSERT_TRUE(b->Create(kSimpleItemsSlot, Info("RB_B"), 2));
    ASSERT_TRUE(c->Create(kSimpleItemsSlot, Info("RB_C"), 3));
    a->SetGroup("G1");
    b->SetGroup("G1");
    c->SetGroup("G2");
    // Unlike the items in the other tests, the radios are added to the dialog: a press on the
    // second must uncheck the first, and the dialog is what they have in common.
    ASSERT_TRUE(dialog.AddItem(a));
    ASSERT_TRUE(dialog.AddItem(b));
    ASSERT_TRUE(dialog.AddItem(c));
    // Two radios can be checked at once here because they are in different groups, G1 and G2.
    a->SetCheck(true);
    c->SetCheck(true);
    Input(*b, 50, 40, MOUSE_UP);      // enter
    Input(*b, 50, 40, MOUSE_PRESSED);  // click
    EXPECT_TRUE(b->GetCheck());
    EXPECT_FALSE(a->GetCheck());
    EXPECT_TRUE(c->GetCheck()) << "another group is not touched";
    EXPECT_EQ(host.sounds, std::vector<int>({2, 1})) << "hover, then the click";
    // Checked: clicks do nothing and no hover sound, but over and leave are still reported.
    dialog.log.clear();
    const int overs = dialog.overs;
    // This is the first frame with the pointer over the third radio. Being checked, it sends
    // neither an enter nor a command, but it does count one over. The frame after it lies outside
    // and still gives a leave, so the radio has kept track of the pointer.
    Input(*c, 50, 70, MOUSE_PRESSED);
    Input(*c, 500, 500, MOUSE_UP);
    EXPECT_EQ(dialog.log, std::vector<std::string>({"leave 3"}));
    EXPECT_EQ(dialog.overs, overs + 1);
    EXPECT_EQ(host.sounds.size(), 2u);
}

TEST_F(SimpleItemsTest, SkinnedRadioClicksOnReleaseInsideAndLooksPressedWhileHeld) {
    host.layouts[kSimpleItemsSlot]
        .Add("RB_S", nullptr, PANE_KIND_PICTURE, {0, 0, 100, 20})
        .Add("RB_S_TXT", "RB_S", PANE_KIND_TEXT, {20, 0, 100, 20})
        .Add("RB_S_OFF", "RB_S", PANE_KIND_PICTURE, {0, 0, 20, 20})
        .Add("RB_S_ON", "RB_S", PANE_KIND_PICTURE, {0, 0, 20, 20});
    host.layouts[kSimpleItemsSlot].Find("RB_S_ON")->visible = false;
    CDlgItemRadioButton radio;
    ASSERT_TRUE(radio.Create(kSimpleItemsSlot, Info("RB_S"), 9));
    // Giving a radio textures changes when it clicks: the plain radios of the previous test click
    // on the press, this one on the release. The third texture, 102, is shown while it is held and
    // the fourth, 103, while it is disabled.
    radio.SetTextures(100, 101, 102, 103);
    Input(radio, 50, 10, MOUSE_PRESSED);
    EXPECT_FALSE(radio.GetCheck()) << "no click on the press";
    EXPECT_TRUE(radio.IsPressedOffsetApplied());
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("RB_S_OFF")->texture, 102u);
    EXPECT_FLOAT_EQ(host.layouts[kSimpleItemsSlot].Find("RB_S_TXT")->translateX, 1.0f);
    Input(radio, 50, 10, MOUSE_RELEASED);
    EXPECT_TRUE(radio.GetCheck());
    // Comparing just the last entry keeps the check independent of hover notifications that may
    // come before the command.
    EXPECT_EQ(dialog.log.back(), "command 9");
    SMouseSnapshot mouse = Mouse(0, 0, MOUSE_UP);
    radio.OnDisabledInput(&dialog, &mouse, false);
    // The radio is checked by now, so the disabled texture reaches the OFF part whatever the check
    // state is.
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("RB_S_OFF")->texture, 103u);
}

TEST_F(SimpleItemsTest, EmptyComboGreysBothArrowsAndTabSelectsItself) {
    host.layouts[kSimpleItemsSlot]
        .Add("CMB_A", nullptr, PANE_KIND_PICTURE, {0, 0, 100, 20})
        .Add("CMB_A_TXT", "CMB_A", PANE_KIND_TEXT, {0, 0, 80, 20})
        .Add("CMB_A_UP", "CMB_A", PANE_KIND_PICTURE, {80, 0, 100, 10})
        .Add("CMB_A_DOWN", "CMB_A", PANE_KIND_PICTURE, {80, 10, 100, 20})
        .Add("TAB_A", nullptr, PANE_KIND_PICTURE, {0, 100, 100, 120})
        .Add("TAB_A_LABEL", "TAB_A", PANE_KIND_PICTURE, {0, 100, 100, 120});
    CDlgItemComboBox combo;
    ASSERT_TRUE(combo.Create(kSimpleItemsSlot, Info("CMB_A"), 5));
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("CMB_A_UP")->colour, 0xFFC8C8C8u);
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("CMB_A_DOWN")->colour, 0xFFC8C8C8u);
    // The first press lands on the down arrow and the second on the up arrow. With no entries,
    // neither may move the selection away from -1 or notify the dialog.
    Input(combo, 90, 15, MOUSE_PRESSED);
    Input(combo, 90, 5, MOUSE_PRESSED);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_TRUE(dialog.log.empty());
    CDlgItemTab tab;
    ASSERT_TRUE(tab.Create(kSimpleItemsSlot, Info("TAB_A"), 6));
    Input(tab, 50, 110, MOUSE_UP);
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("TAB_A")->texture, 238u) << "hover";
    Input(tab, 50, 110, MOUSE_PRESSED);
    EXPECT_EQ(dialog.log, std::vector<std::string>({"command 6"}));
    EXPECT_FALSE(tab.IsWindowEnabled()) << "the selected tab is the disabled one";
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("TAB_A_LABEL")->texture, 238u);
    // Since the selected tab is the disabled one, enabling it again is what deselects it. Its
    // texture goes back from 238, shared by hover and selection, to 237.
    tab.EnableWindow(true);
    EXPECT_EQ(host.layouts[kSimpleItemsSlot].Find("TAB_A")->texture, 237u);
}

}  // namespace
}  // namespace orvik_plume_test
