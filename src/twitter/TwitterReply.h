#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the service's JSON replies tell the program: the top-level "errors" list (each entry's "code") and
// an upload's "media_id_string". The reader checks the whole reply is one well-formed JSON object, nests at
// most kMaxDepth levels and keeps nothing else.
struct STwitterReplyInfo {
    static constexpr int kMaxDepth = 32;
    bool hasErrors = false;           // a top-level member "errors"
    std::vector<long> errorCodes;     // the "code" of each entry of that list that has one
    bool hasMediaId = false;
    std::string mediaIdString;        // the top-level "media_id_string" as it stands
};

// False (info cleared) when the reply is not one JSON object.
bool ParseTwitterReply(std::string_view body, STwitterReplyInfo* info);

// The service's media ids: 1 to 64 decimal digits. False (id emptied) when the reply has none.
bool ParseMediaId(std::string_view body, std::string* id);

enum class ETwitterReplyKind {
    kSuccess,              // HTTP 200 and a JSON object without errors
    kDuplicate,            // error 187: the same status was posted before
    kAuthorisationFailed,  // HTTP 401, or error 32 (could not authenticate) or 89 (invalid or expired token)
    kRateLimited,          // HTTP 429 or error 88
    kFailed,               // anything else: another status or error, or a reply that is not JSON
};

// Judges an API reply by its HTTP status and its error codes, never by words in its text: a status or a
// profile that says "errors" is not an error.
ETwitterReplyKind JudgeTwitterReply(long httpStatus, std::string_view body);
