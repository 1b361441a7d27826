// The demo message file's lines for the battle's questions and notices (the duel offered before a battle,
// the armies arriving, rice running out, a battle carried over, a unit taken or slain, a fire, a refused
// move): each one is there, and its conversions take exactly the arguments the battle passes, so no question
// or report of the battle comes up without a text or stops after a unit's name.
#include "DemoMessages.h"

#include "util/FormatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using orvik_plume::MakeFormatArg;
using orvik_plume::SFormatArg;

TEST(DemoBattleMessagesTest, EveryLineIsThereAndTakesTheArgumentsTheBattlePasses) {
    const SFormatArg text = MakeFormatArg("name");
    const SFormatArg number = MakeFormatArg(uint32_t{12});
    const std::vector<kvtest::SDemoLineCase> cases = {
        {457, {text}},  {2426, {text}}, {468, {}},  {471, {}},  {473, {}},                // the duel's question
        {467, {}},      {469, {}},      {470, {text, text, text}}, {472, {}},             // answers and volunteers
        {474, {text}},  {475, {}},      {476, {}},  {477, {}},  {482, {text, text, number, number}},
        {484, {}},      {485, {text}},  {486, {text}}, {487, {}}, {488, {}},              // arrivals
        {400, {text}},  {453, {}},                                                        // rice, the 30th day
        {379, {text}},  {394, {text, text}},                                              // a unit acts, a betrayal
        {395, {}},      {396, {}},      {397, {}},  {398, {}},                            // a unit taken or slain
        {399, {text}},  {402, {}},      {403, {}},  {404, {}},  {405, {text}}, {406, {}}, // fire
        {451, {}},      {452, {}},      {454, {text, number, text, number}}, {455, {}},   // moves, charge, empty hex
        {538, {text, text}}, {539, {text, text}}, {540, {text}},                          // defections without the map
        {586, {number, text}},                                                            // a carried-over battle
    };
    kvtest::ExpectDemoLinesTakeTheirArguments(cases);
}

}  // namespace
