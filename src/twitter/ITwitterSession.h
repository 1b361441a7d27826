#pragma once
#include <cstdint>
#include <string>

// What the posting flow asks of the account: the stored token pair, the PIN sign-in, and the post itself.
// The program's is CTwitterSession; the flow's tests script one.
class ITwitterSession {
public:
    // SignIn
    static constexpr int kSignInVerified = 0;
    static constexpr int kSignInFailed = 1;
    static constexpr int kSignInNotConfigured = 2;  // no consumer key pair in the settings: nothing sent
    static constexpr int kSignInNeedsPin = 3;
    // PostText, PostWithPictures
    static constexpr int kPosted = 0;
    static constexpr int kPostFailed = 1;
    static constexpr int kPostDuplicate = 4;

    // Why the last request-making call (SignIn, RequestAccessToken, PostText, PostWithPictures) failed.
    enum class EFailure {
        kNone,         // it did not fail, or the service answered with something else than a refusal below
        kUnreachable,  // the service could not be reached or did not answer in time
        kCancelled,    // the user left the request while it waited
        kNoBrowser,    // the authorise page could not be handed to a browser
        kRefused,      // the service refused the request token (the consumer pair) or the stored pair
        kCertificate,  // the server's certificate was refused: the connection was dropped before any request
    };

    virtual ~ITwitterSession() = default;
    virtual EFailure LastFailure() const { return EFailure::kNone; }
    // From any thread: ends the request under way as soon as it can; the call that made it then fails with
    // kCancelled.
    virtual void Cancel() {}
    virtual bool ReadTokenFile() = 0;
    virtual void CreateClient() = 0;
    virtual void DestroyClient() = 0;
    virtual int SignIn() = 0;
    virtual bool OpenAuthorizePage() = 0;
    virtual bool SetPin(const char* pin) = 0;
    // True on failure.
    virtual bool RequestAccessToken() = 0;
    virtual int PostText(const char* text) = 0;
    virtual int PostWithPictures(const char* text, const std::string names[], const uint64_t sizes[], int count) = 0;
    virtual void DeleteTokenFile() = 0;
};
