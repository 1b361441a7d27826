#pragma once
#include "data/CScenarioImage.h"
#include "data/ImageCheck.h"
#include "data/SBattleFieldData.h"
#include "data/SSaveSlotHeader.h"

#include <cstddef>
#include <cstdint>

class CArchive;

// A carried-over battle as the game-state image packs it, 248 bytes moved byte by byte: four sides of 8
// bytes, the coalitions' supplies, the reinforcements and support countries, the occupancy layer.
namespace packed_battle {
inline constexpr uint32_t SIZE = 248;
inline constexpr uint32_t SIDES = 0, SIDE_SIZE = 8;        // influence, country, units u16, prisoners u16, computer, 0
inline constexpr uint32_t GOLD = 32, RICE = 36, WEATHER = 44, WIND = 45, ALLY_UNITS = 46, ALLY_ARRIVAL = 50,
                          SUPPORT_COUNTRIES = 52, SUPPORT_UNITS = 64, WAITING_GENERAL = 88, ALLIANCE_FLAGS = 90,
                          OCCUPANCY = 92;
}  // namespace packed_battle

inline constexpr uint32_t KNOWN_COUNTRY_LIST_SIZE = 41;

// The state of a running game as a save carries it: the save slot's header, the scenario image of the
// running game, its 141 battlefields, the 41 carried-over battles and the known-country list. In memory
// 139,084 bytes in this order; serialised, the two reserved bytes move to the end.
struct CGameStateImage {
    static constexpr uint32_t SIZE = 139084;
    static constexpr uint32_t FORMAT = 1;

    uint8_t formatWord[4];
    SSaveSlotHeader slotHeader;
    uint8_t reserved[2];
    CScenarioImage scenario;
    SBattleFieldData battleFields[BATTLE_FIELD_COUNT];
    uint8_t carriedBattles[COUNTRY_COUNT][packed_battle::SIZE];
    uint8_t knownCountries[KNOWN_COUNTRY_LIST_SIZE];  // country numbers, ended by 255 when fewer than 41

    // Moves the image through an archive; 139,084, or 0 when the archive failed.
    uint32_t Serialize(CArchive& archive);
    // Copies a slot header whose comment is 1..40 bytes and whose date, ruler and time are 1..19 bytes;
    // otherwise sets error to 8 and changes nothing.
    bool SetSlotHeader(const SSaveSlotHeader& header, uint32_t& error);
};
static_assert(sizeof(CGameStateImage) == CGameStateImage::SIZE);
static_assert(offsetof(CGameStateImage, scenario) == 108);
static_assert(offsetof(CGameStateImage, battleFields) == 82768);
static_assert(offsetof(CGameStateImage, carriedBattles) == 128875);
static_assert(offsetof(CGameStateImage, knownCountries) == 139043);

// The scenario image's checks, the carried-over battles' numbers and the known-country list (at most 41
// numbers, ended early by 255).
EImageFault CheckGameStateImage(const CGameStateImage& image);
