/*
 * Copies both identities into arrays of four words with memcpy, which sidesteps aliasing and
 * alignment rules, and stops at the first pair that differs.
 */
#include "engine/system/IsEqualGuid.h"

#include <cstring>

namespace plume {

bool IsEqualGuid(const platform::input::Guid& a, const platform::input::Guid& b) {
    uint32_t wordsA[4];
    uint32_t wordsB[4];
    static_assert(sizeof(platform::input::Guid) == sizeof(wordsA));
    std::memcpy(wordsA, &a, sizeof(wordsA));
    std::memcpy(wordsB, &b, sizeof(wordsB));
    for (int i = 0; i < 4; ++i)
        if (wordsA[i] != wordsB[i])
            return false;
    return true;
}

}  // namespace plume
