// The demo message file's lines for the diplomacy notices and the envoy letters: each one is there and its
// conversions take exactly the arguments the rules pass, so no notice shows empty or as raw format text.
#include "DemoMessages.h"

#include "util/FormatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using orvik_plume::MakeFormatArg;
using orvik_plume::SFormatArg;

using kvtest::ReadDemoMessages;

TEST(DemoDiplomacyMessagesTest, EveryLineIsThereAndTakesTheArgumentsTheRulesPass) {
    const SFormatArg text = MakeFormatArg("name");
    const SFormatArg number = MakeFormatArg(uint32_t{12});
    struct SCase {
        uint32_t id;
        std::vector<SFormatArg> args;
    };
    const std::vector<SCase> cases = {
        {35, {text, text, text}}, {36, {text, text, text}}, {37, {text}},   // computer rulers' diplomacy
        {42, {text, text}},       {43, {text, text}},       {63, {text, text}},
        {67, {text}},             {66, {text, number, text, number, number}},  // diplomatic effects
        {64, {text, text}},       {65, {text, text}},       {2611, {text, text}},
        {2612, {text, text}},                                                    // envoy's fate
        {319, {text}},            {308, {number}},          {310, {number}},
        {320, {text}},            {321, {text}},                                 // letters with a field
        {302, {}}, {303, {}}, {306, {}}, {307, {}}, {311, {}}, {312, {}}, {313, {}}, {314, {}}, {315, {}},
    };
    const std::map<uint32_t, std::string> lines = ReadDemoMessages();
    for (const SCase& c : cases) {
        const auto found = lines.find(c.id);
        ASSERT_NE(found, lines.end()) << "line " << c.id;
        const std::string& format = found->second;
        EXPECT_FALSE(format.empty()) << "line " << c.id;
        EXPECT_TRUE(FormatTextMatches(format.c_str(), c.args.data(), c.args.size())) << "line " << c.id;
        // The envoy notices pass a second text that a one-name line leaves out; every other line uses all.
        const size_t conversions = static_cast<size_t>(std::count(format.begin(), format.end(), '%'));
        const size_t expected = (c.id == 2611 || c.id == 2612) ? 1 : c.args.size();
        EXPECT_EQ(conversions, expected) << "line " << c.id;
    }
}

}  // namespace
