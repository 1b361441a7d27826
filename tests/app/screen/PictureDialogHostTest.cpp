// Choosing a picture through the shell's host: a windowed screen is left alone; a full-screen one leaves
// full screen for the dialog and goes back, and a switch that fails is not undone.
#include "app/screen/CPictureDialogHost.h"
#include "app/IScreenManager.h"
#include "data/PickImageFile.h"
#include "platform/dialog/FakeFileDialog.h"

#include <gtest/gtest.h>

namespace {

class SwitchingScreen : public CUnavailableScreenManager {
public:
    bool ToggleFullScreen() override {
        ++toggles;
        return switches;
    }
    int toggles = 0;
    bool switches = true;
};

TEST(PictureDialogHost, WindowedPickLeavesTheScreenAlone) {
    SwitchingScreen screen;
    CPictureDialogHost host(screen);  // no main window: windowed
    platform::dialog::FakeFileDialog dialog;
    dialog.SetAnswer(std::string("/home/u/face.jpg"));
    char path[PICK_PATH_MIN] = "";
    EXPECT_FALSE(host.IsFullScreen());
    EXPECT_TRUE(PickImageFile(path, sizeof(path), dialog, &host));
    EXPECT_STREQ(path, "/home/u/face.jpg");
    EXPECT_EQ(screen.toggles, 0);
}

TEST(PictureDialogHost, FullScreenIsLeftForTheDialogAndRestoredOnlyWhenItWasLeft) {
    for (const bool switches : {true, false}) {
        SwitchingScreen screen;
        screen.switches = switches;
        CPictureDialogHost host(screen);
        host.PauseRendering();
        host.PauseRendering();  // already out of full screen (or refused): no second switch
        EXPECT_EQ(screen.toggles, switches ? 1 : 2);
        const int before = screen.toggles;
        host.ResumeRendering();
        host.ResumeRendering();
        EXPECT_EQ(screen.toggles - before, switches ? 1 : 0) << "switches " << switches;
        host.RestoreArrowCursor();  // no window: nothing to do
    }
}

}  // namespace
