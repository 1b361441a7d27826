/*
 * Checks the syllable table and the generator that joins two of its entries into a name and its
 * reading. The tests filter the table themselves by flag bits, then replace the random source with
 * a counting function, which makes each draw predictable and also records the ranges asked for.
 */
#include "data/RandomNames.h"

#include <gtest/gtest.h>

#include <vector>
#include <string>

namespace {

// The table's entries whose flags hold every bit of the mask, in table order.
std::vector<const SNameSyllable*> EntriesWith(uint8_t mask) {
    // The pointers lead into the table itself, so flags and texts are not copied.
    std::vector<const SNameSyllable*> out;
    for (const SNameSyllable& s : NAME_SYLLABLES)
        if ((s.flags & mask) == mask)
            out.push_back(&s);
    return out;
}

TEST(RandomNamesTest, TableHoldsOneShiftJisCharacterAndAHalfWidthReadingPerEntry) {
    for (const SNameSyllable& s : NAME_SYLLABLES) {
        ASSERT_EQ(std::string(s.name).size(), 2u) << int(s.flags);
        const auto lead = static_cast<uint8_t>(s.name[0]);
        // The two ranges in which a Shift-JIS lead byte can lie.
        EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC));
        const std::string reading(s.reading);
        ASSERT_FALSE(reading.empty());
        for (char c : reading)
            EXPECT_TRUE(static_cast<uint8_t>(c) >= 0xA1 && static_cast<uint8_t>(c) <= 0xDF);
    }
    // First and last entries as listed: 愛 (flags 10) and 朗 (flags 6).
    EXPECT_EQ(NAME_SYLLABLES[0].flags, 10);
    EXPECT_STREQ(NAME_SYLLABLES[0].name, "\x88\xA4");
    EXPECT_EQ(NAME_SYLLABLES[NAME_SYLLABLE_COUNT - 1].flags, 6);
}

TEST(RandomNamesTest, FamilyNameIsDrawnFirstThenAGivenNameOfTheRightSex) {
    const auto family = EntriesWith(NAME_FAMILY);
    for (bool forWomen : {false, true}) {
        SCOPED_TRACE(forWomen);
        const auto given = EntriesWith(NAME_GIVEN | (forWomen ? NAME_WOMEN : NAME_MEN));
        for (const SNameSyllable* s : given) {
            // Men-only (6, 7) never name a woman, women-only (10, 11) never a man; 3 and 13 are never given.
            EXPECT_NE(s->flags, forWomen ? 6 : 10);
            EXPECT_NE(s->flags, forWomen ? 7 : 11);
            EXPECT_NE(s->flags, 3);
            EXPECT_NE(s->flags, 13);
        }
        for (uint32_t k = 0; k < 300; k += 7) {
            std::vector<uint32_t> ranges;
            std::string name;
            std::string reading;
            ASSERT_TRUE(GenerateRandomName(name, reading, forWomen, [&](uint32_t n) {
                // Recording comes before the result, so the size is already 1 in the first draw:
                // with k = 7 the draws give 8 % n and 9 % n.
                ranges.push_back(n);
                return (k + static_cast<uint32_t>(ranges.size())) % n;
            }));
            // Exactly two draws are allowed, each over the full number of candidates, family name
            // first. A further draw or a retry would lengthen the list.
            ASSERT_EQ(ranges, (std::vector<uint32_t>{static_cast<uint32_t>(family.size()),
                                                      static_cast<uint32_t>(given.size())}));
            const SNameSyllable* first = family[(k + 1) % family.size()];
            const SNameSyllable* second = given[(k + 2) % given.size()];
            EXPECT_EQ(name, std::string(first->name) + second->name);
            EXPECT_EQ(reading, std::string(first->reading) + second->reading);
        }
    }
    // All family entries have odd flags; the sum is 173.
    EXPECT_EQ(family.size(), 111u + 50u + 6u + 4u + 1u + 1u);  // flags 1, 7, 15, 11, 3, 13
}

}  // namespace
