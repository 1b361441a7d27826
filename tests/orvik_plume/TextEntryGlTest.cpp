// A Japanese name typed into an edit through real SDL text events: the composition and the result are
// pushed into SDL's queue and reach the text input through the window's event pump.
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CImeInput.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "PaneScreenFixture.h"
#include "platform/ime/SdlTextInputService.h"
#include "platform/input/InputState.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "support/FakeFrameworkHost.h"
#include "support/HiddenWindowPump.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;
constexpr int32_t kSlot = 117;

// Ends itself with IDOK as soon as the edit reports a change, so DoModal returns once the typed
// name has been taken over.
class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(kSlot, 0) {}
    bool OnInitDialog() override {
        if (!CDialog::OnInitDialog()) return false;
        // The base class has to run first: the edit is looked up by pane name among the dialog's
        // items, and the result is used without a check.
        static_cast<CDlgItemEdit*>(GetItemByPaneName("ED_NAME"))->SetInputModeName(true);
        return true;
    }
    void OnEditChange(int32_t) override { EndDialog(IDOK); }
};

class TextEntryTest : public PaneScreenTest, protected test_support::HiddenWindowPump {
protected:
    void SetUp() override {
        PaneScreenTest::SetUp();
        Open(false);
        // A fatal assertion inside Open leaves just Open, so its failure has to be checked here
        // before the window is used.
        ASSERT_FALSE(HasFatalFailure());
        SetUpPool();
        platform::ime::SetTextInputService(&service);
    }
    void TearDown() override {
        // The service is a member of this fixture, so the registered pointer is cleared before the
        // object goes away.
        platform::ime::SetTextInputService(nullptr);
        PaneScreenTest::TearDown();
    }
    // The event starts out zeroed and each copy stops one byte short of the buffer, so the text
    // stays terminated. SDL copies the event into its queue, which lets it be a local variable.
    void Push(uint32_t type, const char* text, SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTEDITING) {
            event.edit.windowID = win->Id();
            std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
            event.edit.start = 2;
        } else if (type == SDL_TEXTINPUT) {
            event.text.windowID = win->Id();
            std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        } else {
            event.key.windowID = win->Id();
            event.key.keysym.scancode = key;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    platform::ime::SdlTextInputService service;
    platform::testing::ScopedTestClock clock;
    test_support::FakeFrameworkHost host{&clock};
};

TEST_F(TextEntryTest, JapaneseNameTypedThroughSdlTextEvents) {
    host.layouts[CImeInput::kSlot];  // the text input's own layout, without panes
    host.layouts[kSlot]
        .Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 600, 600})
        .Add("ED_NAME", "WndBase", PANE_KIND_PICTURE, {110, 130, 370, 164})
        .Add("ED_NAME_TXT", "ED_NAME", PANE_KIND_TEXT, {120, 140, 360, 164});
    screen.AddLayout(kSlot, {"ED_NAME_TXT"}, 240, 24);
    screen.places[screen.FindPane(kSlot, "ED_NAME_TXT")] = {120, 140, 0.0f};
    host.ClickPane(kSlot, "ED_NAME");
    bool pushed = false;
    host.onPump = [&](int) {
        // Typing has to wait until an edit has become the service's target. The flag then keeps
        // the events from being pushed again on later pumps, while the real pump runs each time.
        if (service.GetTarget() != nullptr && !pushed) {
            pushed = true;
            Push(SDL_TEXTEDITING, "おだのぶなが");
            Push(SDL_TEXTINPUT, "札苗貴盛");
            Push(SDL_KEYDOWN, "", SDL_SCANCODE_RETURN);
        }
        pump->Pump();
    };
    NameDialog dialog;
    dialog.DoModal();
    // The result arrives from SDL as UTF-8 and ends up in the pane with two bytes for each of its
    // four characters. The composition text pushed before it leaves no trace.
    EXPECT_EQ(host.layouts[kSlot].Find("ED_NAME_TXT")->text, "\x8E\x44\x95\x63\x8B\x4D\x90\xB7");
    EXPECT_EQ(service.GetTarget(), nullptr);
}

}  // namespace
}  // namespace orvik_plume_test
