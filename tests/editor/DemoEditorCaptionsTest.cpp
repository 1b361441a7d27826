// The demo data's message lines that the editor's screens show as captions: each is there, is a name and not
// a sentence, and fits the box it is written in; where two screens show one choice, they name it alike.
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of messages.txt and the "message" and "category" lines of world.txt, as the demo message file
// gets them.
std::map<uint32_t, std::string> ReadDemoMessages() {
    std::map<uint32_t, std::string> lines;
    for (const char* file : {"/assets/messages.txt", "/assets/world.txt"}) {
        std::vector<uint8_t> bytes;
        if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + file, bytes))
            return {};
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line;
        const bool world = std::string(file).find("world") != std::string::npos;
        while (std::getline(in, line)) {
            if (world) {
                // Face category n is named by message 2667 + n.
                if (line.rfind("category ", 0) == 0) {
                    const size_t space = line.find(' ', 9);
                    if (space != std::string::npos)
                        lines[2667 + static_cast<uint32_t>(std::stoul(line.substr(9, space - 9)))] = line.substr(space + 1);
                    continue;
                }
                if (line.rfind("message ", 0) != 0)
                    continue;
                line = line.substr(8);
            }
            const size_t tab = line.find('\t');
            if (line.empty() || line[0] < '0' || line[0] > '9' || tab == std::string::npos)
                continue;
            lines[static_cast<uint32_t>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
        }
    }
    return lines;
}

// Width on screen of UTF-8 text in the 24-pixel font: ASCII is half width, everything else full.
int32_t TextWidth(const std::string& text) {
    int32_t width = 0;
    for (unsigned char c : text)
        if (c < 0x80)
            width += 12;
        else if ((c & 0xC0) != 0x80)
            width += 24;
    return width;
}

class DemoEditorCaptions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(lines.empty()) << "the demo message sources could not be read"; }
    std::string Line(uint32_t id) const {
        const auto it = lines.find(id);
        return it != lines.end() ? it->second : std::string();
    }
    const std::map<uint32_t, std::string> lines = ReadDemoMessages();
};

TEST_F(DemoEditorCaptions, EveryCaptionIsANameThatFitsItsButton) {
    // {line, the width of the caption's text pane, where it shows}; a caption keeps a few pixels clear of
    // the button's edges.
    const struct {
        uint32_t id;
        int32_t width;
        const char* where;
    } captions[] = {
        {71, 100, "country panel: name"},         {2471, 100, "country panel: people"},
        {2473, 100, "country panel: rice"},       {2474, 100, "country panel: merchant"},
        {2475, 110, "country panel: serving generals"}, {2476, 110, "country panel: free generals"},
        {2477, 100, "country panel: gold"},       {2478, 100, "country panel: loyalty"},
        {80, 100, "country panel: land value"},   {207, 100, "country panel: flood control"},
        {2479, 100, "country panel: event flag"}, {2472, 100, "country panel: battlefield"},
        {2559, 190, "reward item menu 1"},        {2021, 190, "reward item menu 2"},
        {2560, 190, "reward item menu 3"},        {2023, 190, "reward item menu 4"},
        {2561, 190, "reward item menu 5"},        {2399, 190, "batch menu 1"},
        {2402, 190, "batch menu 2"},              {2412, 190, "batch menu 3"},
        {2413, 190, "batch menu 4"},              {2100, 96, "number keypad: delete a character"},
        {2180, 96, "number keypad: clear"},      {2667, 132, "face list: every reading"},
    };
    for (const auto& c : captions) {
        const std::string text = Line(c.id);
        EXPECT_FALSE(text.empty()) << c.id << " " << c.where;
        EXPECT_EQ(text.find("。"), std::string::npos) << c.id << " " << c.where << ": " << text;
        EXPECT_EQ(text.find("、"), std::string::npos) << c.id << " " << c.where << ": " << text;
        EXPECT_LE(TextWidth(text) + 8, c.width) << c.id << " " << c.where << ": " << text;
    }
}

TEST_F(DemoEditorCaptions, TheItemListsInGameCellsAreWordsThatFitTheirColumn) {
    // The item lists' second column (76 pixels): in the game, not in the game.
    for (uint32_t id : {1935u, 1936u}) {
        const std::string text = Line(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_LE(TextWidth(text), 76) << id << ": " << text;
    }
}

TEST_F(DemoEditorCaptions, TheFirstFaceCategoryIsEveryFace) {
    // Category 0 lets every face through, and its line also labels the reading pull-down's every-reading
    // choice: it names no one kind of general nor another category.
    const std::string all = Line(2667);
    EXPECT_FALSE(all.empty());
    for (uint32_t other : {27u, 2567u, 2668u, 2669u, 2670u})
        EXPECT_NE(Line(other), all) << other;
}

TEST_F(DemoEditorCaptions, EachSubMenuIsTitledByWhatItEditsNotByOneOfItsButtons) {
    // The six-button sub-menus' captions: registered generals, battlefields, scenarios, generals, items,
    // influences and families. The families' line also titles the family delete list, where it names the
    // families being edited all the same.
    for (uint32_t caption : {2231u, 2488u, 2199u, 2209u, 2288u, 2045u, 2493u}) {
        const std::string text = Line(caption);
        EXPECT_FALSE(text.empty()) << caption;
        EXPECT_EQ(text.find("削除"), std::string::npos) << caption << ": " << text;
    }
    EXPECT_NE(Line(2493).find("一門"), std::string::npos) << Line(2493);
}

TEST_F(DemoEditorCaptions, TheRewardItemMenuNamesEachChoiceAsTheSettingsRowThenShowsIt) {
    // Menu entry i sets the item rule i, which the settings row then shows with line 2020 + i.
    const uint32_t entries[] = {2559, 2021, 2560, 2023, 2561};
    for (uint32_t rule = 0; rule < 5; ++rule) {
        EXPECT_FALSE(Line(2020 + rule).empty()) << rule;
        EXPECT_EQ(Line(entries[rule]), Line(2020 + rule)) << "item rule " << rule;
    }
}

TEST_F(DemoEditorCaptions, TheBatchMenuNamesTheFieldEachEntryChanges) {
    // The entries change birth year, appearance year, influence and country: the general editor's captions
    // of those fields (2399, 2402, 2398, 71) are in the entries' names.
    const std::pair<uint32_t, uint32_t> entries[] = {{2399, 2399}, {2402, 2402}, {2412, 2398}, {2413, 71}};
    for (const auto& [entry, field] : entries) {
        ASSERT_FALSE(Line(field).empty()) << field;
        EXPECT_NE(Line(entry).find(Line(field)), std::string::npos) << entry << ": " << Line(entry);
    }
    // The lists the four entries open share their title and first explanations: these name none of them.
    for (uint32_t shared : {2272u, 2503u, 2504u}) {
        EXPECT_FALSE(Line(shared).empty()) << shared;
        for (uint32_t field : {2399u, 2402u, 2398u})
            EXPECT_EQ(Line(shared).find(Line(field)), std::string::npos) << shared << ": " << Line(shared);
    }
}

TEST_F(DemoEditorCaptions, EachGeneralPickIsTitledAndExplainedByWhatItPicks) {
    // {title line, explanation line, the caption of the field the pick fills}: the influence form's ruler,
    // strategist and main enemy (宿敵), and the country panel's governor (城主, as the lists name it).
    const struct {
        uint32_t title;
        uint32_t explain;
        uint32_t field;
    } picks[] = {{2047, 2040, 2525}, {2048, 2041, 2526}, {2044, 2224, 2193}, {2320, 2090, 28}};
    for (const auto& p : picks) {
        ASSERT_FALSE(Line(p.field).empty()) << p.field;
        EXPECT_NE(Line(p.title).find(Line(p.field)), std::string::npos) << p.title << ": " << Line(p.title);
        EXPECT_NE(Line(p.explain).find(Line(p.field)), std::string::npos) << p.explain << ": " << Line(p.explain);
    }
}

TEST_F(DemoEditorCaptions, ARefusedBitmapsNoticeSaysWhichBitmapIsRead) {
    // Compressed or colour-masked bitmaps (code 3) and other headers (code 5) are refused: the notice names
    // the kind that is read, 24-bit uncompressed.
    for (uint32_t line : {2664u, 2666u})
        EXPECT_NE(Line(line).find("24"), std::string::npos) << line << ": " << Line(line);
}

TEST_F(DemoEditorCaptions, EveryTipTheEditorShowsHasItsText) {
    // The palette's, the settings', the country panel's, the item page's and the general editor's tips.
    for (const auto& [first, last] : {std::pair{3020u, 3038u}, std::pair{3046u, 3065u}, std::pair{3066u, 3097u}})
        for (uint32_t line = first; line <= last; ++line)
            EXPECT_FALSE(Line(line).empty()) << line;
}

}  // namespace

namespace {

// A text pane of a demo layout: its box (left and right edges, centred on its x) and its text.
struct SLayoutText {
    int32_t left = 0, right = 0;
    std::string text;
};
std::map<std::string, SLayoutText> ReadLayoutTexts(const char* layout) {
    std::map<std::string, SLayoutText> panes;
    std::vector<uint8_t> bytes;
    if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/layouts/" + layout, bytes))
        return panes;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string pane, kind, name;
        words >> pane >> kind >> name;
        if (pane != "pane" || kind != "text")
            continue;
        const size_t size = line.find(" size="), pos = line.find(" pos="), text = line.find(" text=\"");
        if (size == std::string::npos || pos == std::string::npos)
            continue;
        const int32_t width = std::stoi(line.substr(size + 6));
        const int32_t x = std::stoi(line.substr(pos + 5));
        SLayoutText t{x - width / 2, x + width / 2, {}};
        if (text != std::string::npos)
            t.text = line.substr(text + 7, line.find('"', text + 7) - text - 7);
        panes[name] = t;
    }
    return panes;
}

// The influence form names the trust as the influence lists' header does.
TEST_F(DemoEditorCaptions, TheInfluenceFormNamesTheTrustAsTheListsDo) {
    const auto list = ReadLayoutTexts("edit_select_influence.layout");
    ASSERT_EQ(list.count("NLIST_HEAD_04"), 1u);
    EXPECT_EQ(Line(528), list.at("NLIST_HEAD_04").text);
}

// The face list's help lines (choose a face, choose a slot, what Decide and End do) each fit on the one line
// of its help box; End's ran past the box onto a second, cut line.
TEST_F(DemoEditorCaptions, TheFaceListsHelpLinesFitItsHelpBox) {
    const auto panes = ReadLayoutTexts("edit_face_entry.layout");
    ASSERT_EQ(panes.count("TextBox_001"), 1u);
    const int32_t box = panes.at("TextBox_001").right - panes.at("TextBox_001").left;
    for (uint32_t line : {2264u, 2276u, 2277u, 2278u}) {
        EXPECT_FALSE(Line(line).empty()) << line;
        EXPECT_LE(TextWidth(Line(line)), box) << line << ": " << Line(line);
    }
}

// The influence picker's headers stand apart: between two neighbours' texts lie at least 8 pixels.
TEST_F(DemoEditorCaptions, TheInfluencePickersHeadersStandApart) {
    const auto panes = ReadLayoutTexts("edit_select_influence_no_new.layout");
    for (int column = 0; column < 7; ++column) {
        const std::string left = "NLIST_HEAD_0" + std::to_string(column), right = "NLIST_HEAD_0" + std::to_string(column + 1);
        ASSERT_EQ(panes.count(left) + panes.count(right), 2u) << left;
        const SLayoutText& a = panes.at(left);
        const SLayoutText& b = panes.at(right);
        // The texts are centred in their boxes.
        const int32_t aRight = (a.left + a.right) / 2 + TextWidth(a.text) / 2;
        const int32_t bLeft = (b.left + b.right) / 2 - TextWidth(b.text) / 2;
        EXPECT_GE(bLeft - aRight, 8) << a.text << " / " << b.text;
    }
}

}  // namespace

namespace {

// Every music row's play mark says what it does: a labelled mark, not a bare square.
TEST_F(DemoEditorCaptions, EveryMusicRowsPlayMarkIsLabelled) {
    for (const char* layout : {"edit_bgm.layout", "edit_bgm_01.layout"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/layouts/" + layout, bytes));
        const auto texts = ReadLayoutTexts(layout);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line;
        int marks = 0;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string pane, kind, name;
            words >> pane >> kind >> name;
            if (pane != "pane" || kind != "picture" || name.rfind("NLIST_ROW_", 0) != 0 ||
                name.compare(name.size() - 5, 5, "_PLAY") != 0)
                continue;
            ++marks;
            const auto label = texts.find(name + "_TXT");
            EXPECT_TRUE(label != texts.end() && !label->second.text.empty()) << layout << " " << name;
        }
        EXPECT_GT(marks, 0) << layout;
    }
}

}  // namespace

namespace {

// Every column of the item list is named over it.
TEST_F(DemoEditorCaptions, EveryItemListColumnHasAHeader) {
    const auto panes = ReadLayoutTexts("edit_item_list.layout");
    for (int column = 0; column < 7; ++column) {
        const std::string header = "HEAD_TXT_0" + std::to_string(column);
        ASSERT_EQ(panes.count(header), 1u) << header;
        EXPECT_FALSE(panes.at(header).text.empty()) << header;
    }
}

}  // namespace
