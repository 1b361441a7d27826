/*
 * Sends OAuth-signed requests over one reused libcurl handle and keeps the last reply for its
 * caller to judge. A request runs through PrepareRequest, the signing of its header and Perform,
 * which fill the shared reply, status and error members; the next request overwrites them, so they
 * must be read before it. The token steps have an order: RequestToken, then the verifier set in
 * the OAuth state, then RequestAccessToken, after which calls are signed with the access pair.
 * Cancel touches just an atomic flag, which the progress callback reads during a transfer.
 */
#include "twitter/CTwitterRestClient.h"

#include "twitter/OAuthEncoding.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

namespace {

// libcurl's global set-up is not thread-safe; it is done once before the first handle.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The request token as it may stand in the authorise page's address.
bool IsAuthorizeToken(const std::string& token) {
    // The token comes from the service and goes into an address that a browser will open, so its
    // length (1 to 200) and its characters are limited here.
    if (token.empty() || token.size() > 200)
        return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Frees a header list however the transfer ends.
struct SHeaderList {
    curl_slist* list = nullptr;
    ~SHeaderList() { curl_slist_free_all(list); }
    bool Append(const std::string& line) {
        curl_slist* next = curl_slist_append(list, line.c_str());
        // A failed append leaves the old list intact, so it stays in the member and the destructor
        // still frees it.
        if (next == nullptr)
            return false;
        list = next;
        return true;
    }
};

// libcurl calls it during every transfer, also while nothing arrives: a non-zero result ends the transfer.
int AbortWhenCancelled(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* self = static_cast<const CTwitterRestClient*>(client);
    // The 1 comes back to Perform as CURLE_ABORTED_BY_CALLBACK, which it reports as "cancelled".
    return self != nullptr && self->IsCancelled() ? 1 : 0;
}

}  // namespace

CTwitterRestClient::CTwitterRestClient(STwitterEndpoints endpoints) : m_endpoints(std::move(endpoints)) {
    InitialiseCurlOnce();
    // The handle may be null; PrepareRequest then fails each request instead of the constructor.
    m_handle = curl_easy_init();
}

CTwitterRestClient::~CTwitterRestClient() {
    if (m_handle != nullptr)
        curl_easy_cleanup(m_handle);
}

std::string CTwitterRestClient::RestUrl(const std::string& path) const {
    // No slash is added between host and path, so the path must begin with one. The scheme follows
    // the same flag as the protocol limit in PrepareRequest; if the two differed, libcurl would
    // refuse the address.
    return (m_endpoints.plainHttp ? "http://" : "https://") + m_endpoints.restHost + path;
}

std::string CTwitterRestClient::UploadUrl(const std::string& path) const {
    return (m_endpoints.plainHttp ? "http://" : "https://") + m_endpoints.uploadHost + path;
}

ETwitterReplyKind CTwitterRestClient::LastReplyKind() const {
    if (!m_completed)
        return ETwitterReplyKind::kFailed;
    return JudgeTwitterReply(m_httpStatus, m_response);
}

size_t CTwitterRestClient::WriteCallback(char* data, size_t size, size_t count, void* client) {
    auto* self = static_cast<CTwitterRestClient*>(client);
    if (data == nullptr || self == nullptr)
        return 0;
    const size_t n = size * count;
    // The stored size never passes the limit, so this subtraction cannot wrap, as adding n to the
    // size might. With 1,048,000 bytes stored, 576 are left, and a block of 600 is refused whole.
    if (n > kMaxResponseBytes - self->m_response.size()) {
        self->m_overflow = true;
        // Any count other than n makes libcurl end the transfer with a write error; the flag lets
        // Perform name the real cause.
        return 0;
    }
    self->m_response.append(data, n);
    return n;
}

// The old reply is cleared before anything can fail, so a request that stops here does not leave
// the previous answer to be judged as its own.
bool CTwitterRestClient::PrepareRequest() {
    m_response.clear();
    m_error.clear();
    m_httpStatus = 0;
    m_completed = false;
    m_overflow = false;
    m_certificateRefused = false;
    if (m_handle == nullptr) {
        m_error = "no transfer handle";
        return false;
    }
    if (IsCancelled()) {
        m_error = "cancelled";
        return false;
    }
    // Method, body and address of the previous request are dropped, so a GET after a POST starts
    // clean, while open connections stay usable.
    curl_easy_reset(m_handle);
    CURL* h = m_handle;
    // Keeps libcurl's time-outs from using signals, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CTwitterRestClient::WriteCallback);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // The signature covers the address, so it would not fit a redirect's target. A redirect
    // arrives as an ordinary reply with its 3xx status.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, m_endpoints.plainHttp ? "http" : "https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!m_endpoints.caFile.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, m_endpoints.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, m_endpoints.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, m_endpoints.transferTimeoutMs);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, m_endpoints.lowSpeedBytesPerSecond);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, m_endpoints.lowSpeedSeconds);
    // Lets Cancel end a transfer that waits on a silent host.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    return true;
}

bool CTwitterRestClient::Perform(curl_slist* headers) {
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, errorBuffer);
    if (headers != nullptr)
        curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, headers);
    const CURLcode result = curl_easy_perform(m_handle);
    // The handle outlives both the buffer, which ends with this call, and the header list, which
    // the caller frees, so neither pointer may stay set.
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, nullptr);
    if (result != CURLE_OK) {
        // The code only: the message may name the host, never a token.
        std::printf("requestRet=%d\n", static_cast<int>(result));
        m_error = errorBuffer[0] != 0 ? errorBuffer : curl_easy_strerror(result);
        // An oversized reply shows up as a plain write error, so the more telling text replaces
        // libcurl's.
        if (m_overflow)
            m_error = "reply too large";
        if (result == CURLE_ABORTED_BY_CALLBACK)
            m_error = "cancelled";
        // A peer that TLS could not verify, or a pinned key that did not match.
        m_certificateRefused = result == CURLE_PEER_FAILED_VERIFICATION || result == CURLE_SSL_PINNEDPUBKEYNOTMATCH;
        return false;
    }
    // HTTP errors count as completed too: a 401 or 500 gets here and returns true, and the status
    // tells them apart.
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &m_httpStatus);
    m_completed = true;
    return true;
}

bool CTwitterRestClient::SignedGet(const std::string& url, bool withVerifier) {
    if (!PrepareRequest())
        return false;
    std::string header;
    if (!m_oauth.BuildAuthorizationHeader(COAuthContext::kGet, url, "", header, withVerifier)) {
        m_error = "request not signed";
        return false;
    }
    // The handle holds just a pointer to this list, so it must live until Perform returns.
    SHeaderList headers;
    if (!headers.Append(header))
        return false;
    curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
    return Perform(headers.list);
}

// The same encoded body is signed and sent, because OAuth 1.0a includes form parameters in the
// signature; changing it between the two steps would invalidate the request.
bool CTwitterRestClient::PerformPost(const std::string& url, const std::string& body) {
    if (!PrepareRequest())
        return false;
    std::string header;
    if (!m_oauth.BuildAuthorizationHeader(COAuthContext::kPost, url, body, header, false)) {
        m_error = "request not signed";
        return false;
    }
    SHeaderList headers;
    // No "Expect: 100-continue" round trip before large bodies.
    if (!headers.Append(header) || !headers.Append("Expect:"))
        return false;
    curl_easy_setopt(m_handle, CURLOPT_POST, 1L);
    curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
    // The size must be set before the body: CURLOPT_COPYPOSTFIELDS copies at once and takes its
    // length from this option.
    curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(m_handle, CURLOPT_COPYPOSTFIELDS, body.c_str());
    return Perform(headers.list);
}

bool CTwitterRestClient::RequestToken(std::string& authorizeUrl) {
    authorizeUrl.clear();
    // OAuth 1.0a asks every request-token call for a callback; "oob" names the PIN flow. It is signed with
    // this call only.
    m_oauth.SetCallback("oob");
    const bool got = SignedGet(RestUrl("/oauth/request_token"), false);
    m_oauth.SetCallback("");
    // The reply is parsed only on status 200, so an error page never reaches the OAuth state.
    if (!got || m_httpStatus != 200 || !m_oauth.ParseTokenReply(m_response))
        return false;
    std::string token;
    m_oauth.GetTokenKey(token);
    if (!IsAuthorizeToken(token))
        return false;
    authorizeUrl = RestUrl("/oauth/authorize?oauth_token=") + PercentEncode(token);
    return true;
}

// The parsed pair takes the request token's place in the OAuth state, so the calls that follow are
// signed with it.
bool CTwitterRestClient::RequestAccessToken() {
    return SignedGet(RestUrl("/oauth/access_token"), true) && m_httpStatus == 200 &&
           m_oauth.ParseTokenReply(m_response);
}

bool CTwitterRestClient::VerifyCredentials() {
    return SignedGet(RestUrl("/1.1/account/verify_credentials.json"), false);
}

bool CTwitterRestClient::UpdateStatus(const std::string& text, const std::string& replyToId) {
    if (text.empty())
        return false;
    // Encoding keeps the text inside its own parameter: "a&b" becomes "status=a%26b" and does not
    // start a second one.
    std::string body = "status=" + PercentEncode(text);
    if (!replyToId.empty())
        body += "&in_reply_to_status_id=" + PercentEncode(replyToId);
    return PerformPost(RestUrl("/1.1/statuses/update.json"), body);
}

bool CTwitterRestClient::UpdateStatusWithMedia(const std::string& text, const std::string ids[], int count) {
    if (text.empty())
        return false;
    std::string body = "status=" + PercentEncode(text);
    // The ids form one comma-separated value with the comma encoded: "11" and "22" give
    // "&media_ids=11%2C22". A count of 0 adds no parameter; ids must hold at least count entries.
    for (int i = 0; i < count; ++i)
        body += (i == 0 ? "&media_ids=" : PercentEncode(",")) + PercentEncode(ids[i]);
    return PerformPost(RestUrl("/1.1/statuses/update.json"), body);
}

bool CTwitterRestClient::UploadMedia(const void* bytes, size_t size, std::string& mediaId) {
    mediaId.clear();
    const std::string encoded = EncodeBase64(bytes, size);
    if (encoded.empty() && size != 0) {
        m_error = "picture not encoded";
        return false;
    }
    // Base64 uses "+", "/" and "=", and a form body would read a bare "+" as a space, hence the
    // second encoding. The result may be true with mediaId empty, when the service answered but
    // did not accept the picture, so callers check both.
    const bool ok = PerformPost(UploadUrl("/1.1/media/upload.json"), "media_data=" + PercentEncode(encoded));
    if (ok && LastReplyKind() == ETwitterReplyKind::kSuccess)
        ParseMediaId(m_response, &mediaId);
    return ok;
}
