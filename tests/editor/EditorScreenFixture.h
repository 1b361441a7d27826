#pragma once
// What the editor's screen tests share: the game heap the editor's records live in, the screens through the
// UI driver, the pane screen the editor's panes are reached through, an editor data source with no files
// behind it, and the demo scenario unpacked into the editor's copy.
#include "app/PresentedFrame.h"
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "data/CScenarioImage.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioResources.h"
#include "e2e/FramePng.h"
#include "editor/kit/IEditorData.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/ime/SdlTextInputService.h"
#include "support/UiDriver.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor_test {

// The editor's files: the built-in scenario is what the test put into the scenario copy; no file is written.
class CStubEditorData : public IEditorData {
public:
    bool ListScenarios(std::vector<SScenarioListEntry>&) override { return true; }
    bool LoadBuiltInScenario(int32_t) override { return true; }
    bool LoadUserScenario(const std::string&) override { return false; }
    bool StartScenarioSave(const std::string&) override { return false; }
    bool IsSaveBusy() override { return false; }
    bool GetSaveResult() override { return true; }
    bool DeleteUserScenario(const std::string&) override { return false; }
    uint64_t CurrentUserId() override { return 1; }
    std::string NewScenarioFileName() override { return "ScnData_test.dat"; }
    bool ResetRunningGameTables() override { return true; }
};

// Counts the writes of the registered-general store, which always succeed.
class CountingEditorData : public CStubEditorData {
public:
    bool WriteRegisteredGenerals() override {
        ++writes;
        return true;
    }
    int writes = 0;
};

class EditorScreenFixture : public ::testing::Test {
protected:
    // With an image cache, the screens serve its pictures (thumbnails, previews) as the program's do.
    explicit EditorScreenFixture(IImageCacheService* imageCache = nullptr) : ui(16, imageCache) {}

    // The game heap, the screens and the pane screen; from SetUp (a failure ends it).
    void StartScreens(size_t heapBytes = size_t{8} << 20) {
        heap.resize(heapBytes / sizeof(uint64_t));
        GetAppHeapManager()->GetGameHeap().Init(reinterpret_cast<uint8_t*>(heap.data()), heap.size() * sizeof(uint64_t));
        ASSERT_TRUE(ui.Started()) << ui.Error();
        paneScreen = std::make_unique<CScreenPaneScreen>(ui.Screens());
        orvik_plume::SetPaneScreen(paneScreen.get());
    }
    // The demo data's first scenario in the editor's copy, the game tables cleared first.
    static void LoadDemoScenario() {
        auto image = std::make_unique<CScenarioImage>();
        ASSERT_TRUE(LoadScenarioResource(1, *image));
        ClearGameTables();
        ASSERT_EQ(UnpackIntoScenarioCopy(*image), EImageFault::None);
    }
    void StopScreens() {
        platform::ime::SetTextInputService(nullptr);
        orvik_plume::SetPaneScreen(nullptr);
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
    }
    // With KV_SCREEN_PNG_DIR set, the screen as it is now (`frame` runs one frame of the view), to be looked at.
    void KeepScreen(const char* name, const std::function<void()>& frame) {
        if (std::getenv("KV_SCREEN_PNG_DIR") == nullptr)
            return;
        const std::vector<uint32_t> pixels = test_support::ReadPresentedFrame(ui.Screens(), frame, 3000);
        test_support::WriteFramePng(name, pixels, 1280, 720);
    }
    // Where the battle map's hexes lie on the screen (from the top of the highest to the foot of the lowest),
    // and the editor's title band and message line around them: the map shows whole between the two.
    void ExpectBattleMapBetweenTitleAndMessage() {
        SPaneRect hexes{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int32_t hex = 0; hex < 13 * 12; ++hex) {
            char name[16];
            std::snprintf(name, sizeof name, "CHIP_%03d", hex);
            SPaneRect chip;
            ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_BTLMAP, name, &chip)) << name;
            hexes.top = std::min(hexes.top, chip.top);
            hexes.bottom = std::max(hexes.bottom, chip.bottom);
        }
        SPaneRect title;
        SPaneRect message;
        ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_BG, "BG_TOP", &title));
        ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_BATTLEMAP_MSG, "MSG_BASE", &message));
        ASSERT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_BG));
        ASSERT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_BATTLEMAP_MSG));
        EXPECT_GE(hexes.top, title.bottom) << "the top hex row lies below the title band";
        EXPECT_LE(hexes.bottom, message.top) << "the bottom hex row lies above the message line";
    }
    // From now on each common notice is noted once as it comes up (its text) and clicked away; a yes/no
    // question is answered Yes.
    void NoteNoticesAnsweringYes(std::vector<std::string>& notices) {
        ui.onFrame = [this, &notices, noticeUp = false](int) mutable {
            const bool shown = ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot);
            if (shown && !noticeUp)
                notices.push_back(ui.PaneText(CCommonNotifyMessageDialog::kSlot, "TEXT_COMMON"));
            noticeUp = shown;
            if (ui.InputPending())
                return;
            if (ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
                ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
            else if (shown)
                ui.ClickAt(8, 8);
        };
    }
    // SDL's text input in place, as the program has it, for the tests that type into a box.
    void UseTextInput() { platform::ime::SetTextInputService(&textInput); }
    bool Typing() const { return textInput.GetTarget() != nullptr; }
    // Types at the end of a box's text as a user does: a click on it, End, the text, Return (or, with
    // `rightClickEnds`, a right click on the box); `frame` runs one frame of the view until the typing has ended.
    void TypeIntoBox(int32_t slot, const char* box, const char* utf8, const std::function<void()>& frame,
                     bool rightClickEnds = false) {
        int stage = 0;
        ui.onFrame = [&](int count) {
            if (ui.InputPending() || count % 4 != 0)
                return;
            if (stage == 0 && !Typing() && ui.ClickPane(slot, box)) {
                stage = 1;
            } else if (stage == 1 && Typing()) {
                ui.TypeKey(SDL_SCANCODE_END);
                stage = 2;
            } else if (stage == 2) {
                ui.PushText(utf8);
                stage = 3;
            } else if (stage == 3) {
                int32_t x = 0;
                int32_t y = 0;
                if (!rightClickEnds)
                    ui.TypeKey(SDL_SCANCODE_RETURN);
                else if (ui.PaneCentre(slot, box, &x, &y))
                    ui.RightClickAt(x, y);
                stage = 4;
            }
        };
        for (int i = 0; i < 400 && !(stage == 4 && !Typing() && !ui.InputPending()); ++i)
            frame();
        frame();
        ui.onFrame = nullptr;
        EXPECT_EQ(stage, 4) << box;
        EXPECT_FALSE(Typing()) << box;
    }
    // A left-button event or a pointer move (with the button held or not) into SDL's queue, read with the
    // next frame: a drag as a hand makes it, one step at a time.
    void PushPointer(uint32_t type, int32_t x, int32_t y, bool held) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = ui.WindowId();
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        } else {
            event.button.windowID = ui.WindowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    std::vector<uint64_t> heap;
    test_support::UiDriver ui;
    std::unique_ptr<CScreenPaneScreen> paneScreen;
    platform::ime::SdlTextInputService textInput;
};

}  // namespace editor_test
