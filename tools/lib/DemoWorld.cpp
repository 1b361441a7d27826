/*
 * Turns a text description of a demo world, one record per line, into checked game tables, and
 * those into the bytes of several data files. SplitRecords cuts the text into records and
 * ParseDemoWorld fills the tables from them; references between records wait in local arrays until
 * the whole text is read, then are checked and become pointers. The resulting DemoWorld is what
 * the Build functions share: they take it as const and each makes one output. The order of
 * world.faces ties the face catalogue to the face pack. Bad input ends in an exception, with its
 * line number where one line is to blame.
 */
#include "tools/lib/DemoWorld.h"

#include "data/CScenarioImage.h"
#include "data/ImageCheck.h"
#include "data/ListRebuild.h"
#include "data/NameRules.h"
#include "tools/lib/ResourcePackWriter.h"
#include "tools/lib/TextEncoding.h"
#include "tools/lib/XlTableWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace kvtools {

namespace {

// Category n is named by message 2667 + n, so category 3 has its name in message 2670.
constexpr uint32_t kFaceCategoryFirstMessage = 2667;
// The music rows are 0..65, and the range checks on music=, bgm= and battlebgm= end at kMusicRows
// - 1.
constexpr uint32_t kMusicRows = 66;
constexpr int kGridColumns = 8;
constexpr int kGridRows = 9;

[[noreturn]] void FailOnLine(uint32_t line, const std::string& what) {
    throw std::invalid_argument(line == 0 ? what : "line " + std::to_string(line) + ": " + what);
}

// One record line: its words before the first key=value field, and the fields.
struct SRecord {
    // Counted from 1 over all lines of the text, blank and comment lines included, so it matches
    // what an editor shows.
    uint32_t line = 0;
    // words[0] is the kind. In a record with fields the words end at the first key=value; in a
    // free-text record they run to the end of the line.
    std::vector<std::string> words;
    std::map<std::string, std::string> fields;
    // Cut from the raw line, not joined from the words, so the spacing inside a title or a story
    // line survives.
    std::string rest;  // the text after the record's kind word (for free-text records)

    bool Has(const std::string& key) const { return fields.count(key) != 0; }
    // Makes a field compulsory: a missing key fails with the record's line. The reference points
    // into the record's own map and lives as long as the record.
    const std::string& Field(const std::string& key) const {
        const auto it = fields.find(key);
        if (it == fields.end())
            FailOnLine(line, "missing " + key + "=");
        return it->second;
    }
};

// Reads a whole decimal number within low..high, both ends included. Callers narrow the result to
// 8 or 16 bits, so the range given here is what keeps those casts from losing bits.
int64_t ParseField(uint32_t line, const std::string& text, int64_t low, int64_t high) {
    if (text.empty())
        FailOnLine(line, "empty number");
    // stoll stops at the first character it can't use and reports the count here: "12x" gives 12
    // with used = 2, which the length check below turns down.
    size_t used = 0;
    int64_t value = 0;
    try {
        value = std::stoll(text, &used, 10);
    } catch (const std::exception&) {
        // Reached for text without a number and also for one too large for 64 bits, as stoll
        // throws in both cases.
        FailOnLine(line, "not a number: " + text);
    }
    if (used != text.size())
        FailOnLine(line, "not a number: " + text);
    if (value < low || value > high)
        FailOnLine(line, text + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    return value;
}

// An empty item between commas, as in "1,,2", fails as an empty number, while an empty text gives
// an empty list. The number of values is left to the caller to check.
std::vector<int64_t> ParseList(uint32_t line, const std::string& text, int64_t low, int64_t high) {
    std::vector<int64_t> values;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        values.push_back(ParseField(line, item, low, high));
    return values;
}

// A compulsory number: a missing key already fails in Field, before anything is parsed.
int64_t Number(const SRecord& r, const std::string& key, int64_t low, int64_t high) {
    return ParseField(r.line, r.Field(key), low, high);
}

// The fallback is not held to low..high, which lets callers pass markers such as NO_GENERAL or
// 0xFFFF that the text itself can't give.
int64_t NumberOr(const SRecord& r, const std::string& key, int64_t low, int64_t high, int64_t fallback) {
    return r.Has(key) ? Number(r, key, low, high) : fallback;
}

// A Shift-JIS text that must fit a field of the given size with its terminator.
std::string Text(uint32_t line, const std::string& utf8, size_t fieldSize) {
    std::string text;
    try {
        // The length is checked after the conversion because the field sizes count Shift-JIS
        // bytes, not characters: most Japanese characters take two.
        text = Utf8ToCp932(utf8);
    } catch (const std::exception& error) {
        FailOnLine(line, error.what());
    }
    // At least one byte must stay free for the terminator, so a field of 13 bytes takes 12 bytes
    // of text.
    if (text.size() >= fieldSize)
        FailOnLine(line, "\"" + utf8 + "\" is longer than " + std::to_string(fieldSize - 1) + " bytes");
    return text;
}

// Writes no terminator: the field must already be zero behind the text, and the text must have
// passed Text with the size of that field.
void PutText(char* field, const std::string& text) { std::memcpy(field, text.data(), text.size()); }

// Gives the records in text order, without blank lines and lines whose first visible character is
// '#'. It knows which kinds carry free text, but leaves unknown kinds and word counts to
// ParseDemoWorld.
std::vector<SRecord> SplitRecords(std::string_view text) {
    std::vector<SRecord> records;
    uint32_t lineNumber = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(at, end - at));
        at = end + 1;
        // Counted before any line is skipped, or the numbers in the messages would drift after the
        // first comment.
        ++lineNumber;
        // Lines ending in CR LF keep the CR after the cut at LF; left in, it would end up in rest
        // and so in titles and stories.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        SRecord record;
        record.line = lineNumber;
        std::istringstream words(line);
        std::string word;
        bool freeText = false;  // records whose text follows the kind (and a number): no fields
        while (words >> word) {
            // Decided by the first word alone. From then on a '=' in a story or a title is plain
            // text and not a field.
            if (record.words.empty())
                freeText = word == "name" || word == "story" || word == "music" || word == "category" || word == "message";
            const size_t equals = word.find('=');
            // A word that begins with '=' has no key and so counts as a plain word.
            if (!freeText && equals != std::string::npos && equals > 0) {
                // The split is at the first '=', so a value may hold further ones. emplace keeps
                // the earlier entry and reports false, which turns a repeated key into an error
                // instead of dropping it silently.
                if (!record.fields.emplace(word.substr(0, equals), word.substr(equals + 1)).second)
                    FailOnLine(lineNumber, "field given twice: " + word);
            } else if (!freeText && !record.fields.empty()) {
                // Catches a value with a blank in it: in "reading=ab cd" the "cd" would otherwise
                // be lost or taken for a name.
                FailOnLine(lineNumber, "a word after the fields: " + word);
            } else {
                record.words.push_back(word);
            }
        }
        // Skips the kind and the blanks after it. A kind standing alone leaves rest empty, which a
        // bare "story" line uses to put an empty line between paragraphs.
        const size_t kindEnd = line.find_first_of(" \t", first);
        if (kindEnd != std::string::npos) {
            const size_t restStart = line.find_first_not_of(" \t", kindEnd);
            if (restStart != std::string::npos)
                record.rest = line.substr(restStart);
        }
        records.push_back(std::move(record));
        if (end == text.size())
            break;
    }
    return records;
}

// The rest of a record after its kind and number (for "music 3 title|subtitle").
std::string RestAfterNumber(const SRecord& r) {
    // rest still begins with the number: for "3 title|subtitle" the blank is at 1 and the text
    // starts at 2. A number with nothing but blanks behind it fails.
    const size_t blank = r.rest.find_first_of(" \t");
    if (blank == std::string::npos)
        FailOnLine(r.line, "text missing");
    const size_t start = r.rest.find_first_not_of(" \t", blank);
    if (start == std::string::npos)
        FailOnLine(r.line, "text missing");
    return r.rest.substr(start);
}

// Puts a record into the state of a general who isn't given. The markers are needed because 0 is a
// valid number for a country, an influence and a general; plain zeroing would tie him to the first
// of each.
void EmptyGeneral(SGeneralData& g) {
    g = SGeneralData{};
    g.faceId = NO_FACE;
    g.influence = NO_INFLUENCE;
    g.sleeperFor = NO_INFLUENCE;
    g.family = NO_GENERAL;
    g.hexPosition = 255;
    g.status = GENERAL_STATUS_DEAD;
    g.appearYear = 0xFFFF;
    g.appearWith = NO_GENERAL;
    g.country = NO_COUNTRY;
}

// As with EmptyGeneral, each reference gets its "none" marker, since 0 would name a real influence
// or country. The ruler, strategist and first country are set only in ParseDemoWorld's later
// checks.
void EmptyInfluence(SInfluenceData& f) {
    f = SInfluenceData{};
    f.colour = 255;
    f.trust = 50;
    std::memset(f.hostility, 50, sizeof(f.hostility));
    f.courtedAlly = NO_INFLUENCE;
    f.mainEnemy = NO_INFLUENCE;
    f.jointFrontPartner = NO_INFLUENCE;
    f.jointFrontTarget = NO_COUNTRY;
    f.jointFrontTargetOwner = NO_INFLUENCE;
    f.location = NO_COUNTRY;
}

// Dead has no word here: that status comes only from EmptyGeneral, for generals the text doesn't
// give.
uint8_t StatusOf(const SRecord& r) {
    const std::string& s = r.Field("status");
    if (s == "serving")
        return GENERAL_STATUS_SERVING;
    if (s == "free")
        return GENERAL_STATUS_FREE;
    if (s == "hidden")
        return GENERAL_STATUS_HIDDEN;
    if (s == "pending")
        return GENERAL_STATUS_PENDING;
    FailOnLine(r.line, "unknown status " + s);
}

// A missing field and "-" both mean none, so a description may spell the absence out. high must
// fit in a byte.
uint8_t OptionalNumber(const SRecord& r, const std::string& key, uint8_t none, int64_t high) {
    if (!r.Has(key) || r.Field(key) == "-")
        return none;
    return static_cast<uint8_t>(Number(r, key, 0, high));
}

// The default battlefield of a country: plain ground with a few woods and hills drawn from the country's
// number, a river across it when the country lies on one, the castle in the middle with the defenders'
// hexes around it, and five entry hexes on the edge that faces each neighbour slot.
SBattleFieldData MakeBattleField(uint8_t number, const SCountryData& country) {
    SBattleFieldData field{};
    field.mapNumber = number;
    field.country = number;
    const auto cell = [](int column, int row) { return row * BATTLE_MAP_COLUMNS + column; };
    // The seed depends on the country's number alone, so the same country gets the same ground on
    // every build.
    uint32_t seed = 2166136261u ^ number;
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        seed = seed * 16777619u + 1013904223u;
        const uint32_t roll = (seed >> 16) % 100;
        // Of the 100 rolls, 0..11 give terrain 1, 12..17 give 2, 18 and 19 give 3, and the
        // remaining 80 give 0.
        field.terrain[i] = roll < 12 ? 1 : roll < 18 ? 2 : roll < 20 ? 3 : 0;
    }
    // The river fills column 3 from top to bottom. Neither the castle, the defenders' hexes nor
    // the edge hexes below use that column, so later steps don't break it.
    if (country.river != 0)
        for (int row = 0; row < BATTLE_MAP_ROWS; ++row)
            field.terrain[cell(3, row)] = 4;
    const int castleColumn = 6;
    const int castleRow = 5;
    // The castle's own hex gets no placement; the defenders' list below leaves out {6, 5}.
    field.terrain[cell(castleColumn, castleRow)] = 6;
    // The defenders' hexes: the ring around the castle and four beyond it, the ten the editor asks of a map's
    // own country.
    const int around[][2] = {{5, 5}, {7, 5}, {6, 4}, {6, 6}, {5, 6}, {7, 6}, {4, 5}, {8, 5}, {6, 3}, {6, 7}};
    for (const auto& hex : around) {
        // Clears whatever the random ground put here, so that no unit starts on woods or hills.
        // This has to come after the terrain loop, which writes every cell.
        field.terrain[cell(hex[0], hex[1])] = 0;
        // Placement holds the country number plus 1, because 0 from the zeroed field means that
        // nobody starts there: country 0 is stored as 1.
        field.placement[cell(hex[0], hex[1])] = static_cast<uint8_t>(number + 1);
    }
    // Edge hexes by neighbour slot: left, bottom, right, top-left, top, top-right; five each, the least the
    // editor asks of a neighbour's zone.
    const int edges[6][5][2] = {{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}},
                                {{4, 11}, {5, 11}, {6, 11}, {7, 11}, {8, 11}},
                                {{12, 3}, {12, 4}, {12, 5}, {12, 6}, {12, 7}},
                                {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}},
                                {{4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
                                {{12, 0}, {11, 0}, {10, 0}, {12, 1}, {11, 1}}};
    // The six zones share no hex with each other or with the defenders, so the order of the slots
    // doesn't matter. They reach column 12 and row 11, which the map size must allow.
    for (int slot = 0; slot < 6; ++slot) {
        if (country.neighbours[slot] == NO_COUNTRY)
            continue;
        for (const auto& hex : edges[slot]) {
            field.terrain[cell(hex[0], hex[1])] = 0;
            field.placement[cell(hex[0], hex[1])] = static_cast<uint8_t>(country.neighbours[slot] + 1);
        }
    }
    // Stops one byte short of the field's end; that byte is still zero from the initialization, so
    // the name stays terminated whatever the two field sizes are.
    std::memcpy(field.name, country.name, std::min(sizeof(field.name) - 1, sizeof(country.name)));
    return field;
}

// Low byte first whatever the machine's own order: 0x1234 becomes 34 12. The buffer must already
// reach at + 1, as nothing here grows it.
void PutLe16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Needs four bytes at `at` in the buffer; 96 becomes 60 00 00 00.
void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// Works in stages: defaults for every record, one pass over the text, then the checks across
// records, and last the faces and battlefields drawn from the checked tables. Records may come in
// any order and refer to ones further down, since nothing is looked up in another record until the
// pass is over.
DemoWorld ParseDemoWorld(std::string_view text) {
    DemoWorld world;
    world.tables = std::make_unique<SGameRecordTables>();
    SGameRecordTables& t = *world.tables;
    for (auto& g : t.generals)
        EmptyGeneral(g);
    for (auto& f : t.influences)
        EmptyInfluence(f);
    for (auto& item : t.items)
        EmptyItem(item);
    for (auto& c : t.countries) {
        c = SCountryData{};
        c.owner = NO_INFLUENCE;
        c.attacker = NO_INFLUENCE;
        c.countryByte30 = NO_COUNTRY;
        c.warTarget = NO_COUNTRY;
        std::memset(c.neighbours, 0xFF, sizeof(c.neighbours));
    }
    world.startState = InitialImageTurnState();
    std::memset(world.header.mapColours, 255, sizeof(world.header.mapColours));
    for (uint32_t row = 0; row < kMusicRows; ++row)
        world.music.emplace_back("Track " + std::to_string(row), "");

    // These flags tell a given record from a default one. They catch duplicates during the pass,
    // and afterwards show whether a referenced record exists.
    bool countryGiven[COUNTRY_COUNT] = {};
    bool influenceGiven[INFLUENCE_COUNT] = {};
    bool generalGiven[GENERAL_COUNT] = {};
    bool cellTaken[kGridRows][kGridColumns] = {};
    // Numbers are kept here instead of pointers because the general may not have been read yet
    // when the country or influence names him. They are turned into pointers after the pass.
    uint16_t governorOf[COUNTRY_COUNT];
    uint16_t rulerOf[INFLUENCE_COUNT];
    uint16_t strategistOf[INFLUENCE_COUNT];
    std::fill(std::begin(governorOf), std::end(governorOf), NO_GENERAL);
    std::fill(std::begin(rulerOf), std::end(rulerOf), NO_GENERAL);
    std::fill(std::begin(strategistOf), std::end(strategistOf), NO_GENERAL);
    // Sorted by face number, and that order becomes the order of world.faces.
    std::map<uint16_t, uint8_t> faceCategory;
    std::string story;
    bool scenarioGiven = false;

    for (const SRecord& r : SplitRecords(text)) {
        const std::string& kind = r.words.empty() ? std::string() : r.words[0];
        if (kind == "scenario") {
            scenarioGiven = true;
            world.header.startYearBase = static_cast<uint16_t>(Number(r, "year", 1, 9998));
            world.header.monthIndex = static_cast<uint8_t>(Number(r, "month", 0, 11));
            world.header.endYear = static_cast<uint16_t>(Number(r, "end", 0, 9999));
            world.header.itemRule = static_cast<uint8_t>(Number(r, "itemrule", 0, 5));
            // An "important" that is missing or "-" stores NO_COUNTRY.
            world.header.importantCountry = OptionalNumber(r, "important", NO_COUNTRY, COUNTRY_COUNT - 1);
            world.header.toggleSetting = static_cast<uint8_t>(Number(r, "toggle", 1, 2));
            const auto music = ParseList(r.line, r.Field("music"), 0, kMusicRows - 1);
            if (music.size() != 7)
                FailOnLine(r.line, "music= takes 7 numbers");
            for (size_t i = 0; i < 7; ++i)
                world.header.sceneMusic[i] = static_cast<uint8_t>(music[i]);
            // Without this field the wait from InitialImageTurnState stays as it is.
            if (r.Has("messagewait")) {
                const int64_t wait = Number(r, "messagewait", 3, 8);
                // Only the settings dialog's three choices: another value would show none of them chosen.
                if (wait != 3 && wait != 5 && wait != 8)
                    FailOnLine(r.line, "messagewait= takes 3, 5 or 8");
                world.startState.messageWait = static_cast<uint8_t>(wait);
            }
            // The horse ride's speed: 2 common, 1 fast, 0 no ride (the settings dialog's three choices).
            if (r.Has("horsespeed"))
                world.startState.horseSpeed = static_cast<uint8_t>(Number(r, "horsespeed", 0, 2));
        } else if (kind == "name") {
            PutText(world.header.name, Text(r.line, r.rest, sizeof(world.header.name)));
        } else if (kind == "story") {
            // Each story record adds one line. The length can be checked only once all are joined,
            // so that check follows the pass and has no line number to report.
            story += (story.empty() ? "" : "\n") + r.rest;
        } else if (kind == "country") {
            // The kind, the number and the name make three words, so a name can't contain a blank.
            if (r.words.size() != 3)
                FailOnLine(r.line, "country <number> <name> fields...");
            const auto n = static_cast<uint8_t>(ParseField(r.line, r.words[1], 0, COUNTRY_COUNT - 1));
            if (countryGiven[n])
                FailOnLine(r.line, "country " + std::to_string(n) + " given twice");
            countryGiven[n] = true;
            SCountryData& c = t.countries[n];
            PutText(c.name, Text(r.line, r.words[2], sizeof(c.name)));
            const auto cell = ParseList(r.line, r.Field("cell"), 0, 8);
            // ParseList takes one range for both values, and 0..8 suits only the row; column 8
            // would get through it and is stopped here.
            if (cell.size() != 2 || cell[0] >= kGridColumns || cell[1] >= kGridRows)
                FailOnLine(r.line, "cell= takes a column 0..7 and a row 0..8");
            // Indexed row first, unlike the text, which gives the column first.
            if (cellTaken[cell[1]][cell[0]])
                FailOnLine(r.line, "cell " + r.Field("cell") + " is taken twice");
            cellTaken[cell[1]][cell[0]] = true;
            c.gridColumn = static_cast<uint8_t>(cell[0]);
            c.gridRow = static_cast<uint8_t>(cell[1]);
            // Odd columns sit half a row lower, as on a hex grid. cell=3,2 gives x = 120 + 390 =
            // 510 and y = 40 + 140 + 35 = 215.
            c.mapX = static_cast<uint16_t>(120 + 130 * cell[0]);
            c.mapY = static_cast<uint16_t>(40 + 70 * cell[1] + (cell[0] % 2 == 1 ? 35 : 0));
            // Six slots by direction on the grid; '-' for none.
            std::stringstream slots(r.Field("neighbours"));
            std::string slot;
            size_t count = 0;
            // The position in the list is the direction, and MakeBattleField picks the map edge by
            // it. That is why an empty direction needs its '-' and can't just be left out.
            while (std::getline(slots, slot, ',')) {
                // Checked before the write, or a seventh slot would land behind the array.
                if (count == 6)
                    FailOnLine(r.line, "neighbours= takes 6 slots");
                c.neighbours[count++] = slot == "-" ? NO_COUNTRY
                                                    : static_cast<uint8_t>(ParseField(r.line, slot, 0, COUNTRY_COUNT - 1));
            }
            if (count != 6)
                FailOnLine(r.line, "neighbours= takes 6 slots");
            c.river = static_cast<uint8_t>(Number(r, "river", 0, 1));
            c.gold = static_cast<uint16_t>(Number(r, "gold", 0, 30000));
            c.rice = static_cast<int32_t>(Number(r, "rice", 0, 3000000));
            c.population = static_cast<uint16_t>(Number(r, "people", 1, 30000));
            c.landValue = static_cast<uint8_t>(Number(r, "land", 0, 100));
            c.peopleLoyalty = static_cast<uint8_t>(Number(r, "loyalty", 0, 100));
            c.floodControl = static_cast<uint8_t>(Number(r, "flood", 0, 100));
            c.horses = static_cast<uint8_t>(Number(r, "horses", 0, 100));
            c.ricePrice = static_cast<uint8_t>(Number(r, "price", 1, 255));
            c.bgm = static_cast<uint16_t>(Number(r, "bgm", 0, kMusicRows - 1));
            c.battleBgm = static_cast<uint16_t>(Number(r, "battlebgm", 0, kMusicRows - 1));
            world.header.mapColours[n] = static_cast<uint8_t>(Number(r, "colour", 0, 255));
            // An owner makes governor= compulsory, so governorOf holds a valid index for every
            // owned country; the check after the pass relies on that.
            c.owner = OptionalNumber(r, "owner", NO_INFLUENCE, INFLUENCE_COUNT - 1);
            if (c.owner != NO_INFLUENCE)
                governorOf[n] = static_cast<uint16_t>(Number(r, "governor", 0, GENERAL_COUNT - 1));
            else if (r.Has("governor"))
                FailOnLine(r.line, "a country without owner has no governor");
        } else if (kind == "influence") {
            if (r.words.size() != 2)
                FailOnLine(r.line, "influence <number> fields...");
            const auto n = static_cast<uint8_t>(ParseField(r.line, r.words[1], 0, INFLUENCE_COUNT - 1));
            if (influenceGiven[n])
                FailOnLine(r.line, "influence " + std::to_string(n) + " given twice");
            influenceGiven[n] = true;
            SInfluenceData& f = t.influences[n];
            // 255 is kept out because EmptyInfluence uses it for an influence without a colour.
            f.colour = static_cast<uint8_t>(Number(r, "colour", 0, 254));
            rulerOf[n] = static_cast<uint16_t>(Number(r, "ruler", 0, GENERAL_COUNT - 1));
            if (r.Has("strategist"))
                strategistOf[n] = static_cast<uint16_t>(Number(r, "strategist", 0, GENERAL_COUNT - 1));
            f.influenceByte2 = static_cast<uint8_t>(NumberOr(r, "strong", 0, 1, 0));
            f.influenceByte1 = static_cast<uint8_t>(NumberOr(r, "rich", 0, 1, 0));
        } else if (kind == "general") {
            if (r.words.size() != 3)
                FailOnLine(r.line, "general <number> <name> fields...");
            const auto n = static_cast<uint16_t>(ParseField(r.line, r.words[1], 0, GENERAL_COUNT - 1));
            if (generalGiven[n])
                FailOnLine(r.line, "general " + std::to_string(n) + " given twice");
            generalGiven[n] = true;
            SGeneralData& g = t.generals[n];
            // At most 12 bytes in Shift-JIS; only then does IsValidGeneralName judge the
            // characters.
            const std::string name = Text(r.line, r.words[2], 13);
            if (!IsValidGeneralName(name))
                FailOnLine(r.line, "not a valid general name: " + r.words[2]);
            PutText(g.name, name);
            const std::string reading = Text(r.line, r.Field("reading"), sizeof(g.reading));
            if (!IsSingleByteNameText(reading))
                FailOnLine(r.line, "a reading takes half-width characters only");
            PutText(g.reading, reading);
            g.faceId = static_cast<uint16_t>(Number(r, "face", 1, 7999));
            // A face shared by a family keeps the category (and the name) of the first general who shows it.
            faceCategory.emplace(g.faceId, static_cast<uint8_t>(NumberOr(r, "category", 0, 254, 0)));
            g.birthYear = static_cast<uint16_t>(Number(r, "born", 1, 9999));
            g.lifespan = static_cast<uint8_t>(Number(r, "life", 35, 99));
            const auto stats = ParseList(r.line, r.Field("stats"), 1, 100);
            if (stats.size() != 6)
                FailOnLine(r.line, "stats= takes 6 numbers");
            g.intellect = static_cast<uint8_t>(stats[0]);
            g.power = static_cast<uint8_t>(stats[1]);
            g.charm = static_cast<uint8_t>(stats[2]);
            g.duty = static_cast<uint8_t>(stats[3]);
            g.virtue = static_cast<uint8_t>(stats[4]);
            g.ambition = static_cast<uint8_t>(stats[5]);
            g.compatibility = static_cast<uint8_t>(Number(r, "compat", 1, 100));
            g.status = StatusOf(r);
            g.country = OptionalNumber(r, "country", NO_COUNTRY, COUNTRY_COUNT - 1);
            g.influence = OptionalNumber(r, "influence", NO_INFLUENCE, INFLUENCE_COUNT - 1);
            // The defaults from here on depend on the values just read, so the order matters:
            // loyalty needs the influence, while armed and training need the soldiers. A general
            // in service with soldiers=5001 and nothing else gets loyalty 80, 2500 armed and
            // training 50.
            g.loyalty = static_cast<uint8_t>(NumberOr(r, "loyalty", 0, 100, g.influence != NO_INFLUENCE ? 80 : 0));
            g.serviceYears = g.influence != NO_INFLUENCE ? 1 : 0;
            g.soldiers = static_cast<uint16_t>(NumberOr(r, "soldiers", 0, 10000, 0));
            g.armedSoldiers = static_cast<uint16_t>(NumberOr(r, "armed", 0, 10000, g.soldiers / 2));
            g.training = static_cast<uint8_t>(NumberOr(r, "training", 0, 100, g.soldiers != 0 ? 50 : 100));
            g.family = static_cast<uint16_t>(NumberOr(r, "family", 0, GENERAL_COUNT - 1, NO_GENERAL));
            // 0xFFFF means no year; the range ends at 9999, so the text can't give it by accident.
            g.appearYear = static_cast<uint16_t>(NumberOr(r, "appear", 1, 9999, 0xFFFF));
            g.appearWith = static_cast<uint16_t>(NumberOr(r, "with", 0, GENERAL_COUNT - 1, NO_GENERAL));
            if (g.appearWith != NO_GENERAL && g.status != GENERAL_STATUS_PENDING)
                FailOnLine(r.line, "only a pending general enters beside a relative (with=)");
            // Fails when just one of the two holds. Later code depends on it: a general who serves
            // always has an influence number that can index the tables.
            if ((g.status == GENERAL_STATUS_SERVING) != (g.influence != NO_INFLUENCE))
                FailOnLine(r.line, "a serving general, and only he, has an influence");
            if (g.status == GENERAL_STATUS_SERVING && g.country == NO_COUNTRY)
                FailOnLine(r.line, "a serving general stands in a country");
            // The same two-way rule for pending: the year is compulsory for a pending general and
            // refused for others.
            if ((g.status == GENERAL_STATUS_PENDING) != (g.appearYear != 0xFFFF))
                FailOnLine(r.line, "a pending general, and only he, has an appear= year");
            if (g.status != GENERAL_STATUS_SERVING && g.soldiers != 0)
                FailOnLine(r.line, "only serving generals lead soldiers");
        } else if (kind == "item") {
            if (r.words.size() != 3)
                FailOnLine(r.line, "item <number> <name> fields...");
            const auto n = static_cast<uint8_t>(ParseField(r.line, r.words[1], 0, ITEM_COUNT - 1));
            SItemData& item = t.items[n];
            // The item's type doubles as its "given" flag, as EmptyItem has marked each one empty.
            // This works as long as ITEM_TYPE_EMPTY lies outside the types 0..5 accepted below.
            if (item.itemType != ITEM_TYPE_EMPTY)
                FailOnLine(r.line, "item " + std::to_string(n) + " given twice");
            item = SItemData{};
            PutText(item.name, Text(r.line, r.words[2], sizeof(item.name)));
            PutText(item.reading, Text(r.line, r.Field("reading"), sizeof(item.reading)));
            item.itemType = static_cast<uint8_t>(Number(r, "type", 0, 5));
            item.effect = static_cast<uint8_t>(Number(r, "effect", 0, 100));
            item.picture = static_cast<uint16_t>(Number(r, "picture", 0, 366));
            item.inGame = static_cast<uint8_t>(NumberOr(r, "ingame", 0, 1, 1));
            // The start state holds its own copy of the flag and has to agree with the item
            // record.
            world.startState.itemAvailability[n] = item.inGame;
        } else if (kind == "music") {
            if (r.words.size() < 2)
                FailOnLine(r.line, "music <row> <title>|<subtitle>");
            const auto row = static_cast<uint32_t>(ParseField(r.line, r.words[1], 0, kMusicRows - 1));
            const std::string both = RestAfterNumber(r);
            // Without a bar, find gives npos, so substr takes the whole text as the title and the
            // subtitle stays empty. The limits are 24 and 14 bytes.
            const size_t bar = both.find('|');
            world.music[row] = {Text(r.line, both.substr(0, bar), 25),
                                bar == std::string::npos ? std::string() : Text(r.line, both.substr(bar + 1), 15)};
        } else if (kind == "category") {
            if (r.words.size() < 2)
                FailOnLine(r.line, "category <number> <name>");
            const auto n = static_cast<uint32_t>(ParseField(r.line, r.words[1], 0, 254));
            // Called only for its check, at most 17 bytes in Shift-JIS. The converted text is
            // dropped, and the message keeps the text as it was written.
            Text(r.line, RestAfterNumber(r), 18);
            world.messages.emplace_back(kFaceCategoryFirstMessage + n, RestAfterNumber(r));
        } else if (kind == "message") {
            if (r.words.size() < 2)
                FailOnLine(r.line, "message <id> <text>");
            // The category messages, 2667 to 2921, lie inside this range too.
            const auto id = static_cast<uint32_t>(ParseField(r.line, r.words[1], 0, 3108));
            world.messages.emplace_back(id, RestAfterNumber(r));
        } else {
            FailOnLine(r.line, "unknown record \"" + kind + "\"");
        }
    }

    if (!scenarioGiven)
        FailOnLine(0, "no scenario record");
    PutText(world.header.story, Text(0, story, sizeof(world.header.story)));
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n)
        if (!countryGiven[n])
            FailOnLine(0, "country " + std::to_string(n) + " is missing");

    // Neighbours are mutual and the map holds together.
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n)
        for (uint8_t other : t.countries[n].neighbours) {
            if (other == NO_COUNTRY)
                continue;
            // If 4 lists 7, then 7 must list 4 in one of its six slots. A country that lists
            // itself fails as well.
            const uint8_t* back = t.countries[other].neighbours;
            if (other == n || std::find(back, back + 6, n) == back + 6)
                FailOnLine(0, "countries " + std::to_string(n) + " and " + std::to_string(other) + " are not mutual neighbours");
        }
    // Walks the map from country 0 with a stack. As neighbours are known to be mutual by now,
    // reaching every country from one of them shows that each can reach all others.
    std::vector<bool> reached(COUNTRY_COUNT, false);
    std::vector<uint8_t> open{0};
    reached[0] = true;
    while (!open.empty()) {
        const uint8_t at = open.back();
        open.pop_back();
        for (uint8_t other : t.countries[at].neighbours)
            if (other != NO_COUNTRY && !reached[other]) {
                // Marked when pushed, not when taken off, so a country enters the stack once at
                // most and the walk ends.
                reached[other] = true;
                open.push_back(other);
            }
    }
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n)
        if (!reached[n])
            FailOnLine(0, "country " + std::to_string(n) + " cannot be reached from country 0");

    // Governors, rulers and strategists.
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        SCountryData& c = t.countries[n];
        if (c.owner == NO_INFLUENCE)
            continue;
        if (!influenceGiven[c.owner])
            FailOnLine(0, "country " + std::to_string(n) + " is owned by a missing influence");
        // The index is valid because an owned country can't be read without a governor. Whether
        // that general was given at all is settled by the flag in the condition.
        const SGeneralData& governor = t.generals[governorOf[n]];
        if (!generalGiven[governorOf[n]] || governor.status != GENERAL_STATUS_SERVING || governor.country != n ||
            governor.influence != c.owner)
            FailOnLine(0, "the governor of country " + std::to_string(n) + " does not serve its owner there");
        // Points into the tables of this same world, so it holds only as long as they do.
        c.governor = &t.generals[governorOf[n]];
    }
    // Has to follow the governors' loop, since a ruler is recognized by being the governor of the
    // country he stands in.
    for (uint8_t n = 0; n < INFLUENCE_COUNT; ++n) {
        if (!influenceGiven[n])
            continue;
        SInfluenceData& f = t.influences[n];
        SGeneralData* ruler = &t.generals[rulerOf[n]];
        if (!generalGiven[rulerOf[n]] || ruler->influence != n)
            FailOnLine(0, "the ruler of influence " + std::to_string(n) + " does not serve it");
        f.ruler = ruler;
        f.firstCountry = ruler->country != NO_COUNTRY ? &t.countries[ruler->country] : nullptr;
        if (f.firstCountry == nullptr || f.firstCountry->governor != ruler)
            FailOnLine(0, "the ruler of influence " + std::to_string(n) + " does not govern his first country");
        // A ruler is fully loyal to himself, whatever loyalty= or its default of 80 said.
        ruler->loyalty = 100;
        if (strategistOf[n] != NO_GENERAL) {
            if (!generalGiven[strategistOf[n]] || t.generals[strategistOf[n]].influence != n)
                FailOnLine(0, "the strategist of influence " + std::to_string(n) + " does not serve it");
            f.strategist = &t.generals[strategistOf[n]];
        }
    }
    // Covers rulers and strategists too: whoever serves must stand in a country of his own
    // influence. Free, hidden and pending generals may stand anywhere.
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n) {
        const SGeneralData& g = t.generals[n];
        if (!generalGiven[n] || g.status != GENERAL_STATUS_SERVING)
            continue;
        if (!influenceGiven[g.influence] || t.countries[g.country].owner != g.influence)
            FailOnLine(0, "general " + std::to_string(n) + " serves in a country that his influence does not own");
    }
    // Family heads and the relatives a general enters beside are generals of the world.
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n) {
        const SGeneralData& g = t.generals[n];
        if (!generalGiven[n])
            continue;
        // A general may be his own family head, but he can't enter beside himself.
        if (g.family != NO_GENERAL && !generalGiven[g.family])
            FailOnLine(0, "general " + std::to_string(n) + " has a family head who is not given");
        if (g.appearWith != NO_GENERAL && (!generalGiven[g.appearWith] || g.appearWith == n))
            FailOnLine(0, "general " + std::to_string(n) + " enters beside a general who is not given");
    }
    // Called only now that owners, governors, rulers and the generals' places are settled and have
    // passed the checks.
    RebuildRecordLists(t);

    for (const auto& [faceId, category] : faceCategory) {
        DemoFace face;
        face.faceId = faceId;
        face.category = category;
        // Goes by general number, not by the order of the text: the lowest-numbered general with
        // this face gives its name and reading.
        for (const SGeneralData& g : t.generals)
            if (g.faceId == faceId && g.name[0] != '\0') {
                face.name = g.name;
                face.reading = g.reading;
                break;
            }
        world.faces.push_back(face);
    }
    // One field per country, in number order, so the position in the list equals the map number.
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n)
        world.battleFields.push_back(MakeBattleField(n, t.countries[n]));
    return world;
}

// Throws logic_error instead of the parser's invalid_argument when the finished image fails, so a
// caller can tell this case from a mistake in the text.
std::vector<uint8_t> BuildDemoScenario(const DemoWorld& world) {
    auto image = std::make_unique<CScenarioImage>();
    // Works on a copy, because the ruler count is worked out here and the world is const.
    SScenarioHeader header = world.header;
    header.rulerCount = 0;
    // An influence counts only if it has a ruler, which ParseDemoWorld sets for every one given.
    // Three influence records make a count of 3.
    for (const SInfluenceData& f : world.tables->influences)
        header.rulerCount = static_cast<uint8_t>(header.rulerCount + (f.ruler != nullptr ? 1 : 0));
    image->Pack(*world.tables, header, world.startState);
    if (CheckScenarioImage(*image) != EImageFault::None)
        throw std::logic_error("the demo scenario does not pass the image check");
    return std::vector<uint8_t>(image->bytes, image->bytes + CScenarioImage::SIZE);
}

// The records are copied byte for byte, so the layout of SBattleFieldData is the layout of the
// file; changing the struct changes the output.
std::vector<uint8_t> BuildDemoBattleFields(const DemoWorld& world) {
    std::vector<uint8_t> out(world.battleFields.size() * sizeof(SBattleFieldData));
    std::memcpy(out.data(), world.battleFields.data(), out.size());
    return out;
}

std::vector<uint8_t> BuildDemoMusicTitles(const DemoWorld& world) {
    // Two text columns; the face catalogue below uses 1 for its number columns. The row's position
    // is the music number, so rows must not be left out or sorted.
    XlTableWriter table({0, 0});
    for (const auto& [title, subtitle] : world.music)
        table.AddRow({title, subtitle});
    return table.Build();
}

std::vector<uint8_t> BuildDemoFaceCatalogue(const DemoWorld& world, uint32_t facePackResource) {
    // Columns: face number, value (the picture's place in the face pack), category, picture resource, name,
    // reading.
    XlTableWriter table({1, 1, 1, 1, 0, 0});
    // The value column is the position in world.faces, and BuildDemoFacePack writes its pictures
    // in that same order. Faces 12, 40 and 95 get the values 0, 1 and 2. Sorting or filtering in
    // one of the two functions alone would show the wrong pictures.
    for (size_t i = 0; i < world.faces.size(); ++i) {
        const DemoFace& face = world.faces[i];
        table.AddRow({uint32_t{face.faceId}, static_cast<uint32_t>(i), uint32_t{face.category}, facePackResource,
                      face.name, face.reading});
    }
    return WriteResourcePack({table.Build()});
}

// One picture for each face and in the same order, as the catalogue refers to pictures by
// position.
std::vector<uint8_t> BuildDemoFacePack(const DemoWorld& world) {
    std::vector<std::vector<uint8_t>> pictures;
    for (const DemoFace& face : world.faces)
        pictures.push_back(DrawDemoFace(face.faceId));
    return WriteResourcePack(pictures);
}

// One line per message: the number, a tab and the text in its original UTF-8, in the order of the
// description. Category names are among them, so category 3 comes out as number 2670.
std::string BuildDemoMessageSource(const DemoWorld& world) {
    std::string source = "# Written from the demo world description.\n";
    for (const auto& [id, text] : world.messages)
        source += std::to_string(id) + "\t" + text + "\n";
    return source;
}

// Draws a simple 24-bit BMP portrait from the number alone, so the same face looks the same on
// every build.
std::vector<uint8_t> DrawDemoFace(uint16_t faceId) {
    constexpr int width = 96;
    constexpr int height = 120;
    constexpr size_t header = 54;
    // 54 bytes are the 14 of the file header and the 40 of the info header. A row takes 96 * 3 =
    // 288 bytes, already a multiple of 4, so BMP's row padding isn't needed; another width might
    // need it. The file has 34,614 bytes.
    std::vector<uint8_t> bmp(header + width * height * 3, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, static_cast<uint32_t>(bmp.size()));
    PutLe32(bmp, 10, header);
    PutLe32(bmp, 14, 40);
    PutLe32(bmp, 18, width);
    // A positive height means that the rows are stored from the bottom up, which the pixel offset
    // below allows for.
    PutLe32(bmp, 22, height);
    PutLe16(bmp, 26, 1);
    PutLe16(bmp, 28, 24);
    // The compression field at 30 is left at zero, which marks plain uncompressed pixels.
    PutLe32(bmp, 34, width * height * 3);
    // Colours drawn from the face number: background, skin, hair and clothes.
    const uint32_t h = faceId * 2654435761u;
    // The arrays are in BMP's order of blue, green, red. The masks keep each sum within a byte: 80
    // + 127 = 207 at most here, and 215 + 31 = 246 for the skin's red.
    const uint8_t background[3] = {static_cast<uint8_t>(80 + (h & 0x7F)), static_cast<uint8_t>(80 + ((h >> 7) & 0x7F)),
                                   static_cast<uint8_t>(80 + ((h >> 14) & 0x7F))};
    const uint8_t skin[3] = {static_cast<uint8_t>(150 + ((h >> 3) & 0x1F)), static_cast<uint8_t>(180 + ((h >> 5) & 0x1F)),
                             static_cast<uint8_t>(215 + ((h >> 9) & 0x1F))};
    const uint8_t hair[3] = {static_cast<uint8_t>((h >> 18) & 0x3F), static_cast<uint8_t>((h >> 21) & 0x3F),
                             static_cast<uint8_t>((h >> 24) & 0x3F)};
    const uint8_t clothes[3] = {static_cast<uint8_t>((h >> 12) & 0xFF), static_cast<uint8_t>((h >> 20) & 0xFF),
                                static_cast<uint8_t>((h >> 4) & 0xFF)};
    for (int y = 0; y < height; ++y) {      // y counted from the top
        for (int x = 0; x < width; ++x) {
            // Later shapes paint over earlier ones: background, clothes, head, then eyes and
            // mouth. Moving the head behind the eyes would hide them.
            const uint8_t* colour = background;
            // The head is an ellipse around (48, 52), 28 wide and 36 high to each side, so it
            // covers rows 16 to 88.
            const double dx = (x - 48) / 28.0;
            const double dy = (y - 52) / 36.0;
            // The shoulders widen downwards: row 93 takes pixels less than 31 from the middle, the
            // last row less than 44.
            if (y > 92 && std::abs(x - 48) < 44 - (120 - y) / 2)
                colour = clothes;
            if (dx * dx + dy * dy <= 1.0)
                colour = y < 30 + static_cast<int>(h % 8) ? hair : skin;
            if ((y >= 46 && y <= 50) && ((x >= 34 && x <= 40) || (x >= 56 && x <= 62)))
                colour = hair;  // eyes
            if (y == 72 && x >= 42 && x <= 54)
                colour = hair;  // mouth
            // Turns the row round for the bottom-up file: the top row y = 0 is stored last,
            // starting at 54 + 119 * 288 = 34,326, and y = 119 starts right behind the header.
            const size_t at = header + static_cast<size_t>((height - 1 - y) * width + x) * 3;
            bmp[at] = colour[0];
            bmp[at + 1] = colour[1];
            bmp[at + 2] = colour[2];
        }
    }
    return bmp;
}

}  // namespace kvtools
