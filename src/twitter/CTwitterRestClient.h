#pragma once
#include "twitter/COAuthContext.h"
#include "twitter/TwitterEndpoints.h"
#include "twitter/TwitterReply.h"

#include <atomic>
#include <cstddef>
#include <string>

typedef void CURL;

// A small client of the service's REST API and its OAuth token steps, over one libcurl easy handle,
// synchronously. TLS is verified (peer and host name, TLS 1.2 at least), redirects are not followed, and
// every transfer has a connect time-out, a total time-out and a low-speed limit.
//
// The API operations return whether the transfer completed; the reply stays in the response with its
// HTTP status, and LastReplyKind judges it. The token steps are stricter: they succeed only on HTTP 200
// with a token pair that parsed.
class CTwitterRestClient {
public:
    // Replies larger than this are cut off and the transfer fails.
    static constexpr size_t kMaxResponseBytes = 1 << 20;

    explicit CTwitterRestClient(STwitterEndpoints endpoints);
    ~CTwitterRestClient();
    CTwitterRestClient(const CTwitterRestClient&) = delete;
    CTwitterRestClient& operator=(const CTwitterRestClient&) = delete;

    COAuthContext& GetOAuth() { return m_oauth; }

    // The request token is stored in the OAuth state and authorizeUrl names the page that shows the PIN;
    // false (authorizeUrl empty) otherwise.
    bool RequestToken(std::string& authorizeUrl);
    // With the verifier set: the access token pair (and screen name) are stored in the OAuth state.
    bool RequestAccessToken();
    bool VerifyCredentials();
    bool UpdateStatus(const std::string& text, const std::string& replyToId);
    bool UpdateStatusWithMedia(const std::string& text, const std::string ids[], int count);
    // mediaId receives the reply's media id when the upload succeeded; empty otherwise.
    bool UploadMedia(const void* bytes, size_t size, std::string& mediaId);

    void GetLastError(std::string& out) const { out = m_error; }
    void GetLastResponse(std::string& out) const { out = m_response; }
    long LastHttpStatus() const { return m_httpStatus; }
    // The judgement of the last reply; kFailed when the last transfer did not complete.
    ETwitterReplyKind LastReplyKind() const;

    // Whether the last transfer reached the service at all (false: no connection, no reply in time, or
    // cancelled).
    bool LastTransferCompleted() const { return m_completed; }
    // From any thread: the transfer under way ends at libcurl's next progress call (well within a second),
    // and every later one fails at once. A client once cancelled stays so.
    void Cancel() { m_cancelled.store(true); }
    bool IsCancelled() const { return m_cancelled.load(); }
    // Whether the last transfer ended because the server's certificate (or its host name) was refused.
    bool LastCertificateRefused() const { return m_certificateRefused; }

    // The request URLs, for the tests and the authorise page.
    std::string RestUrl(const std::string& path) const;
    std::string UploadUrl(const std::string& path) const;

private:
    static size_t WriteCallback(char* data, size_t size, size_t count, void* client);
    bool PrepareRequest();
    bool Perform(struct curl_slist* headers);
    bool SignedGet(const std::string& url, bool withVerifier);
    bool PerformPost(const std::string& url, const std::string& body);

    CURL* m_handle = nullptr;
    STwitterEndpoints m_endpoints;
    COAuthContext m_oauth;
    std::string m_response;
    std::string m_error;
    long m_httpStatus = 0;
    bool m_completed = false;
    bool m_overflow = false;
    bool m_certificateRefused = false;
    std::atomic<bool> m_cancelled{false};
};
