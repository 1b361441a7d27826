#pragma once
#include <cstdint>

// How often conquests yield items. Classes 0..3 give an item with 25, 50, 100 and 0 percent.
inline constexpr uint8_t ITEM_CLASS_NEVER = 3;
inline constexpr uint8_t ITEM_CLASS_ALWAYS = 2;

// The chance class when an influence takes a country: countries is the number of the taker's countries,
// given the number of items already handed out; the important country always gives class 2.
uint8_t ItemChanceClass(uint8_t itemRule, uint32_t countries, uint32_t given, bool importantCountry);
// The chance of a class in percent; 0 for an unknown class.
uint8_t ItemClassChance(uint8_t chanceClass);
// The message line that names an item rule 0..5 (0 for an unknown rule).
uint32_t ItemRuleMessage(uint8_t itemRule);
