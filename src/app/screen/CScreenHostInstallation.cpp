#include "app/screen/CScreenHostInstallation.h"

#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/COrvikApp.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/program/MainLoop.h"
#include "app/util/AppTypes.h"
#include "util/MessageTable.h"
#include "data/IGameDataServices.h"
#include "orvik_plume/CAnimationManager.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/ime/SdlTextInputService.h"
#include "platform/window/Message.h"

namespace {

constexpr uint8_t kMusicOptionBit = 0x02;

// One waiting message of the main window, dispatched (the blocking fades pump this way); false when none
// was waiting.
bool DispatchOneMessage() {
    CMainWindow* window = GetMainWindowHandle();
    platform::window::Message message;
    if (window == nullptr || !window->PeekMessage(&message, true))
        return false;
    window->Dispatch(message);
    return true;
}

}  // namespace

CScreenHostInstallation::CScreenHostInstallation(CScreenManager& screens, sonel::IGameSoundService* sound,
                                                 IGameDataServices* data, CScreenManager::ScreenshotSaver saver)
    : m_screens(screens) {
    m_host = std::make_unique<CScreenFrameworkHost>(
        screens, [] { ::PumpFrame(); }, [] { return DispatchOneMessage(); }, sound,
        [](int32_t line) { return line < 0 ? std::string() : std::string(GetMessageText(static_cast<uint32_t>(line))); });
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return GetApp() != nullptr ? GetApp()->GetMessageWaitTime() : 0u; };
    queries.musicOn = [data] { return data != nullptr && (data->GetOptionFlags() & kMusicOptionBit) != 0; };
    queries.fastMode = [] { return ::IsFastMode(); };
    queries.battleViewCurrent = [] {
        const CMainFrame* frame = GetMainFrame();
        return frame != nullptr && frame->GetCurrentType() == VIEW_HEX_WAR;
    };
    m_host->SetGameQueries(std::move(queries));
    m_paneScreen = std::make_unique<CScreenPaneScreen>(screens);
    m_textInput = std::make_unique<platform::ime::SdlTextInputService>();

    m_previousHost = orvik_plume::SetFrameworkHost(m_host.get());
    orvik_plume::SetPaneScreen(m_paneScreen.get());
    platform::ime::SetTextInputService(m_textInput.get());
    screens.SetEffectSound(sound);
    screens.SetScreenshotSaver(std::move(saver));
    // The tweet overlay (the text entry hiding it, the capture-and-tweet key's query of it) is the
    // program's to wire: it knows its sharing services.
    // The pane animations (the map's clouds) advance on the render thread, on the frames the map's effects step.
    screens.SetFrameStep(CScreenManager::EFrameStep::PaneAnimations,
                         [&screens] { screens.StepPaneAnimationsWithMap(); });
    // The sound (music streams and their fades) steps with every drawn frame, so that it goes on while the
    // main thread waits without pumping frames (a still's hold, a file job's poll).
    if (sound != nullptr)
        screens.SetFrameStep(CScreenManager::EFrameStep::Sound, [sound] { sound->Update(); });
}

CScreenHostInstallation::~CScreenHostInstallation() {
    // Once the step is gone the render thread no longer touches the animations, which point at the
    // screens' panes: they go before the screens do.
    m_screens.SetFrameStep(CScreenManager::EFrameStep::PaneAnimations, nullptr);
    m_screens.SetFrameStep(CScreenManager::EFrameStep::Sound, nullptr);
    orvik_plume::CAnimationManager::GetInstance().Shutdown();
    m_screens.SetTweetButtonQuery(nullptr);
    m_screens.SetScreenshotSaver(nullptr);
    m_screens.SetEffectSound(nullptr);
    if (platform::ime::GetTextInputService() == m_textInput.get())
        platform::ime::SetTextInputService(nullptr);
    if (orvik_plume::GetPaneScreen() == m_paneScreen.get())
        orvik_plume::SetPaneScreen(nullptr);
    if (&orvik_plume::GetFrameworkHost() == m_host.get())
        orvik_plume::SetFrameworkHost(m_previousHost);
}
