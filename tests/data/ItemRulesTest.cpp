/*
 * Checks two lookups that build on each other: a rule with its counts of countries and items given
 * selects a chance class, and a class selects a chance. The message number of a rule is checked on
 * its own.
 */
#include "data/ItemRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemRulesTest, ChanceClassByRuleCountriesAndItemsGiven) {
    // The rows sit on both sides of a threshold: rule 1 with nothing given yields class 3 at 7
    // countries, 0 at 8 and 1 at 9.
    const struct {
        uint8_t rule;
        uint32_t countries;
        uint32_t given;
        bool important;
        uint8_t chanceClass;
    } cases[] = {
        {0, 40, 0, false, 3},  {0, 40, 0, true, 2},  {4, 1, 9, false, 2},
        {1, 7, 0, false, 3},   {1, 8, 0, false, 0},  {1, 9, 0, false, 1},  {1, 17, 1, false, 3}, {1, 18, 1, false, 2},
        {2, 3, 0, false, 3},   {2, 4, 0, false, 0},  {2, 5, 0, false, 1},  {2, 10, 1, false, 0}, {2, 9, 1, false, 3},
        {5, 4, 0, false, 0},   {5, 6, 0, false, 2},
        {3, 2, 0, false, 3},   {3, 3, 0, false, 0},  {3, 4, 0, false, 1},  {3, 5, 1, false, 3}, {3, 6, 1, false, 0},
        {6, 40, 0, false, 3},  {255, 40, 0, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemChanceClass(c.rule, c.countries, c.given, c.important), c.chanceClass)
            << "rule " << int(c.rule) << ", " << c.countries << " countries, " << c.given << " given";
    EXPECT_EQ(ItemClassChance(0), 25);
    EXPECT_EQ(ItemClassChance(1), 50);
    EXPECT_EQ(ItemClassChance(2), 100);
    // Class 3 means no chance.
    EXPECT_EQ(ItemClassChance(3), 0);
    EXPECT_EQ(ItemClassChance(4), 0);
    const uint32_t messages[] = {2020, 2021, 2022, 2023, 2024, 1772, 0};
    for (uint8_t rule = 0; rule < 7; ++rule)
        EXPECT_EQ(ItemRuleMessage(rule), messages[rule]);
}

}  // namespace
