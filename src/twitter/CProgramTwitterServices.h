#pragma once
#include "twitter/CBattleLeaveQuestions.h"
#include "twitter/CDlgTwitterPictureList.h"
#include "twitter/CTweetButtonManager.h"
#include "twitter/CTweetHelpTopic.h"
#include "twitter/CTwitterSession.h"
#include "twitter/ITwitterServices.h"
#include "twitter/TweetMenuEntries.h"

#include <functional>
#include <memory>
#include <utility>

class CScreenManager;
namespace platform {
class SettingsStore;
}

// Sharing as the program has it: the tweet-button manager with its overlay over the screen manager, the
// session built from the settings (hosts and consumer key pair) with the token in the keyring or the
// user-only file of the settings folder, and the posting flow behind the tweet button.
class CProgramTwitterServices : public ITwitterServices {
public:
    using SessionFactory = std::function<std::unique_ptr<CTwitterSession>()>;

    // The session comes from the settings store's sharing section and its folder.
    CProgramTwitterServices(CScreenManager& screens, std::shared_ptr<platform::SettingsStore> settings);
    // A session of the caller's (tests: a server on the loopback, a token file in a scratch folder).
    CProgramTwitterServices(CScreenManager& screens, SessionFactory makeSession);
    ~CProgramTwitterServices() override;

    void CreateTweetButtonManager() override;
    void DestroyTweetButtonManager() override;
    bool HasTweetButtonManager() override { return m_manager != nullptr; }
    void CreateOverlay() override;
    void CloseOverlay() override;
    void StepOverlay() override;
    void CreateTwitterSession() override;
    void DestroyTwitterSession() override;
    void ClearTwitterSession() override;
    void ShowTweetButton(bool show) override;
    bool IsTweetButtonShown() override;
    // The text entry's hiding of the overlay while it exists: a suspension, so that the overlay comes back
    // as the screens last wanted it.
    void SuspendTweetButton(bool hide);
    // The help picture the current view names for what it shows now; it holds until the view changes.
    void SetHelpTopic(int topic);

    // The overlay's small menu for the view kind, and the chosen entry performed; the action chosen.
    ETweetMenuAction RunMenu(int viewKind);
    // Where the chosen entries go (the current game view unless a test takes them).
    void SetMenuPerformer(std::function<void(ETweetMenuAction)> perform) { m_performMenuAction = std::move(perform); }

    CTweetButtonManager* Manager() { return m_manager.get(); }
    CTweetHelpTopic& HelpTopic() { return m_helpTopic; }
    CTwitterSession* Session() { return m_session.get(); }

private:
    void RunTweet(bool withNewestPicture);
    void RunPictureList(int mode);
    void RunHelp(int topic);

    CScreenManager& m_screens;
    SessionFactory m_makeSession;
    std::unique_ptr<CTweetButtonManager> m_manager;
    std::unique_ptr<CTwitterSession> m_session;
    CBattleLeaveQuestions m_battleQuestions;
    CTweetHelpTopic m_helpTopic;
    std::function<void(ETweetMenuAction)> m_performMenuAction = [this](ETweetMenuAction action) {
        PerformTweetMenuAction(action, m_battleQuestions);
    };
};

// The game state the overlay follows: the running game's players and the main frame's current view.
STweetOverlayContext CurrentTweetOverlayContext();
// Puts the image cache's thumbnails and previews on the picture list's panes. Each pane keeps its own
// reference: the cache gives a picture up at its next request of that place, while frames built before may
// still draw it on the render thread.
CDlgTwitterPictureList::TextureSetter PictureListTextureSetter(CScreenManager& screens);
// The main frame's current view type (VIEW_NONE without a program).
int32_t CurrentViewType();
