// The country list's columns over a working copy: each column's cell, the sorts (governors by name with
// ungoverned countries after, numbers as numbers, names not at all) and the columns of each tab.
#include "data/CEditWorkingData.h"
#include "editor/countries/CountryEditorDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Builds a small working copy and checks the country list's cell, compare and tab functions
// against it directly, without opening the list. Countries 1 and 2 are owned and governed, country
// 3 has a governor but no owner, and the rest are blank. Both tests build a fresh copy, so neither
// depends on the other.
std::unique_ptr<CEditWorkingData> CountryFixture() {
    auto working = std::make_unique<CEditWorkingData>();
    working->Clear();
    auto& parts = working->Parts();
    // Status 3 and country 255 keep the untouched generals out of the serving counts.
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
        parts.generals[i].number = i;
        parts.generals[i].status = 3;
        parts.generals[i].country = 255;
    }
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        parts.countries[c].number = c;
        parts.countries[c].owner = 255;
        parts.countries[c].governor = 0xFFFF;
    }
    std::strcpy(parts.generals[3].name, "Orvel");
    std::strcpy(parts.generals[4].name, "Arlen");
    // Three serving generals in country 1 give its column 4 the value 3. General 4 is counted here
    // although he governs country 2.
    for (uint16_t g : {3, 4, 5}) {
        parts.generals[g].status = 0;
        parts.generals[g].country = 1;
    }
    std::strcpy(parts.generals[5].name, "Mirren");
    SWorkingCountry& ostmark = parts.countries[1];
    std::strcpy(ostmark.name, "Ostmark");
    ostmark.owner = 0;
    ostmark.governor = 3;
    // The cell shows this as "1200", a hundred times the stored number.
    ostmark.population = 12;
    ostmark.gold = 500;
    ostmark.rice = 9000;
    ostmark.horses = 40;
    ostmark.trade = 1;
    ostmark.peopleLoyalty = 70;
    ostmark.landValue = 55;
    ostmark.floodControl = 33;
    SWorkingCountry& omi = parts.countries[2];
    std::strcpy(omi.name, "Omi");
    omi.owner = 1;
    omi.governor = 4;
    omi.population = 30;
    parts.countries[3].governor = 5;  // a governor without an owner does not count
    return working;
}

// Gives each message the columns need a short text, and "?" for an unexpected number, so a wrong
// lookup shows up in the cell.
std::string CountryMessages(int32_t id) { return id == 1763 ? "-" : id == 33 ? "Y" : id == 34 ? "N" : "?"; }

TEST(CountryListColumns, CellsByColumn) {
    auto working = CountryFixture();
    // Country 1 shows number "2", since the displayed number is one higher than the index.
    const char* expected[] = {"2", "Ostmark", "Orvel", "1200", "3", "500", "9000", "40", "Y", "70", "55", "33"};
    for (int32_t column = 0; column < 12; ++column)
        EXPECT_EQ(CountryListCell(*working, 1, column, CountryMessages), expected[column]) << column;
    EXPECT_EQ(CountryListCell(*working, 3, 2, CountryMessages), "-") << "no owner: no governor shown";
    EXPECT_EQ(CountryListCell(*working, 3, 8, CountryMessages), "N");
}

TEST(CountryListColumns, SortsAndTabs) {
    auto working = CountryFixture();
    EXPECT_GT(CompareCountryListRows(*working, 1, 2, 2, false), 0) << "Arlen before Orvel";
    EXPECT_LT(CompareCountryListRows(*working, 1, 3, 2, false), 0) << "a governed country before one without";
    // Reversing flips the whole order, so the country without a governor now comes first.
    EXPECT_GT(CompareCountryListRows(*working, 1, 3, 2, true), 0);
    EXPECT_EQ(CompareCountryListRows(*working, 1, 2, 1, false), 0) << "names do not reorder";
    EXPECT_LT(CompareCountryListRows(*working, 1, 2, 3, false), 0) << "fewer people first";
    EXPECT_GT(CompareCountryListRows(*working, 1, 2, 4, false), 0) << "three serving generals after none";
    EXPECT_LT(CompareCountryListRows(*working, 1, 2, 0, false), 0);
    // The first tab has three columns; -1 fills its fourth place.
    EXPECT_EQ(CountryTabColumns(0), (std::vector<int32_t>{1, 2, 3, -1}));
    EXPECT_EQ(CountryTabColumns(1), (std::vector<int32_t>{4, 5, 6, 7}));
    EXPECT_EQ(CountryTabColumns(2), (std::vector<int32_t>{8, 9, 10, 11}));
}

}  // namespace
