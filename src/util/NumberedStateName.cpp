/*
 * Joins a number, padded to two places, and a name; a null name counts as empty.
 */
#include "util/NumberedStateName.h"

#include <cstdio>

std::string NumberedStateName(int32_t number, const char* name) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%2d ", static_cast<int>(number));
    return std::string(digits) + (name != nullptr ? name : "");
}
