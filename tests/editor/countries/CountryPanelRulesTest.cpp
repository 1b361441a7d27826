// The country panel's values and checks: typed numbers clamped per value, people kept in hundreds, the
// validity bits with the decide guide, the toggles, and the battlefield table's commit and names.
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/countries/CEditBattleFieldTable.h"
#include "editor/countries/CountryPanelRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Typed text is read as an unsigned number and then forced into the range of its value, so a minus
// sign does not lead to the lower limit. "-5" for gold becomes a huge unsigned number and ends at
// the maximum, 30000, while "-0" is still 0. Empty text and text without digits count as 0. People
// also have a lower limit: "49999" is raised to 50000.
TEST(CountryPanelValues, TypedNumbersAreClampedUnsigned) {
    struct SCase {
        ECountryValue value;
        const char* typed;
        uint32_t stored;
    };
    const SCase cases[] = {
        {COUNTRY_VALUE_PEOPLE, "49999", 50000},   {COUNTRY_VALUE_PEOPLE, "123456", 123456},
        {COUNTRY_VALUE_PEOPLE, "3000001", 3000000}, {COUNTRY_VALUE_GOLD, "-5", 30000},
        {COUNTRY_VALUE_GOLD, "30000", 30000},     {COUNTRY_VALUE_GOLD, "0", 0},
        {COUNTRY_VALUE_RICE, "99999999999999", 3000000}, {COUNTRY_VALUE_HORSES, "101", 100},
        {COUNTRY_VALUE_LOYALTY, "", 0},            {COUNTRY_VALUE_FLOOD, "abc", 0},
        {COUNTRY_VALUE_LAND, "-0", 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ClampTypedCountryValue(c.value, c.typed), c.stored) << c.value << " " << c.typed;
}

TEST(CountryPanelValues, PeopleAreKeptInHundreds) {
    SWorkingCountry country{};
    // The limits apply to the full head count, before the division by 100: 49999 is raised to
    // 50000 and stored as 500.
    SetCountryValue(country, COUNTRY_VALUE_PEOPLE, ClampTypedCountryValue(COUNTRY_VALUE_PEOPLE, "49999"));
    EXPECT_EQ(country.population, 500);
    SetCountryValue(country, COUNTRY_VALUE_PEOPLE, ClampTypedCountryValue(COUNTRY_VALUE_PEOPLE, "123456"));
    // The division drops the remainder: 123456 is stored as 1234 and reads back as 123400, so the
    // last 56 people are lost.
    EXPECT_EQ(country.population, 1234);
    EXPECT_EQ(GetCountryValue(country, COUNTRY_VALUE_PEOPLE), 123400u);
    ECountryValue value;
    // value has no initial content, so this must be an ASSERT: a failed lookup ends the test
    // before the next line reads it.
    ASSERT_TRUE(CountryValueOfKeypadItem(0x10000008, value));
    EXPECT_EQ(value, COUNTRY_VALUE_RICE);
    EXPECT_FALSE(CountryValueOfKeypadItem(0x1000000a, value));
}

TEST(CountryPanelValues, TogglesFlipAndReturn) {
    SWorkingCountry country{};
    // Bit 0 is clear and two higher bits are set, so the result 0x31 shows that the toggle leaves
    // the other bits alone.
    country.trade = 0x30;
    ToggleCountryMerchant(country);
    EXPECT_TRUE(HasCountryMerchant(country));
    EXPECT_EQ(country.trade, 0x31) << "only bit 0";
    // Three toggles starting from 7 go off, on, off and must end at exactly 0. Flipping just the
    // lowest bit would end at 6.
    country.river = 7;
    ToggleCountryEvent(country);
    EXPECT_FALSE(HasCountryEvent(country));
    ToggleCountryEvent(country);
    ToggleCountryEvent(country);
    EXPECT_EQ(country.river, 0);
}

TEST(CountryPanelFlags, DecideNeedsOwnerAndGovernorTogether) {
    CEditWorkingData& data = GetEditWorkingData();
    data.Clear();
    // 0 is the number of a real influence, general or country, so "none" has to be written out as
    // 255 or 0xFFFF in these loops. The records are shared working data, which is why the test
    // clears and fills them itself.
    for (uint8_t n = 0; n < INFLUENCE_COUNT; ++n) {
        data.Parts().influences[n].number = n;
        data.Parts().influences[n].colour = 255;
        data.Parts().influences[n].ruler = 0xFFFF;
    }
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n) {
        data.Parts().generals[n].number = n;
        data.Parts().generals[n].country = 255;
        data.Parts().generals[n].influence = 255;
    }
    // This is a reference into the shared records, so the loop below resets this same country and
    // the name must be copied in after it.
    SWorkingCountry& country = data.Parts().countries[0];
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        data.Parts().countries[n].number = n;
        data.Parts().countries[n].owner = 255;
        data.Parts().countries[n].governor = 0xFFFF;
    }
    std::strcpy(country.name, "Kesh");
    uint32_t flags = ComputeCountryFlags(country);
    // A free country can be confirmed: the two bits checked next are set, yet they do not block
    // it.
    EXPECT_TRUE(CanConfirmCountry(flags));
    EXPECT_EQ(flags & COUNTRY_PANEL_NO_OWNER, COUNTRY_PANEL_NO_OWNER);
    EXPECT_EQ(flags & COUNTRY_PANEL_NO_ACTIVE_INFLUENCE, COUNTRY_PANEL_NO_ACTIVE_INFLUENCE);

    country.owner = 3;
    flags = ComputeCountryFlags(country);
    EXPECT_FALSE(CanConfirmCountry(flags));
    EXPECT_EQ(DecideGuideLine(flags), 2090u) << "an owner and no governor";

    country.owner = 255;
    country.governor = 5;
    flags = ComputeCountryFlags(country);
    EXPECT_FALSE(CanConfirmCountry(flags));
    EXPECT_EQ(DecideGuideLine(flags), 2089u) << "a governor and no owner";

    // Owner and governor are both none again, as in the state that could be confirmed, so the
    // empty name alone produces this guide line.
    country.governor = 0xFFFF;
    country.name[0] = '\0';
    flags = ComputeCountryFlags(country);
    EXPECT_EQ(DecideGuideLine(flags), 1478u) << "the name is checked first";

    // The governor button: the owner's ruler stationed here keeps it disabled.
    std::strcpy(country.name, "Kesh");
    // With a colour and a ruler, influence 3 can now act as the country's owner.
    data.Parts().influences[3].colour = 3;
    data.Parts().influences[3].ruler = 7;
    data.Parts().generals[7].influence = 3;
    data.Parts().generals[7].country = 0;
    std::strcpy(data.Parts().generals[7].name, "R");
    data.Parts().generals[8].influence = 3;
    data.Parts().generals[8].country = 0;
    data.Parts().generals[9].country = 2;  // a serving general elsewhere
    std::strcpy(data.Parts().generals[9].name, "T");
    data.Parts().generals[8].birthYear = GetScenarioStartYearBase();
    std::strcpy(data.Parts().generals[8].name, "S");
    country.owner = 3;
    country.governor = 7;
    SCountryPanelButtons buttons = ComputeCountryPanelButtons(&country);
    EXPECT_TRUE(buttons.owner);
    EXPECT_TRUE(buttons.removeOwner);
    EXPECT_TRUE(buttons.servingGenerals);
    EXPECT_FALSE(buttons.governor);
    // Only the ruler's place changes here. He is still entered as governor, but now that he is
    // stationed in country 1 the button is enabled.
    data.Parts().generals[7].country = 1;
    buttons = ComputeCountryPanelButtons(&country);
    EXPECT_TRUE(buttons.governor);
    // Null is an accepted argument and yields disabled buttons here.
    buttons = ComputeCountryPanelButtons(nullptr);
    EXPECT_FALSE(buttons.removeOwner);
    EXPECT_FALSE(buttons.governor);
}

TEST(EditBattleFieldTable, CommitKeepsEachCountrysMapNumber) {
    CEditBattleFieldTable table;
    table.Fill();
    SBattleFieldData custom{};
    // Map number and country deliberately differ from slot 5, so the check after the commit can
    // tell the slot's number from the one passed in.
    custom.mapNumber = 117;
    custom.country = 9;
    custom.terrain[20] = 6;
    std::strcpy(custom.name, "MINE");
    ASSERT_TRUE(table.Store(5, custom));
    // Valid indexes run from 0 to 181. Store reports anything outside by returning false, and Get
    // by returning null.
    EXPECT_FALSE(table.Store(182, custom));
    EXPECT_FALSE(table.Store(-1, custom));
    table.Commit();
    const SBattleFieldData& stored = GetScenarioBattleFields()[5];
    EXPECT_EQ(stored.mapNumber, 5) << "country 5's map stays map 5";
    EXPECT_EQ(stored.terrain[20], 6);
    EXPECT_STREQ(stored.name, "MINE");
    EXPECT_EQ(table.Get(-1), nullptr);
    EXPECT_EQ(table.Get(182), nullptr);
    ASSERT_NE(table.Get(181), nullptr);
}

TEST(EditBattleFieldTable, NamesOfNumbersOutsideTheTableAreNone) {
    CEditBattleFieldTable table;
    table.Fill();
    SBattleFieldData record{};
    // The name fills its whole field of twelve characters, so NameOf has to stop at the field's
    // size instead of searching for a terminator.
    std::memset(record.name, 'A', sizeof(record.name));  // no terminator
    table.Store(3, record);
    std::string name;
    ASSERT_TRUE(table.NameOf(3, name));
    EXPECT_EQ(name, "AAAAAAAAAAAA");
    EXPECT_FALSE(table.NameOf(182, name));
    EXPECT_FALSE(table.NameOf(0xFFFF, name));
}
