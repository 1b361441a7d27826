#include "app/util/AppTypes.h"
#include "app/mainmap/CAnimationHorse.h"
#include "app/program/CMainWindow.h"
#include "app/program/COrvikDoc.h"
#include "app/IShellScreens.h"
#include "orvik_plume/CBaseView.h"

namespace {

// Closing from the placeholder screens ends the program: the answer sets the quit state, and the close
// sequence follows.
class CPlaceholderView : public CBaseView {
public:
    bool CanCloseFrame() override {
        auto* document = dynamic_cast<COrvikDoc*>(GetDocument());
        return document == nullptr || document->RequestQuit(true);
    }
};

// Stands in for the start-up frame until it lands: the window stays open on it.
class CPlaceholderStartupView : public CPlaceholderView {};

// Stands in for the start/end view: without the closing still, the closing command closes the window at
// once; the opening and ending stills are not there, so nothing follows them.
class CPlaceholderStartEndView : public CPlaceholderView {
public:
    int OnCommand(uint32_t id, int32_t) override {
        if ((id & 0xFFFF) != ID_CMD_PLAY_CLOSING)
            return 1;
        if (auto* window = static_cast<CMainWindow*>(GetWindow()))
            window->Send(platform::window::WM_CLOSE);
        return 0;
    }
};

}  // namespace

CBaseView* CPlaceholderShellScreens::CreateShellView(int viewType) {
    switch (viewType) {
    case VIEW_STARTUP: return new CPlaceholderStartupView();
    case VIEW_START_END: return new CPlaceholderStartEndView();
    default: return nullptr;
    }
}

void CPlaceholderShellScreens::ResetHorse() { GetAnimationHorse()->Reset(); }
