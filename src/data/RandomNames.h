#pragma once
#include <cstdint>
#include <functional>
#include <string>

// One single-character name of the name table: flags (bit 0 family name, bit 1 given name, bit 2 given name
// for men, bit 3 given name for women), the name (one Shift-JIS character) and its reading (half-width
// katakana in Shift-JIS), both zero-terminated.
struct SNameSyllable {
    uint8_t flags;
    char name[5];
    char reading[6];
};
static_assert(sizeof(SNameSyllable) == 12);

inline constexpr uint32_t NAME_SYLLABLE_COUNT = 400;
inline constexpr uint8_t NAME_FAMILY = 1;
inline constexpr uint8_t NAME_GIVEN = 2;
inline constexpr uint8_t NAME_MEN = 4;
inline constexpr uint8_t NAME_WOMEN = 8;

extern const SNameSyllable NAME_SYLLABLES[NAME_SYLLABLE_COUNT];

// A random name of a new general: a family name followed by a given name (for women or for men), and the
// two readings likewise. The family name is drawn first, then the given name, each with randomBelow over
// its whole list; without a generator the game's generator (RandomBelow) draws.
bool GenerateRandomName(std::string& name, std::string& reading, bool forWomen,
                        const std::function<uint32_t(uint32_t)>& randomBelow = {});
