#pragma once
#include "data/GameTables.h"
#include "data/PackedRecords.h"
#include "data/SImageTurnState.h"
#include "data/SScenarioHeader.h"

#include <cstdint>
#include <string_view>

class CArchive;

// The packed form of a whole scenario, 82,660 bytes: header, every record with links as numbers, settings
// and the turn state. Built-in scenario resources, user scenarios and saved games all carry it. The bytes
// are the image itself (little-endian); Serialize moves them through an archive field by field.
class CScenarioImage {
public:
    static constexpr uint32_t SIZE = 82660;
    static constexpr uint32_t CLEARED_BYTE = 45;
    static constexpr uint32_t START_YEAR_BASE = 46;
    static constexpr uint32_t END_YEAR = 48;
    static constexpr uint32_t MONTH_INDEX = 50;
    static constexpr uint32_t RULER_COUNT = 51;
    static constexpr uint32_t GENERALS = 52;
    static constexpr uint32_t INFLUENCES = 71980;
    static constexpr uint32_t COUNTRIES = 74932;
    static constexpr uint32_t IMPORTANT_COUNTRY = 77556;
    static constexpr uint32_t ITEM_RULE = 77557;
    static constexpr uint32_t ITEMS = 77558;
    static constexpr uint32_t SCENE_MUSIC = 81358;
    static constexpr uint32_t RESERVED_SETTING = 81365;
    static constexpr uint32_t TOGGLE_SETTING = 81366;
    static constexpr uint32_t MAP_COLOURS = 81367;
    static constexpr uint32_t NAME = 81408;
    static constexpr uint32_t STORY = 81441;
    static constexpr uint32_t HUMAN_FLAGS = 82442;
    static constexpr uint32_t TURN_ORDER = 82483;
    static constexpr uint32_t MAIN_PASS_POSITION = 82525;
    static constexpr uint32_t WANDERING_PASS_POSITION = 82526;
    static constexpr uint32_t CURRENT_INFLUENCE = 82527;
    static constexpr uint32_t CURRENT_RULER = 82528;
    static constexpr uint32_t OPTION_KEPT_BYTES = 82530;
    static constexpr uint32_t CURRENT_COUNTRY = 82532;
    static constexpr uint32_t TURN_FLAGS = 82533;
    static constexpr uint32_t SAVED_BYTES = 82534;
    static constexpr uint32_t DISASTER_LIST_B = 82536;
    static constexpr uint32_t DISASTER_LIST_A = 82545;
    static constexpr uint32_t LEVEL = 82554;
    static constexpr uint32_t OPTIONS = 82555;
    static constexpr uint32_t MESSAGE_WAIT = 82556;
    static constexpr uint32_t HORSE_SPEED = 82557;
    static constexpr uint32_t ITEM_AVAILABILITY = 82558;
    static constexpr uint32_t ITEMS_HANDED_OUT = 82658;
    static constexpr uint32_t LAST_BYTE = 82659;

    // Fills the image from one copy of the tables with its header and turn state (record numbers relative
    // to those tables). Returns the number of items handed out that it stored.
    uint8_t Pack(const SGameRecordTables& tables, const SScenarioHeader& header, const SImageTurnState& state);
    // Writes the records into the tables (numbers become pointers into them) and reads back the header and
    // the turn state. The lists are taken as packed; check the image first (ImageCheck.h).
    void Unpack(SGameRecordTables& tables, SScenarioHeader& header, SImageTurnState& state) const;
    void ReadHeader(SScenarioHeader& header) const;
    void ReadTurnState(SImageTurnState& state) const;

    // Moves the image through an archive; 82,660, or 0 when the archive failed.
    uint32_t Serialize(CArchive& archive);

    // Packed records by number; null outside their tables.
    const uint8_t* PackedGeneral(uint32_t number) const;
    const uint8_t* PackedInfluence(uint32_t number) const;
    const uint8_t* PackedCountry(uint32_t number) const;
    uint8_t* PackedGeneral(uint32_t number);

    uint8_t bytes[SIZE];
};
static_assert(sizeof(CScenarioImage) == CScenarioImage::SIZE);
static_assert(CScenarioImage::INFLUENCES == CScenarioImage::GENERALS + GENERAL_COUNT * PACKED_GENERAL_SIZE);
static_assert(CScenarioImage::COUNTRIES == CScenarioImage::INFLUENCES + INFLUENCE_COUNT * PACKED_INFLUENCE_SIZE);
static_assert(CScenarioImage::IMPORTANT_COUNTRY == CScenarioImage::COUNTRIES + COUNTRY_COUNT * PACKED_COUNTRY_SIZE);
static_assert(CScenarioImage::SCENE_MUSIC == CScenarioImage::ITEMS + ITEM_COUNT * PACKED_ITEM_SIZE);

// The packed general inside an image; null above 998.
const uint8_t* GetPackedGeneral(const CScenarioImage& image, uint32_t number);
// The colour of the country's owner; 255 above 40, for a country without owner or an owner out of range.
uint8_t GetImageCountryOwnerColour(const CScenarioImage& image, uint32_t country);
// The start year base, one more when the month index is 11.
uint16_t GetImageStartYear(const CScenarioImage& image);
// The name field, up to its terminator (at most 33 bytes even when the image has none).
std::string_view GetImageName(const CScenarioImage& image);
uint8_t GetImageToggleSetting(const CScenarioImage& image);
// Sets the two-state setting to 1 unless it is 1 or 2.
void FixImageToggleSetting(CScenarioImage& image);
