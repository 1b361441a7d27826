/*
 * Moves a running game's state to or from an archive, fills in its slot header, and checks the
 * numbers in a loaded image. Serialize bounds the header texts but does not judge the other
 * contents; that is left to CheckGameStateImage, which reports the first fault it meets and
 * changes nothing.
 */
#include "data/CGameStateImage.h"

#include "data/CArchive.h"
#include "data/LittleEndian.h"

#include <cstring>

uint32_t CGameStateImage::Serialize(CArchive& archive) {
    // The order of these calls is the file layout, and the first failure skips the rest. The
    // struct's own reserved bytes are not moved, so the scenario starts at byte 106 in the file
    // but at 108 in memory. A load that fails midway can leave the earlier fields already
    // overwritten.
    bool ok = archive.Transfer(formatWord, sizeof(formatWord)) &&
              archive.TransferBytes(&slotHeader, sizeof(slotHeader)) && scenario.Serialize(archive) != 0 &&
              archive.TransferBytes(battleFields, sizeof(battleFields)) &&
              archive.TransferBytes(carriedBattles, sizeof(carriedBattles)) &&
              archive.TransferBytes(knownCountries, sizeof(knownCountries));
    // Two reserved bytes close the serialised form: written as 0, skipped when reading.
    uint8_t tail[2] = {0, 0};
    ok = ok && archive.TransferBytes(tail, sizeof(tail));
    // A loaded header's texts come from a file: each is ended within its field.
    if (ok && archive.IsLoading())
        BoundSlotHeaderTexts(slotHeader);
    return ok ? SIZE : 0;
}

bool CGameStateImage::SetSlotHeader(const SSaveSlotHeader& header, uint32_t& error) {
    const auto lengthWithin = [](const char* text, size_t size, size_t most) {
        // strnlen stays within the field even without a terminator. A comment of 40 bytes passes;
        // one of 0 or 41 is refused.
        const size_t length = strnlen(text, size);
        return length >= 1 && length <= most;
    };
    if (!lengthWithin(header.comment, sizeof(header.comment), 40) ||
        !lengthWithin(header.date, sizeof(header.date), 19) ||
        !lengthWithin(header.rulerName, sizeof(header.rulerName), 19) ||
        !lengthWithin(header.savedTime, sizeof(header.savedTime), 19)) {
        error = 8;
        return false;
    }
    slotHeader = header;
    return true;
}

EImageFault CheckGameStateImage(const CGameStateImage& image) {
    if (const EImageFault fault = CheckScenarioImage(image.scenario); fault != EImageFault::None)
        return fault;
    // A saved game keeps its lists as saved.
    if (const EImageFault fault = CheckKeptListsAndLevel(image.scenario); fault != EImageFault::None)
        return fault;
    const auto general = [](uint16_t n) { return n < GENERAL_COUNT || n == NO_GENERAL; };
    const auto country = [](uint8_t n) { return n < COUNTRY_COUNT || n == NO_COUNTRY; };
    // All 41 entries are checked, with no exception for an unused one, so it too must hold numbers
    // in range or the "none" values. Supplies, weather, arrival, flags and occupancy are not
    // looked at.
    for (const auto& battle : image.carriedBattles) {
        for (uint32_t side = 0; side < 4; ++side) {
            // Side 2 starts at byte 16: influence at 16, country at 17, units at 18, prisoners at
            // 20. The 16-bit values are loaded from bytes because the array begins at the odd
            // offset 128875.
            const uint8_t* s = battle + packed_battle::SIDES + side * packed_battle::SIDE_SIZE;
            if (s[0] >= INFLUENCE_COUNT && s[0] != NO_INFLUENCE)
                return EImageFault::InfluenceNumberOutOfRange;
            if (!country(s[1]))
                return EImageFault::CountryNumberOutOfRange;
            if (!general(LoadLe16(s + 2)) || !general(LoadLe16(s + 4)))
                return EImageFault::GeneralNumberOutOfRange;
        }
        for (uint32_t i = 0; i < 2; ++i)
            if (!general(LoadLe16(battle + packed_battle::ALLY_UNITS + 2 * i)))
                return EImageFault::GeneralNumberOutOfRange;
        // Countries are single bytes and units are pairs, so support entry 11 has its country at
        // byte 63 and its unit at 86.
        for (uint32_t i = 0; i < 12; ++i) {
            if (!country(battle[packed_battle::SUPPORT_COUNTRIES + i]))
                return EImageFault::CountryNumberOutOfRange;
            if (!general(LoadLe16(battle + packed_battle::SUPPORT_UNITS + 2 * i)))
                return EImageFault::GeneralNumberOutOfRange;
        }
        if (!general(LoadLe16(battle + packed_battle::WAITING_GENERAL)))
            return EImageFault::GeneralNumberOutOfRange;
    }
    for (uint8_t number : image.knownCountries) {
        // The end mark is tested first because 255 would otherwise fail the range check. Whatever
        // follows it is ignored: 3, 7, 255, 200 passes.
        if (number == NO_COUNTRY)
            break;
        if (number >= COUNTRY_COUNT)
            return EImageFault::CountryNumberOutOfRange;
    }
    return EImageFault::None;
}
