#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CArchive;

// The packed forms of the records inside scenario and game-state images: links become record numbers (u16
// with 0xFFFF none for generals, u8 with 255 none for influences and countries), multi-byte values are
// little-endian, and fields that images do not carry are left out.
inline constexpr uint32_t PACKED_GENERAL_SIZE = 72;
inline constexpr uint32_t PACKED_INFLUENCE_SIZE = 72;
inline constexpr uint32_t PACKED_COUNTRY_SIZE = 64;
inline constexpr uint32_t PACKED_ITEM_SIZE = 38;

// Offsets of the packed fields that hold links or that other code reads.
namespace packed {
inline constexpr uint32_t GENERAL_FACE = 0, GENERAL_NEXT = 2, GENERAL_INFLUENCE = 12, GENERAL_SLEEPER_FOR = 15,
                          GENERAL_FAMILY = 18, GENERAL_BIRTH_YEAR = 28, GENERAL_STATUS = 31,
                          GENERAL_APPEAR_YEAR = 32, GENERAL_APPEAR_WITH = 34, GENERAL_COUNTRY = 36,
                          GENERAL_NAME = 40, GENERAL_READING = 53;
inline constexpr uint32_t INFLUENCE_COLOUR = 0, INFLUENCE_RULER = 2, INFLUENCE_STRATEGIST = 4,
                          INFLUENCE_FIRST_COUNTRY = 6, INFLUENCE_COURTED_ALLY = 9, INFLUENCE_MAIN_ENEMY = 10,
                          INFLUENCE_JOINT_PARTNER = 57, INFLUENCE_JOINT_TARGET = 58,
                          INFLUENCE_JOINT_TARGET_OWNER = 59, INFLUENCE_LOCATION = 60;
inline constexpr uint32_t COUNTRY_NEXT = 0, COUNTRY_GOVERNOR = 2, COUNTRY_FREE = 4, COUNTRY_HIDDEN = 6,
                          COUNTRY_OWNER = 18, COUNTRY_ATTACKER = 19, COUNTRY_BYTE30 = 22, COUNTRY_WAR_TARGET = 23,
                          COUNTRY_GRID_COLUMN = 34, COUNTRY_GRID_ROW = 35,
                          COUNTRY_NEIGHBOURS = 36, COUNTRY_NAME = 49;
}  // namespace packed

// Packing computes record numbers relative to the given tables; a link into other tables packs as none.
void PackGeneral(const SGeneralData& general, const SGameRecordTables& tables, uint8_t* out);
void PackInfluence(const SInfluenceData& influence, const SGameRecordTables& tables, uint8_t* out);
void PackCountry(const SCountryData& country, const SGameRecordTables& tables, uint8_t* out);
void PackItem(const SItemData& item, uint8_t* out);

// Unpacking turns numbers into pointers into the given tables; a number outside the table becomes null
// (images are checked before they are unpacked, see ImageCheck.h). Texts are always terminated.
void UnpackGeneral(const uint8_t* in, SGameRecordTables& tables, SGeneralData& general);
// A general on his own: his next link is null.
void UnpackGeneralAlone(const uint8_t* in, SGeneralData& general);
void UnpackInfluence(const uint8_t* in, SGameRecordTables& tables, SInfluenceData& influence);
void UnpackCountry(const uint8_t* in, SGameRecordTables& tables, SCountryData& country);
void UnpackItem(const uint8_t* in, SItemData& item);

// Moves one packed record through an archive: its multi-byte values as units of their width (reversed in
// the reversed modes), everything else byte by byte.
bool SerializePackedGeneral(CArchive& archive, uint8_t* record);
bool SerializePackedInfluence(CArchive& archive, uint8_t* record);
bool SerializePackedCountry(CArchive& archive, uint8_t* record);
bool SerializePackedItem(CArchive& archive, uint8_t* record);
