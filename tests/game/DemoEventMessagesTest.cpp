// The demo message file's lines for the event screens (a death, a rebellion, a riot, the seasonal disasters):
// each is there and takes the arguments the rules pass, so that no event still shows an empty caption.
#include "DemoMessages.h"

#include "util/FormatText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvik_plume::MakeFormatArg;
using orvik_plume::SFormatArg;

TEST(DemoEventMessagesTest, EveryEventTextIsThereAndTakesTheArgumentsTheRulesPass) {
    const SFormatArg text = MakeFormatArg("name");
    const SFormatArg number = MakeFormatArg(uint32_t{12});
    const std::vector<kvtest::SDemoLineCase> cases = {
        {494, {text}}, {495, {text}}, {523, {text}},                  // deaths
        {501, {number, text, text}}, {502, {number, text, text}},     // rebellions
        {40, {text, number, text}},                                   // a wanderer settles
        {504, {}}, {505, {}},                                         // riots
        {508, {}}, {509, {}}, {506, {}}, {507, {}},                   // disasters spreading
        {514, {number}}, {515, {number}},                             // locusts and floods starting
        {512, {}}, {513, {}}, {510, {}}, {511, {}},                   // the river and the storm
    };
    kvtest::ExpectDemoLinesTakeTheirArguments(cases);
}

}  // namespace
