#pragma once
#include "data/GameTables.h"
#include "data/SImageTurnState.h"
#include "data/SScenarioHeader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvtools {

// The demo data set's world, read from one text description (assets/world.txt): countries with their
// cells on the country grid and their neighbours, influences and their rulers, generals, items, music
// titles, face categories and the message lines these use. From it the tools make the built-in scenario,
// the 41 default battlefields, the music title table, the face catalogue with its face pack, and message
// lines.
//
// A pending general enters the game in his appear= year, beside the relative named by with= (in the
// relative's influence while the relative serves), else hidden in his home country.
// Format: one record a line, '#' starts a comment. The first word names the record; numbers follow, then
// key=value fields (no blanks inside a value; lists are comma-separated). Names are UTF-8 and are written
// in Shift-JIS.
//   scenario year=<base> month=<0..11> end=<year|0> itemrule=<0..5> important=<country|-> toggle=<1|2>
//            music=<7 numbers> [messagewait=<3|5|8>]   the message wait a new game starts with (else 0)
//              [horsespeed=<0..2>]   the horse ride speed a new game starts with: 2 common, 1 fast (else 0)
//   name <rest of the line>                    the scenario's name (at most 32 bytes)
//   story <rest of the line>                   one line of the story (lines joined by a line feed)
//   country <n> <name> cell=<col>,<row> neighbours=<6 slots by grid direction, n or -> river=<0|1> gold= rice=
//            people= land= loyalty=
//            flood= horses= price= bgm= battlebgm= colour= [owner=<influence> governor=<general>]
//   influence <n> colour= ruler=<general> [strategist=<general>] [strong=1] [rich=1]
//   general <n> <name> reading=<text> face= born= life= stats=<int,pow,charm,duty,virtue,ambition>
//            compat= status=<serving|free|hidden|pending> country=<n|-> [influence=] [loyalty=]
//            [soldiers=] [armed=] [training=] [appear=<year>] [with=<general>] [family=<general>]
//            [category=<face category>]
//   item <n> <name> reading=<text> type=<0..5> effect= picture= [ingame=<0|1>]
//   music <row> <title>|<subtitle>
//   category <n> <name>                        a face category's name (message 2667 + n)
//   message <id> <rest of the line>            a message line the world's screens use
struct DemoFace {
    uint16_t faceId = 0;
    uint8_t category = 0;
    std::string name;     // Shift-JIS
    std::string reading;
};

struct DemoWorld {
    SScenarioHeader header;
    std::unique_ptr<SGameRecordTables> tables;  // lists linked as a scenario image carries them
    SImageTurnState startState{};
    std::vector<SBattleFieldData> battleFields;  // the 41 default battlefields, maps 0..40
    std::vector<std::pair<std::string, std::string>> music;  // 66 rows of title and subtitle (Shift-JIS)
    std::vector<DemoFace> faces;
    std::vector<std::pair<uint32_t, std::string>> messages;  // id and UTF-8 text
};

// Reads a world description. Throws std::invalid_argument naming the line for a malformed record, and the
// fault for a world that a game cannot run on (a missing country, a cell outside the grid or taken twice,
// neighbours that are not mutual or a map that falls apart, a ruler who does not govern his first country,
// an owned country without a governor of its owner, a name too long).
DemoWorld ParseDemoWorld(std::string_view text);

// The resources made from the world.
std::vector<uint8_t> BuildDemoScenario(const DemoWorld& world);      // one 82,660-byte scenario image
std::vector<uint8_t> BuildDemoBattleFields(const DemoWorld& world);  // 41 x 327 bytes
std::vector<uint8_t> BuildDemoMusicTitles(const DemoWorld& world);   // XL table of 66 rows
std::vector<uint8_t> BuildDemoFaceCatalogue(const DemoWorld& world, uint32_t facePackResource);
std::vector<uint8_t> BuildDemoFacePack(const DemoWorld& world);      // 96 x 120 BMPs, one per face
std::string BuildDemoMessageSource(const DemoWorld& world);          // "<id>\t<text>" lines, UTF-8

// A face picture: 96 x 120 pixels, 24-bit, bottom-up BMP (34,614 bytes), drawn from the face number.
std::vector<uint8_t> DrawDemoFace(uint16_t faceId);

}  // namespace kvtools
