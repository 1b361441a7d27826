/*
 * Runs an HTTP or HTTPS server on its own thread for as long as the object lives. Each route first
 * passes its request to Accept, which parses, checks and records it, and only then picks a reply
 * from the fixed tokens and the settings a test has made. Handlers and test meet in the recorded
 * lists, guarded by one mutex, and in atomics. A test constructs the server, checks Valid(),
 * points its client at Host() and reads the records back as copies.
 */
#pragma once
// A stand-in for the service on 127.0.0.1 only: it answers the token steps, the verification, the upload
// and the status update, and recomputes the signature of every request on its own (its own encoding and
// parameter handling, OpenSSL's HMAC) before it answers; a request whose signature or nonce does not hold
// is refused with 401 and counted.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace twitter_test {

// Letters, digits and "-._~" stay, and other bytes become "%" with two upper-case hex digits, so a
// blank gives "%20". The loop variable is unsigned because std::isalnum must not be given a
// negative value.
inline std::string ServerEncode(const std::string& text) {
    std::string out;
    // Room for "%", two digits and the terminating zero.
    char buffer[4];
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

// With form set, "+" is a blank as in form bodies; header values keep it.
inline std::string ServerDecode(const std::string& text, bool form = true) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (form && text[i] == '+') {
            // Two characters must follow the "%": "%2B" is decoded, while a "%2" that ends the
            // text is copied as it stands.
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// name=value pairs of a form body, decoded.
inline std::vector<std::pair<std::string, std::string>> ServerFormPairs(const std::string& body) {
    // A vector rather than a map, so that repeated names and their order survive for the
    // signature. "a=1&&b" gives ("a", "1") and ("b", ""): empty pieces are dropped, and a name
    // without "=" gets an empty value.
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string piece = body.substr(start, end - start);
        // Split at the first "=" only, so a value may hold further ones.
        const size_t eq = piece.find('=');
        if (!piece.empty())
            out.emplace_back(ServerDecode(piece.substr(0, eq)),
                             eq == std::string::npos ? "" : ServerDecode(piece.substr(eq + 1)));
        start = end + 1;
    }
    return out;
}

// A request as Accept saw it, with names and values decoded. The form stays empty unless the
// method is POST, and after a malformed header oauth holds just the items read before the fault.
struct SRecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> oauth;
    std::vector<std::pair<std::string, std::string>> form;
};

// The settings are atomic because a test may change them while handlers run on the server's
// threads. The recorded lists are reached under m_mutex, and the accessors hand out copies, so a
// test can walk through them while more requests arrive.
class LoopbackTwitterServer {
public:
    // What the status update answers.
    enum class EStatusReply { kPosted, kDuplicate, kError, kGarbage, kExpired };

    // The client under test has to use this same key and secret, or Accept refuses its requests;
    // the pin is what the access-token step expects as oauth_verifier.
    const std::string consumerKey = "ckey";
    const std::string consumerSecret = "csecret";
    const std::string pin = "7654321";
    std::atomic<EStatusReply> statusReply{EStatusReply::kPosted};
    // Values other than 200 are sent as the status of an access-token request, even one with the
    // right pin.
    std::atomic<int> accessTokenStatus{200};
    std::atomic<int> failUploadNumber{-1};  // this upload (counted from 0) fails with 500
    // With 401 the verification reply carries code 89, with other values than 200 it carries code
    // 130.
    std::atomic<int> verifyStatus{200};

    // With cert and key files: HTTPS.
    explicit LoopbackTwitterServer(const std::string& certFile = "", const std::string& keyFile = "") {
        if (certFile.empty())
            m_server = std::make_unique<httplib::Server>();
        else
            m_server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
        // The scheme is part of the signed URL, so it has to match the kind of server made above.
        m_scheme = certFile.empty() ? "http" : "https";
        // Routes and port are settled before the thread starts: the first request finds its
        // handler, and Host() is usable once the constructor returns.
        Routes();
        // If binding fails the port is not positive; the wait below is then skipped and Valid()
        // gives false.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Requests made before the loop runs would wait in the backlog anyway; this only keeps the start tidy.
        for (int i = 0; i < 5000 && m_port > 0 && !m_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets the join finish. The join has to come
    // before the members go, since the handlers use them through this, and destroying a joinable
    // std::thread ends the program.
    ~LoopbackTwitterServer() {
        m_server->stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    // To be asked before the first request: it covers a failed bind and, for HTTPS, a certificate
    // or key that did not load.
    bool Valid() const { return m_port > 0 && m_server->is_valid(); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Refused requests are in the list too, in the order in which Accept finished with them.
    std::vector<SRecordedRequest> Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // Counts what Accept refuses: besides wrong signatures also malformed headers, a wrong
    // consumer key and replayed nonces. A 401 or 400 that a route gives after Accept has passed is
    // not counted.
    int BadSignatures() const { return m_badSignatures; }
    // The decoded picture bytes, including those of an upload that was answered with 500 on
    // request.
    std::vector<std::string> Uploads() {
        std::lock_guard lock(m_mutex);
        return m_uploads;
    }
    // The form of the latest update that passed Accept, whatever statusReply made of it; empty
    // before the first.
    std::vector<std::pair<std::string, std::string>> LastStatusForm() {
        std::lock_guard lock(m_mutex);
        return m_lastStatusForm;
    }

private:
    // The request's OAuth parameters, or false when its header is not a well-formed OAuth header.
    static bool ReadAuthorization(const std::string& header, std::map<std::string, std::string>* out) {
        // Expects items of the form name="value" separated by commas. Blanks after a comma are not
        // trimmed and would become part of the name, and of a repeated name the last value stays.
        const std::string prefix = "OAuth ";
        if (header.rfind(prefix, 0) != 0)
            return false;
        std::string rest = header.substr(prefix.size());
        size_t start = 0;
        while (start < rest.size()) {
            size_t end = rest.find(',', start);
            if (end == std::string::npos)
                end = rest.size();
            const std::string item = rest.substr(start, end - start);
            const size_t eq = item.find('=');
            // The size check makes sure that the two quotes are different characters. For a="1"
            // the "=" is at 1 and the size is 5, so the value starts at 3 and is 5 - 1 - 3 = 1
            // long.
            if (eq == std::string::npos || item.size() < eq + 3 || item[eq + 1] != '"' || item.back() != '"')
                return false;
            // This server library hands header values over already percent-decoded; decoding them once more
            // leaves the values the program sends as they are, but a "+" must stay a "+".
            (*out)[ServerDecode(item.substr(0, eq), false)] =
                ServerDecode(item.substr(eq + 2, item.size() - eq - 3), false);
            start = end + 1;
        }
        return true;
    }

    // Recomputes the signature from the request as received.
    bool SignatureHolds(const httplib::Request& request, const std::map<std::string, std::string>& oauth,
                        const std::vector<std::pair<std::string, std::string>>& form, const std::string& tokenSecret) {
        // Collects the parameters that were signed, already encoded, since the order is that of
        // the encoded text. The signature itself is left out, being the result of this
        // computation.
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& [k, v] : oauth)
            if (k != "oauth_signature")
                pairs.emplace_back(ServerEncode(k), ServerEncode(v));
        for (const auto& [k, v] : form)
            pairs.emplace_back(ServerEncode(k), ServerEncode(v));
        // The path comes without its query, so a GET's query parameters enter the signature only
        // here.
        if (request.method == "GET")
            for (const auto& [k, v] : request.params)
                pairs.emplace_back(ServerEncode(k), ServerEncode(v));
        // Pairs compare by name, then by value: a=z, a1=x and a=y end up as a=y&a=z&a1=x.
        std::sort(pairs.begin(), pairs.end());
        std::string normalised;
        for (const auto& [k, v] : pairs)
            normalised += (normalised.empty() ? "" : "&") + k + "=" + v;
        // Built from the Host header as received, so the client must sign the address with its
        // port, just as Host() gives it.
        const std::string url = m_scheme + "://" + request.get_header_value("Host") + request.path;
        // The parameters are encoded a second time here: a blank in a value is "%20" in the joined
        // text and "%2520" in the base.
        const std::string base = request.method + "&" + ServerEncode(url) + "&" + ServerEncode(normalised);
        // The "&" stays even when there is no token secret yet, as in the request-token step.
        const std::string key = ServerEncode(consumerSecret) + "&" + ServerEncode(tokenSecret);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(base.data()),
             base.size(), digest, &length);
        // An SHA-1 digest of 20 bytes gives 28 Base64 characters and a terminating zero, which
        // fits well into 64.
        unsigned char encoded[64] = {};
        EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
        const auto found = oauth.find("oauth_signature");
        return found != oauth.end() && found->second == reinterpret_cast<const char*>(encoded);
    }

    // Checks the request, records it; false (and a 401 reply) when it is not properly signed.
    bool Accept(const httplib::Request& request, const std::string& body, httplib::Response& response,
                const std::string& tokenSecret, SRecordedRequest* recorded) {
        // Filled in before the checks, so that a refused request is recorded with whatever could
        // be read of it.
        recorded->method = request.method;
        recorded->path = request.path;
        if (request.method == "POST")
            recorded->form = ServerFormPairs(body);
        // The order matters: ReadAuthorization fills the map the other checks read. The [] lookups
        // add an empty entry for a missing name, but the chain then stops, so such an entry does
        // not get into the signature.
        bool ok = ReadAuthorization(request.get_header_value("Authorization"), &recorded->oauth) &&
                  recorded->oauth["oauth_consumer_key"] == consumerKey &&
                  recorded->oauth["oauth_signature_method"] == "HMAC-SHA1" &&
                  recorded->oauth["oauth_version"] == "1.0" &&
                  SignatureHolds(request, recorded->oauth, recorded->form, tokenSecret);
        std::lock_guard lock(m_mutex);
        // The nonce is entered only when the other checks held, so a refused request does not use
        // it up. The set lasts as long as the server.
        if (ok && !m_nonces.insert(recorded->oauth["oauth_nonce"]).second)
            ok = false;  // a replayed nonce
        m_requests.push_back(*recorded);
        if (!ok) {
            ++m_badSignatures;
            response.status = 401;
            response.set_content(R"({"errors":[{"code":32,"message":"Could not authenticate you."}]})",
                                 "application/json");
        }
        return ok;
    }

    // The POST routes read their bodies themselves: the server library's own form parsing refuses bodies
    // over 8 KB, and an upload is larger.
    static std::string ReadBody(const httplib::ContentReader& reader) {
        std::string body;
        // The body arrives in pieces; returning true asks for the next one.
        reader([&](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
        return body;
    }

    // The first value under the name, or an empty string when there is none, so a missing field
    // and an empty one look alike.
    std::string FormValue(const SRecordedRequest& r, const std::string& name) {
        for (const auto& [k, v] : r.form)
            if (k == name)
                return v;
        return {};
    }

    // The secret handed to Accept follows the sign-in: none for the request token, "reqsecret" for
    // the access token and "accsecret" for the calls after it. When Accept returns false the 401
    // reply is already set, so the handlers just return.
    void Routes() {
        m_server->Get("/oauth/request_token", [this](const httplib::Request& q, httplib::Response& r) {
            SRecordedRequest rec;
            if (!Accept(q, "", r, "", &rec))
                return;
            // Neither a token nor a verifier exists at this step, so a client that sends one, even
            // well signed, gets 400.
            if (rec.oauth.count("oauth_token") || rec.oauth.count("oauth_verifier")) {
                r.status = 400;
                return;
            }
            // OAuth 1.0a: the request-token call names its callback; a PIN flow names "oob".
            if (rec.oauth["oauth_callback"] != "oob") {
                r.status = 401;
                r.set_content("Callback URL not approved for this client application.", "text/plain");
                return;
            }
            r.set_content("oauth_token=reqtok&oauth_token_secret=reqsecret&oauth_callback_confirmed=true",
                          "text/plain");
        });
        m_server->Get("/oauth/access_token", [this](const httplib::Request& q, httplib::Response& r) {
            SRecordedRequest rec;
            if (!Accept(q, "", r, "reqsecret", &rec))
                return;
            // Checked after the signature: the client must send back the token from the first step
            // together with the pin.
            if (rec.oauth["oauth_token"] != "reqtok" || rec.oauth["oauth_verifier"] != pin ||
                accessTokenStatus != 200) {
                r.status = accessTokenStatus != 200 ? accessTokenStatus.load() : 401;
                r.set_content("Invalid request token.", "text/plain");
                return;
            }
            r.set_content("oauth_token=acctok&oauth_token_secret=accsecret&user_id=1&screen_name=tester",
                          "text/plain");
        });
        m_server->Get("/1.1/account/verify_credentials.json", [this](const httplib::Request& q, httplib::Response& r) {
            SRecordedRequest rec;
            if (!Accept(q, "", r, "accsecret", &rec))
                return;
            if (rec.oauth["oauth_token"] != "acctok") {
                r.status = 401;
                r.set_content(R"({"errors":[{"code":89,"message":"Invalid or expired token."}]})",
                              "application/json");
                return;
            }
            if (verifyStatus != 200) {
                r.status = verifyStatus;
                r.set_content(verifyStatus == 401 ? R"({"errors":[{"code":89,"message":"Invalid or expired token."}]})"
                                                  : R"({"errors":[{"code":130,"message":"Over capacity"}]})",
                              "application/json");
                return;
            }
            // A profile that mentions errors is no error.
            r.set_content(R"({"id_str":"1","screen_name":"tester","description":"I fix errors"})",
                          "application/json");
        });
        m_server->Post("/1.1/media/upload.json", [this](const httplib::Request& q, httplib::Response& r,
                                                   const httplib::ContentReader& reader) {
            SRecordedRequest rec;
            if (!Accept(q, ReadBody(reader), r, "accsecret", &rec))
                return;
            // Locked only after Accept has returned, because Accept takes the same mutex and
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard lock(m_mutex);
            const int number = static_cast<int>(m_uploads.size());
            const std::string data = FormValue(rec, "media_data");
            // Four characters decode to at most three bytes, so a buffer as long as the text is
            // large enough.
            std::string bytes(data.size(), '\0');
            const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                          reinterpret_cast<const unsigned char*>(data.data()),
                                          static_cast<int>(data.size()));
            // Malformed Base64 gives a negative count and is recorded as an empty upload.
            bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
            // EVP_DecodeBlock keeps the padding's zero bytes.
            const size_t padding = std::count(data.end() - std::min<size_t>(2, data.size()), data.end(), '=');
            // "YWI=" decodes to "ab" and a zero byte, and its one "=" takes that byte off again.
            // The min keeps the size from wrapping below zero when decoding has failed.
            bytes.resize(bytes.size() - std::min(padding, bytes.size()));
            m_uploads.push_back(bytes);
            // The upload has been stored by now, so a failed one uses up its number: with
            // failUploadNumber 1 the second upload fails, and a retry is number 2 and succeeds.
            if (number == failUploadNumber) {
                r.status = 500;
                r.set_content(R"({"errors":[{"code":131,"message":"Internal error"}]})", "application/json");
                return;
            }
            // Each upload gets its own id, the third one ending in 002. The ids are too large for
            // a double to hold exactly, so a client has to take them from media_id_string or as
            // 64-bit integers.
            const std::string id = std::to_string(710511363345354000LL + number);
            r.set_content(R"({"media_id":)" + id + R"(,"media_id_string":")" + id + R"(","size":)" +
                              std::to_string(bytes.size()) + "}",
                          "application/json");
        });
        m_server->Post("/1.1/statuses/update.json", [this](const httplib::Request& q, httplib::Response& r,
                                                   const httplib::ContentReader& reader) {
            SRecordedRequest rec;
            if (!Accept(q, ReadBody(reader), r, "accsecret", &rec))
                return;
            {
                // Held just for the copy, and released before the reply is put together.
                std::lock_guard lock(m_mutex);
                m_lastStatusForm = rec.form;
            }
            switch (statusReply.load()) {
            case EStatusReply::kPosted:
                // The reply echoes the text, which may well say "errors".
                r.set_content(R"({"id_str":"5","text":")" + FormValue(rec, "status") + R"("})", "application/json");
                break;
            // This reply and kError share the status 403 and differ in the code, 187 or 186, so
            // the client must read the body to tell them apart.
            case EStatusReply::kDuplicate:
                r.status = 403;
                r.set_content(R"({"errors":[{"code":187,"message":"Status is a duplicate."}]})", "application/json");
                break;
            case EStatusReply::kError:
                r.status = 403;
                r.set_content(R"({"errors":[{"code":186,"message":"Status is over 140 characters."}]})",
                              "application/json");
                break;
            // No status is set, so this goes out as 200: success by its status, but with a body
            // that is no JSON.
            case EStatusReply::kGarbage: r.set_content("<html>Something is technically wrong</html>", "text/html"); break;
            case EStatusReply::kExpired:
                r.status = 401;
                r.set_content(R"({"errors":[{"code":89,"message":"Invalid or expired token."}]})", "application/json");
                break;
            }
        });
    }

    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme;
    int m_port = -1;
    std::thread m_thread;
    // Guards the three lists and the nonce set below; m_badSignatures is atomic, so that it can be
    // read without the lock.
    std::mutex m_mutex;
    std::vector<SRecordedRequest> m_requests;
    std::vector<std::string> m_uploads;
    std::vector<std::pair<std::string, std::string>> m_lastStatusForm;
    std::set<std::string> m_nonces;
    std::atomic<int> m_badSignatures{0};
};

}  // namespace twitter_test
