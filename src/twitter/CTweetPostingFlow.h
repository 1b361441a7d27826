#pragma once
#include "twitter/CScreenshotCatalog.h"
#include "twitter/ITweetFlowScreens.h"
#include "twitter/ITwitterSession.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The whole path from the tweet button to a posted status, without screens of its own: make sure a token
// pair is stored (signing in by PIN when none is), let the user write the status and choose up to four
// screenshots, post through the session and report posted, duplicate or failed. The REST client lives from
// the start of a run to its end.
//
// The session forgets a stored pair itself, and only when the service refused it; the flow never deletes
// one that may still be good (after a network error, a rate limit or a failed post). A refused pair is
// said to be undone, and the PIN sign-in follows at once.
//
// A status that could not be posted is kept, with its pictures, in the catalogue: the next status entry
// opens with both, until a post goes out or the entry is cancelled.
class CTweetPostingFlow {
public:
    enum class EOutcome {
        kPosted,
        kDuplicate,
        kPostFailed,
        kCancelled,       // the sign-in question declined, or the PIN or status entry cancelled
        kTokenRejected,   // the stored pair was not verified, yet not refused either: kept, nothing shown
        kSignInFailed,    // the session answered the sign-in with something it should not have
        kNotConfigured,   // the settings hold no consumer key pair
        kUnreachable,     // the service could not be reached or did not answer in time
        kLeft,            // the user left a request while it waited
        kNoBrowser,       // no browser could be started to show the authorise page
        kRequestRefused,  // the service refused the request token: the consumer pair is not taken
        kCertificate,     // the server's certificate was refused: nothing was sent
    };

    // Message lines of the flow.
    static constexpr uint32_t kMsgAskAuthorise = 2626;
    static constexpr uint32_t kMsgPinCaption = 2627;
    static constexpr uint32_t kMsgSignedIn = 2661;
    static constexpr uint32_t kMsgSignInFailed = 2662;
    static constexpr uint32_t kMsgStatusCaption = 2509;
    static constexpr uint32_t kMsgStatusInitial = 2656;
    static constexpr uint32_t kMsgPosted = 2659;
    static constexpr uint32_t kMsgDuplicate = 2116;
    static constexpr uint32_t kMsgPostFailed = 2660;

    using MessageSource = std::function<std::string(uint32_t line)>;
    using FolderSource = std::function<std::filesystem::path()>;

    // The notices no message line gives (the program's own texts): no consumer pair in the settings, the
    // service not reached, a request left by the user.
    CTweetPostingFlow(ITwitterSession& session, CScreenshotCatalog& catalog, ITweetFlowScreens& screens,
                      MessageSource messages, FolderSource pictureFolder, std::string notConfigured,
                      std::string unreachable = {}, std::string left = {});

    // withNewestPicture: the status entry opens with the newest screenshot of the folder attached (after the
    // capture-and-tweet key).
    EOutcome Tweet(bool withNewestPicture);

private:
    // True when a token pair is stored at the end; outcome tells why not.
    bool SignInByPin(EOutcome* outcome);
    EOutcome Post(const std::string& text);
    // The status entry (with a kept status and its pictures, when a post failed before) and the post.
    EOutcome WriteAndPost(bool withNewestPicture);
    void Notice(uint32_t line) { m_screens.ShowNotice(m_messages(line)); }
    // When the session's last request never reached the service, was left or met a refused certificate:
    // says so and gives the outcome; false when the service did answer.
    bool TransferFailed(EOutcome* outcome);

    ITwitterSession& m_session;
    CScreenshotCatalog& m_catalog;
    ITweetFlowScreens& m_screens;
    MessageSource m_messages;
    FolderSource m_pictureFolder;
    std::string m_notConfigured;
    std::string m_unreachable;
    std::string m_left;
};
