/*
 * Ties the tweet button, the service session and the dialogs together. The button manager calls
 * back through the actions set in CreateTweetButtonManager, and these lead to RunTweet,
 * RunPictureList, RunHelp and RunMenu. Manager and session are made and dropped independently, so
 * the methods that need one check for it and do nothing when it is absent. The tweet and the
 * picture list share the manager's catalogue, which is how pictures chosen in the list reach the
 * posting flow.
 */
#include "twitter/CProgramTwitterServices.h"

#include "app/program/CMainFrame.h"
#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CImageCache.h"
#include "data/UserDocuments.h"
#include "orvik_plume/IFrameworkHost.h"
#include "platform/settings/SettingsStore.h"
#include "twitter/CBackgroundTwitterSession.h"
#include "twitter/CDlgGameHelp.h"
#include "twitter/CDlgTwitterPictureList.h"
#include "twitter/CDlgTwitterWait.h"
#include "twitter/CProgramTweetFlowScreens.h"
#include "twitter/CTweetPostingFlow.h"
#include "twitter/TweetMenuEntries.h"
#include "twitter/TwitterTexts.h"

#include <utility>

// Without an application the context keeps its defaults. The campaign is asked only while a game
// runs and only if there is one.
STweetOverlayContext CurrentTweetOverlayContext() {
    STweetOverlayContext context;
    COrvikApp* app = GetApp();
    if (app == nullptr)
        return context;
    context.gameRunning = app->IsGameRunning();
    if (context.gameRunning && app->Services().campaign != nullptr)
        context.allComputer = app->Services().campaign->IsAllComputerGame();
    const int32_t view = CurrentViewType();
    context.viewKind = TweetViewKindOfView(view);
    context.helpTopic = TweetHelpTopicOfView(view);
    return context;
}

int32_t CurrentViewType() {
    COrvikApp* app = GetApp();
    return app != nullptr && app->GetFrame() != nullptr ? app->GetFrame()->GetCurrentType() : VIEW_NONE;
}

void CProgramTwitterServices::SuspendTweetButton(bool hide) {
    if (m_manager)
        m_manager->SuspendButton(hide);
}

// The topic is stored together with the view current at this moment; the manager's context action
// later asks for the topic of the view that is current then.
void CProgramTwitterServices::SetHelpTopic(int topic) {
    m_helpTopic.Set(CurrentViewType(), topic);
}

// The lambda holds its own share of the settings, so they live as long as the factory. They are
// read when a session is made, not here; without settings the session gets default values and an
// empty folder for its tokens.
CProgramTwitterServices::CProgramTwitterServices(CScreenManager& screens,
                                                 std::shared_ptr<platform::SettingsStore> settings)
    : m_screens(screens), m_makeSession([settings] {
          STwitterSettings read = settings ? ReadTwitterSettings(*settings) : STwitterSettings();
          const std::filesystem::path folder = settings ? settings->Folder() : std::filesystem::path();
          return std::make_unique<CTwitterSession>(std::move(read), MakeTwitterTokenStore(folder));
      }) {}

CProgramTwitterServices::CProgramTwitterServices(CScreenManager& screens, SessionFactory makeSession)
    : m_screens(screens), m_makeSession(std::move(makeSession)) {}

CProgramTwitterServices::~CProgramTwitterServices() = default;

// A second call keeps the existing manager and its state. The actions capture this, so the object
// must stay at its address while the manager exists.
void CProgramTwitterServices::CreateTweetButtonManager() {
    if (m_manager)
        return;
    CTweetButtonManager::SActions actions;
    actions.tweet = [this](bool newest) { RunTweet(newest); };
    actions.pictureList = [this] { RunPictureList(CDlgTwitterPictureList::kModeManage); };
    actions.help = [this](int topic) { RunHelp(topic); };
    actions.menu = [this](int viewKind) { RunMenu(viewKind); };
    actions.requestScreenshot = [this] { m_screens.RequestScreenshot(); };
    actions.captureDone = [this] { return m_screens.IsTweetScreenshotTaken(); };
    actions.clearCaptureDone = [this] { m_screens.ClearTweetScreenshotTaken(); };
    actions.showLayout = [this](bool show) { m_screens.ShowLayout(LAYOUT_TWITTER_BUTTON, show, false); };
    actions.cover = [this](bool show) {
        if (show)
            m_screens.ShowCover(LAYOUT_TWITTER_BUTTON);
        else
            m_screens.HideCover();
    };
    actions.context = [this] {
        STweetOverlayContext context = CurrentTweetOverlayContext();
        // Replaces the topic derived from the view alone with the one m_helpTopic gives for that
        // view, so that SetHelpTopic takes effect.
        context.helpTopic = m_helpTopic.For(CurrentViewType());
        return context;
    };
    m_manager = std::make_unique<CTweetButtonManager>(std::move(actions));
}

ETweetMenuAction CProgramTwitterServices::RunMenu(int viewKind) {
    const ETweetMenuAction action = RunTweetMenu(viewKind, IsFastMode());
    // The action is carried out only when the user picked one and a handler is set; the caller
    // gets it back in either case.
    if (action != ETweetMenuAction::kNone && m_performMenuAction)
        m_performMenuAction(action);
    return action;
}

void CProgramTwitterServices::DestroyTweetButtonManager() {
    m_manager.reset();
}

void CProgramTwitterServices::CreateOverlay() {
    if (m_manager)
        m_manager->CreateOverlay();
}

void CProgramTwitterServices::CloseOverlay() {
    if (m_manager)
        m_manager->CloseOverlay();
}

void CProgramTwitterServices::StepOverlay() {
    if (m_manager)
        m_manager->StepOverlay();
}

// Keeps a session that already exists. After DestroyTwitterSession the factory runs again, and the
// one made from a settings store then reads the settings anew.
void CProgramTwitterServices::CreateTwitterSession() {
    if (!m_session && m_makeSession)
        m_session = m_makeSession();
}

void CProgramTwitterServices::DestroyTwitterSession() {
    m_session.reset();
}

// Clears the session's contents but keeps the object, unlike DestroyTwitterSession.
void CProgramTwitterServices::ClearTwitterSession() {
    if (m_session)
        m_session->Clear();
}

void CProgramTwitterServices::ShowTweetButton(bool show) {
    if (m_manager)
        m_manager->ShowButton(show);
}

bool CProgramTwitterServices::IsTweetButtonShown() {
    return m_manager != nullptr && m_manager->IsButtonShown();
}

namespace {

// The image cache reads the thumbnails and previews by name from the screenshot folder: the status entry
// (after the capture-and-tweet key) needs it as much as the picture list does.
std::filesystem::path UsePictureFolder() {
    // The folder is given to the image cache and also returned, so that a caller can scan the same
    // folder the thumbnails are read from.
    const std::filesystem::path folder = GetScreenshotFolderPath();
    GetImageCache().SetPictureFolder(folder.string());
    return folder;
}

}  // namespace

// Blocks until the flow is over. The session wrapper, the screens and the flow are locals built in
// the order they depend on each other, so the flow is destroyed before what it uses.
void CProgramTwitterServices::RunTweet(bool withNewestPicture) {
    if (!m_manager || !m_session)
        return;
    UsePictureFolder();
    // The requests run on a worker; this thread keeps drawing frames under a notice that a click leaves.
    CBackgroundTwitterSession session(*m_session, [](const std::function<bool()>& finished) {
        // True lets the flow go on with the finished request; false tells the session that the
        // user left the notice before the end.
        CDlgTwitterWait wait(GetTwitterText(TWITTER_TEXT_BUSY), finished);
        return wait.Wait();
    });
    // The status entry opens the list through this callback, in the mode that chooses pictures and
    // not the one that deletes files.
    CProgramTweetFlowScreens screens(m_screens, m_manager->Catalogue(),
                                     [this] { RunPictureList(CDlgTwitterPictureList::kModeChoose); });
    // The screenshot folder is passed as a function, so it is looked up when the flow asks for it,
    // while the three notice texts are fetched now.
    CTweetPostingFlow flow(
        session, m_manager->Catalogue(), screens,
        [](uint32_t line) { return orvik_plume::GetFrameworkHost().GetMessageText(static_cast<int32_t>(line)); },
        GetScreenshotFolderPath, GetTwitterText(TWITTER_TEXT_NOT_CONFIGURED),
        GetTwitterText(TWITTER_TEXT_UNREACHABLE), GetTwitterText(TWITTER_TEXT_CANCELLED));
    flow.Tweet(withNewestPicture);
}

void CProgramTwitterServices::RunPictureList(int mode) {
    if (!m_manager)
        return;
    // Scanned at each opening, before the dialog is built, so that files added or removed since
    // the last time are taken into account. The sort direction belongs to the manager and carries
    // over from one opening to the next.
    m_manager->Catalogue().ScanPictures(UsePictureFolder());
    CDlgTwitterPictureList list(mode, m_manager->Catalogue(), m_manager->SortDescending(),
                                PictureListTextureSetter(m_screens));
    list.DoModal();
}

// The setter keeps a reference to the screens, which must outlive it. Without a texture it returns
// false and leaves the pane as it is; otherwise the pane's name serves as the texture's name too.
CDlgTwitterPictureList::TextureSetter PictureListTextureSetter(CScreenManager& screens) {
    return [&screens](const char* pane, plume::CDX9Texture* texture) {
        if (texture == nullptr)
            return false;
        screens.SetPaneTexture(CDlgTwitterPictureList::kSlot, pane, texture, pane, true);
        return true;
    };
}

void CProgramTwitterServices::RunHelp(int topic) {
    CDlgGameHelp help(topic, m_screens);
    help.DoModal();
}
