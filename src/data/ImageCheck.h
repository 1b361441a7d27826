#pragma once
#include <cstdint>

class CScenarioImage;

// Why an image was refused. Images come from files that users exchange and from saves, so every link is
// checked before any record is unpacked or any list rebuilt: a number outside its table would become a
// pointer outside it, and a cycle would make the rules (or the list rebuild) walk for ever.
enum class EImageFault : uint8_t {
    None,
    GeneralNumberOutOfRange,   // a general number that is neither 0..998 nor 0xFFFF
    InfluenceNumberOutOfRange, // an influence number that is neither 0..40 nor 255
    CountryNumberOutOfRange,   // a country number that is neither 0..40 nor 255
    GeneralChainCycle,         // following the generals' next links comes back to a general
    CountryChainCycle,         // following the countries' next links comes back to a country
    GovernorElsewhere,         // a country's governor stands in another country (or governs two)
    GridCellOutOfRange,        // a country's grid column or row outside the country grid
    GeneralStatusOutOfRange,   // a general's status that is none of serving, free, hidden, dead, pending
    ItemKindOutOfRange,        // an item kind that is neither 0..5 nor 255 (empty)
    SettingOutOfRange,         // the month, the item rule, the game level or a turn position outside its range
    GeneralInTwoLists,         // one general reached from two list heads (two lists sharing their tail)
};

// Checks the records, the settings and the turn state of a scenario image: every link, and every value the
// rules use as an index, a count or a kind.
EImageFault CheckScenarioImage(const CScenarioImage& image);
// What an image whose lists are taken as they stand (a saved game) must hold beyond that: no general in two
// of the countries' serving, free and hidden lists, and a game level the rules can divide by.
EImageFault CheckKeptListsAndLevel(const CScenarioImage& image);

// True when following next[i] from any node ends (at a value of count or above) without coming back.
// next holds count entries.
bool LinksEndWithoutCycle(const uint16_t* next, uint32_t count);
