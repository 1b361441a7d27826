// Reads the input as a reply of the sharing service: as a JSON reply (its error codes, its media id, the
// judgement under the statuses the program meets) and as a token reply, and checks what they give back.
#include "twitter/COAuthContext.h"
#include "twitter/TwitterReply.h"
#include "twitter/TwitterTokenStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    STwitterReplyInfo info;
    const bool json = ParseTwitterReply(text, &info);
    if (!json && (info.hasErrors || info.hasMediaId || !info.errorCodes.empty()))
        std::abort();
    std::string id;
    if (ParseMediaId(text, &id)) {
        if (id.empty() || id.size() > 64 || id.find_first_not_of("0123456789") != std::string::npos)
            std::abort();
    } else if (!id.empty()) {
        std::abort();
    }
    for (long status : {200L, 401L, 403L, 429L, 500L}) {
        const ETwitterReplyKind kind = JudgeTwitterReply(status, text);
        if (kind == ETwitterReplyKind::kSuccess && (status != 200 || !json || info.hasErrors))
            std::abort();
    }

    COAuthContext oauth;
    oauth.SetTokenKey("old");
    oauth.SetTokenSecret("oldsecret");
    const bool parsed = oauth.ParseTokenReply(text);
    std::string token;
    std::string secret;
    oauth.GetTokenKey(token);
    oauth.GetTokenSecret(secret);
    if (parsed ? !COAuthContext::IsTokenText(token) || !COAuthContext::IsTokenText(secret)
               : token != "old" || secret != "oldsecret")
        std::abort();

    std::string fileToken;
    std::string fileSecret;
    if (ParseTokenPairText(std::string(text), &fileToken, &fileSecret) &&
        (!COAuthContext::IsTokenText(fileToken) || !COAuthContext::IsTokenText(fileSecret)))
        std::abort();
    return 0;
}
