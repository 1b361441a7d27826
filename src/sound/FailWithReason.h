#pragma once
#include <string>

namespace sonel {

// Gives the reason to the caller, when it asked for one, and false.
inline bool Fail(std::string* why, const char* text) {
    if (why != nullptr)
        *why = text;
    return false;
}

}  // namespace sonel
