/*
 * Picks one family-name row and one given-name row from the syllable table and joins their names
 * and readings.
 */
#include "data/RandomNames.h"

#include "util/Random.h"

#include <vector>

bool GenerateRandomName(std::string& name, std::string& reading, bool forWomen,
                        const std::function<uint32_t(uint32_t)>& randomBelow) {
    const uint8_t givenFlags = NAME_GIVEN | (forWomen ? NAME_WOMEN : NAME_MEN);
    std::vector<uint32_t> family;
    std::vector<uint32_t> given;
    for (uint32_t i = 0; i < NAME_SYLLABLE_COUNT; ++i) {
        const uint8_t flags = NAME_SYLLABLES[i].flags;
        if ((flags & NAME_FAMILY) != 0)
            family.push_back(i);
        // Both bits must be set: for women the mask is 2 | 8 = 10, so a men's row with flags 6
        // leaves 2 and is skipped.
        if ((flags & givenFlags) == givenFlags)
            given.push_back(i);
    }
    // Checked before drawing, so the generator never gets a bound of 0 and both outputs stay
    // unchanged on failure.
    if (family.empty() || given.empty())
        return false;
    auto draw = [&](size_t count) {
        const auto n = static_cast<uint32_t>(count);
        const uint32_t i = randomBelow ? randomBelow(n) : RandomBelow(n);
        return i < n ? i : 0;
    };
    const SNameSyllable& first = NAME_SYLLABLES[family[draw(family.size())]];
    const SNameSyllable& second = NAME_SYLLABLES[given[draw(given.size())]];
    name = std::string(first.name) + second.name;
    reading = std::string(first.reading) + second.reading;
    return true;
}
