/*
 * Keeps an editable copy of the scenario's generals, influences and countries, in which links
 * between records are numbers instead of pointers. FromScenarioTables fills the copy, the Find,
 * Move and query methods work on it, and ToTables writes it back, turning the numbers into
 * pointers again. Find calls go by the number a record carries and Get calls by its position, so
 * records may be reordered between import and export. A second copy serves as a single-level
 * snapshot, and the free functions at the end work on one shared instance.
 */
#include "data/CEditWorkingData.h"

#include <cstring>

namespace {

// Empty marks: 255 for country and influence numbers, 0xFFFF for generals. Neither can be a table
// index, because the loops below count up to the table sizes with variables of these same widths.
constexpr uint8_t kNone8 = 255;
constexpr uint16_t kNone16 = 0xFFFF;

// The number is the distance from the start of the table, so the pointer must belong to this same
// set of tables; null or a pointer from elsewhere gives 255.
uint8_t CountryNumber(const SCountryData* country, const SGameRecordTables& tables) {
    if (country == nullptr || country < tables.countries || country >= tables.countries + COUNTRY_COUNT)
        return kNone8;
    return static_cast<uint8_t>(country - tables.countries);
}
uint16_t GeneralNumber(const SGeneralData* general, const SGameRecordTables& tables) {
    return GetGeneralIndexInTable(general, tables.generals);
}
// Turns a stored number back into a link. The empty mark and other numbers past the table become
// null, so a stray number cannot yield a pointer outside it.
SGeneralData* GeneralPointer(uint16_t number, SGameRecordTables& tables) {
    return number < GENERAL_COUNT ? &tables.generals[number] : nullptr;
}
SCountryData* CountryPointer(uint8_t number, SGameRecordTables& tables) {
    return number < COUNTRY_COUNT ? &tables.countries[number] : nullptr;
}

// The record carrying `number`: record `number` first, then a search, else the first record.
template <typename Record, typename Number>
Record* FindByNumber(Record* records, uint32_t count, Number number) {
    // Direct hit while records stand at their own numbers; the search below serves a reordered
    // table. If two records carry the number, the one at position `number` wins, otherwise the one
    // nearest the start.
    if (number < count && records[number].number == number)
        return &records[number];
    for (uint32_t i = 0; i < count; ++i)
        if (records[i].number == number)
            return &records[i];
    // With no carrier of the number the result is still a record, so a caller that needs an exact
    // match has to compare the number itself, as ListCountriesOfInfluence does.
    return &records[0];
}

}  // namespace

CEditWorkingData::CEditWorkingData() : m_parts(new SParts()), m_snapshot(new SParts()) {}

// Leaves the snapshot alone, so Snapshot(true) can still bring the data back. Zero is a real
// number here and not an empty mark: afterwards each record carries number 0, and FindGeneral(5)
// answers the record at position 0.
void CEditWorkingData::Clear() { std::memset(static_cast<void*>(m_parts.get()), 0, sizeof(SParts)); }

// Copies the whole working set in either direction. There is one level, so a second save replaces
// the first, and restoring before any save brings back the parts as constructed. Records are
// overwritten in place, so pointers from earlier Find and Get calls stay usable but show the
// restored values.
void CEditWorkingData::Snapshot(bool restore) {
    if (restore)
        *m_parts = *m_snapshot;
    else
        *m_snapshot = *m_parts;
}

// Copies a game general field by field, replacing its link with a number. Its own number comes
// from its place in the scenario tables, so g should be an element of them.
void CEditWorkingData::ImportGeneral(const SGeneralData& g, SWorkingGeneral& w) {
    const SGameRecordTables& tables = GetScenarioTables();
    std::memset(&w, 0, sizeof(w));
    const uint16_t own = GeneralNumber(&g, tables);
    // A general without an index gets 0, because FindGeneral answers null for 0xFFFF and such a
    // record could not be looked up.
    w.number = own == kNone16 ? 0 : own;
    w.faceId = g.faceId;
    // Held as a number so that the link survives reordering and copying into the snapshot.
    w.next = GeneralNumber(g.next, tables);
    w.flags = g.flags;
    w.busy = g.busy;
    w.intellect = g.intellect;
    w.power = g.power;
    w.charm = g.charm;
    w.duty = g.duty;
    w.virtue = g.virtue;
    w.ambition = g.ambition;
    w.influence = g.influence;
    w.loyalty = g.loyalty;
    w.serviceYears = g.serviceYears;
    w.sleeperFor = g.sleeperFor;
    w.savedServiceYears = g.savedServiceYears;
    w.compatibility = g.compatibility;
    w.family = g.family;
    w.soldiers = g.soldiers;
    w.armedSoldiers = g.armedSoldiers;
    w.training = g.training;
    w.movePoints = g.movePoints;
    w.hexPosition = g.hexPosition;
    w.birthYear = g.birthYear;
    w.lifespan = g.lifespan;
    w.reservedWord = g.reservedWord;
    w.reservedByte = g.reservedByte;
    w.status = g.status;
    w.appearYear = g.appearYear;
    w.appearWith = g.appearWith;
    w.country = g.country;
    w.exFlag1 = g.exFlag1;
    w.exFlag2 = g.exFlag2;
    w.exFlag3 = g.exFlag3;
    std::memcpy(w.name, g.name, sizeof(w.name));
    std::memcpy(w.reading, g.reading, sizeof(w.reading));
    // The last byte is given up for the terminator, so a name that fills the whole array loses
    // that byte.
    w.name[sizeof(w.name) - 1] = '\0';
    w.reading[sizeof(w.reading) - 1] = '\0';
    w.personalByte = g.personalByte;
}

// Mirror of ImportGeneral; a field added to one must be added to the other or it is lost on the
// way back. The general's number is not written, since a game record is identified by its slot,
// which the caller picks.
void CEditWorkingData::ExportGeneral(const SWorkingGeneral& w, SGeneralData& g) {
    SGameRecordTables& tables = GetScenarioTables();
    // Whatever is not assigned below ends up zero, so nothing the slot held before survives an
    // export.
    std::memset(static_cast<void*>(&g), 0, sizeof(g));
    g.faceId = w.faceId;
    g.next = GeneralPointer(w.next, tables);
    g.flags = w.flags;
    g.busy = w.busy;
    g.intellect = w.intellect;
    g.power = w.power;
    g.charm = w.charm;
    g.duty = w.duty;
    g.virtue = w.virtue;
    g.ambition = w.ambition;
    g.influence = w.influence;
    g.loyalty = w.loyalty;
    g.serviceYears = w.serviceYears;
    g.sleeperFor = w.sleeperFor;
    g.savedServiceYears = w.savedServiceYears;
    g.compatibility = w.compatibility;
    g.family = w.family;
    g.soldiers = w.soldiers;
    g.armedSoldiers = w.armedSoldiers;
    g.training = w.training;
    g.movePoints = w.movePoints;
    g.hexPosition = w.hexPosition;
    g.birthYear = w.birthYear;
    g.lifespan = w.lifespan;
    g.reservedWord = w.reservedWord;
    g.reservedByte = w.reservedByte;
    g.status = w.status;
    g.appearYear = w.appearYear;
    g.appearWith = w.appearWith;
    g.country = w.country;
    g.exFlag1 = w.exFlag1;
    g.exFlag2 = w.exFlag2;
    g.exFlag3 = w.exFlag3;
    std::memcpy(g.name, w.name, sizeof(g.name));
    std::memcpy(g.reading, w.reading, sizeof(g.reading));
    g.name[sizeof(g.name) - 1] = '\0';
    g.reading[sizeof(g.reading) - 1] = '\0';
    g.personalByte = w.personalByte;
}

// Puts each influence and country at the position equal to its number, which also undoes earlier
// reordering. Unsaved edits to the three tables are lost, while the face blocks and the snapshot
// stay as they were.
void CEditWorkingData::FromScenarioTables() {
    const SGameRecordTables& tables = GetScenarioTables();
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i)
        ImportGeneral(tables.generals[i], m_parts->generals[i]);
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData& f = tables.influences[i];
        SWorkingInfluence& w = m_parts->influences[i];
        std::memset(&w, 0, sizeof(w));
        w.number = i;
        w.colour = f.colour;
        w.ruler = GeneralNumber(f.ruler, tables);
        w.strategist = GeneralNumber(f.strategist, tables);
        w.firstCountry = CountryNumber(f.firstCountry, tables);
        w.trust = f.trust;
        w.flags = f.flags;
        w.courtedAlly = f.courtedAlly;
        w.mainEnemy = f.mainEnemy;
        w.allianceMask = f.allianceMask;
        w.strength = f.strength;
        std::memcpy(w.hostility, f.hostility, sizeof(w.hostility));
        w.jointFrontPartner = f.jointFrontPartner;
        w.jointFrontTarget = f.jointFrontTarget;
        w.jointFrontTargetOwner = f.jointFrontTargetOwner;
        w.location = f.location;
        w.influenceWord2 = f.influenceWord2;
        w.influenceDword = f.influenceDword;
        w.influenceByte1 = f.influenceByte1;
        w.influenceByte2 = f.influenceByte2;
    }
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData& c = tables.countries[i];
        SWorkingCountry& w = m_parts->countries[i];
        std::memset(&w, 0, sizeof(w));
        w.number = i;
        w.nextCountry = CountryNumber(c.nextCountry, tables);
        // The governor is also the head of the country's serving list, which goes on through each
        // general's next number; ForGeneralsInCountry walks it.
        w.governor = GeneralNumber(c.governor, tables);
        w.freeGenerals = GeneralNumber(c.freeGenerals, tables);
        w.hiddenGenerals = GeneralNumber(c.hiddenGenerals, tables);
        w.gold = c.gold;
        w.rice = c.rice;
        w.population = c.population;
        w.owner = c.owner;
        w.attacker = c.attacker;
        w.countryFlags = c.countryFlags;
        w.trade = c.trade;
        w.countryByte30 = c.countryByte30;
        w.warTarget = c.warTarget;
        w.landValue = c.landValue;
        w.peopleLoyalty = c.peopleLoyalty;
        w.floodControl = c.floodControl;
        w.horses = c.horses;
        w.countryByte36 = c.countryByte36;
        w.ricePrice = c.ricePrice;
        w.mapX = c.mapX;
        w.mapY = c.mapY;
        w.gridColumn = c.gridColumn;
        w.gridRow = c.gridRow;
        std::memcpy(w.neighbours, c.neighbours, sizeof(w.neighbours));
        w.countryWord50 = c.countryWord50;
        w.bgm = c.bgm;
        w.battleBgm = c.battleBgm;
        w.countryByte56 = c.countryByte56;
        w.river = c.river;
        std::memcpy(w.name, c.name, sizeof(w.name));
        w.name[sizeof(w.name) - 1] = '\0';
        w.countryByte70 = c.countryByte70;
    }
}

void CEditWorkingData::ToScenarioTables() { ToTables(GetScenarioTables()); }

// Slot i is filled from the record that carries number i, not from position i, so a reordered copy
// still lands in the right slots. The Find results can be dereferenced unchecked because i stays
// below the table size and is never the empty mark. A number nobody carries is filled from the
// record at position 0.
void CEditWorkingData::ToTables(SGameRecordTables& tables) {
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i)
        ExportGeneral(*FindGeneral(i), tables.generals[i]);
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SWorkingInfluence& w = *FindInfluence(i);
        SInfluenceData& f = tables.influences[i];
        std::memset(static_cast<void*>(&f), 0, sizeof(f));
        f.colour = w.colour;
        // Links are addresses of slots in the tables being written, so it does not matter that the
        // country slots are filled only later.
        f.ruler = GeneralPointer(w.ruler, tables);
        f.strategist = GeneralPointer(w.strategist, tables);
        f.firstCountry = CountryPointer(w.firstCountry, tables);
        f.trust = w.trust;
        f.flags = w.flags;
        f.courtedAlly = w.courtedAlly;
        f.mainEnemy = w.mainEnemy;
        f.allianceMask = w.allianceMask;
        f.strength = w.strength;
        std::memcpy(f.hostility, w.hostility, sizeof(f.hostility));
        f.jointFrontPartner = w.jointFrontPartner;
        f.jointFrontTarget = w.jointFrontTarget;
        f.jointFrontTargetOwner = w.jointFrontTargetOwner;
        f.location = w.location;
        f.influenceWord2 = w.influenceWord2;
        f.influenceDword = w.influenceDword;
        f.influenceByte1 = w.influenceByte1;
        f.influenceByte2 = w.influenceByte2;
    }
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SWorkingCountry& w = *FindCountry(i);
        SCountryData& c = tables.countries[i];
        std::memset(static_cast<void*>(&c), 0, sizeof(c));
        c.nextCountry = CountryPointer(w.nextCountry, tables);
        c.governor = GeneralPointer(w.governor, tables);
        c.freeGenerals = GeneralPointer(w.freeGenerals, tables);
        c.hiddenGenerals = GeneralPointer(w.hiddenGenerals, tables);
        c.gold = w.gold;
        c.rice = w.rice;
        c.population = w.population;
        c.owner = w.owner;
        c.attacker = w.attacker;
        c.countryFlags = w.countryFlags;
        c.trade = w.trade;
        c.countryByte30 = w.countryByte30;
        c.warTarget = w.warTarget;
        c.landValue = w.landValue;
        c.peopleLoyalty = w.peopleLoyalty;
        c.floodControl = w.floodControl;
        c.horses = w.horses;
        c.countryByte36 = w.countryByte36;
        c.ricePrice = w.ricePrice;
        c.mapX = w.mapX;
        c.mapY = w.mapY;
        c.gridColumn = w.gridColumn;
        c.gridRow = w.gridRow;
        std::memcpy(c.neighbours, w.neighbours, sizeof(c.neighbours));
        c.countryWord50 = w.countryWord50;
        c.bgm = w.bgm;
        c.battleBgm = w.battleBgm;
        c.countryByte56 = w.countryByte56;
        c.river = w.river;
        std::memcpy(c.name, w.name, sizeof(c.name));
        c.name[sizeof(c.name) - 1] = '\0';
        c.countryByte70 = w.countryByte70;
    }
}

// Null comes back for 0xFFFF alone; a non-null result does not prove that the number exists.
SWorkingGeneral* CEditWorkingData::FindGeneral(uint16_t number) {
    return number == kNone16 ? nullptr : FindByNumber(m_parts->generals, GENERAL_COUNT, number);
}
// Goes by position: after reordering, GetGeneral(3) can return a general that carries another
// number.
SWorkingGeneral* CEditWorkingData::GetGeneral(uint32_t position) {
    return position < GENERAL_COUNT ? &m_parts->generals[position] : nullptr;
}
SWorkingInfluence* CEditWorkingData::FindInfluence(uint8_t number) {
    return number == kNone8 ? nullptr : FindByNumber(m_parts->influences, INFLUENCE_COUNT, number);
}
SWorkingInfluence* CEditWorkingData::GetInfluence(uint32_t position) {
    return position < INFLUENCE_COUNT ? &m_parts->influences[position] : nullptr;
}
// Searches all influences without using the general's own influence field, unlike IsRuler. If two
// name the same ruler, the one at the lower position is returned.
SWorkingInfluence* CEditWorkingData::FindInfluenceOfRuler(uint16_t general) {
    if (general == kNone16)
        return nullptr;
    for (SWorkingInfluence& influence : m_parts->influences)
        if (influence.ruler == general)
            return &influence;
    return nullptr;
}
SWorkingCountry* CEditWorkingData::FindCountry(uint8_t number) {
    return number == kNone8 ? nullptr : FindByNumber(m_parts->countries, COUNTRY_COUNT, number);
}
SWorkingCountry* CEditWorkingData::GetCountryAt(uint32_t position) {
    return position < COUNTRY_COUNT ? &m_parts->countries[position] : nullptr;
}
SFaceBlock* CEditWorkingData::GetFaceBlock(uint32_t block) {
    return block < FACE_BLOCK_COUNT ? &m_parts->faceBlocks[block] : nullptr;
}

// Follows the general to its influence and asks whether that influence names it back. Both sides
// must agree, so a general named as ruler by an influence it does not belong to gives false.
bool CEditWorkingData::IsRuler(uint16_t general) {
    const SWorkingGeneral* g = FindGeneral(general);
    if (g == nullptr || g->influence == kNone8)
        return false;
    const SWorkingInfluence* f = FindInfluence(g->influence);
    return f != nullptr && f->ruler == general;
}
bool CEditWorkingData::IsStrategist(uint16_t general) {
    const SWorkingGeneral* g = FindGeneral(general);
    if (g == nullptr || g->influence == kNone8)
        return false;
    const SWorkingInfluence* f = FindInfluence(g->influence);
    return f != nullptr && f->strategist == general;
}
// Needs the serving status as well as the match, so a country that still names a general with
// another status does not make it governor.
bool CEditWorkingData::IsGovernor(uint16_t general) {
    const SWorkingGeneral* g = FindGeneral(general);
    if (g == nullptr || g->status != GENERAL_STATUS_SERVING || g->country == kNone8)
        return false;
    const SWorkingCountry* c = FindCountry(g->country);
    return c != nullptr && c->governor == general;
}

// Writes the numbers in ascending order. The buffer must have room for COUNTRY_COUNT bytes, the
// most that can match; with null the countries are only counted.
uint32_t CEditWorkingData::ListCountriesOfInfluence(uint8_t influence, uint8_t* out) {
    uint32_t count = 0;
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        const SWorkingCountry* c = FindCountry(n);
        // The number test rejects FindCountry's fallback record: if nobody carries 7,
        // FindCountry(7) may return country 0, which would otherwise be counted a second time.
        if (c->owner == influence && c->number == n) {
            if (out != nullptr)
                out[count] = n;
            ++count;
        }
    }
    return count;
}

namespace {

// Calls visit for each general counted in the country: the serving list from the governor (at most one
// pass over the table, so a damaged list cannot loop), or every serving general whose country it is.
template <typename Visit>
void ForGeneralsInCountry(CEditWorkingData& data, uint8_t country, bool viaList, Visit visit) {
    if (viaList) {
        const SWorkingCountry* c = data.FindCountry(country);
        uint16_t number = c != nullptr ? c->governor : kNone16;
        // If two generals point at each other, visits alternate between them until GENERAL_COUNT
        // is reached, and a count made this way then reports GENERAL_COUNT.
        for (uint32_t steps = 0; number != kNone16 && steps < GENERAL_COUNT; ++steps) {
            const SWorkingGeneral* g = data.FindGeneral(number);
            visit(*g);
            number = g->next;
        }
        return;
    }
    // Ignores the links and relies on each general's own fields, so it also finds serving generals
    // that are not on the list or whose country has no governor.
    for (const SWorkingGeneral& g : data.Parts().generals)
        if (g.country == country && g.status == GENERAL_STATUS_SERVING)
            visit(g);
}

}  // namespace

uint32_t CEditWorkingData::CountGeneralsInCountry(uint8_t country, bool viaList) {
    uint32_t count = 0;
    ForGeneralsInCountry(*this, country, viaList, [&](const SWorkingGeneral&) { ++count; });
    return count;
}

uint32_t CEditWorkingData::SumSoldiersInCountry(uint8_t country, bool viaList) {
    uint32_t sum = 0;
    ForGeneralsInCountry(*this, country, viaList, [&](const SWorkingGeneral& g) { sum += g.soldiers; });
    return sum;
}

// Takes every status but serving, so together with CountGeneralsInCountry without the list it
// covers each general whose country field matches, once.
uint32_t CEditWorkingData::CountInactiveGeneralsInCountry(uint8_t country) {
    uint32_t count = 0;
    for (const SWorkingGeneral& g : m_parts->generals)
        if (g.country == country && g.status != GENERAL_STATUS_SERVING)
            ++count;
    return count;
}

// Takes the general out of its posts, then gives it the new country and that country's owner as
// its influence. For example, general 12 rules influence 3 and governs country 5; moved to country
// 8 of influence 2, it leaves influence 3 without a ruler and country 5 without a governor. The
// next links are not changed.
void CEditWorkingData::MoveGeneralToCountry(uint16_t general, uint8_t country, uint8_t status) {
    SWorkingGeneral* g = FindGeneral(general);
    // A general already in the country is left entirely alone, so a status passed along is not
    // applied either.
    if (g == nullptr || g->country == country)
        return;
    // Taken from the record found, because the posts name generals by the number a record carries
    // and the lookup can fall back to another record.
    const uint16_t number = g->number;
    SWorkingCountry* oldCountry = FindCountry(g->country);
    // The post checks read the general's present influence, country and status, so they have to
    // run before those fields change below. IsRuler being true also means the influence lookup
    // cannot give null.
    if (IsRuler(number)) {
        FindInfluence(g->influence)->ruler = kNone16;
        // Checked here directly because IsGovernor demands the serving status, while a ruler gives
        // up the governor's post whatever its status.
        if (oldCountry != nullptr && oldCountry->governor == number)
            oldCountry->governor = kNone16;
    }
    if (IsStrategist(number))
        FindInfluence(g->influence)->strategist = kNone16;
    if (IsGovernor(number) && oldCountry != nullptr)
        oldCountry->governor = kNone16;
    const SWorkingCountry* newCountry = FindCountry(country);
    g->country = country;
    // An unowned country passes on its 255, leaving the general without an influence.
    g->influence = newCountry != nullptr ? newCountry->owner : kNone8;
    // Passing 255 keeps the present status.
    if (status != kNone8)
        g->status = status;
}

// Empties a country of its owner's generals by sending them to wherever the owner's ruler is.
// Generals of other influences stay, and those moved keep their status.
void CEditWorkingData::MoveOwnerGeneralsToRulerCountry(uint8_t country) {
    const SWorkingCountry* c = FindCountry(country);
    // An owner equal to INFLUENCE_COUNT is one past the last influence and is treated like 255:
    // there is no ruler to move to.
    if (c == nullptr || c->owner == kNone8 || c->owner == INFLUENCE_COUNT)
        return;
    const uint8_t owner = c->owner;
    const SWorkingInfluence* influence = FindInfluence(owner);
    const SWorkingGeneral* ruler = influence != nullptr ? FindGeneral(influence->ruler) : nullptr;
    if (ruler == nullptr)
        return;
    // If the ruler is in this very country, target equals country and MoveGeneralToCountry returns
    // at once for each general, so nothing changes.
    const uint8_t target = ruler->country;
    for (SWorkingGeneral& g : m_parts->generals)
        if (g.country == country && g.influence == owner)
            MoveGeneralToCountry(g.number, target, kNone8);
}

// Built on the first call and shared by all callers. Only that construction is guarded by the
// language; later access takes no lock.
CEditWorkingData& GetEditWorkingData() {
    static CEditWorkingData data;
    return data;
}

uint8_t* GetWorkingFacePixels(uint32_t block) {
    SFaceBlock* face = GetEditWorkingData().GetFaceBlock(block);
    return face != nullptr ? face->pixels : nullptr;
}

// Only 255 counts as unowned; an owner equal to INFLUENCE_COUNT counts as owned here. The empty
// country number also gives true.
bool IsWorkingCountryUnowned(uint8_t country) {
    const SWorkingCountry* c = GetEditWorkingData().FindCountry(country);
    return c == nullptr || c->owner == kNone8;
}

// The ruler is looked up in the shared instance, so the influence should come from there too. An
// influence whose ruler was moved away by MoveGeneralToCountry is inactive until it is given a new
// one.
bool IsInfluenceActive(const SWorkingInfluence& influence) {
    if (influence.colour == kNone8 || influence.ruler == kNone16)
        return false;
    const SWorkingGeneral* ruler = GetEditWorkingData().FindGeneral(influence.ruler);
    return ruler != nullptr && ruler->status != GENERAL_STATUS_DEAD;
}
