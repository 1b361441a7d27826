/*
 * Feeds hand-written status codes and reply bodies to the reply parser and compares the verdicts.
 * The tables pair an input with the result expected of it, covering replies that succeed, carry
 * error codes or are cut short; a last test nests arrays too deeply. No network is used.
 */
#include "twitter/TwitterReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TwitterReplyTest, RepliesAreJudgedByStatusAndErrorCodes) {
    struct SCase {
        long status;
        std::string body;
        ETwitterReplyKind kind;
    };
    // Neither the status nor the body settles the verdict alone: 200 with code 999 fails, and 400
    // with code 32 is an authorisation failure. Only an errors member at the top level counts, so
    // the word inside a text and a nested code 187 both stay successes.
    const std::vector<SCase> cases = {
        {200, R"({"id_str":"1","text":"fixed the errors"})", ETwitterReplyKind::kSuccess},
        {200, R"({"description":"Status is a duplicate errors"})", ETwitterReplyKind::kSuccess},
        {403, R"({"errors":[{"code":187,"message":"Status is a duplicate."}]})", ETwitterReplyKind::kDuplicate},
        {401, R"({"errors":[{"code":89,"message":"Invalid or expired token."}]})",
         ETwitterReplyKind::kAuthorisationFailed},
        {401, "", ETwitterReplyKind::kAuthorisationFailed},
        {400, R"({"errors":[{"message":"x","code":32}]})", ETwitterReplyKind::kAuthorisationFailed},
        {429, R"({"errors":[{"code":88}]})", ETwitterReplyKind::kRateLimited},
        {503, "<html>over capacity</html>", ETwitterReplyKind::kFailed},
        {200, "<html>garbage</html>", ETwitterReplyKind::kFailed},
        {200, R"({"errors":[{"code":999}]})", ETwitterReplyKind::kFailed},
        {200, R"({"a":1} trailing)", ETwitterReplyKind::kFailed},
        {500, R"({"errors":[]})", ETwitterReplyKind::kFailed},
        {200, R"({"nested":{"errors":[{"code":187}]}})", ETwitterReplyKind::kSuccess},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(JudgeTwitterReply(c.status, c.body), c.kind) << c.status << " " << c.body;
}

TEST(TwitterReplyTest, MediaIds) {
    struct SCase {
        std::string body;
        const char* id;
    };
    // An id has to be a non-empty string of digits in a complete object without errors; 600 nines
    // are refused for length.
    const std::vector<SCase> cases = {
        {R"({"media_id":710511363345354753,"media_id_string":"710511363345354753","size":11065})",
         "710511363345354753"},
        {R"({"media_id_string":"12","image":{"w":1}})", "12"},
        {R"({"media_id":1})", ""},
        {R"({"media_id_string":"12\"x"})", ""},
        {R"({"media_id_string":")" + std::string(600, '9') + "\"}", ""},
        {R"({"media_id_string":"1a"})", ""},
        {R"({"media_id_string":""})", ""},
        {"no second comma, here", ""},
        {R"({"media_id_string":"12")", ""},
        {R"({"errors":[{"code":1}],"media_id_string":"12"})", ""},
    };
    for (const SCase& c : cases) {
        // Starting from a stale value shows that a refused body also empties the output.
        std::string id = "stale";
        EXPECT_EQ(ParseMediaId(c.body, &id), *c.id != 0) << c.body;
        EXPECT_EQ(id, c.id) << c.body;
    }
}

TEST(TwitterReplyTest, DeepNestingIsRefusedNotRecursedWithoutBound) {
    // The 100000 arrays are properly closed, so only their depth can cause the refusal.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    STwitterReplyInfo info;
    EXPECT_FALSE(ParseTwitterReply(deep, &info));
    EXPECT_EQ(JudgeTwitterReply(200, deep), ETwitterReplyKind::kFailed);
}

}  // namespace
