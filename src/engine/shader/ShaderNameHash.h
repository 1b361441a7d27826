#pragma once
#include <cstdint>

namespace plume {

// The hash that shader decorations and parameter tables file their names under.
inline uint32_t HashOf(const char* name) {
    uint32_t hash = 0;
    for (const char* p = name; *p != '\0'; ++p)
        hash = hash * 27 + static_cast<uint8_t>(*p);
    return hash;
}

}  // namespace plume
