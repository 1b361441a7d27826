// The edit item opens the text input over its text pane, which the scripted input method then feeds: the
// text is taken back whatever ends the input.
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/CImeInput.h"
#include "orvik_plume/CPaneScrollBar.h"
#include "PaneScreenFixture.h"
#include "platform/ime/FakeTextInputService.h"
#include "support/FakeFrameworkHost.h"

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;

// The fixture's helpers default to this slot; tests that need another one pass it to both AddEdit
// and RunEdit.
constexpr int32_t kDlgItemEditSlot = 117;
// Four bytes that form two characters of two bytes each, so a cut after an odd number of these
// bytes would split a character.
const std::string kKanjiPair = "\x8E\x44\x95\x63";

// A dialog with one edit whose text pane is 240 x `height` at (120, 140).
class EditDialog : public CDialog {
public:
    EditDialog() : CDialog(kDlgItemEditSlot, 0) {}
    bool OnInitDialog() override {
        if (!CDialog::OnInitDialog()) return false;
        // Runs after the base initialisation, because the edit has to exist before it can be
        // looked up by its pane name.
        if (configure) configure(static_cast<CDlgItemEdit*>(GetItemByPaneName("ED_NAME")));
        return true;
    }
    // Optional: OnInitDialog tests it first, since calling an empty std::function throws.
    std::function<void(CDlgItemEdit*)> configure;
    // Ending the dialog here is what lets DoModal return in RunEdit once the edit reports its
    // text. The ids are kept so that a test can check for exactly one report per input.
    void OnEditChange(int32_t id) override {
        changes.push_back(id);
        EndDialog(IDOK);
    }
    std::vector<int32_t> changes;
};

// The host, recording what the input does to the tweet overlay.
class EditHost : public FakeFrameworkHost {
public:
    using FakeFrameworkHost::FakeFrameworkHost;
    // Records each call in order: false for hide, true for show.
    void ShowTweetButton(bool show) override { tweetShown.push_back(show); }
    std::vector<bool> tweetShown;
};

class DlgItemEditTest : public PaneScreenTest {
protected:
    void SetUp() override {
        PaneScreenTest::SetUp();
        SetUpPool();
        platform::ime::SetTextInputService(&ime);
    }
    // The service pointer is global while the fake is a member of this fixture, so it is cleared
    // here, before the member is destroyed.
    void TearDown() override {
        platform::ime::SetTextInputService(nullptr);
        PaneScreenTest::TearDown();
    }
    void AddEdit(int16_t height, const char* text, int32_t slot = kDlgItemEditSlot) {
        // The text input's own layout is loaded and has no panes.
        host.layouts[CImeInput::kSlot];
        // Rectangles are left, top, right, bottom. The text pane is 360 - 120 = 240 wide and
        // `height` tall, and the picture pane that takes the click reaches 10 further to the left,
        // right and top.
        host.layouts[slot]
            .Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 600, 600})
            .Add("ED_NAME", "WndBase", PANE_KIND_PICTURE, {110, 130, 370, 140 + height})
            .Add("ED_NAME_TXT", "ED_NAME", PANE_KIND_TEXT, {120, 140, 360, 140 + height});
        host.layouts[slot].Find("ED_NAME_TXT")->text = text;
        // The screen fake holds its own copy of the text pane's size and place. They must match
        // the rectangle above, or the input would open somewhere other than where the dialog has
        // its pane.
        screen.AddLayout(slot, {"ED_NAME_TXT"}, 240, height);
        screen.places[screen.FindPane(slot, "ED_NAME_TXT")] = {120, 140, 0.0f};
    }
    // Runs the dialog, clicking the edit, with the script run on the given frames of the text input.
    std::string RunEdit(const std::function<void(int)>& script, CDialog& dialog, int32_t slot = kDlgItemEditSlot) {
        // Queued before the modal loop starts, so the dialog reads this click in its first passes
        // and opens the text input.
        host.ClickPane(slot, "ED_NAME");
        // The hook runs on every frame of the host, but the script only while the text input holds
        // the keyboard. The pump number therefore does not start at the input's first frame, and
        // scripts keep their own step counters. The script is captured by reference, so the hook
        // is valid only during this call and each run installs its own.
        host.onPump = [&](int pump) {
            if (ime.GetTarget() != nullptr) script(pump);
        };
        dialog.DoModal();
        // Read back from the layout's pane, so the tests check what the edit wrote to the dialog,
        // not what the input held.
        return host.layouts[slot].Find("ED_NAME_TXT")->text;
    }

    // Declared before the host, which takes its address on construction.
    platform::testing::ScopedTestClock clock;
    EditHost host{&clock};
    platform::ime::FakeTextInputService ime;
};

TEST_F(DlgItemEditTest, LinesFollowThePaneHeight) {
    struct Case {
        // A height of 66 is 2.75 times the one-line height of 24 and counts as 3 lines. The
        // conditional in the fourth row evaluates to 25, the same count as for 400.
        int32_t height, lines;
    } cases[] = {{24, 1}, {96, 4}, {66, 3}, {306, 11 > 10 ? 25 : 11}, {400, 25}};
    for (const Case& c : cases) EXPECT_EQ(CDlgItemEdit::LinesForHeight(c.height), c.lines) << c.height;
}

TEST_F(DlgItemEditTest, TextCutToTheBufferEndsAtAWholeCharacter) {
    AddEdit(24, ("ab" + kKanjiPair).c_str());
    EditDialog dialog;
    // Builds the items directly, without running the modal loop.
    ASSERT_TRUE(dialog.BuildItems());
    CDlgItemBase* edit = dialog.GetItemByPaneName("ED_NAME");
    ASSERT_NE(edit, nullptr);
    char text[5];
    // The size includes the terminating null. Size 4 leaves 3 bytes, "ab" and half a character, so
    // the half is dropped and 2 is returned. Size 5 leaves 4 bytes, which hold "ab" and the whole
    // first character.
    EXPECT_EQ(edit->GetWindowText(text, 4), 2) << "the first character's second byte does not fit";
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(edit->GetWindowText(text, 5), 4);
    EXPECT_EQ(std::string(text), "ab" + kKanjiPair.substr(0, 2));
}

TEST_F(DlgItemEditTest, TypingReplacesTheSelectedTextAndEnterEnds) {
    AddEdit(24, "abc");
    EditDialog dialog;
    bool done = false;
    int32_t mode = -1;
    const std::string text = RunEdit(
        [&](int) {
            // The script can be called again before the input has closed; the flag keeps the keys
            // from being sent twice.
            if (done) return;
            done = true;
            mode = ime.GetMode();
            ime.Type("Z");
            ime.Type("\r");
        },
        dialog);
    EXPECT_EQ(text, "Z");
    EXPECT_EQ(mode, 0) << "direct mode keeps the input method closed";
    EXPECT_EQ(dialog.changes.size(), 1u);
    EXPECT_EQ(ime.GetTarget(), nullptr) << "the text input let go of the keyboard";
    EXPECT_FALSE(ime.IsOpen());
}

TEST_F(DlgItemEditTest, ModesChooseTheInputMethodAndTheCommitFilter) {
    // From "a1", two double-byte characters and "2", direct mode keeps only "12". Name mode keeps
    // the double-byte characters and the letter but drops the hyphen. Reading mode keeps the three
    // single bytes and drops the double-byte pair between them.
    struct Case {
        const char* mode;
        int32_t imeMode;
        std::string committed;
        std::string kept;
    } cases[] = {
        {"direct", 0, "a1" + kKanjiPair + "2", "12"},
        {"name", 1, kKanjiPair + "a-", kKanjiPair + "a"},
        {"reading", 2, "\xB5" + kKanjiPair + "\xC0\xDE", "\xB5\xC0\xDE"},
    };
    for (const Case& c : cases) {
        // The host is shared by all cases, so the previous case's panes and text are removed
        // first.
        host.layouts.clear();
        AddEdit(24, "");
        EditDialog dialog;
        // Direct mode is what the edit has when neither setter is called. The assertion leaves
        // only this lambda when it fails; the test itself goes on.
        dialog.configure = [&](CDlgItemEdit* edit) {
            ASSERT_NE(edit, nullptr);
            if (std::string(c.mode) == "name") edit->SetInputModeName(true);
            if (std::string(c.mode) == "reading") edit->SetInputModeReading(true);
        };
        int step = 0;
        int32_t mode = -1;
        // A right click ends the input; the text is still taken.
        const std::string text = RunEdit(
            [&](int) {
                switch (step++) {
                case 0:
                    mode = ime.GetMode();
                    ime.Commit(c.committed);
                    break;
                case 1: host.RightClick(5, 5); break;
                default: break;
                }
            },
            dialog);
        EXPECT_EQ(mode, c.imeMode) << c.mode;
        EXPECT_EQ(text, c.kept) << c.mode;
        EXPECT_EQ(dialog.changes.size(), 1u) << c.mode;
    }
}

TEST_F(DlgItemEditTest, CandidatesPageAndClauseIsHighlighted) {
    AddEdit(96, "");
    EditDialog dialog;
    int step = 0;
    bool clauseVisible = false;
    bool candidatesVisible = false;
    const std::string text = RunEdit(
        [&](int) {
            switch (step++) {
            case 0: {
                ime.Compose("\x82\xA8\x82\xBE\x82\xCC", 2, 2, 6);
                platform::ime::SCandidateList list;
                // With 9 candidates to a page, selection 12 falls on the second page, entries 9 to
                // 17. Finding "c12" on a visible pane therefore shows that the list moved to the
                // page of the selection.
                for (int i = 0; i < 25; ++i) list.candidates.push_back("c" + std::to_string(i));
                list.selection = 12;
                list.pageSize = 9;
                ime.SetCandidates(list);
                // The clause box (colour 2) and the list (colour 4) are shown.
                for (auto& [pane, colour] : screen.colours)
                    if (pane->IsVisible() && colour == GetSpriteColour(2)) clauseVisible = true;
                for (auto& [pane, text] : screen.texts)
                    if (pane->IsVisible() && text == "c12") candidatesVisible = true;
                break;
            }
            case 1: ime.Commit("12"); break;
            // This key ends the input, one frame after the commit.
            case 2: ime.Key(0x09); break;
            default: break;
            }
        },
        dialog);
    EXPECT_TRUE(clauseVisible);
    EXPECT_TRUE(candidatesVisible);
    EXPECT_EQ(text, "12");
    // 140 is the top of the text pane as placed by AddEdit.
    EXPECT_EQ(ime.candidateY, 140) << "the input method's window goes to the clause";
}

// A name-editing dialog with one edit: it hands its scroll bar to the input, takes presses left of the edit
// (its own buttons), and runs a script in its per-frame step.
class NameEditor : public CDialog, public IImeInputOwner {
public:
    explicit NameEditor(int32_t slot) : CDialog(slot, 0) { bar.Init(slot, 8.0f, 3); }
    bool OnInitDialog() override {
        if (!CDialog::OnInitDialog()) return false;
        edit = static_cast<CDlgItemEdit*>(GetItemByPaneName("ED_NAME"));
        if (configure) configure(edit);
        return true;
    }
    void OnEditChange(int32_t) override { EndDialog(IDOK); }

    void AttachIme(CImeInput& input) override {
        ++attached;
        // The bar stays a member of this dialog, which outlives the input that runs inside its
        // modal loop.
        input.SetScrollBar(&bar);
    }
    bool OnImeMouseDown(CImeInput&, CDlgItemBase* item, SPoint point) override {
        EXPECT_EQ(item, edit);
        ++presses;
        // True claims the press for the owner, so the input does not take it as a click outside
        // its box. 110 is the left edge of ED_NAME.
        return point.x < 110;
    }
    void OnImeFrame(CImeInput& input, CDlgItemBase* item, SMouseSnapshot* mouse) override {
        EXPECT_EQ(item, edit);
        EXPECT_NE(mouse, nullptr);
        // The count is raised after the script, so the script sees 0 on the input's first frame.
        if (script) script(input, frames);
        ++frames;
    }
    void ShowExFont(bool show) override {
        exFont = show;
        // Keeps each call, including repeats, so a test can compare the whole sequence.
        panel.push_back(show);
    }
    bool IsExFontShown() const override { return exFont; }
    std::string GetExtCharText(int32_t command) const override {
        const int32_t n = command - CImeInput::kCommandExtCharFirst;
        // Circled digits one to ten, then nothing.
        if (n < 0 || n >= 10) return "";
        // Command first + 2 gives the bytes 0x87 0x42, the third character. The cast is needed
        // because an int does not narrow to char inside braces.
        return std::string{'\x87', static_cast<char>(0x40 + n)};
    }

    CPaneScrollBar bar;
    CDlgItemEdit* edit = nullptr;
    std::function<void(CDlgItemEdit*)> configure;
    std::function<void(CImeInput&, int)> script;
    int attached = 0;
    int presses = 0;
    int frames = 0;
    bool exFont = false;
    std::vector<bool> panel;
};

TEST_F(DlgItemEditTest, NameEditorsHookTheInputAndTheirScrollBarScrollsIt) {
    struct Case {
        // The first two slots get the owner's hooks but ignore the bar's position, the next two
        // follow it, and 146 gets no hooks at all.
        int32_t slot;
        bool hooked, scrolled;
    } cases[] = {{143, true, false}, {144, true, false}, {145, true, true}, {162, true, true}, {146, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        host.layouts.clear();
        // Seven lines in a box that shows three.
        AddEdit(96, "a\nb\nc\nd\ne\nf\ng", c.slot);
        NameEditor dialog(c.slot);
        int32_t firstLine = -1;
        int pumpsSeen = 0;
        dialog.script = [&](CImeInput& input, int frame) {
            if (frame == 0) {
                EXPECT_EQ(input.Editor().GetLineCount(), 7);
                EXPECT_EQ(dialog.bar.GetCount(), 7u) << "the input keeps the owner's bar in step";
                dialog.bar.SetPos(3);  // the player drags the bar
            }
            // Read one frame after the bar was moved, which gives the input a frame to pick the
            // position up.
            if (frame == 1) firstLine = input.Editor().GetFirstVisibleLine();
        };
        const std::string text = RunEdit(
            [&](int) {
                // The closing click comes from the host's hook because the owner's script never
                // runs for slot 146. Waiting for the third frame leaves the hooked slots their
                // frames 0 and 1.
                if (++pumpsSeen == 3) host.RightClick(5, 5);
            },
            dialog, c.slot);
        EXPECT_EQ(text, "a\nb\nc\nd\ne\nf\ng");
        EXPECT_EQ(dialog.attached, c.hooked ? 1 : 0);
        EXPECT_EQ(dialog.frames > 0, c.hooked);
        if (c.hooked) {
            EXPECT_EQ(firstLine, c.scrolled ? 3 : 0);
        }
    }
}

TEST_F(DlgItemEditTest, OwnersPressesAndPanelCommandsGoToTheOwner) {
    const std::string circledOne = "\x87\x40", circledThree = "\x87\x42";
    struct Case {
        bool reading;
        // Panel characters pass the same filter as typed ones: name mode keeps both, in the order
        // of the commands, while reading mode drops them.
        std::string kept;
    } cases[] = {{false, "ab" + circledThree + circledOne}, {true, "ab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        host.layouts.clear();
        host.tweetShown.clear();
        AddEdit(24, "ab", 143);
        NameEditor dialog(143);
        dialog.configure = [&](CDlgItemEdit* edit) {
            edit->SetInputModeName(!c.reading);
            edit->SetInputModeReading(c.reading);
        };
        bool tweetHiddenWhileRunning = false;
        dialog.script = [&](CImeInput& input, int frame) {
            switch (frame) {
            case 0:
                // On the first frame the overlay has been hidden once and not shown again; the
                // matching show is checked after the dialog has closed.
                tweetHiddenWhileRunning = host.tweetShown == std::vector<bool>{false};
                // Moves off the initial selection, which the first inserted character would
                // otherwise replace.
                ime.Key(0x23);  // End
                input.OnCommand(CImeInput::kCommandExtCharFirst + 2);
                input.OnCommand(CImeInput::kCommandExtCharFirst);
                input.OnCommand(CImeInput::kCommandExtCharFirst + 50);  // no such character
                // The first id past the end of the character range.
                input.OnCommand(CImeInput::kCommandExtCharFirst + CImeInput::kExtCharCount);
                // The owner's own button: the press left of the box does not end the input.
                host.Click(20, 150);
                break;
            case 4:
                input.OnCommand(CImeInput::kCommandToggleExFont);
                // The press of the next frame is the toggle's own; it does not end the input.
                host.Click(500, 500);
                break;
            case 8:
                // The panel is open from frame 4, so these calls close it, open it and close it
                // again, which gives the sequence true, false, true, false.
                input.OnCommand(CImeInput::kCommandToggleExFont);
                input.OnCommand(CImeInput::kCommandToggleExFont);
                input.OnCommand(CImeInput::kCommandHideExFont);
                break;
            case 10: host.Click(500, 500); break;  // outside the box: ends the input
            // Records the failure and ends the input by key, so that a missed click cannot leave
            // the modal loop running for ever.
            case 40: ADD_FAILURE() << "the click outside did not end the input"; ime.Key(0x09); break;
            default: break;
            }
        };
        // The host's script is empty: everything here is driven from the owner's per-frame hook.
        const std::string text = RunEdit([](int) {}, dialog, 143);
        EXPECT_EQ(text, c.kept);
        EXPECT_EQ(dialog.panel, (std::vector<bool>{true, false, true, false}));
        EXPECT_GE(dialog.presses, 3);
        EXPECT_TRUE(tweetHiddenWhileRunning);
        EXPECT_EQ(host.tweetShown, (std::vector<bool>{false, true}));
    }
}

}  // namespace
}  // namespace orvik_plume_test
