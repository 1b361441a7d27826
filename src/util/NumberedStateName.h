#pragma once
#include <cstdint>
#include <string>

// A state's number (its index + 1) before its name, as summaries and lists show a state: the number
// right-aligned in two places, then a space, so that " 1 Halvane" and "12 相模" read as a number and a name
// rather than one word.
std::string NumberedStateName(int32_t number, const char* name);
