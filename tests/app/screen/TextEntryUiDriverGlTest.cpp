// A Japanese name typed into an edit on the real screen stack: the click, the composition, the result and
// Enter all go through SDL's event queue, and the text input's sprites borrow the panes of its own slot.
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/PanePool.h"
#include "platform/ime/SdlTextInputService.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

using namespace orvik_plume;

constexpr int32_t kEntrySlot = LAYOUT_EDIT_ANYNAME_1;
// The same four characters that are pushed as UTF-8 below, here in two bytes each, the form in
// which the panes return their text. The comparison therefore also covers the conversion.
const char* const kKanjiName = "\x8E\x44\x95\x63\x8B\x4D\x90\xB7";

class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(kEntrySlot, 0) {}
    bool OnInitDialog() override {
        if (!CDialog::OnInitDialog())
            return false;
        edit = static_cast<CDlgItemEdit*>(GetItemByPaneName("ED_NAME"));
        if (edit != nullptr)
            edit->SetInputModeName(true);
        return true;
    }
    // This is the class's only way of closing with IDOK, so the DoModal result below shows that
    // the edit reported its change.
    void OnEditChange(int32_t) override { EndDialog(IDOK); }
    CDlgItemEdit* edit = nullptr;
};

// Whether one of the text input's pool text panes shows the text.
bool PoolShows(test_support::UiDriver& ui, const std::string& text) {
    char name[16];
    for (int i = 0; i < kPoolPaneCount; ++i) {
        std::snprintf(name, sizeof(name), "TB_%04d", i);
        // Visibility is tested first, so text left on a hidden pane does not count.
        if (ui.IsPaneVisible(LAYOUT_EDIT_TEXT_INPUT, name) && ui.PaneText(LAYOUT_EDIT_TEXT_INPUT, name) == text)
            return true;
    }
    return false;
}

TEST(TextEntryUiDriverGlTest, JapaneseNameTypedThroughSdlEventsReachesTheEdit) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenPaneScreen paneScreen(ui.Screens());
    // The pane screen and the text input service are installed globally but live on this test's
    // stack. They must be in place before the dialog runs and are unset at the end, before they
    // are destroyed.
    SetPaneScreen(&paneScreen);
    platform::ime::SdlTextInputService service;
    platform::ime::SetTextInputService(&service);

    // The event is zeroed and the copy stops one byte short of the array, so the text stays
    // terminated. The six kana take 18 bytes, which fits SDL's 32-byte field.
    auto pushText = [&](uint32_t type, const char* utf8) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTEDITING) {
            event.edit.windowID = ui.WindowId();
            std::strncpy(event.edit.text, utf8, sizeof(event.edit.text) - 1);
            event.edit.start = 2;
        } else {
            event.text.windowID = ui.WindowId();
            std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        }
        SDL_PushEvent(&event);
    };

    int step = 0;
    bool shownWhileRunning = false;
    bool inputModeOpen = false;
    // DoModal blocks until the dialog ends, so the typing is scripted from this frame callback.
    ui.onFrame = [&](int frame) {
        // Recording a failure would not leave the modal loop; the exception is what gets out of a
        // dialog that never closes.
        if (frame > 400) {
            ADD_FAILURE() << "the name was not entered";
            ThrowUserException();
        }
        if (frame == 1) {
            ASSERT_TRUE(ui.ClickPane(kEntrySlot, "ED_NAME"));
            return;
        }
        // A step runs only when an edit is receiving text and earlier input has been consumed, so
        // the steps follow the program's progress and not fixed frame numbers.
        if (service.GetTarget() == nullptr || ui.InputPending())
            return;
        switch (step++) {
        case 0:
            // Read before anything is typed, to catch the mode that the name edit opened with. The
            // result is kept and checked after the dialog has closed.
            inputModeOpen = service.GetMode() == platform::ime::TEXT_INPUT_HIRAGANA;
            pushText(SDL_TEXTEDITING, "おだのぶなが");
            pushText(SDL_TEXTINPUT, "札苗貴盛");
            break;
        case 1:
            // Has to be looked at before Enter, while the text input is still open and its panes
            // are in use.
            shownWhileRunning = PoolShows(ui, kKanjiName);
            ui.TypeKey(SDL_SCANCODE_RETURN);
            break;
        default: break;
        }
    };
    NameDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(inputModeOpen);
    EXPECT_TRUE(shownWhileRunning) << "the typed name shows on a pane of the text input's slot";
    EXPECT_EQ(ui.PaneText(kEntrySlot, "ED_NAME_TXT"), kKanjiName);
    EXPECT_EQ(service.GetTarget(), nullptr);
    EXPECT_EQ(service.RefusedCount(), 0u);

    platform::ime::SetTextInputService(nullptr);
    SetPaneScreen(nullptr);
}

}  // namespace
