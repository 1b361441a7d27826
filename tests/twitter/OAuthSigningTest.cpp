/*
 * Tests request signing from the bottom up: HMAC-SHA1, Base64 and percent encoding first, then the
 * signature base and key, the finished Authorization header, and the parsing of token replies.
 * Most header tests start from ExampleContext, whose fixed nonce and timestamp make the result
 * repeatable. The lower layers are checked against known values, so a wrong header with those
 * tests passing points at how COAuthContext puts the parts together.
 */
#include "twitter/COAuthContext.h"
#include "twitter/OAuthEncoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Writes the high half of each byte first, in lower case like the expected digests: 0xb6 becomes
// "b6".
std::string Hex(const uint8_t* bytes, size_t n) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

// Key and data are std::string because they are compared by length, and some hold bytes that are
// no text; the digest is 40 hex digits for 20 bytes.
struct SHmacCase {
    std::string key;
    std::string data;
    const char* digest;
};

TEST(OAuthEncodingTest, HmacSha1GivesTheRfc2202Digests) {
    // The bytes 0x01 to 0x19, that is 25 of them.
    std::string key4;
    for (int i = 1; i <= 25; ++i)
        key4 += static_cast<char>(i);
    // SHA-1 works on blocks of 64 bytes. Keys up to that size are padded with zeros, longer ones
    // are hashed first, which the two 80-byte keys exercise.
    const std::vector<SHmacCase> cases = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        uint8_t digest[CHmacSha1::kDigestSize];
        ASSERT_TRUE(CHmacSha1::Compute(cases[i].data.data(), cases[i].data.size(), cases[i].key.data(),
                                       cases[i].key.size(), digest));
        EXPECT_EQ(Hex(digest, sizeof digest), cases[i].digest) << "RFC 2202 case " << i + 1;
    }
}

TEST(OAuthEncodingTest, HmacOverAStringLargerThanAnyFixedBufferStillWorks) {
    // An upload's signature base string is about 1.4 times the picture: longer than 5 MB for a 4 MB one.
    const std::string big(6 * 1024 * 1024, 'x');
    // Only success is asked for here; the digest is not compared.
    uint8_t digest[CHmacSha1::kDigestSize];
    EXPECT_TRUE(CHmacSha1::Compute(big.data(), big.size(), "k", 1, digest));
}

TEST(OAuthEncodingTest, Base64AndPercentEncodingTables) {
    // Input lengths of one, two and three bytes give two, one and no "=". The last case has bytes
    // above 0x7F, which would come out wrong if they were taken as negative numbers, and it
    // reaches "/" in the alphabet.
    const std::vector<std::pair<std::string, std::string>> base64 = {
        {"", ""}, {"abc", "YWJj"}, {std::string(1, '\0'), "AA=="}, {"ab", "YWI="}, {"abcd", "YWJjZA=="},
        {"\xff\xfe\xfd", "//79"}};
    for (const auto& [in, out] : base64)
        EXPECT_EQ(EncodeBase64(in.data(), in.size()), out) << in;

    // Only letters, digits and "-._~" may stay. "*" and "," are encoded too, since a server that
    // encodes by the same rule would otherwise arrive at another signature. Hex digits must be
    // upper case for the same reason.
    const std::vector<std::pair<std::string, std::string>> percent = {
        {" ", "%20"},       {"~", "~"},           {"\xE3", "%E3"},     {"-._", "-._"}, {"aZ09", "aZ09"},
        {"&=", "%26%3D"},   {"+/", "%2B%2F"},     {",", "%2C"},        {"*", "%2A"},   {"\"", "%22"},
        {"\n", "%0A"},      {"%", "%25"},         {std::string(1, '\0'), "%00"}};
    for (const auto& [in, out] : percent)
        EXPECT_EQ(PercentEncode(in), out) << in;

    // Decoding follows form rules, so "+" is a blank and a real plus comes as "%2b", in either
    // case. An escape that is cut short or has no hex digits makes the whole call fail.
    std::string decoded;
    EXPECT_TRUE(PercentDecode("a%20b+c%2b", &decoded));
    EXPECT_EQ(decoded, "a b c+");
    EXPECT_FALSE(PercentDecode("bad%2", &decoded));
    EXPECT_FALSE(PercentDecode("bad%zz", &decoded));
}

// The well-known example of a signed status update.
COAuthContext ExampleContext() {
    COAuthContext oauth;
    oauth.SetConsumerKey("xvz1evFS4wEEPTGEFPHBog");
    oauth.SetConsumerSecret("kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc");
    oauth.SetTokenKey("379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd");
    oauth.SetTokenSecret("LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV");
    // Replaces the context's own nonce and time, which would change the signature with each call.
    oauth.SetNonceSource([](std::string* nonce, std::string* timestamp) {
        *nonce = "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg";
        *timestamp = "1318622958";
        return true;
    });
    return oauth;
}

TEST(OAuthSigningTest, ThePublicExampleGivesItsKnownSignature) {
    COAuthContext oauth = ExampleContext();
    std::string header;
    // The query parameter and the body's status are both signed, yet neither appears in the
    // header. The body is handed over already encoded.
    ASSERT_TRUE(oauth.BuildAuthorizationHeader(
        COAuthContext::kPost, "https://api.twitter.com/1.1/statuses/update.json?include_entities=true",
        "status=" + PercentEncode("Hello Ladies + Gentlemen, a signed OAuth request!"), header, false));
    // The signature is Base64 text that is percent-encoded for the header, so its "+" and "=" show
    // up as "%2B" and "%3D".
    EXPECT_EQ(header,
              "Authorization: OAuth oauth_consumer_key=\"xvz1evFS4wEEPTGEFPHBog\","
              "oauth_nonce=\"kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg\","
              "oauth_signature=\"hCtSmYh%2BiHYCEqBWrE7C7hYmtUk%3D\","
              "oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"1318622958\","
              "oauth_token=\"379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd\",oauth_version=\"1.0\"");
}

TEST(OAuthSigningTest, EachStepCarriesItsOwnParameters) {
    // One row for each kind of request in the sign-in: what is set on the context, and which
    // parameters the header must then carry.
    struct SStep {
        const char* name;
        std::string token;
        bool withVerifier;
        bool hasToken;
        bool hasVerifier;
    };
    const std::vector<SStep> steps = {
        {"request token", "", false, false, false},
        {"access token", "reqtoken", true, true, true},
        {"API call", "acctoken", false, true, false},
    };
    for (const SStep& step : steps) {
        COAuthContext oauth = ExampleContext();
        // An empty token has to leave oauth_token out altogether, not send it empty. The verifier
        // is set in every round, so its absence shows that withVerifier alone decides.
        oauth.SetTokenKey(step.token);
        oauth.SetVerifier("1234567");
        std::string header;
        ASSERT_TRUE(oauth.BuildAuthorizationHeader(COAuthContext::kGet, "https://h/x", "", header, step.withVerifier));
        EXPECT_EQ(header.find("oauth_token=") != std::string::npos, step.hasToken) << step.name;
        EXPECT_EQ(header.find("oauth_verifier=\"1234567\"") != std::string::npos, step.hasVerifier) << step.name;
        EXPECT_NE(header.find("oauth_signature="), std::string::npos) << step.name;
    }
}

TEST(OAuthSigningTest, AnUnknownMethodIsNotSigned) {
    COAuthContext oauth = ExampleContext();
    // Starts with a text, so that the check below proves that a failed call clears the header and
    // leaves no old one to be sent.
    std::string header = "old";
    EXPECT_FALSE(oauth.BuildAuthorizationHeader(4, "https://h/x", "", header, false));
    EXPECT_EQ(header, "");
}

TEST(OAuthSigningTest, ValuesAreEncodedOnceAndParametersSortByNameThenValue) {
    // A repeated name is signed with both values, in value order; "a1" sorts after "a" because names
    // sort before the "=" is added.
    std::string base;
    ASSERT_TRUE(COAuthContext::SignatureBase(COAuthContext::kPost, "https://h/p",
                                             {{"a1", "x"}, {"a", "z"}, {"a", "y"}}, &base));
    // Sorting the joined texts would put "a1=x" first, because "1" (0x31) comes before "=" (0x3D).
    // In the base each "=" has become "%3D" and each "&" "%26".
    EXPECT_EQ(base, "POST&https%3A%2F%2Fh%2Fp&a%3Dy%26a%3Dz%26a1%3Dx");

    // A secret with reserved characters is encoded in the key.
    std::string plain;
    std::string encoded;
    // Sign encodes the secrets itself, so it must be given them raw: "c&s" makes the key
    // "c%26s&t", whereas the already encoded "c%26s" would turn into "c%2526s&t" and give another
    // signature.
    ASSERT_TRUE(COAuthContext::Sign("base", "c&s", "t", &plain));
    ASSERT_TRUE(COAuthContext::Sign("base", "c%26s", "t", &encoded));
    uint8_t digest[CHmacSha1::kDigestSize];
    const std::string key = "c%26s&t";
    ASSERT_TRUE(CHmacSha1::Compute("base", 4, key.data(), key.size(), digest));
    EXPECT_EQ(plain, EncodeBase64(digest, sizeof digest));
    EXPECT_NE(plain, encoded);
}

TEST(OAuthSigningTest, AVerifierWithHeaderCharactersIsEncodedInTheHeader) {
    COAuthContext oauth = ExampleContext();
    // Put in raw, the quote would end the value, the comma would begin another parameter and the
    // CR LF would begin another header line.
    oauth.SetVerifier("1\",x=\"2\r\nX: y");
    std::string header;
    ASSERT_TRUE(oauth.BuildAuthorizationHeader(COAuthContext::kGet, "https://h/x", "", header, true));
    EXPECT_EQ(header.find('\r'), std::string::npos);
    EXPECT_EQ(header.find('\n'), std::string::npos);
    EXPECT_NE(header.find("oauth_verifier=\"1%22%2Cx%3D%222%0D%0AX%3A%20y\""), std::string::npos);
}

TEST(OAuthSigningTest, NoncesDifferWithinOneSecond) {
    // No nonce source is set here, so the context's own one is tested.
    COAuthContext oauth;
    oauth.SetConsumerKey("k");
    oauth.SetConsumerSecret("s");
    std::set<std::string> nonces;
    for (int i = 0; i < 20; ++i) {
        std::string header;
        ASSERT_TRUE(oauth.BuildAuthorizationHeader(COAuthContext::kGet, "https://h/x", "", header, false));
        // 13 is the length of oauth_nonce=" including the quote, so the text up to the next quote
        // is the nonce.
        const size_t at = header.find("oauth_nonce=\"") + 13;
        nonces.insert(header.substr(at, header.find('"', at) - at));
    }
    // The set drops repeats, so 20 entries mean that no two nonces were equal.
    EXPECT_EQ(nonces.size(), 20u);
    EXPECT_EQ(nonces.begin()->size(), 32u);
}

TEST(OAuthSigningTest, TokenReplies) {
    // What a reply must leave behind in a context that already holds a token: the new values when
    // it is accepted, the old ones when it is refused.
    struct SCase {
        const char* reply;
        bool accepted;
        const char* token;
        const char* secret;
        const char* screenName;
    };
    // Both token and secret must be there and not empty, in either order, while unknown names are
    // passed over and the screen name may be missing. A token with an encoded blank is refused.
    const std::vector<SCase> cases = {
        {"oauth_token=A&oauth_token_secret=B&user_id=1&screen_name=C", true, "A", "B", "C"},
        {"oauth_token_secret=B&oauth_token=A", true, "A", "B", ""},
        {"oauth_token=A&oauth_token_secret=B&screen_name=C&x_auth_expires=0", true, "A", "B", "C"},
        {"oauth_token=A", false, "old", "oldsecret", ""},
        {"", false, "old", "oldsecret", ""},
        {"oauth_token=&oauth_token_secret=B", false, "old", "oldsecret", ""},
        {"oauth_token=A%20B&oauth_token_secret=B", false, "old", "oldsecret", ""},
        {"<html>error</html>", false, "old", "oldsecret", ""},
    };
    for (const SCase& c : cases) {
        COAuthContext oauth;
        oauth.SetTokenKey("old");
        oauth.SetTokenSecret("oldsecret");
        EXPECT_EQ(oauth.ParseTokenReply(c.reply), c.accepted) << c.reply;
        std::string token;
        std::string secret;
        oauth.GetTokenKey(token);
        oauth.GetTokenSecret(secret);
        EXPECT_EQ(token, c.token) << c.reply;
        EXPECT_EQ(secret, c.secret) << c.reply;
        EXPECT_EQ(oauth.ScreenName(), c.screenName) << c.reply;
    }
    COAuthContext oauth;
    // Well formed, but a token of 2000 characters is too long to be taken.
    EXPECT_FALSE(oauth.ParseTokenReply("oauth_token=" + std::string(2000, 'a') + "&oauth_token_secret=B"));
}

}  // namespace
