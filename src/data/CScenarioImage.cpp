/*
 * Converts a scenario between the live record tables, header and turn state and one flat block of
 * bytes. Pack fills the block, Unpack reverses it with the help of ReadHeader and ReadTurnState,
 * and Serialize carries the block through an archive. They share one set of offsets, so a field
 * that moves or changes width must change in the writer, the reader and Serialize together. The
 * free functions at the end work straight on the packed bytes, which spares a caller a full
 * Unpack.
 */
#include "data/CScenarioImage.h"

#include "data/CArchive.h"
#include "data/LittleEndian.h"

#include <cstring>

uint8_t CScenarioImage::Pack(const SGameRecordTables& tables, const SScenarioHeader& header,
                             const SImageTurnState& state) {
    // Clearing first makes bytes that no field below covers, such as LAST_BYTE, zero instead of
    // leftovers from an earlier use, so equal input gives equal images.
    std::memset(bytes, 0, SIZE);
    // The reserved parts use the bare offsets 0, 2 and 29; ReadHeader repeats these numbers and
    // must stay in step.
    StoreLe16(bytes + 0, header.reservedWord);
    std::memcpy(bytes + 2, header.reservedBytes, sizeof(header.reservedBytes));
    std::memcpy(bytes + 29, header.reservedBytes2, sizeof(header.reservedBytes2));
    // Two-byte values go through StoreLe16 so that their byte order in the image does not depend
    // on the host.
    StoreLe16(bytes + START_YEAR_BASE, header.startYearBase);
    StoreLe16(bytes + END_YEAR, header.endYear);
    bytes[MONTH_INDEX] = header.monthIndex;
    bytes[RULER_COUNT] = header.rulerCount;
    // Records lie back to back, so number times packed size gives the start. With 72 bytes per
    // general, number 998 starts at 52 + 998 * 72 = 71908 and ends at 71980, exactly where the
    // influences begin.
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i)
        PackGeneral(tables.generals[i], tables, bytes + GENERALS + i * PACKED_GENERAL_SIZE);
    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
        PackInfluence(tables.influences[i], tables, bytes + INFLUENCES + i * PACKED_INFLUENCE_SIZE);
    // The last country, number 40, starts at 74932 + 40 * 64 = 77492 and ends at 77556, the offset
    // of the important country byte.
    for (uint32_t i = 0; i < COUNTRY_COUNT; ++i)
        PackCountry(tables.countries[i], tables, bytes + COUNTRIES + i * PACKED_COUNTRY_SIZE);
    bytes[IMPORTANT_COUNTRY] = header.importantCountry;
    bytes[ITEM_RULE] = header.itemRule;
    // Unlike the three record kinds above, an item is packed without the tables, from its own
    // record alone.
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        PackItem(tables.items[i], bytes + ITEMS + i * PACKED_ITEM_SIZE);
    std::memcpy(bytes + SCENE_MUSIC, header.sceneMusic, sizeof(header.sceneMusic));
    bytes[RESERVED_SETTING] = header.reservedSetting;
    bytes[TOGGLE_SETTING] = header.toggleSetting;
    std::memcpy(bytes + MAP_COLOURS, header.mapColours, sizeof(header.mapColours));
    std::memcpy(bytes + NAME, header.name, sizeof(header.name));
    std::memcpy(bytes + STORY, header.story, sizeof(header.story));

    // From here on the bytes come from the turn state; ReadTurnState is the counterpart of this
    // half, ReadHeader that of the header fields above.
    std::memcpy(bytes + HUMAN_FLAGS, state.humanFlags, sizeof(state.humanFlags));
    std::memcpy(bytes + TURN_ORDER, state.turnOrder, sizeof(state.turnOrder));
    bytes[MAIN_PASS_POSITION] = state.mainPassPosition;
    bytes[WANDERING_PASS_POSITION] = state.wanderingPassPosition;
    bytes[CURRENT_INFLUENCE] = state.currentInfluence;
    StoreLe16(bytes + CURRENT_RULER, state.currentRuler);
    std::memcpy(bytes + OPTION_KEPT_BYTES, state.optionKeptBytes, sizeof(state.optionKeptBytes));
    bytes[CURRENT_COUNTRY] = state.currentCountry;
    bytes[TURN_FLAGS] = state.turnFlags;
    std::memcpy(bytes + SAVED_BYTES, state.savedBytes, sizeof(state.savedBytes));
    std::memcpy(bytes + DISASTER_LIST_B, state.disasterListB, sizeof(state.disasterListB));
    std::memcpy(bytes + DISASTER_LIST_A, state.disasterListA, sizeof(state.disasterListA));
    bytes[LEVEL] = state.level;
    bytes[OPTIONS] = state.options;
    bytes[MESSAGE_WAIT] = state.messageWait;
    bytes[HORSE_SPEED] = state.horseSpeed;
    std::memcpy(bytes + ITEM_AVAILABILITY, state.itemAvailability, sizeof(state.itemAvailability));
    bytes[ITEMS_HANDED_OUT] = state.itemsHandedOut;
    return state.itemsHandedOut;
}

// Needs no tables, so a caller can look at the header of an image without unpacking its records.
void CScenarioImage::ReadHeader(SScenarioHeader& header) const {
    header.reservedWord = LoadLe16(bytes + 0);
    std::memcpy(header.reservedBytes, bytes + 2, sizeof(header.reservedBytes));
    std::memcpy(header.reservedBytes2, bytes + 29, sizeof(header.reservedBytes2));
    header.startYearBase = LoadLe16(bytes + START_YEAR_BASE);
    header.endYear = LoadLe16(bytes + END_YEAR);
    header.monthIndex = bytes[MONTH_INDEX];
    header.rulerCount = bytes[RULER_COUNT];
    // The header is not contiguous in the image: these two bytes follow the country records, and
    // the rest of the settings follow the items.
    header.importantCountry = bytes[IMPORTANT_COUNTRY];
    header.itemRule = bytes[ITEM_RULE];
    std::memcpy(header.sceneMusic, bytes + SCENE_MUSIC, sizeof(header.sceneMusic));
    header.reservedSetting = bytes[RESERVED_SETTING];
    header.toggleSetting = bytes[TOGGLE_SETTING];
    std::memcpy(header.mapColours, bytes + MAP_COLOURS, sizeof(header.mapColours));
    std::memcpy(header.name, bytes + NAME, sizeof(header.name));
    // The last byte is overwritten even when it held text, so a full field without terminator
    // loses one character but cannot run on into the next member. The story gets the same
    // treatment.
    header.name[sizeof(header.name) - 1] = '\0';
    std::memcpy(header.story, bytes + STORY, sizeof(header.story));
    header.story[sizeof(header.story) - 1] = '\0';
}

// Copies the values as stored, without range checks; positions and numbers in the state are only
// as good as the image.
void CScenarioImage::ReadTurnState(SImageTurnState& state) const {
    std::memcpy(state.humanFlags, bytes + HUMAN_FLAGS, sizeof(state.humanFlags));
    std::memcpy(state.turnOrder, bytes + TURN_ORDER, sizeof(state.turnOrder));
    state.mainPassPosition = bytes[MAIN_PASS_POSITION];
    state.wanderingPassPosition = bytes[WANDERING_PASS_POSITION];
    state.currentInfluence = bytes[CURRENT_INFLUENCE];
    state.currentRuler = LoadLe16(bytes + CURRENT_RULER);
    std::memcpy(state.optionKeptBytes, bytes + OPTION_KEPT_BYTES, sizeof(state.optionKeptBytes));
    state.currentCountry = bytes[CURRENT_COUNTRY];
    state.turnFlags = bytes[TURN_FLAGS];
    std::memcpy(state.savedBytes, bytes + SAVED_BYTES, sizeof(state.savedBytes));
    std::memcpy(state.disasterListB, bytes + DISASTER_LIST_B, sizeof(state.disasterListB));
    std::memcpy(state.disasterListA, bytes + DISASTER_LIST_A, sizeof(state.disasterListA));
    state.level = bytes[LEVEL];
    state.options = bytes[OPTIONS];
    state.messageWait = bytes[MESSAGE_WAIT];
    state.horseSpeed = bytes[HORSE_SPEED];
    std::memcpy(state.itemAvailability, bytes + ITEM_AVAILABILITY, sizeof(state.itemAvailability));
    state.itemsHandedOut = bytes[ITEMS_HANDED_OUT];
}

// The order follows the layout except for the header, which is read whole at the start. Nothing
// here can report failure, so bad input has to be refused before the call.
void CScenarioImage::Unpack(SGameRecordTables& tables, SScenarioHeader& header, SImageTurnState& state) const {
    ReadHeader(header);
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i)
        UnpackGeneral(bytes + GENERALS + i * PACKED_GENERAL_SIZE, tables, tables.generals[i]);
    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
        UnpackInfluence(bytes + INFLUENCES + i * PACKED_INFLUENCE_SIZE, tables, tables.influences[i]);
    for (uint32_t i = 0; i < COUNTRY_COUNT; ++i)
        UnpackCountry(bytes + COUNTRIES + i * PACKED_COUNTRY_SIZE, tables, tables.countries[i]);
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        UnpackItem(bytes + ITEMS + i * PACKED_ITEM_SIZE, tables.items[i]);
    ReadTurnState(state);
}

// Walks the image from front to back without gaps. Two-byte values use Transfer with their width
// and runs of single bytes use TransferBytes, so a new multi-byte field must be cut out of the run
// that surrounds it.
uint32_t CScenarioImage::Serialize(CArchive& archive) {
    // The first run covers bytes 2 to 45, and the last one takes the month index and the ruler
    // count together.
    bool ok = archive.Transfer(bytes, 2) && archive.TransferBytes(bytes + 2, START_YEAR_BASE - 2) &&
              archive.Transfer(bytes + START_YEAR_BASE, 2) && archive.Transfer(bytes + END_YEAR, 2) &&
              archive.TransferBytes(bytes + MONTH_INDEX, 2);
    // Once ok is false the loops and the && chains skip the remaining transfers. What was moved
    // before the failure is not undone.
    for (uint32_t i = 0; ok && i < GENERAL_COUNT; ++i)
        ok = SerializePackedGeneral(archive, bytes + GENERALS + i * PACKED_GENERAL_SIZE);
    for (uint32_t i = 0; ok && i < INFLUENCE_COUNT; ++i)
        ok = SerializePackedInfluence(archive, bytes + INFLUENCES + i * PACKED_INFLUENCE_SIZE);
    for (uint32_t i = 0; ok && i < COUNTRY_COUNT; ++i)
        ok = SerializePackedCountry(archive, bytes + COUNTRIES + i * PACKED_COUNTRY_SIZE);
    ok = ok && archive.TransferBytes(bytes + IMPORTANT_COUNTRY, 2);
    for (uint32_t i = 0; ok && i < ITEM_COUNT; ++i)
        ok = SerializePackedItem(archive, bytes + ITEMS + i * PACKED_ITEM_SIZE);
    // This run has 82528 - 81358 = 1170 bytes, from the scene music up to the current ruler. The
    // closing run has 82660 - 82530 = 130.
    ok = ok && archive.TransferBytes(bytes + SCENE_MUSIC, CURRENT_RULER - SCENE_MUSIC) &&
         archive.Transfer(bytes + CURRENT_RULER, 2) &&
         archive.TransferBytes(bytes + OPTION_KEPT_BYTES, SIZE - OPTION_KEPT_BYTES);
    return ok ? SIZE : 0;
}

const uint8_t* CScenarioImage::PackedGeneral(uint32_t number) const {
    return number < GENERAL_COUNT ? bytes + GENERALS + number * PACKED_GENERAL_SIZE : nullptr;
}

// The writable form lets a caller edit a general inside the image; the pointer is valid only while
// the image lives.
uint8_t* CScenarioImage::PackedGeneral(uint32_t number) {
    return number < GENERAL_COUNT ? bytes + GENERALS + number * PACKED_GENERAL_SIZE : nullptr;
}

const uint8_t* CScenarioImage::PackedInfluence(uint32_t number) const {
    return number < INFLUENCE_COUNT ? bytes + INFLUENCES + number * PACKED_INFLUENCE_SIZE : nullptr;
}

const uint8_t* CScenarioImage::PackedCountry(uint32_t number) const {
    return number < COUNTRY_COUNT ? bytes + COUNTRIES + number * PACKED_COUNTRY_SIZE : nullptr;
}

const uint8_t* GetPackedGeneral(const CScenarioImage& image, uint32_t number) { return image.PackedGeneral(number); }

uint8_t GetImageCountryOwnerColour(const CScenarioImage& image, uint32_t country) {
    const uint8_t* packedCountry = image.PackedCountry(country);
    if (packedCountry == nullptr)
        return 255;
    // The owner byte is used directly as an influence number. A value outside the influence table
    // makes PackedInfluence return null, which covers countries without a valid owner.
    const uint8_t* owner = image.PackedInfluence(packedCountry[packed::COUNTRY_OWNER]);
    return owner != nullptr ? owner[packed::INFLUENCE_COLOUR] : 255;
}

uint16_t GetImageStartYear(const CScenarioImage& image) {
    // With a base of 189 and month index 11 the result is 190; with month index 10 it stays 189.
    return ShownStartYear(LoadLe16(image.bytes + CScenarioImage::START_YEAR_BASE),
                          image.bytes[CScenarioImage::MONTH_INDEX]);
}

std::string_view GetImageName(const CScenarioImage& image) {
    const auto* name = reinterpret_cast<const char*>(image.bytes + CScenarioImage::NAME);
    // The view points into the image, so it must not outlive it. The limit is the distance to the
    // story, 81441 - 81408 = 33, which keeps an unterminated name from running into the story.
    return {name, strnlen(name, CScenarioImage::STORY - CScenarioImage::NAME)};
}

uint8_t GetImageToggleSetting(const CScenarioImage& image) { return image.bytes[CScenarioImage::TOGGLE_SETTING]; }

void FixImageToggleSetting(CScenarioImage& image) {
    // A reference, so the repair is written into the image itself. A zero from a cleared image
    // becomes 1, while 2 is kept.
    uint8_t& setting = image.bytes[CScenarioImage::TOGGLE_SETTING];
    if (setting != 1 && setting != 2)
        setting = 1;
}
