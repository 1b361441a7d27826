/*
 * Signs the user in and posts statuses through a REST client, noting why the last step failed.
 * SignIn comes first: it makes the client if needed and either verifies the stored token pair or
 * fetches a request token. In the second case OpenAuthorizePage, SetPin and RequestAccessToken
 * follow in that order. Posting then relies on the pair held in the client's OAuth state, so
 * destroying the client ends the sign-in until SignIn runs again. An authorisation failure in
 * reply to a stored pair or a post deletes the stored pair.
 */
#include "twitter/CTwitterSession.h"

#include "data/UserDocuments.h"
#include "platform/files/ShiftJisText.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The status is percent-encoded byte by byte later on, so it must be UTF-8 by then. Null gives an
// empty text, which UpdateStatus refuses.
std::string GameTextToUtf8(const char* text) {
    return text == nullptr ? std::string() : platform::ShiftJisToUtf8(text);
}

}  // namespace

bool OpenUrlInBrowser(const std::string& url) {
    // xdg-open also opens local files and other schemes, so only web addresses pass.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return false;
    // Spaces, control characters and non-ASCII bytes are refused. The test holds whether char is
    // signed or not: a byte of 0x80 or more is either negative or above 0x7F.
    if (!std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7F; }))
        return false;
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    // The address is passed as one argument without a shell, so "&" and "?" need no quoting.
    // Success means the program was started, not that a page was shown.
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // xdg-open may stay until the browser it started ends; it is reaped on a thread of its own so that the
    // game goes on meanwhile and no zombie is left.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::unique_ptr<ITwitterTokenStore> MakeTwitterTokenStore(const std::filesystem::path& settingsFolder) {
    // A folder of its own: the settings folder may be readable by others, and its mode is not the token's
    // to change.
    return std::make_unique<CKeyringTokenStore>(std::make_unique<CFileTokenStore>(settingsFolder / kTokenFolderName));
}

// Empty function arguments are replaced by the defaults, so both members can be called without a
// test.
CTwitterSession::CTwitterSession(STwitterSettings settings, std::unique_ptr<ITwitterTokenStore> tokens,
                                 FolderSource pictureFolder, UrlOpener openUrl)
    : m_settings(std::move(settings)),
      m_tokens(std::move(tokens)),
      m_pictureFolder(pictureFolder ? std::move(pictureFolder) : FolderSource(GetScreenshotFolderPath)),
      m_openUrl(openUrl ? std::move(openUrl) : UrlOpener(OpenUrlInBrowser)) {}

CTwitterSession::~CTwitterSession() = default;

// Drops the session's own copies; the client's OAuth state and the stored pair stay.
void CTwitterSession::Clear() {
    m_pin.clear();
    m_authorizeUrl.clear();
    m_accessToken.clear();
    m_accessTokenSecret.clear();
}

// A cancelled client stays cancelled, so a new one is the way to go on after Cancel, and the
// session's flag is lowered with it.
void CTwitterSession::CreateClient() {
    m_client.reset();
    m_client = std::make_unique<CTwitterRestClient>(m_settings.endpoints);
    m_cancelled = false;
}

void CTwitterSession::Cancel() {
    m_cancelled = true;
    if (m_client)
        m_client->Cancel();
}

// Reads the client's last transfer, so it belongs right after a request. A completed transfer wins
// over a cancel that came too late, and a cancel wins over the network causes.
void CTwitterSession::NoteTransfer() {
    if (!m_client || m_client->LastTransferCompleted())
        m_lastFailure = EFailure::kNone;
    else if (m_cancelled.load() || m_client->IsCancelled())
        m_lastFailure = EFailure::kCancelled;
    else
        m_lastFailure = m_client->LastCertificateRefused() ? EFailure::kCertificate : EFailure::kUnreachable;
}

void CTwitterSession::DestroyClient() {
    m_client.reset();
}

void CTwitterSession::DeleteTokenFile() {
    m_tokens->Delete();
}

bool CTwitterSession::ReadTokenFile() {
    return m_tokens->Load(&m_accessToken, &m_accessTokenSecret);
}

void CTwitterSession::SetConsumerPair() {
    m_client->GetOAuth().SetConsumerKey(m_settings.consumerKey);
    m_client->GetOAuth().SetConsumerSecret(m_settings.consumerSecret);
}

bool CTwitterSession::ForgetTokenIfRefused() {
    if (m_client->LastReplyKind() != ETwitterReplyKind::kAuthorisationFailed)
        return false;
    DeleteTokenFile();
    return true;
}

// The failure noted tells the cases of kSignInFailed apart: kRefused when the stored pair was
// deleted, a transfer failure when no answer came, and kNone when the service answered otherwise,
// as with a rate limit. In the last two the pair is kept.
int CTwitterSession::SignIn() {
    m_lastFailure = EFailure::kNone;
    if (m_settings.consumerKey.empty() || m_settings.consumerSecret.empty())
        return kSignInNotConfigured;
    if (!m_client)
        CreateClient();
    SetConsumerPair();
    if (ReadTokenFile()) {
        m_client->GetOAuth().SetTokenKey(m_accessToken);
        m_client->GetOAuth().SetTokenSecret(m_accessTokenSecret);
        const bool verified =
            m_client->VerifyCredentials() && m_client->LastReplyKind() == ETwitterReplyKind::kSuccess;
        // Must come before the refusal check, since it sets kNone for an answered request and
        // would wipe out kRefused.
        NoteTransfer();
        if (verified)
            return kSignInVerified;
        // The service no longer takes the pair (the user undid the link, or it expired).
        if (ForgetTokenIfRefused())
            m_lastFailure = EFailure::kRefused;
        return kSignInFailed;
    }
    const bool granted = m_client->RequestToken(m_authorizeUrl);
    NoteTransfer();
    // The service answered but gave no request token: it does not take the consumer pair (or its reply
    // was unusable). Asking the user to authorise would lead nowhere.
    if (!granted && m_lastFailure == EFailure::kNone)
        m_lastFailure = EFailure::kRefused;
    // Returned even when no request token was granted; the noted failure tells, and the empty
    // authorise address makes OpenAuthorizePage return false.
    return kSignInNeedsPin;
}

bool CTwitterSession::OpenAuthorizePage() {
    m_lastFailure = EFailure::kNone;
    if (m_authorizeUrl.empty())
        return false;
    if (m_openUrl(m_authorizeUrl))
        return true;
    m_lastFailure = EFailure::kNoBrowser;
    return false;
}

bool CTwitterSession::SetPin(const char* pin) {
    // Cleared first, so a refused entry leaves no older PIN for RequestAccessToken to use. The PIN
    // stays text, which keeps leading zeros.
    m_pin.clear();
    if (pin == nullptr)
        return false;
    const std::string text = pin;
    if (text.empty() || text.size() > kMaxPinLength ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    m_pin = text;
    return true;
}

// The result is reversed from the client's call of the same name: true means the sign-in failed,
// false that the pair was granted and verified.
bool CTwitterSession::RequestAccessToken() {
    m_lastFailure = EFailure::kNone;
    m_accessToken.clear();
    m_accessTokenSecret.clear();
    if (!m_client || m_pin.empty())
        return true;
    m_client->GetOAuth().SetVerifier(m_pin);
    const bool granted = m_client->RequestAccessToken();
    NoteTransfer();
    if (!granted)
        return true;
    // The verifier belongs to the request token alone.
    m_client->GetOAuth().SetVerifier("");
    std::string token;
    std::string secret;
    m_client->GetOAuth().GetTokenKey(token);
    m_client->GetOAuth().GetTokenSecret(secret);
    // This call is already signed with the new pair, and the members and the store receive it only
    // once the service has accepted it.
    const bool verified = m_client->VerifyCredentials() && m_client->LastReplyKind() == ETwitterReplyKind::kSuccess;
    NoteTransfer();
    if (!verified)
        return true;
    m_accessToken = token;
    m_accessTokenSecret = secret;
    // A pair that cannot be kept still signs this post in; the next one asks for a PIN again.
    m_tokens->Save(token, secret);
    return false;
}

int CTwitterSession::PostText(const char* text) {
    m_lastFailure = EFailure::kNone;
    if (!m_client)
        return kPostFailed;
    const bool sent = m_client->UpdateStatus(GameTextToUtf8(text), "");
    NoteTransfer();
    if (!sent)
        return kPostFailed;
    switch (m_client->LastReplyKind()) {
    case ETwitterReplyKind::kSuccess: return kPosted;
    case ETwitterReplyKind::kDuplicate: return kPostDuplicate;
    default: ForgetTokenIfRefused(); return kPostFailed;
    }
}

// Uploads every picture first and then posts one status naming their ids, so a failed picture ends
// the call before a status goes out. names and sizes must hold count entries; a count of 0 posts
// the text alone.
int CTwitterSession::PostWithPictures(const char* text, const std::string names[], const uint64_t sizes[],
                                      int count) {
    m_lastFailure = EFailure::kNone;
    if (!m_client || count < 0 || count > kMaxPictures)
        return kPostFailed;
    const std::filesystem::path folder = m_pictureFolder();
    std::string ids[kMaxPictures];
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> bytes;
        if (folder.empty() || !IsPlainFileName(names[i]) ||
            !ReadDocumentFile(folder, names[i], bytes, kMaxPictureBytes) || bytes.size() > kMaxPictureBytes)
            return kPostFailed;
        // The smaller size keeps the upload within the bytes read: 1000 given for a file of 800
        // sends 800, and for a file of 1200 sends the first 1000.
        const size_t size = static_cast<size_t>(std::min<uint64_t>(sizes[i], bytes.size()));
        const bool sent = m_client->UploadMedia(bytes.data(), size, ids[i]);
        NoteTransfer();
        // An answered upload without an id was not accepted, so the reply is checked for a refused
        // pair before giving up.
        if (!sent || ids[i].empty()) {
            ForgetTokenIfRefused();
            return kPostFailed;
        }
    }
    const bool sent = m_client->UpdateStatusWithMedia(GameTextToUtf8(text), ids, count);
    NoteTransfer();
    if (!sent)
        return kPostFailed;
    switch (m_client->LastReplyKind()) {
    case ETwitterReplyKind::kSuccess: return kPosted;
    case ETwitterReplyKind::kDuplicate: return kPostDuplicate;
    default: ForgetTokenIfRefused(); return kPostFailed;
    }
}
