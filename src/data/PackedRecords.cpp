/*
 * Converts general, influence, country and item records to and from fixed-size byte records, and
 * moves those records through an archive. Packing writes each field at a fixed offset and turns
 * pointers into record numbers; unpacking reads the same offsets and turns numbers back into
 * pointers into the tables it is given. The serialize functions work on the packed bytes alone and
 * need to know only where the multi-byte values lie. An offset is therefore shared by three
 * places, the pack, unpack and serialize functions of a record, and these must change together.
 */
#include "data/PackedRecords.h"

#include "data/CArchive.h"
#include "data/LittleEndian.h"
#include "data/RecordIndex.h"

#include <cstring>
#include <initializer_list>

namespace {

uint16_t PackedGeneralNumber(const SGeneralData* general, const SGameRecordTables& tables) {
    return GetGeneralIndexInTable(general, tables.generals);
}

// A pointer that is null or not in this table has no index and packs as NO_COUNTRY, which
// CountryAt turns back into null.
uint8_t PackedCountryNumber(const SCountryData* country, const SGameRecordTables& tables) {
    size_t index = 0;
    return IndexInTable(country, tables.countries, index) ? static_cast<uint8_t>(index) : NO_COUNTRY;
}

// The number for no general, 0xFFFF, lies beyond the table, so the range test covers it without a
// case of its own.
SGeneralData* GeneralAt(uint16_t number, SGameRecordTables& tables) {
    return number < GENERAL_COUNT ? &tables.generals[number] : nullptr;
}

// Null tables mean that there is nothing to link to, so each number gives null. This lets one
// unpacking routine serve both a general in a table and one on his own.
SGeneralData* GeneralAt(uint16_t number, SGameRecordTables* tables) {
    return tables != nullptr ? GeneralAt(number, *tables) : nullptr;
}

SCountryData* CountryAt(uint8_t number, SGameRecordTables& tables) {
    return number < COUNTRY_COUNT ? &tables.countries[number] : nullptr;
}

// Copies a packed text into a record field of the same size, always terminated.
void CopyText(char* field, const uint8_t* in, size_t size) {
    // The whole field is copied and its last byte then overwritten, so a text that fills the field
    // without a terminator loses its final byte instead of running into the next field.
    std::memcpy(field, in, size);
    field[size - 1] = '\0';
}

// One field of a packed record that moves as a unit: its offset and width.
struct SUnit {
    uint32_t offset;
    uint32_t width;
};

// Walks the record once, with at marking the first byte not yet moved. The units must be in rising
// offset order, must not overlap and must end within size, because nothing here sorts or checks
// them. A failed transfer stops the walk at once, with the earlier bytes already moved.
bool SerializeUnits(CArchive& archive, uint8_t* record, uint32_t size, std::initializer_list<SUnit> units) {
    uint32_t at = 0;
    for (const SUnit& unit : units) {
        // Bytes between two units go singly, in one run; adjacent units leave no gap and skip this
        // call.
        if (unit.offset > at && !archive.TransferBytes(record + at, unit.offset - at))
            return false;
        if (!archive.Transfer(record + unit.offset, unit.width))
            return false;
        at = unit.offset + unit.width;
    }
    // Moves the tail after the last unit. When that unit ends exactly at size, nothing is left and
    // the result is already success.
    return at >= size || archive.TransferBytes(record + at, size - at);
}

}  // namespace

// Clearing the record first gives the offset that no field uses, 27, a fixed value, so equal
// generals pack to equal bytes.
void PackGeneral(const SGeneralData& g, const SGameRecordTables& tables, uint8_t* out) {
    std::memset(out, 0, PACKED_GENERAL_SIZE);
    StoreLe16(out + 0, g.faceId);
    StoreLe16(out + 2, PackedGeneralNumber(g.next, tables));
    // The order of this array is the layout: its fourteen values land at offsets 4 to 17. For
    // example, sleeperFor has index 11 and so lands at 4 + 11 = 15, where unpacking reads it.
    const uint8_t bytes[] = {g.flags, g.busy,    g.intellect, g.power,        g.charm,       g.duty,
                             g.virtue, g.ambition, g.influence, g.loyalty, g.serviceYears, g.sleeperFor,
                             g.savedServiceYears, g.compatibility};
    std::memcpy(out + 4, bytes, sizeof(bytes));
    StoreLe16(out + 18, g.family);
    StoreLe16(out + 20, g.soldiers);
    StoreLe16(out + 22, g.armedSoldiers);
    out[24] = g.training;
    out[25] = g.movePoints;
    out[26] = g.hexPosition;
    StoreLe16(out + 28, g.birthYear);
    out[30] = g.lifespan;
    out[31] = g.status;
    StoreLe16(out + 32, g.appearYear);
    StoreLe16(out + 34, g.appearWith);
    out[36] = g.country;
    out[37] = g.exFlag1;
    out[38] = g.exFlag2;
    out[39] = g.exFlag3;
    std::memcpy(out + 40, g.name, sizeof(g.name));
    std::memcpy(out + 53, g.reading, sizeof(g.reading));
    out[71] = g.personalByte;
}

static void UnpackGeneralInto(const uint8_t* in, SGameRecordTables* tables, SGeneralData& g);

void UnpackGeneral(const uint8_t* in, SGameRecordTables& tables, SGeneralData& general) {
    UnpackGeneralInto(in, &tables, general);
}

// The country and influence bytes still come across as plain numbers; just the pointer is dropped.
void UnpackGeneralAlone(const uint8_t* in, SGeneralData& general) { UnpackGeneralInto(in, nullptr, general); }

static void UnpackGeneralInto(const uint8_t* in, SGameRecordTables* tables, SGeneralData& g) {
    // Starts from an empty record, so fields that the image does not carry get their defaults and
    // nothing of the previous general remains.
    g = SGeneralData{};
    g.faceId = LoadLe16(in + 0);
    // Takes the address of the target and does not read it, so the general linked to may be
    // unpacked later than this one.
    g.next = GeneralAt(LoadLe16(in + 2), tables);
    g.flags = in[4];
    g.busy = in[5];
    g.intellect = in[6];
    g.power = in[7];
    g.charm = in[8];
    g.duty = in[9];
    g.virtue = in[10];
    g.ambition = in[11];
    g.influence = in[12];
    g.loyalty = in[13];
    g.serviceYears = in[14];
    g.sleeperFor = in[15];
    g.savedServiceYears = in[16];
    g.compatibility = in[17];
    g.family = LoadLe16(in + 18);
    g.soldiers = LoadLe16(in + 20);
    g.armedSoldiers = LoadLe16(in + 22);
    g.training = in[24];
    g.movePoints = in[25];
    g.hexPosition = in[26];
    g.birthYear = LoadLe16(in + 28);
    g.lifespan = in[30];
    g.status = in[31];
    g.appearYear = LoadLe16(in + 32);
    g.appearWith = LoadLe16(in + 34);
    g.country = in[36];
    g.exFlag1 = in[37];
    g.exFlag2 = in[38];
    g.exFlag3 = in[39];
    CopyText(g.name, in + 40, sizeof(g.name));
    CopyText(g.reading, in + 53, sizeof(g.reading));
    g.personalByte = in[71];
}

// Offsets 1, 11, 61, 70 and 71 belong to no field and stay zero from the clearing.
void PackInfluence(const SInfluenceData& f, const SGameRecordTables& tables, uint8_t* out) {
    std::memset(out, 0, PACKED_INFLUENCE_SIZE);
    out[0] = f.colour;
    StoreLe16(out + 2, PackedGeneralNumber(f.ruler, tables));
    StoreLe16(out + 4, PackedGeneralNumber(f.strategist, tables));
    out[6] = PackedCountryNumber(f.firstCountry, tables);
    out[7] = f.trust;
    out[8] = f.flags;
    out[9] = f.courtedAlly;
    out[10] = f.mainEnemy;
    StoreLe16(out + 12, f.allianceMask);
    StoreLe16(out + 14, f.strength);
    // The array must end before offset 57, where the joint front bytes begin, which leaves room
    // for 41 bytes.
    std::memcpy(out + 16, f.hostility, sizeof(f.hostility));
    out[57] = f.jointFrontPartner;
    out[58] = f.jointFrontTarget;
    out[59] = f.jointFrontTargetOwner;
    out[60] = f.location;
    StoreLe16(out + 62, f.influenceWord2);
    StoreLe32(out + 64, f.influenceDword);
    out[68] = f.influenceByte1;
    out[69] = f.influenceByte2;
}

void UnpackInfluence(const uint8_t* in, SGameRecordTables& tables, SInfluenceData& f) {
    f = SInfluenceData{};
    f.colour = in[0];
    f.ruler = GeneralAt(LoadLe16(in + 2), tables);
    f.strategist = GeneralAt(LoadLe16(in + 4), tables);
    f.firstCountry = CountryAt(in[6], tables);
    f.trust = in[7];
    f.flags = in[8];
    f.courtedAlly = in[9];
    f.mainEnemy = in[10];
    f.allianceMask = LoadLe16(in + 12);
    f.strength = LoadLe16(in + 14);
    std::memcpy(f.hostility, in + 16, sizeof(f.hostility));
    f.jointFrontPartner = in[57];
    f.jointFrontTarget = in[58];
    f.jointFrontTargetOwner = in[59];
    f.location = in[60];
    f.influenceWord2 = LoadLe16(in + 62);
    f.influenceDword = LoadLe32(in + 64);
    f.influenceByte1 = in[68];
    f.influenceByte2 = in[69];
}

// Offsets 1, 10, 11 and 63 belong to no field and stay zero.
void PackCountry(const SCountryData& c, const SGameRecordTables& tables, uint8_t* out) {
    std::memset(out, 0, PACKED_COUNTRY_SIZE);
    out[0] = PackedCountryNumber(c.nextCountry, tables);
    StoreLe16(out + 2, PackedGeneralNumber(c.governor, tables));
    StoreLe16(out + 4, PackedGeneralNumber(c.freeGenerals, tables));
    StoreLe16(out + 6, PackedGeneralNumber(c.hiddenGenerals, tables));
    StoreLe16(out + 8, c.gold);
    // The signed value travels as its bit pattern: -1 is stored as 0xFFFFFFFF and the cast in
    // UnpackCountry brings back -1.
    StoreLe32(out + 12, static_cast<uint32_t>(c.rice));
    StoreLe16(out + 16, c.population);
    // Twelve values in layout order fill offsets 18 to 29; moving one here without changing
    // UnpackCountry would swap fields in existing images.
    const uint8_t bytes[] = {c.owner,         c.attacker,      c.countryFlags, c.trade,
                             c.countryByte30, c.warTarget,     c.landValue,    c.peopleLoyalty,
                             c.floodControl,  c.horses,        c.countryByte36, c.ricePrice};
    std::memcpy(out + 18, bytes, sizeof(bytes));
    StoreLe16(out + 30, c.mapX);
    StoreLe16(out + 32, c.mapY);
    out[34] = c.gridColumn;
    out[35] = c.gridRow;
    std::memcpy(out + 36, c.neighbours, sizeof(c.neighbours));
    StoreLe16(out + 42, c.countryWord50);
    StoreLe16(out + 44, c.bgm);
    StoreLe16(out + 46, c.battleBgm);
    out[48] = c.countryByte56;
    std::memcpy(out + 49, c.name, sizeof(c.name));
    out[61] = c.countryByte70;
    out[62] = c.river;
}

void UnpackCountry(const uint8_t* in, SGameRecordTables& tables, SCountryData& c) {
    c = SCountryData{};
    c.nextCountry = CountryAt(in[0], tables);
    c.governor = GeneralAt(LoadLe16(in + 2), tables);
    c.freeGenerals = GeneralAt(LoadLe16(in + 4), tables);
    c.hiddenGenerals = GeneralAt(LoadLe16(in + 6), tables);
    c.gold = LoadLe16(in + 8);
    c.rice = static_cast<int32_t>(LoadLe32(in + 12));
    c.population = LoadLe16(in + 16);
    c.owner = in[18];
    c.attacker = in[19];
    c.countryFlags = in[20];
    c.trade = in[21];
    c.countryByte30 = in[22];
    c.warTarget = in[23];
    c.landValue = in[24];
    c.peopleLoyalty = in[25];
    c.floodControl = in[26];
    c.horses = in[27];
    c.countryByte36 = in[28];
    c.ricePrice = in[29];
    c.mapX = LoadLe16(in + 30);
    c.mapY = LoadLe16(in + 32);
    c.gridColumn = in[34];
    c.gridRow = in[35];
    std::memcpy(c.neighbours, in + 36, sizeof(c.neighbours));
    c.countryWord50 = LoadLe16(in + 42);
    c.bgm = LoadLe16(in + 44);
    c.battleBgm = LoadLe16(in + 46);
    c.countryByte56 = in[48];
    CopyText(c.name, in + 49, sizeof(c.name));
    c.countryByte70 = in[61];
    c.river = in[62];
}

// The record is not cleared first, so each of its 38 bytes has to be written here; the two texts
// must fill offsets 5 to 17 and 18 to 36.
void PackItem(const SItemData& item, uint8_t* out) {
    out[0] = item.itemType;
    out[1] = item.effect;
    StoreLe16(out + 2, item.picture);
    out[4] = item.inGame;
    std::memcpy(out + 5, item.name, sizeof(item.name));
    std::memcpy(out + 18, item.reading, sizeof(item.reading));
    out[37] = item.reserved;
}

// The item is not reset as the other records are: a field not assigned here keeps the value it
// had.
void UnpackItem(const uint8_t* in, SItemData& item) {
    item.itemType = in[0];
    item.effect = in[1];
    item.picture = LoadLe16(in + 2);
    item.inGame = in[4];
    CopyText(item.name, in + 5, sizeof(item.name));
    CopyText(item.reading, in + 18, sizeof(item.reading));
    item.reserved = in[37];
}

// Lists each 16-bit field that PackGeneral stores. One left out would still be moved, but as
// single bytes, and would not be reversed in the reversed modes.
bool SerializePackedGeneral(CArchive& archive, uint8_t* record) {
    return SerializeUnits(archive, record, PACKED_GENERAL_SIZE,
                          {{0, 2}, {2, 2}, {18, 2}, {20, 2}, {22, 2}, {28, 2}, {32, 2}, {34, 2}});
}

// The unit at 64 is a 32-bit value and must stay one unit of four, since two halves would reverse
// differently. The unit at 70 covers two bytes that PackInfluence leaves zero, and ends the record
// at 72.
bool SerializePackedInfluence(CArchive& archive, uint8_t* record) {
    return SerializeUnits(archive, record, PACKED_INFLUENCE_SIZE,
                          {{2, 2}, {4, 2}, {12, 2}, {14, 2}, {62, 2}, {64, 4}, {70, 2}});
}

// The unit at 10 covers two bytes that PackCountry leaves zero. After the last unit, offsets 48 to
// 63 go byte by byte.
bool SerializePackedCountry(CArchive& archive, uint8_t* record) {
    return SerializeUnits(archive, record, PACKED_COUNTRY_SIZE,
                          {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}, {16, 2}, {30, 2}, {32, 2}, {42, 2},
                           {44, 2}, {46, 2}});
}

// Bytes 0 and 1 go singly, the picture number at 2 as a unit, and the 34 bytes from 4 on singly
// again.
bool SerializePackedItem(CArchive& archive, uint8_t* record) {
    return SerializeUnits(archive, record, PACKED_ITEM_SIZE, {{2, 2}});
}
