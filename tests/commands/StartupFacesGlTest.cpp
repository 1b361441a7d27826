// The program as it starts on the demo data set shows each general his own face: two generals of the demo
// world, one after the other on the ruler panel's face pane, draw two different pictures. Start-up reads
// the face catalogue that names each face's picture; without it every face would draw the face pack's first.
#include "app/PresentedFrame.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandPanels.h"
#include "data/CArchiveGameDataServices.h"
#include "data/CFaceCatalog.h"
#include "data/FacePictures.h"
#include "e2e/FramePng.h"
#include "platform/window/Window.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Two generals of the demo world (assets/world.txt) and their faces.
struct SShownGeneral {
    uint16_t general;
    uint16_t face;
};
constexpr SShownGeneral kShown[] = {{0, 1}, {1, 2}};
// The ruler selection's info panel, whose still pane shows the ruler under the pointer.
constexpr int32_t kFaceSlot = LAYOUT_SCENARIO_KUNSYU_INFO;
constexpr const char* kFacePane = "cmn_face_still";

class StartupFaceDialogs : public CUnavailableCommonDialogs {
public:
    int AskYesNoApp(const std::string&) override { return IDYES; }
};

// When the start-up screen is made: shows each general's face on the ruler panel in turn and keeps the
// presented frame, then asks the window to close.
class FaceShowingShellScreens : public CPlaceholderShellScreens {
public:
    explicit FaceShowingShellScreens(CScreenManager& screens) : m_screens(screens) {}
    CBaseView* CreateShellView(int viewType) override {
        CBaseView* view = CPlaceholderShellScreens::CreateShellView(viewType);
        if (viewType != VIEW_STARTUP || closing)
            return view;
        for (const SShownGeneral& shown : kShown) {
            m_screens.ShowLayout(kFaceSlot, true, false);
            commands::ShowPanelFace(m_screens, kFaceSlot, kFacePane, shown.general, shown.face);
            cached.push_back(m_screens.GetCachedFace(shown.general) != nullptr);
            // The view change holds redraws back: the display lists are rebuilt here directly.
            m_screens.RebuildDisplayLists();
            m_screens.WaitRootLayoutIdle();
            frames.push_back(test_support::ReadPresentedFrame(m_screens, [] {}));
        }
        faceRectRead = m_screens.GetPaneRect(kFaceSlot, kFacePane, &faceRect);
        m_screens.ShowLayout(kFaceSlot, false, false);
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = GetMainWindowHandle()->PlatformWindow()->Id();
        closing = SDL_PushEvent(&event) == 1;
        return view;
    }

    bool closing = false;
    std::vector<bool> cached;
    std::vector<std::vector<uint32_t>> frames;
    SPaneRect faceRect;
    bool faceRectRead = false;

private:
    CScreenManager& m_screens;
};

TEST(StartupFacesGl, TwoGeneralsOfTheDemoWorldShowTwoDifferentFaces) {
    test_support::ScopedUserHome home;
    // Only start-up may fill the catalogue (another test of this program may have run before).
    GetFaceCatalog().Reset();

    CArchiveGameDataServices data;
    StartupFaceDialogs dialogs;
    CScreenManager screens(
        [&data](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
    // As the program does: faces on panes come from the face catalogue's pictures.
    screens.SetFacePictureReader([](uint16_t face, uint8_t* pixels) { return ReadFacePicture(face, pixels, nullptr); });
    FaceShowingShellScreens shellScreens(screens);
    CShellServices services;
    services.data = &data;
    services.dialogs = &dialogs;
    services.screen = &screens;
    services.shellScreens = &shellScreens;
    test_support::HeadlessProgramPlatform headless;

    EXPECT_EQ(RunProgram(services, headless.platform), 0);
    EXPECT_TRUE(headless.warnings.empty()) << headless.warnings.front();
    ASSERT_TRUE(shellScreens.closing);
    ASSERT_TRUE(shellScreens.faceRectRead);
    ASSERT_EQ(shellScreens.frames.size(), 2u);
    EXPECT_EQ(shellScreens.cached, (std::vector<bool>{true, true})) << "each general's face became a texture";
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    for (const std::vector<uint32_t>& frame : shellScreens.frames)
        ASSERT_EQ(frame.size(), size_t{kWidth} * kHeight);
    if (std::getenv("KV_SCREEN_PNG_DIR") != nullptr) {
        test_support::WriteFramePng("startup_face_general0", shellScreens.frames[0], kWidth, kHeight);
        test_support::WriteFramePng("startup_face_general1", shellScreens.frames[1], kWidth, kHeight);
    }

    // Inside the face pane (its edge left aside): each frame shows a picture there (several colours, where
    // the bare pane is one), and the two faces differ over most of it.
    const SPaneRect& r = shellScreens.faceRect;
    ASSERT_GT(r.right - r.left, 8);
    ASSERT_GT(r.bottom - r.top, 8);
    size_t inside = 0, differing = 0;
    std::set<uint32_t> colours[2];
    for (int y = r.top + 2; y < r.bottom - 2; ++y) {
        for (int x = r.left + 2; x < r.right - 2; ++x) {
            const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
            const uint32_t first = shellScreens.frames[0][at] & 0xFFFFFFu;
            const uint32_t second = shellScreens.frames[1][at] & 0xFFFFFFu;
            ++inside;
            differing += test_support::ColourNear(first, second, 8) ? 0 : 1;
            colours[0].insert(first);
            colours[1].insert(second);
        }
    }
    ASSERT_GT(inside, 0u);
    EXPECT_GE(colours[0].size(), 3u) << "general 0's face is drawn";
    EXPECT_GE(colours[1].size(), 3u) << "general 1's face is drawn";
    EXPECT_GT(differing, inside / 2) << differing << " of " << inside << " pixels differ";
}

}  // namespace
