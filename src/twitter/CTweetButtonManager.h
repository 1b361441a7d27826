#pragma once
#include "twitter/CScreenshotCatalog.h"
#include "twitter/TweetOverlayRules.h"

#include <atomic>
#include <functional>
#include <memory>

class CDlgTweetButton;

// The tweet button's manager: the overlay dialog, the screenshot catalogue with the selection for the next
// tweet, whether the button shows, and the actions of its buttons, which the program hands in (the posting
// flow, the picture list, the help, the menu, the screenshot request and the capture-done flag).
class CTweetButtonManager {
public:
    struct SActions {
        std::function<void(bool withNewestPicture)> tweet;
        std::function<void()> pictureList;
        std::function<void(int helpTopic)> help;
        std::function<void(int viewKind)> menu;
        std::function<void()> requestScreenshot;
        // Whether the render thread saved a screenshot asked for with the capture-and-tweet key, and its
        // clearing.
        std::function<bool()> captureDone;
        std::function<void()> clearCaptureDone;
        // Shows or hides the overlay's layout slot; the screen cover behind the overlay's own dialogs.
        std::function<void(bool show)> showLayout;
        std::function<void(bool show)> cover;
        // The game's state the buttons follow.
        std::function<STweetOverlayContext()> context;
    };

    explicit CTweetButtonManager(SActions actions);
    ~CTweetButtonManager();
    CTweetButtonManager(const CTweetButtonManager&) = delete;
    CTweetButtonManager& operator=(const CTweetButtonManager&) = delete;

    CScreenshotCatalog& Catalogue() { return m_catalogue; }
    // The picture list's sort direction, shared by every opening.
    bool& SortDescending() { return m_sortDescending; }

    // The overlay, created hidden (nothing when its layout has no buttons), and its closing at shutdown.
    void CreateOverlay();
    void CloseOverlay();
    CDlgTweetButton* Overlay() { return m_overlay.get(); }

    // What the screens want: no change when already so. While the overlay's own dialogs run the wish is only
    // noted, and it takes effect when they end.
    void ShowButton(bool show);
    // Around the overlay's own dialogs: hides it, then shows it again as the screens last wanted.
    void SuspendButton(bool hide);
    // Also read by the render thread's key poll.
    bool IsButtonShown() const { return m_shown.load(); }
    bool IsSuspended() const { return m_suspended > 0; }

    void StepOverlay();
    STweetOverlayContext Context() const;

    // The buttons' actions: each dialog-opening one hides the overlay and covers the screen behind the
    // dialogs while it runs.
    void Tweet(bool withNewestPicture);
    void ShowPictureList();
    void RequestCapture();
    void RunMenu();
    void ShowHelp();
    void ToggleTips();
    bool CaptureDone() const { return m_actions.captureDone && m_actions.captureDone(); }
    void ClearCaptureDone();

private:
    void Apply(bool show);
    void RunCovered(const std::function<void()>& run);

    SActions m_actions;
    CScreenshotCatalog m_catalogue;
    bool m_sortDescending = false;
    std::unique_ptr<CDlgTweetButton> m_overlay;
    bool m_running = false;
    bool m_wanted = false;  // what the screens last asked for
    std::atomic<bool> m_shown{false};  // what is on screen
    int m_suspended = 0;
};
