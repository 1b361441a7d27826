#include "twitter/CTweetPostingFlow.h"

#include "twitter/TweetText.h"
#include "twitter/TwitterTexts.h"

#include <utility>

CTweetPostingFlow::CTweetPostingFlow(ITwitterSession& session, CScreenshotCatalog& catalog, ITweetFlowScreens& screens,
                                     MessageSource messages, FolderSource pictureFolder, std::string notConfigured,
                                     std::string unreachable, std::string left)
    : m_session(session),
      m_catalog(catalog),
      m_screens(screens),
      m_messages(std::move(messages)),
      m_pictureFolder(std::move(pictureFolder)),
      m_notConfigured(std::move(notConfigured)),
      m_unreachable(unreachable.empty() ? GetTwitterText(TWITTER_TEXT_UNREACHABLE) : std::move(unreachable)),
      m_left(left.empty() ? GetTwitterText(TWITTER_TEXT_CANCELLED) : std::move(left)) {}

bool CTweetPostingFlow::TransferFailed(EOutcome* outcome) {
    switch (m_session.LastFailure()) {
    case ITwitterSession::EFailure::kUnreachable:
        m_screens.ShowLastingNotice(m_unreachable);
        *outcome = EOutcome::kUnreachable;
        return true;
    case ITwitterSession::EFailure::kCancelled:
        m_screens.ShowNotice(m_left);
        *outcome = EOutcome::kLeft;
        return true;
    case ITwitterSession::EFailure::kCertificate:
        m_screens.ShowLastingNotice(GetTwitterText(TWITTER_TEXT_CERTIFICATE_REFUSED));
        *outcome = EOutcome::kCertificate;
        return true;
    default: return false;
    }
}

CTweetPostingFlow::EOutcome CTweetPostingFlow::Tweet(bool withNewestPicture) {
    const bool hasToken = m_session.ReadTokenFile();
    m_session.CreateClient();
    EOutcome outcome = EOutcome::kCancelled;
    if (hasToken) {
        const int signIn = m_session.SignIn();
        if (signIn == ITwitterSession::kSignInNotConfigured) {
            m_screens.ShowLastingNotice(m_notConfigured);
            m_session.DestroyClient();
            return EOutcome::kNotConfigured;
        }
        if (signIn != ITwitterSession::kSignInVerified) {
            // A pair that could not be checked now (no network) is kept for the next try, and the user is
            // told why nothing happened. A pair the service refused is already forgotten by the session:
            // the user learns that the link was undone and signs in again.
            const bool refused = m_session.LastFailure() == ITwitterSession::EFailure::kRefused;
            m_session.DestroyClient();
            if (TransferFailed(&outcome))
                return outcome;
            if (!refused)
                return EOutcome::kTokenRejected;
            m_screens.ShowLastingNotice(GetTwitterText(TWITTER_TEXT_LINK_UNDONE));
            m_session.CreateClient();
            if (!SignInByPin(&outcome)) {
                m_session.DestroyClient();
                return outcome;
            }
        }
    } else if (!SignInByPin(&outcome)) {
        m_session.DestroyClient();
        return outcome;
    }
    outcome = WriteAndPost(withNewestPicture);
    m_session.DestroyClient();
    return outcome;
}

CTweetPostingFlow::EOutcome CTweetPostingFlow::WriteAndPost(bool withNewestPicture) {
    const bool retry = m_catalog.HasUnsentStatus();
    // A new status starts without pictures; another try keeps those chosen for it.
    if (!retry || withNewestPicture) {
        m_catalog.SetSelectedPictureCount(0);
        m_catalog.SetAttachPictures(false);
    }
    if (withNewestPicture)
        m_catalog.SelectNewestPicture(m_pictureFolder());
    std::string text;
    const std::string initial = retry ? m_catalog.UnsentStatus() : m_messages(kMsgStatusInitial);
    if (!m_screens.EnterStatus(m_messages(kMsgStatusCaption), initial, &text)) {
        m_catalog.ForgetUnsentStatus();
        return EOutcome::kCancelled;
    }
    const EOutcome outcome = Post(text);
    if (outcome == EOutcome::kPosted || outcome == EOutcome::kDuplicate)
        m_catalog.ForgetUnsentStatus();
    else
        m_catalog.KeepUnsentStatus(text);
    return outcome;
}

bool CTweetPostingFlow::SignInByPin(EOutcome* outcome) {
    for (;;) {
        const int signIn = m_session.SignIn();
        if (signIn == ITwitterSession::kSignInNotConfigured) {
            m_screens.ShowLastingNotice(m_notConfigured);
            *outcome = EOutcome::kNotConfigured;
            return false;
        }
        if (signIn != ITwitterSession::kSignInNeedsPin) {
            // Without a stored pair nothing else is a sign-in: asking again would ask for ever.
            Notice(kMsgSignInFailed);
            *outcome = EOutcome::kSignInFailed;
            return false;
        }
        // No request token because the service did not answer: asking the user to authorise would only
        // lead to the same wait again.
        if (TransferFailed(outcome))
            return false;
        // The service answered without a request token: it does not take the consumer pair. Asking the
        // user to authorise would only fail the same way again.
        if (m_session.LastFailure() == ITwitterSession::EFailure::kRefused) {
            m_screens.ShowLastingNotice(GetTwitterText(TWITTER_TEXT_REQUEST_REFUSED));
            *outcome = EOutcome::kRequestRefused;
            return false;
        }
        if (!m_screens.AskToAuthorise(m_messages(kMsgAskAuthorise))) {
            *outcome = EOutcome::kCancelled;
            return false;
        }
        if (!m_session.OpenAuthorizePage()) {
            if (m_session.LastFailure() == ITwitterSession::EFailure::kNoBrowser) {
                // Asking again would fail the same way; the user learns it is the browser, not the account.
                m_screens.ShowLastingNotice(GetTwitterText(TWITTER_TEXT_NO_BROWSER));
                m_session.DestroyClient();
                *outcome = EOutcome::kNoBrowser;
                return false;
            }
            // No request token: there is no page that could show a PIN; ask again with a new request token.
            Notice(kMsgSignInFailed);
            m_session.DestroyClient();
            m_session.CreateClient();
            continue;
        }
        std::string pin;
        if (!m_screens.EnterPin(m_messages(kMsgPinCaption), &pin)) {
            m_session.DeleteTokenFile();
            *outcome = EOutcome::kCancelled;
            return false;
        }
        if (pin.empty())
            continue;
        m_session.SetPin(pin.c_str());
        if (!m_session.RequestAccessToken()) {
            Notice(kMsgSignedIn);
            return true;
        }
        m_session.DeleteTokenFile();
        if (TransferFailed(outcome))
            return false;
        Notice(kMsgSignInFailed);
        m_session.DestroyClient();
        m_session.CreateClient();
    }
}

CTweetPostingFlow::EOutcome CTweetPostingFlow::Post(const std::string& text) {
    const int count = m_catalog.GetSelectedPictureCount();
    int result = ITwitterSession::kPostFailed;
    if (count < 0 || count > CScreenshotCatalog::kSlots || !IsTweetLengthAllowed(text, count > 0)) {
        // The entry lets no such status through; should one come, nothing is sent.
    } else if (count == 0) {
        result = m_session.PostText(text.c_str());
    } else {
        std::string names[CScreenshotCatalog::kSlots];
        uint64_t sizes[CScreenshotCatalog::kSlots] = {};
        for (int i = 0; i < count; ++i) {
            if (const STwitterPictureData* picture = m_catalog.GetSelectedPicture(i)) {
                names[i] = picture->fileName;
                sizes[i] = m_catalog.GetSelectedPictureSize(i);
            }
        }
        result = m_session.PostWithPictures(text.c_str(), names, sizes, count);
    }
    EOutcome failure = EOutcome::kPostFailed;
    if (result != ITwitterSession::kPosted && result != ITwitterSession::kPostDuplicate && TransferFailed(&failure))
        return failure;
    switch (result) {
    case ITwitterSession::kPosted: Notice(kMsgPosted); return EOutcome::kPosted;
    case ITwitterSession::kPostDuplicate: Notice(kMsgDuplicate); return EOutcome::kDuplicate;
    default: Notice(kMsgPostFailed); return EOutcome::kPostFailed;
    }
}
