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


TEST(DemoDiplomacyMessagesTest, EveryLineIsThereAndTakesTheArgumentsTheRulesPass) {
    const SFormatArg text = MakeFormatArg("name");
    const SFormatArg number = MakeFormatArg(uint32_t{12});
    const std::vector<kvtest::SDemoLineCase> cases = {
        {35, {text, text, text}}, {36, {text, text, text}}, {37, {text}},   // computer rulers' diplomacy
        {42, {text, text}},       {43, {text, text}},       {63, {text, text}},
        {67, {text}},             {66, {text, number, text, number, number}},  // diplomatic effects
        {64, {text, text}},       {65, {text, text}},       {2611, {text, text}},
        {2612, {text, text}},                                                    // envoy's fate
        {319, {text}},            {308, {number}},          {310, {number}},
        {320, {text}},            {321, {text}},                                 // letters with a field
        {302, {}}, {303, {}}, {306, {}}, {307, {}}, {311, {}}, {312, {}}, {313, {}}, {314, {}}, {315, {}},
    };
    // The envoy notices pass a second text that a one-name line leaves out; every other line uses all.
    kvtest::ExpectDemoLinesTakeTheirArguments(cases, [](const kvtest::SDemoLineCase& c) {
        return (c.id == 2611 || c.id == 2612) ? size_t{1} : c.args.size();
    });
}

}  // namespace
