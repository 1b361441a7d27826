// The edit item opens the text input over its text pane, which the scripted input method then feeds: the
// text is taken back whatever ends the input.
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/CImeInput.h"
#include "PaneScreenFixture.h"
#include "platform/ime/FakeTextInputService.h"
#include "support/FakeFrameworkHost.h"

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;

constexpr int32_t kSlot = 117;
const std::string kOda = "\x90\x44\x93\x63";

// A dialog with one edit whose text pane is 240 x `height` at (120, 140).
class EditDialog : public CDialog {
public:
    EditDialog() : CDialog(kSlot, 0) {}
    bool OnInitDialog() override {
        if (!CDialog::OnInitDialog()) return false;
        if (configure) configure(static_cast<CDlgItemEdit*>(GetItemByPaneName("ED_NAME")));
        return true;
    }
    std::function<void(CDlgItemEdit*)> configure;
    void OnEditChange(int32_t id) override {
        changes.push_back(id);
        EndDialog(IDOK);
    }
    std::vector<int32_t> changes;
};

class DlgItemEditTest : public PaneScreenTest {
protected:
    void SetUp() override {
        PaneScreenTest::SetUp();
        SetUpPool();
        platform::ime::SetTextInputService(&ime);
    }
    void TearDown() override {
        platform::ime::SetTextInputService(nullptr);
        PaneScreenTest::TearDown();
    }
    void AddEdit(int16_t height, const char* text) {
        // The text input's own layout is loaded and has no panes.
        host.layouts[CImeInput::kSlot];
        host.layouts[kSlot]
            .Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 600, 600})
            .Add("ED_NAME", "WndBase", PANE_KIND_PICTURE, {110, 130, 370, 140 + height})
            .Add("ED_NAME_TXT", "ED_NAME", PANE_KIND_TEXT, {120, 140, 360, 140 + height});
        host.layouts[kSlot].Find("ED_NAME_TXT")->text = text;
        screen.AddLayout(kSlot, {"ED_NAME_TXT"}, 240, height);
        screen.places[screen.FindPane(kSlot, "ED_NAME_TXT")] = {120, 140, 0.0f};
    }
    // Runs the dialog, clicking the edit, with the script run on the given frames of the text input.
    std::string RunEdit(const std::function<void(int)>& script, EditDialog& dialog) {
        host.ClickPane(kSlot, "ED_NAME");
        host.onPump = [&](int pump) {
            if (ime.GetTarget() != nullptr) script(pump);
        };
        dialog.DoModal();
        return host.layouts[kSlot].Find("ED_NAME_TXT")->text;
    }

    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host{&clock};
    platform::ime::FakeTextInputService ime;
};

TEST_F(DlgItemEditTest, LinesFollowThePaneHeight) {
    struct Case {
        int32_t height, lines;
    } cases[] = {{24, 1}, {96, 4}, {66, 3}, {306, 11 > 10 ? 25 : 11}, {400, 25}};
    for (const Case& c : cases) EXPECT_EQ(CDlgItemEdit::LinesForHeight(c.height), c.lines) << c.height;
}

TEST_F(DlgItemEditTest, TypingReplacesTheSelectedTextAndEnterEnds) {
    AddEdit(24, "abc");
    EditDialog dialog;
    bool done = false;
    int32_t mode = -1;
    const std::string text = RunEdit(
        [&](int) {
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
    struct Case {
        const char* mode;
        int32_t imeMode;
        std::string committed;
        std::string kept;
    } cases[] = {
        {"direct", 0, "a1" + kOda + "2", "12"},
        {"name", 1, kOda + "a-", kOda + "a"},
        {"reading", 2, "\xB5" + kOda + "\xC0\xDE", "\xB5\xC0\xDE"},
    };
    for (const Case& c : cases) {
        host.layouts.clear();
        AddEdit(24, "");
        EditDialog dialog;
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
            case 2: ime.Key(0x09); break;
            default: break;
            }
        },
        dialog);
    EXPECT_TRUE(clauseVisible);
    EXPECT_TRUE(candidatesVisible);
    EXPECT_EQ(text, "12");
    EXPECT_EQ(ime.candidateY, 140) << "the input method's window goes to the clause";
}

}  // namespace
}  // namespace orvik_plume_test
