/*
 * Maps an item rule and two counts to a chance class, and a class or rule to its percentage or
 * message number, with 0 for a value outside the table.
 */
#include "data/ItemRules.h"

uint8_t ItemChanceClass(uint8_t itemRule, uint32_t n, uint32_t g, bool importantCountry) {
    if (importantCountry)
        return ITEM_CLASS_ALWAYS;
    switch (itemRule) {
    case 1:
        // With g = 2 the threshold is 28: n = 27 gives class 3, n = 30 gives 30 % 4 = 2.
        return n < 10 * g + 8 ? ITEM_CLASS_NEVER : static_cast<uint8_t>(n % 4);
    case 2:
    case 5:
        // n is at least 4 here, so n - 1 does not wrap.
        return n < 6 * g + 4 ? ITEM_CLASS_NEVER : static_cast<uint8_t>((n - 1) % 3);
    case 3:
        return n < 3 * g + 3 ? ITEM_CLASS_NEVER : static_cast<uint8_t>(n % 3);
    case 4:
        return ITEM_CLASS_ALWAYS;
    default:
        return ITEM_CLASS_NEVER;
    }
}

uint8_t ItemClassChance(uint8_t chanceClass) {
    static constexpr uint8_t chances[] = {25, 50, 100, 0};
    return chanceClass < 4 ? chances[chanceClass] : 0;
}

uint32_t ItemRuleMessage(uint8_t itemRule) {
    static constexpr uint32_t messages[] = {2020, 2021, 2022, 2023, 2024, 1772};
    return itemRule < 6 ? messages[itemRule] : 0;
}
