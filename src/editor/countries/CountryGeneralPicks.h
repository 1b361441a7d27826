#pragma once
#include "data/SGeneralData.h"

#include <cstdint>
#include <vector>

// The generals the country editor offers from the working copy, by number in working order.

// Who may govern the country: the serving generals of its owner who govern no country. None for a country
// without owner.
std::vector<uint16_t> GovernorCandidates(uint8_t country);
// Who may be stationed in the country: named generals of other countries, serving (status 0) or not.
std::vector<uint16_t> StationCandidates(uint8_t country, bool serving);
// The working generals as records for a general list, in the given order.
std::vector<SGeneralData> WorkingGeneralRows(const std::vector<uint16_t>& numbers);
