// The demo message file's lines for the event screens (a death, a rebellion, a riot, the seasonal disasters):
// each is there and takes the arguments the rules pass, so that no event still shows an empty caption.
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

TEST(DemoEventMessagesTest, EveryEventTextIsThereAndTakesTheArgumentsTheRulesPass) {
    const SFormatArg text = MakeFormatArg("name");
    const SFormatArg number = MakeFormatArg(uint32_t{12});
    struct SCase {
        uint32_t id;
        std::vector<SFormatArg> args;
    };
    const std::vector<SCase> cases = {
        {494, {text}}, {495, {text}}, {523, {text}},                  // deaths
        {501, {number, text, text}}, {502, {number, text, text}},     // rebellions
        {40, {text, number, text}},                                   // a wanderer settles
        {504, {}}, {505, {}},                                         // riots
        {508, {}}, {509, {}}, {506, {}}, {507, {}},                   // disasters spreading
        {514, {number}}, {515, {number}},                             // locusts and floods starting
        {512, {}}, {513, {}}, {510, {}}, {511, {}},                   // the river and the storm
    };
    const std::map<uint32_t, std::string> lines = kvtest::ReadDemoMessages();
    for (const SCase& c : cases) {
        const auto found = lines.find(c.id);
        ASSERT_NE(found, lines.end()) << "line " << c.id;
        const std::string& format = found->second;
        EXPECT_FALSE(format.empty()) << "line " << c.id;
        EXPECT_TRUE(FormatTextMatches(format.c_str(), c.args.data(), c.args.size())) << "line " << c.id;
        EXPECT_EQ(static_cast<size_t>(std::count(format.begin(), format.end(), '%')), c.args.size())
            << "line " << c.id;
    }
}

}  // namespace
