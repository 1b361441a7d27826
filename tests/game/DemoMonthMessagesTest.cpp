// The demo message file's lines for the month's notices to a human ruler: a general who leaves him, goes over
// to him or dies, a state left without a lord, an heir, a realm that falls, a computer ruler's war, the help
// asked and sent around an attack, the spoils shared after it, an item found, a season's disaster, a sleeper
// found out and the line over a wanderer's sub-menu. Each one is there and its conversions take exactly the
// arguments the rules pass, so that no notice comes up as an empty box.
#include "DemoMessages.h"

namespace {

using orvik_plume::MakeFormatArg;
using orvik_plume::SFormatArg;

TEST(DemoMonthMessagesTest, EveryLineIsThereAndTakesTheArgumentsTheRulesPass) {
    const SFormatArg text = MakeFormatArg("name");
    const SFormatArg number = MakeFormatArg(uint32_t{12});
    kvtest::ExpectDemoLinesTakeTheirArguments({
        {500, {text, number, text}},        {492, {text, number, text}},              // a general leaves
        {39, {text, number, text, text}},   {525, {text, text, number}},              // one comes over
        {521, {text, number, text, text}},  {220, {}},          {522, {number}},      // deaths
        {524, {text, text}},                {493, {text}},      {496, {text}},        // heirs, a realm ends
        {54, {text}},                       {863, {text}},      {864, {text}},        // a ruler wanders, is spared
        {38, {number, text, number}},                                                 // a computer ruler's war
        {328, {text, text, text, number, number, number}},  {329, {text, text, number}},  // help for a defender
        {330, {text, text, number}},        {332, {}},          {1861, {text, text, number, text}},
        {334, {text, text, text}},          {337, {}},          {338, {}},            // help for an attacker
        {833, {text, number, number}},      {834, {text}},      {835, {text, number, number}},  // spoils
        {287, {text, text}},                {5, {text, text}},  {281, {}}, {282, {}}, {283, {}}, {284, {}},
        {285, {number}},                    {286, {}},          {288, {}},            // an item found
        {2922, {text, number}},             {2923, {text}},
        {1919, {}},                                                                   // a wanderer's sub-menu
        {514, {number}},  {515, {number}},  {512, {}}, {513, {}}, {510, {}}, {511, {}},  // seasons' disasters
        {587, {text, text}},                {588, {}},                                // a sleeper found out
    });
}

}  // namespace
