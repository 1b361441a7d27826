/*
 * Creates the shell's views by type and connects each to what it works with. The start-up frame
 * keeps a plain pointer to the scan, so the scan must outlive it. The start/end and title views
 * are constructed on a host held by this object, and the host is told of its view only afterwards,
 * because the view's constructor needs the host first.
 */
#include "app/program/CProgramShellScreens.h"

#include "app/util/AppTypes.h"
#include "app/mainmap/CAnimationHorse.h"
#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "app/title/CStartEndView.h"
#include "app/program/CStartupDLCFrame.h"
#include "app/title/CTitleView.h"
#include "app/program/MainLoop.h"

namespace {

// The title view with the framework's mouse step; the title menu reads its own input.
class CProgramTitleView : public CTitleView {
public:
    explicit CProgramTitleView(CProgramTitleHost& host) : CTitleView(host) {}

    void OnFrame() override {
        // The qualified names bypass virtual dispatch, which would otherwise lead straight back
        // into this override.
        CBaseView::OnFrame();
        CTitleView::OnFrame();
    }
};

}  // namespace

CProgramShellScreens::CProgramShellScreens(IContentScan& scan, CScreenManager& screens,
                                           sonel::IGameSoundService& sound)
    : m_scan(scan), m_startEndHost(screens, sound), m_titleHost(screens, sound) {}

CBaseView* CProgramShellScreens::CreateShellView(int viewType) {
    switch (viewType) {
    case VIEW_STARTUP:
        return new CStartupDLCFrame(
            &m_scan, [](uint32_t id, int32_t parameter) { PostCommand(id, parameter); },
            [] {
                COrvikApp* app = GetApp();
                // With no application or document there is nothing to ask, so the frame may close.
                return app == nullptr || app->GetDocument() == nullptr || app->GetDocument()->RequestQuit(true);
            });
    case VIEW_START_END: {
        auto* view = new CStartEndView(m_startEndHost);
        m_startEndHost.SetView(view);
        return view;
    }
    case VIEW_TITLE: {
        auto* view = new CProgramTitleView(m_titleHost);
        m_titleHost.SetView(view);
        return view;
    }
    default: return nullptr;
    }
}

void CProgramShellScreens::ResetHorse() { GetAnimationHorse()->Reset(); }
