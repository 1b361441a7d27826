/*
 * Checks the packed form of a scenario from several sides, using one sample world. SampleTables
 * builds the records, SampleImage packs them together with a header and a turn state, and the
 * tests then read bytes at fixed offsets, unpack and pack again, or run the image through an
 * archive. The ScenarioCopyTest cases go on into the shared game tables: an image is checked
 * first, and only a sound one is unpacked and has its lists rebuilt. The damaged images show that
 * a refused one changes nothing there.
 */
#include "ScenarioFixture.h"

#include "data/CArchive.h"
#include "data/CScenarioImage.h"
#include "data/ImageCheck.h"
#include "data/ListRebuild.h"
#include "data/ScenarioCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace kvtest;

// Influence 0: ruler 10 governs country 3 (officer 12, free 30 and 31, dead 50, pending 51), governor 11
// holds country 4 (officer 13). Influence 1: ruler 20 governs country 8 (hidden 32). Country 9 has no
// governor: free 40, hidden 41 and a general 42 marked serving. General 52 is free in no country.
std::unique_ptr<SGameRecordTables> SampleTables() {
    auto t = EmptyScenarioTables();
    PlaceInfluence(*t, 0, 10, 3);
    AddCountry(*t, 0, 4, 11);
    PlaceGeneral(*t, 12, 3, GENERAL_STATUS_SERVING, 0);
    PlaceGeneral(*t, 13, 4, GENERAL_STATUS_SERVING, 0);
    PlaceInfluence(*t, 1, 20, 8);
    t->influences[1].strategist = &t->generals[20];
    PlaceGeneral(*t, 30, 3, GENERAL_STATUS_FREE);
    PlaceGeneral(*t, 31, 3, GENERAL_STATUS_FREE);
    PlaceGeneral(*t, 32, 8, GENERAL_STATUS_HIDDEN);
    PlaceGeneral(*t, 40, 9, GENERAL_STATUS_FREE);
    PlaceGeneral(*t, 41, 9, GENERAL_STATUS_HIDDEN);
    // Serving, yet with no influence and in a country without a governor. There is no serving list
    // for him to join, so he must end up unlinked.
    PlaceGeneral(*t, 42, 9, GENERAL_STATUS_SERVING);
    PlaceGeneral(*t, 50, 3, GENERAL_STATUS_DEAD);
    PlaceGeneral(*t, 51, 3, GENERAL_STATUS_PENDING).appearYear = 195;
    PlaceGeneral(*t, 52, NO_COUNTRY, GENERAL_STATUS_FREE);
    t->items[0] = SItemData{0, 5, 7, 1, "Mirror", "MIRROR", 0};
    // Has to run after the last placement, since it forms the lists from the country and status of
    // each general. A general placed later would be in no list.
    RebuildRecordLists(*t);
    return t;
}

std::unique_ptr<CScenarioImage> SampleImage() {
    auto image = std::make_unique<CScenarioImage>();
    // Starts from the initial state and changes a few fields, so the offset test meets both
    // default bytes and bytes it can recognise.
    SImageTurnState state = InitialImageTurnState();
    state.turnOrder[0] = 1;
    state.currentRuler = 20;
    state.itemAvailability[0] = 1;
    state.itemsHandedOut = 3;
    image->Pack(*SampleTables(), SampleHeader(), state);
    return image;
}

// Follows the links from a list's head and returns the general numbers in order. The size limit
// ends the walk if the links run in a circle, so a broken list shows up as a wrong result and not
// as a hang.
std::vector<uint16_t> ListOf(const SGameRecordTables& t, const SGeneralData* head) {
    std::vector<uint16_t> numbers;
    for (const SGeneralData* g = head; g != nullptr && numbers.size() < GENERAL_COUNT; g = g->next)
        numbers.push_back(GetGeneralIndexInTable(g, t.generals));
    return numbers;
}

// The same walk for countries. The number is the distance from the start of the table, so the
// chain must belong to this very table.
std::vector<uint8_t> ChainOf(const SGameRecordTables& t, const SCountryData* head) {
    std::vector<uint8_t> numbers;
    for (const SCountryData* c = head; c != nullptr && numbers.size() < COUNTRY_COUNT; c = c->nextCountry)
        numbers.push_back(static_cast<uint8_t>(c - t.countries));
    return numbers;
}

// Puts the low byte first: 0x34 followed by 0x12 gives 0x1234, whatever the byte order of the
// machine.
uint16_t Le16(const CScenarioImage& image, uint32_t offset) {
    return static_cast<uint16_t>(image.bytes[offset] | image.bytes[offset + 1] << 8);
}

// Pins the byte layout with written-out offsets, so a field that moves is caught even when Pack
// and Unpack move together. Records are found by number times size: 72 bytes for generals and
// influences, 64 for countries, 38 for items. Country 5, for example, begins 320 bytes into its
// block.
TEST(ScenarioImageTest, FieldsLandAtTheirOffsets) {
    const auto image = SampleImage();
    const uint32_t general = CScenarioImage::GENERALS;
    const uint32_t influence = CScenarioImage::INFLUENCES;
    const uint32_t country = CScenarioImage::COUNTRIES;
    // The expected values follow from the sample: country 5 has gold 100 + 5 and rice 1000 * 5.
    // Links are stored as numbers, with 0xFFFF for none in two bytes and 255 in one. Rice takes
    // four bytes, but 5000 fits the two that are read.
    const struct {
        const char* what;
        uint32_t offset;
        uint32_t width;  // 1 or 2 (little-endian)
        uint32_t expected;
    } cases[] = {
        {"reserved word", 0, 2, 0x1234},
        {"word inside the reserved bytes", 26, 2, 0x7856},
        {"last reserved byte", 44, 1, 9},
        {"start year base", 46, 2, 189},
        {"end year", 48, 2, 250},
        {"month", 50, 1, 3},
        {"ruler count", 51, 1, 2},
        {"general 10 face", general + 10 * 72, 2, 11},
        {"general 10 next", general + 10 * 72 + 2, 2, 12},
        {"general 12 next (end)", general + 12 * 72 + 2, 2, 0xFFFF},
        {"general 51 appear year", general + 51 * 72 + 32, 2, 195},
        {"general 30 country", general + 30 * 72 + 36, 1, 3},
        {"general 10 name", general + 10 * 72 + 40, 1, 'G'},
        {"general 10 reading", general + 10 * 72 + 53, 1, 'G'},
        {"influence 1 colour", influence + 72, 1, 4},
        {"influence 1 ruler", influence + 72 + 2, 2, 20},
        {"influence 1 strategist", influence + 72 + 4, 2, 20},
        {"influence 0 first country", influence + 6, 1, 3},
        {"influence 0 strategist (none)", influence + 4, 2, 0xFFFF},
        {"influence 2 ruler (none)", influence + 2 * 72 + 2, 2, 0xFFFF},
        {"country 3 next", country + 3 * 64, 1, 4},
        {"country 4 next (end)", country + 4 * 64, 1, 255},
        {"country 3 governor", country + 3 * 64 + 2, 2, 10},
        {"country 3 free", country + 3 * 64 + 4, 2, 30},
        {"country 8 hidden", country + 8 * 64 + 6, 2, 32},
        {"country 9 governor (none)", country + 9 * 64 + 2, 2, 0xFFFF},
        {"country 5 gold", country + 5 * 64 + 8, 2, 105},
        {"country 5 rice", country + 5 * 64 + 12, 2, 5000},
        {"country 5 owner (none)", country + 5 * 64 + 18, 1, 255},
        {"country 5 first neighbour", country + 5 * 64 + 36, 1, 6},
        {"country 5 name", country + 5 * 64 + 49, 1, 'L'},
        {"important country", 77556, 1, 7},
        {"item rule", 77557, 1, 3},
        {"item 0 picture", 77558 + 2, 2, 7},
        {"item 1 picture (none)", 77558 + 38 + 2, 2, 0xFFFF},
        {"seventh scene music", 81364, 1, 42},
        {"reserved setting", 81365, 1, 5},
        {"two-state setting", 81366, 1, 2},
        {"map colour of country 4", 81367 + 4, 1, 11},
        {"name", 81408, 1, 'S'},
        {"story", 81441, 1, 'A'},
        {"first of the turn order", 82483, 1, 1},
        {"end of the turn order", 82483 + 41, 1, 255},
        {"current influence", 82527, 1, 255},
        {"current ruler", 82528, 2, 20},
        {"disaster list A", 82545, 1, 255},
        {"game level", 82554, 1, 1},
        {"options", 82555, 1, 0x5f},
        {"item 0 available", 82558, 1, 1},
        {"items handed out", 82658, 1, 3},
        {"last byte", 82659, 1, 0},
    };
    for (const auto& c : cases) {
        const uint32_t value = c.width == 2 ? Le16(*image, c.offset) : image->bytes[c.offset];
        EXPECT_EQ(value, c.expected) << c.what << " at " << c.offset;
    }
}

TEST(ScenarioImageTest, UnpackThenPackGivesTheSameBytes) {
    const auto image = SampleImage();
    auto tables = std::make_unique<SGameRecordTables>();
    SScenarioHeader header;
    SImageTurnState state{};
    // Turns the stored numbers back into pointers into these tables, which is why the walks below
    // start from them.
    image->Unpack(*tables, header, state);
    // Links are taken as packed.
    EXPECT_EQ(ListOf(*tables, tables->countries[3].governor), (std::vector<uint16_t>{10, 12}));
    EXPECT_EQ(ChainOf(*tables, tables->influences[0].firstCountry), (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(state.currentRuler, 20);
    auto again = std::make_unique<CScenarioImage>();
    EXPECT_EQ(again->Pack(*tables, header, state), 3);
    // Compares the full size, so a field that either direction drops or alters shows up even if no
    // other test names it.
    EXPECT_EQ(std::memcmp(again->bytes, image->bytes, CScenarioImage::SIZE), 0);
}

TEST(ScenarioImageTest, PackClearsTheBytesItOwnsNothing) {
    auto image = SampleImage();
    // Both bytes get values that packing would not produce. Packing goes back into the same image,
    // so they turn to 0 only if Pack writes them itself.
    image->bytes[CScenarioImage::CLEARED_BYTE] = 0xAA;
    image->bytes[CScenarioImage::LAST_BYTE] = 0xBB;
    auto tables = std::make_unique<SGameRecordTables>();
    SScenarioHeader header;
    SImageTurnState state{};
    image->Unpack(*tables, header, state);
    image->Pack(*tables, header, state);
    EXPECT_EQ(image->bytes[CScenarioImage::CLEARED_BYTE], 0);
    EXPECT_EQ(image->bytes[CScenarioImage::LAST_BYTE], 0);
}

// These tests write to the game tables that the whole program shares. Clearing them before and
// after keeps a test from seeing, or leaving behind, another one's records.
class ScenarioCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ClearGameTables(); }
    void TearDown() override { ClearGameTables(); }
};

TEST_F(ScenarioCopyTest, UnpackRebuildsTheListsFromTheRecords) {
    auto image = SampleImage();
    // Scramble the packed lists: the rebuild must not depend on them.
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i) {
        // Bytes 2 and 3 hold the number of the next general, and 0xFFFF there means the end of a
        // list. The image therefore still passes the check, although each packed list now stops at
        // its first general.
        image->PackedGeneral(i)[2] = 0xFF;
        image->PackedGeneral(i)[3] = 0xFF;
    }
    ASSERT_EQ(UnpackIntoScenarioCopy(*image), EImageFault::None);
    const SGameRecordTables& t = GetScenarioTables();
    // The governor is the head of his country's serving list, with the officers behind him in
    // order of number.
    EXPECT_EQ(ListOf(t, t.countries[3].governor), (std::vector<uint16_t>{10, 12}));
    EXPECT_EQ(ListOf(t, t.countries[4].governor), (std::vector<uint16_t>{11, 13}));
    EXPECT_EQ(ListOf(t, t.countries[3].freeGenerals), (std::vector<uint16_t>{30, 31}));
    EXPECT_EQ(ListOf(t, t.countries[8].hiddenGenerals), (std::vector<uint16_t>{32}));
    EXPECT_EQ(ChainOf(t, t.influences[0].firstCountry), (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(ChainOf(t, t.influences[1].firstCountry), (std::vector<uint8_t>{8}));
    // No governor: no serving list, but free and hidden lists all the same.
    EXPECT_EQ(t.countries[9].governor, nullptr);
    EXPECT_EQ(ListOf(t, t.countries[9].freeGenerals), (std::vector<uint16_t>{40}));
    EXPECT_EQ(ListOf(t, t.countries[9].hiddenGenerals), (std::vector<uint16_t>{41}));
    // Dead, pending and countryless generals stay unlinked.
    for (uint16_t n : {42, 50, 51, 52})
        EXPECT_EQ(t.generals[n].next, nullptr) << "general " << n;
    EXPECT_EQ(GetScenarioCopy().header.startYearBase, 189);
    EXPECT_EQ(GetScenarioCopy().startState.itemsHandedOut, 3);
}

TEST_F(ScenarioCopyTest, HeaderSettersCutTexts) {
    // Both texts are longer than their fields. The name field takes 33 bytes, so 32 characters and
    // the end mark fit.
    const std::string longName(40, 'n');
    SetScenarioName(longName.c_str());
    EXPECT_EQ(std::strlen(GetScenarioName()), 32u);
    const std::string longStory(1200, 's');
    SetScenarioStory(longStory.c_str());
    EXPECT_EQ(std::strlen(GetScenarioStory()), 1000u);
    // The stored year is the year the game starts in (one more only for a scenario starting in its last month).
    SetScenarioStartYearBase(189);
    EXPECT_EQ(GetScenarioStartYear(), 189);
    EXPECT_EQ(ClampYearHigh(190, 200), 9999);
    // 11 equals 200 - 190 + 1. For 300 the same sum would be -99, and the result is 1.
    EXPECT_EQ(ClampYearLow(190, 200), 11);
    EXPECT_EQ(ClampYearLow(300, 200), 1);
}

// Crafted images: each damage must be refused before any record is unpacked or any list rebuilt.
TEST_F(ScenarioCopyTest, CraftedImagesAreRefusedAndLeaveTheCopyAlone) {
    // These helpers return the address of a packed record, to which the cases add the offset of
    // one field, such as 2 for a general's next link or 36 for his country.
    const auto general = [](CScenarioImage& image, uint32_t n) { return image.bytes + CScenarioImage::GENERALS + n * 72; };
    const auto influence = [](CScenarioImage& image, uint32_t n) { return image.bytes + CScenarioImage::INFLUENCES + n * 72; };
    const auto country = [](CScenarioImage& image, uint32_t n) { return image.bytes + CScenarioImage::COUNTRIES + n * 64; };
    // Writes the low byte first, the order in which the image stores its words.
    const auto put16 = [](uint8_t* at, uint16_t v) {
        at[0] = static_cast<uint8_t>(v);
        at[1] = static_cast<uint8_t>(v >> 8);
    };
    // The cases cover numbers out of range, links that run in circles and governors who do not
    // stand in the country they govern. As 0xFFFF and 255 mean none and are allowed, 0xFFFE and
    // 254 test the values right beside them. The first refused numbers are 999 for generals and 41
    // for influences and countries.
    const struct {
        const char* what;
        std::function<void(CScenarioImage&)> damage;
        EImageFault fault;
    } cases[] = {
        {"next general 999", [&](CScenarioImage& i) { put16(general(i, 12) + 2, 999); }, EImageFault::GeneralNumberOutOfRange},
        {"family 5000", [&](CScenarioImage& i) { put16(general(i, 12) + 18, 5000); }, EImageFault::GeneralNumberOutOfRange},
        {"ruler 1200", [&](CScenarioImage& i) { put16(influence(i, 0) + 2, 1200); }, EImageFault::GeneralNumberOutOfRange},
        {"governor 0xFFFE", [&](CScenarioImage& i) { put16(country(i, 3) + 2, 0xFFFE); }, EImageFault::GeneralNumberOutOfRange},
        {"current ruler 999", [&](CScenarioImage& i) { put16(i.bytes + CScenarioImage::CURRENT_RULER, 999); },
         EImageFault::GeneralNumberOutOfRange},
        {"general's influence 41", [&](CScenarioImage& i) { general(i, 30)[12] = 41; }, EImageFault::InfluenceNumberOutOfRange},
        {"sleeper for 200", [&](CScenarioImage& i) { general(i, 30)[15] = 200; }, EImageFault::InfluenceNumberOutOfRange},
        {"owner 41", [&](CScenarioImage& i) { country(i, 5)[18] = 41; }, EImageFault::InfluenceNumberOutOfRange},
        {"main enemy 99", [&](CScenarioImage& i) { influence(i, 1)[10] = 99; }, EImageFault::InfluenceNumberOutOfRange},
        {"turn order 41", [&](CScenarioImage& i) { i.bytes[CScenarioImage::TURN_ORDER + 3] = 41; },
         EImageFault::InfluenceNumberOutOfRange},
        {"general's country 41", [&](CScenarioImage& i) { general(i, 30)[36] = 41; }, EImageFault::CountryNumberOutOfRange},
        {"first country 77", [&](CScenarioImage& i) { influence(i, 0)[6] = 77; }, EImageFault::CountryNumberOutOfRange},
        {"neighbour 41", [&](CScenarioImage& i) { country(i, 5)[36 + 5] = 41; }, EImageFault::CountryNumberOutOfRange},
        {"next country 254", [&](CScenarioImage& i) { country(i, 4)[0] = 254; }, EImageFault::CountryNumberOutOfRange},
        {"important country 41", [&](CScenarioImage& i) { i.bytes[CScenarioImage::IMPORTANT_COUNTRY] = 41; },
         EImageFault::CountryNumberOutOfRange},
        {"disaster list 100", [&](CScenarioImage& i) { i.bytes[CScenarioImage::DISASTER_LIST_B + 8] = 100; },
         EImageFault::CountryNumberOutOfRange},
        {"two generals linked to each other",
         [&](CScenarioImage& i) {
             // Both numbers are in range, so only following the links finds the fault: 30 leads to
             // 31 and back to 30.
             put16(general(i, 30) + 2, 31);
             put16(general(i, 31) + 2, 30);
         },
         EImageFault::GeneralChainCycle},
        {"a general linked to himself", [&](CScenarioImage& i) { put16(general(i, 40) + 2, 40); }, EImageFault::GeneralChainCycle},
        {"a list running into a loop",
         [&](CScenarioImage& i) {
             // The list goes 10, 12, 13 and back to 12. It never returns to its head, so a check
             // that only watches for the starting general would miss this loop.
             put16(general(i, 10) + 2, 12);
             put16(general(i, 12) + 2, 13);
             put16(general(i, 13) + 2, 12);
         },
         EImageFault::GeneralChainCycle},
        {"two countries chained to each other", [&](CScenarioImage& i) { country(i, 4)[0] = 3; }, EImageFault::CountryChainCycle},
        // Each governor holds the other's country byte: the rebuild would append each behind the other.
        {"governors standing in each other's country",
         [&](CScenarioImage& i) {
             general(i, 10)[36] = 4;
             general(i, 11)[36] = 3;
         },
         EImageFault::GovernorElsewhere},
        {"one general governing two countries", [&](CScenarioImage& i) { put16(country(i, 4) + 2, 10); },
         EImageFault::GovernorElsewhere},
    };
    for (const auto& c : cases) {
        // A new image for each case, found sound before the damage, so the fault reported can only
        // come from that case's change.
        auto image = SampleImage();
        ASSERT_EQ(CheckScenarioImage(*image), EImageFault::None);
        c.damage(*image);
        // A marker in the shared tables. The sample holds 103 for country 3, so had the image been
        // unpacked in spite of its fault, 777 would be gone.
        GetScenarioTables().countries[3].gold = 777;
        EXPECT_EQ(CheckScenarioImage(*image), c.fault) << c.what;
        EXPECT_EQ(UnpackIntoScenarioCopy(*image), c.fault) << c.what;
        EXPECT_EQ(GetScenarioTables().countries[3].gold, 777) << c.what << ": the copy was changed";
    }
}

// Each entry names the next one, and any number outside the table ends the walk. Two entries may
// lead to the same place, as in {2, 2, 3}. In {END, 2, 3, 1} entry 0 ends at once while 1, 2 and 3
// form a circle, so entries that cannot be reached from the first must be looked at too.
TEST(ImageCheckTest, LinksEndWithoutCycle) {
    constexpr uint16_t END = 0xFFFF;
    const struct {
        std::vector<uint16_t> next;
        bool ends;
    } cases[] = {
        {{1, 2, END}, true},   {{END, END, END}, true}, {{2, 2, 3}, true},  // 3 is past the table: an end
        {{1, 0}, false},       {{0}, false},            {{1, 2, 1}, false}, {{END, 2, 3, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinksEndWithoutCycle(c.next.data(), static_cast<uint32_t>(c.next.size())), c.ends)
            << ::testing::PrintToString(c.next);
}

TEST(ScenarioImageTest, SerializeMovesMultiByteFieldsAsUnits) {
    auto image = SampleImage();
    std::vector<uint8_t> plain(CScenarioImage::SIZE);
    std::vector<uint8_t> reversed(CScenarioImage::SIZE);
    CArchive archive;
    // The archive writes straight into the buffer given here, which has to hold the full size. It
    // is opened anew for each direction and byte order.
    ASSERT_TRUE(archive.Open(CArchive::MODE_STORE, CScenarioImage::SIZE, plain.data()));
    EXPECT_EQ(image->Serialize(archive), CScenarioImage::SIZE);
    EXPECT_EQ(std::memcmp(plain.data(), image->bytes, CScenarioImage::SIZE), 0);
    ASSERT_TRUE(archive.Open(CArchive::MODE_STORE_REVERSED, CScenarioImage::SIZE, reversed.data()));
    EXPECT_EQ(image->Serialize(archive), CScenarioImage::SIZE);
    const uint32_t g10 = CScenarioImage::GENERALS + 10 * 72;
    const uint32_t c5 = CScenarioImage::COUNTRIES + 5 * 64;
    // Swapped: the words and the rice; kept: the reserved bytes around the inner word, names, single bytes.
    EXPECT_EQ(reversed[46], plain[47]);
    EXPECT_EQ(reversed[g10], plain[g10 + 1]);
    // Rice is one unit of four bytes: its first byte must come from the last, 12 from 15. Swapping
    // it as two words would bring 13 there instead.
    EXPECT_EQ(reversed[c5 + 12], plain[c5 + 15]);
    EXPECT_EQ(reversed[CScenarioImage::CURRENT_RULER], plain[CScenarioImage::CURRENT_RULER + 1]);
    EXPECT_EQ(reversed[26], plain[26]);
    // These 31 bytes hold name and reading together; text is a row of single bytes and must not be
    // turned round.
    EXPECT_EQ(std::memcmp(&reversed[g10 + 40], &plain[g10 + 40], 31), 0);
    EXPECT_EQ(reversed[c5 + 18], plain[c5 + 18]);
    // And back.
    auto loaded = std::make_unique<CScenarioImage>();
    // Loading in the reversed mode swaps the same units again, so the two swaps cancel out and the
    // original image returns.
    ASSERT_TRUE(archive.Open(CArchive::MODE_LOAD_REVERSED, CScenarioImage::SIZE, reversed.data()));
    EXPECT_EQ(loaded->Serialize(archive), CScenarioImage::SIZE);
    EXPECT_EQ(std::memcmp(loaded->bytes, image->bytes, CScenarioImage::SIZE), 0);
    // A payload one byte short fails.
    ASSERT_TRUE(archive.Open(CArchive::MODE_LOAD, CScenarioImage::SIZE - 1, plain.data()));
    // Serialize returns the number of bytes moved, and 0 when the archive runs out before the
    // image is complete.
    EXPECT_EQ(loaded->Serialize(archive), 0u);
}

TEST(ScenarioImageTest, ImageQueries) {
    auto image = SampleImage();
    // Months count from 0, so 11 is the last month: a scenario with base 189 then shows 190, while
    // in the other two months it shows the base itself.
    const struct {
        uint16_t base;
        uint8_t month;
        uint16_t shown;
    } years[] = {{189, 11, 190}, {189, 3, 189}, {189, 0, 189}};
    for (const auto& y : years) {
        image->bytes[CScenarioImage::START_YEAR_BASE] = static_cast<uint8_t>(y.base);
        image->bytes[CScenarioImage::START_YEAR_BASE + 1] = static_cast<uint8_t>(y.base >> 8);
        image->bytes[CScenarioImage::MONTH_INDEX] = y.month;
        EXPECT_EQ(GetImageStartYear(*image), y.shown) << "month " << int(y.month);
    }
    // The colour is found in two steps, from the country to its owner and from the owner to his
    // colour. Influence 1, which owns country 8, has 1 * 3 + 1 = 4.
    EXPECT_EQ(GetImageCountryOwnerColour(*image, 4), 1);    // influence 0's colour
    EXPECT_EQ(GetImageCountryOwnerColour(*image, 8), 4);
    EXPECT_EQ(GetImageCountryOwnerColour(*image, 5), 255);  // no owner
    EXPECT_EQ(GetImageCountryOwnerColour(*image, 41), 255);
    // These queries are made here on an image that has not been checked, so an owner of 200 must
    // give the "no owner" colour and not be used as an influence number.
    image->bytes[CScenarioImage::COUNTRIES + 5 * 64 + 18] = 200;  // an owner out of range
    EXPECT_EQ(GetImageCountryOwnerColour(*image, 5), 255);
    EXPECT_EQ(GetImageName(*image), "Sample");
    // Fills the name field to its last byte. The story follows directly, so the reader must stop
    // at 33 characters by itself and not run on into it.
    std::memset(image->bytes + CScenarioImage::NAME, 'x', 33);  // no terminator
    EXPECT_EQ(GetImageName(*image).size(), 33u);
    EXPECT_EQ(GetPackedGeneral(*image, 999), nullptr);
    // Only 1 and 2 are valid settings. The fix keeps 2 and turns any other value tried here into
    // 1.
    const struct {
        uint8_t stored;
        uint8_t fixed;
    } toggles[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {255, 1}};
    for (const auto& t : toggles) {
        image->bytes[CScenarioImage::TOGGLE_SETTING] = t.stored;
        FixImageToggleSetting(*image);
        EXPECT_EQ(GetImageToggleSetting(*image), t.fixed) << int(t.stored);
    }
}

}  // namespace
