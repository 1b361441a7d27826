#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The OAuth 1.0a state of one REST client (consumer pair, token pair, verifier) and the "Authorization:"
// header of each request, signed with HMAC-SHA1 as RFC 5849 gives it: every name and value is
// percent-encoded, the parameters are sorted by name and then value, and the key is the encoded consumer
// secret, "&" and the encoded token secret. For the service's letters-and-digits keys this gives the same
// bytes as signing the raw values.
class COAuthContext {
public:
    static constexpr int kGet = 1;
    static constexpr int kPost = 2;
    static constexpr int kDelete = 3;
    // Tokens, secrets and verifiers are at most this long (and printable ASCII without blanks).
    static constexpr size_t kMaxTokenLength = 1023;

    // Makes a fresh nonce and timestamp for one signature; false when none can be had.
    using NonceSource = std::function<bool(std::string* nonce, std::string* timestamp)>;

    COAuthContext();

    void SetConsumerKey(const std::string& value) { m_consumerKey = value; }
    void SetConsumerSecret(const std::string& value) { m_consumerSecret = value; }
    void SetTokenKey(const std::string& value) { m_tokenKey = value; }
    void SetTokenSecret(const std::string& value) { m_tokenSecret = value; }
    void SetVerifier(const std::string& value) { m_verifier = value; }
    // oauth_callback, sent and signed while not empty ("oob" on the request-token call).
    void SetCallback(const std::string& value) { m_callback = value; }
    void GetTokenKey(std::string& out) const { out = m_tokenKey; }
    void GetTokenSecret(std::string& out) const { out = m_tokenSecret; }
    const std::string& ScreenName() const { return m_screenName; }
    bool HasConsumerPair() const { return !m_consumerKey.empty() && !m_consumerSecret.empty(); }

    // Tests fix the nonce and the time; the program uses the system's random source and clock.
    void SetNonceSource(NonceSource source) { m_nonceSource = std::move(source); }

    // The whole header line "Authorization: OAuth ..." for a request of method (kGet, kPost, kDelete) to
    // url (its query parameters are signed too) with a form-encoded body. False (header empty) for another
    // method, a query or body that is not well encoded, or when no nonce or signature can be made.
    bool BuildAuthorizationHeader(int method, const std::string& url, const std::string& body, std::string& header,
                                  bool withVerifier);

    // Reads the reply of a token step ("oauth_token=...&oauth_token_secret=...&screen_name=..."). Only
    // when both the token and its secret are present and well formed are they stored (with the screen
    // name, when given); otherwise the state is left as it was and the result is false.
    bool ParseTokenReply(std::string_view reply);

    // Printable ASCII without blanks, 1 to kMaxTokenLength bytes.
    static bool IsTokenText(std::string_view text);

    // The signature base string and the signature (base64, not yet percent-encoded) of a request; exposed
    // for the tests that check them against published examples.
    static bool SignatureBase(int method, const std::string& baseUrl,
                              std::vector<std::pair<std::string, std::string>> encodedParameters, std::string* base);
    static bool Sign(const std::string& base, const std::string& consumerSecret, const std::string& tokenSecret,
                     std::string* signature);

private:
    void AddOAuthParameters(bool withVerifier, std::vector<std::pair<std::string, std::string>>& out) const;

    std::string m_consumerKey;
    std::string m_consumerSecret;
    std::string m_tokenKey;
    std::string m_tokenSecret;
    std::string m_verifier;
    std::string m_callback;
    std::string m_nonce;
    std::string m_timestamp;
    std::string m_screenName;
    NonceSource m_nonceSource;
};
