/*
 * Signs REST requests in the OAuth 1.0a way and takes the token pair out of the service's replies.
 * BuildAuthorizationHeader collects the parameters of the query and the body, draws a nonce and a
 * time, adds the oauth_ parameters and sends the whole set through SignatureBase and then Sign.
 * The pairs passed between these steps are already percent-encoded, so the later steps join them
 * without encoding them one by one. ParseTokenReply stores the pair that the next header is signed
 * with.
 */
#include "twitter/COAuthContext.h"

#include "twitter/OAuthEncoding.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace {

// 16 bytes from the system's random source as hexadecimal, and the time in seconds (64 bits): every
// request has a nonce of its own, however many are signed in one second.
bool SystemNonce(std::string* nonce, std::string* timestamp) {
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may hand over fewer bytes than asked for, so the loop goes on behind what it
    // already has. Zero or an error ends it with false, and then no header is made.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    nonce->clear();
    // High half first: the byte 0x3F becomes "3f", so 16 bytes give 32 characters.
    for (unsigned char b : bytes) {
        *nonce += kHex[b >> 4];
        *nonce += kHex[b & 15];
    }
    *timestamp = std::to_string(static_cast<int64_t>(std::time(nullptr)));
    return true;
}

// Adds the parameters of a query or form body, each name and value decoded and then encoded the one way
// RFC 5849 signs them. A piece without "=" is a name with an empty value; empty pieces add nothing.
bool CollectFormParameters(std::string_view text, std::vector<std::pair<std::string, std::string>>& out) {
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. With "a=1&" start equals the
    // size once more, and the empty piece found there is skipped.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            // The first "=" divides the piece, so "a=b=c" is the name "a" with the value "b=c".
            // Without one, substr(0, npos) takes the whole piece as the name.
            const size_t equals = piece.find('=');
            std::string name;
            std::string value;
            if (!PercentDecode(piece.substr(0, equals), &name))
                return false;
            if (equals != std::string_view::npos && !PercentDecode(piece.substr(equals + 1), &value))
                return false;
            out.emplace_back(PercentEncode(name), PercentEncode(value));
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

COAuthContext::COAuthContext() : m_nonceSource(SystemNonce) {}

bool COAuthContext::IsTokenText(std::string_view text) {
    if (text.empty() || text.size() > kMaxTokenLength)
        return false;
    // Bytes from 0x80 up fail in either case: as a signed char they are negative and below the
    // blank, as an unsigned one they are not below 0x7F.
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Appends everything but the signature, which does not exist yet. An empty callback, token or
// verifier is left out rather than sent with an empty value, so the same code serves the steps
// before a token is held.
void COAuthContext::AddOAuthParameters(bool withVerifier,
                                       std::vector<std::pair<std::string, std::string>>& out) const {
    if (!m_callback.empty())
        out.emplace_back("oauth_callback", PercentEncode(m_callback));
    out.emplace_back("oauth_consumer_key", PercentEncode(m_consumerKey));
    out.emplace_back("oauth_nonce", PercentEncode(m_nonce));
    out.emplace_back("oauth_signature_method", "HMAC-SHA1");
    out.emplace_back("oauth_timestamp", PercentEncode(m_timestamp));
    if (!m_tokenKey.empty())
        out.emplace_back("oauth_token", PercentEncode(m_tokenKey));
    if (withVerifier && !m_verifier.empty())
        out.emplace_back("oauth_verifier", PercentEncode(m_verifier));
    out.emplace_back("oauth_version", "1.0");
}

// The pairs must come in already encoded; they are taken by value because they are sorted here. A
// method other than the three gives false and leaves base untouched.
bool COAuthContext::SignatureBase(int method, const std::string& baseUrl,
                                  std::vector<std::pair<std::string, std::string>> encodedParameters,
                                  std::string* base) {
    const char* prefix = nullptr;
    switch (method) {
    case kGet: prefix = "GET&"; break;
    case kPost: prefix = "POST&"; break;
    case kDelete: prefix = "DELETE&"; break;
    default: return false;
    }
    // Comparing pairs orders by name and then by value, so a=2, b=1, a=1 are joined as
    // "a=1&a=2&b=1".
    std::sort(encodedParameters.begin(), encodedParameters.end());
    // The joined text is encoded once more as a whole: "a=1&b=2" enters the base string as
    // "a%3D1%26b%3D2", and a "%" from the first encoding becomes "%25".
    std::string joined;
    for (const auto& [name, value] : encodedParameters) {
        if (!joined.empty())
            joined += '&';
        joined += name;
        joined += '=';
        joined += value;
    }
    *base = prefix + PercentEncode(baseUrl) + "&" + PercentEncode(joined);
    return true;
}

bool COAuthContext::Sign(const std::string& base, const std::string& consumerSecret, const std::string& tokenSecret,
                         std::string* signature) {
    // The "&" stays even when the token secret is empty, as it is before the first token reply;
    // the key then ends with it.
    const std::string key = PercentEncode(consumerSecret) + "&" + PercentEncode(tokenSecret);
    uint8_t digest[CHmacSha1::kDigestSize];
    if (!CHmacSha1::Compute(base.data(), base.size(), key.data(), key.size(), digest))
        return false;
    *signature = EncodeBase64(digest, sizeof digest);
    return !signature->empty();
}

bool COAuthContext::BuildAuthorizationHeader(int method, const std::string& url, const std::string& body,
                                             std::string& header, bool withVerifier) {
    header.clear();
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string baseUrl = url;
    // The query is signed as parameters, so the address in the base string must end before the
    // "?".
    if (const size_t question = url.find('?'); question != std::string::npos) {
        baseUrl = url.substr(0, question);
        if (!CollectFormParameters(std::string_view(url).substr(question + 1), parameters))
            return false;
    }
    if (!CollectFormParameters(body, parameters))
        return false;
    // The pair is kept in the members so that the signature and the header carry the same values;
    // each call draws a new one.
    if (!m_nonceSource || !m_nonceSource(&m_nonce, &m_timestamp))
        return false;

    // The oauth_ parameters are needed twice: copied in among the request's own for signing, and
    // alone for the header, which does not repeat the query or body.
    std::vector<std::pair<std::string, std::string>> oauth;
    AddOAuthParameters(withVerifier, oauth);
    parameters.insert(parameters.end(), oauth.begin(), oauth.end());
    std::string base;
    std::string signature;
    if (!SignatureBase(method, baseUrl, std::move(parameters), &base) ||
        !Sign(base, m_consumerSecret, m_tokenSecret, &signature))
        return false;

    // Added only after signing, since the signature cannot cover itself. Base64 may contain "+",
    // "/" and "=", which have to be encoded here.
    oauth.emplace_back("oauth_signature", PercentEncode(signature));
    std::sort(oauth.begin(), oauth.end());
    // Nothing is written to header before this point, so each failure above leaves it empty.
    header = "Authorization: OAuth ";
    for (size_t i = 0; i < oauth.size(); ++i) {
        if (i != 0)
            header += ',';
        header += oauth[i].first + "=\"" + oauth[i].second + "\"";
    }
    return true;
}

// Works on local copies and touches the members only after both values have passed. A piece
// without "=" or with a bad escape is skipped without failing the reply, and when a name comes
// twice the later value counts.
bool COAuthContext::ParseTokenReply(std::string_view reply) {
    std::string token;
    std::string secret;
    std::string screenName;
    bool haveToken = false;
    bool haveSecret = false;
    size_t start = 0;
    while (start < reply.size()) {
        size_t end = reply.find('&', start);
        if (end == std::string_view::npos)
            end = reply.size();
        const std::string_view piece = reply.substr(start, end - start);
        start = end + 1;
        const size_t equals = piece.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = piece.substr(0, equals);
        std::string value;
        if (!PercentDecode(piece.substr(equals + 1), &value))
            continue;
        if (name == "oauth_token") {
            token = value;
            haveToken = true;
        } else if (name == "oauth_token_secret") {
            secret = value;
            haveSecret = true;
        } else if (name == "screen_name") {
            screenName = value;
        }
    }
    if (!haveToken || !haveSecret || !IsTokenText(token) || !IsTokenText(secret))
        return false;
    m_tokenKey = token;
    m_tokenSecret = secret;
    // A name that is too long leaves the earlier one in place; a reply without a name sets an
    // empty one.
    if (screenName.size() <= kMaxTokenLength)
        m_screenName = screenName;
    return true;
}
