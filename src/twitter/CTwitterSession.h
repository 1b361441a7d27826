#pragma once
#include "twitter/CTwitterRestClient.h"
#include "twitter/ITwitterSession.h"
#include "twitter/TwitterEndpoints.h"
#include "twitter/TwitterTokenStore.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The game's side of the account: the stored access token pair, the PIN sign-in (request token,
// authorise page, PIN, access token), the check of a stored pair, and posting a status with or without
// pictures. Texts handed in are the game's Shift-JIS; they are sent as UTF-8.
//
// The session forgets the stored pair itself, and only when the service says it is no longer valid (HTTP
// 401, error 32 or 89); a caller must not delete it for a duplicate, a network error or a rate limit.
//
// The program builds it from ReadTwitterSettings over its settings store and MakeTwitterTokenStore over
// the settings folder (CProgramTwitterServices).
class CTwitterSession : public ITwitterSession {
public:
    static constexpr size_t kMaxPinLength = 31;
    static constexpr int kMaxPictures = 4;
    // The service takes pictures up to 5 MB; larger ones are refused before anything is sent.
    static constexpr uint64_t kMaxPictureBytes = 5u * 1024 * 1024;

    using UrlOpener = std::function<bool(const std::string& url)>;
    using FolderSource = std::function<std::filesystem::path()>;

    // pictureFolder gives the screenshot folder (the program's by default); openUrl shows the authorise
    // page (xdg-open by default).
    CTwitterSession(STwitterSettings settings, std::unique_ptr<ITwitterTokenStore> tokens,
                    FolderSource pictureFolder = {}, UrlOpener openUrl = {});
    ~CTwitterSession() override;

    void Clear();
    void CreateClient() override;
    void DestroyClient() override;
    CTwitterRestClient* Client() { return m_client.get(); }

    void DeleteTokenFile() override;
    bool ReadTokenFile() override;

    // kSignInVerified when a stored pair was verified by the service; kSignInFailed when it was refused or
    // the request failed (a refused pair is forgotten); kSignInNeedsPin when there was no stored pair and a
    // request token was asked for (the authorise address is empty when that failed); kSignInNotConfigured
    // when the settings hold no consumer pair.
    int SignIn() override;
    const std::string& AuthorizeUrl() const { return m_authorizeUrl; }
    // Shows the authorise page in the desktop's browser; false when there is none to show or it failed.
    bool OpenAuthorizePage() override;

    // The PIN the page showed: 1 to 31 digits. Anything else is refused (false) and the PIN emptied.
    bool SetPin(const char* pin) override;
    const std::string& Pin() const { return m_pin; }

    // True on failure. The pair is kept only after the service gave one that parsed and then verified.
    bool RequestAccessToken() override;

    int PostText(const char* text) override;
    int PostWithPictures(const char* text, const std::string names[], const uint64_t sizes[], int count) override;

    const std::string& AccessToken() const { return m_accessToken; }

    EFailure LastFailure() const override { return m_lastFailure; }
    // Safe from another thread while a request runs: the client lives until the flow that waits ends.
    void Cancel() override;

private:
    // Notes why the client's last transfer failed (nothing when it reached the service).
    void NoteTransfer();
    void SetConsumerPair();
    // Forgets the stored pair when the service said it is no longer valid; true when it did.
    bool ForgetTokenIfRefused();

    STwitterSettings m_settings;
    std::unique_ptr<ITwitterTokenStore> m_tokens;
    FolderSource m_pictureFolder;
    UrlOpener m_openUrl;
    std::unique_ptr<CTwitterRestClient> m_client;
    std::string m_pin;
    std::string m_authorizeUrl;
    std::string m_accessToken;
    std::string m_accessTokenSecret;
    EFailure m_lastFailure = EFailure::kNone;
    std::atomic<bool> m_cancelled{false};
};

// Starts xdg-open with the URL as its one argument (no shell) and returns at once; false when it could not
// be started or the URL is not an http(s) address of printable ASCII.
bool OpenUrlInBrowser(const std::string& url);

// The token store of the program: the keyring when one answers, else the file in a private folder of the
// settings folder.
inline constexpr const char* kTokenFolderName = "twitter";
std::unique_ptr<ITwitterTokenStore> MakeTwitterTokenStore(const std::filesystem::path& settingsFolder);
