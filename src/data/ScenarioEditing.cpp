/*
 * Carries out the scenario editor's changes to generals, influences, countries and battle fields.
 * Three stores are involved: the working copy, whose records refer to each other by number; the
 * scenario tables, whose records use pointers; and the registered-general store, which holds
 * packed generals, user faces and custom battle fields. Most changes to posts and ownership go
 * through the working copy, where GiveUpPosts clears a general's offices before his service values
 * are lost. No function here carries the working copy over into the tables.
 */
#include "data/ScenarioEditing.h"

#include "util/Random.h"
#include "data/CFaceCatalog.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/PackedRecords.h"
#include "data/ScenarioCopy.h"

#include <cstring>
#include <vector>

namespace {

// Both mark "none" in number fields, where 0 is a valid number.
constexpr uint8_t kNoNumber8 = 255;
constexpr uint16_t kNoNumber16 = 0xFFFF;

CEditWorkingData& Working() { return GetEditWorkingData(); }

// What every detached general loses.
template <typename General>
void ClearServiceValues(General& general) {
    // A template because the scenario record and the working record are different types with the
    // same fields. Status and country are left alone, so a caller that wants the general free sets
    // his status itself.
    general.soldiers = 0;
    general.training = 100;
    general.influence = kNoNumber8;
    general.loyalty = 0;
}

// Takes the general of that number out of his posts in the working copy (strategist; a governor who is not
// the ruler leaves his country unowned, its generals going to the ruler's country).
void GiveUpPosts(uint16_t number) {
    CEditWorkingData& data = Working();
    SWorkingGeneral* general = data.FindGeneral(number);
    if (general == nullptr)
        return;
    if (SWorkingInfluence* influence = data.FindInfluence(general->influence);
        influence != nullptr && influence->strategist == number)
        influence->strategist = kNoNumber16;
    // A ruler keeps his country here; DeleteInfluence releases it in its own pass over the
    // countries.
    if (data.IsGovernor(number) && !data.IsRuler(number)) {
        // Kept before the move, which may change this general's own country, while the country to
        // be emptied is the one he governed.
        const uint8_t countryNumber = general->country;
        data.MoveOwnerGeneralsToRulerCountry(countryNumber);
        if (SWorkingCountry* country = data.FindCountry(countryNumber)) {
            country->governor = kNoNumber16;
            country->owner = kNoNumber8;
        }
    }
}

int32_t g_registeredCount = -1;

void SetNewGeneralDefaults(SGeneralData& record, CRandom15& random) {
    // Birth and appearance year stay 0 here; the two Init functions that call this set them.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.faceId = NO_FACE;
    record.intellect = record.power = record.charm = record.duty = record.virtue = record.ambition = 50;
    record.influence = kNoNumber8;
    record.sleeperFor = kNoNumber8;
    record.serviceYears = 1;
    record.compatibility = 50;
    record.family = kNoNumber16;
    record.lifespan = 65;
    record.status = GENERAL_STATUS_FREE;
    record.appearWith = kNoNumber16;
    // The one random value: each new general takes a single number from the generator, reduced to
    // 0..COUNTRY_COUNT - 1.
    record.country = static_cast<uint8_t>(random.Next() % COUNTRY_COUNT);
}

}  // namespace

void DetachWorkingGeneral(SWorkingGeneral& general) {
    // The posts must go first: GiveUpPosts finds the influence through the general's own field,
    // which ClearServiceValues sets to 255.
    GiveUpPosts(general.number);
    ClearServiceValues(general);
}

SWorkingGeneral* DetachGeneralRecord(SGeneralData& record, uint16_t number, bool alsoWorking) {
    // Posts are given up in the working copy whatever alsoWorking says; the flag decides only
    // whether the working general's service values are cleared too. Null is returned without the
    // flag or when no working general has that number.
    GiveUpPosts(number);
    ClearServiceValues(record);
    if (!alsoWorking)
        return nullptr;
    SWorkingGeneral* working = Working().FindGeneral(number);
    if (working != nullptr)
        ClearServiceValues(*working);
    return working;
}

void DeleteInfluence(SWorkingInfluence& influence) {
    CEditWorkingData& data = Working();
    const uint8_t own = influence.number;
    std::vector<uint16_t> rulers, governors, strategists;
    auto detachAndFree = [&](uint16_t number) {
        if (SWorkingGeneral* g = data.FindGeneral(number)) {
            DetachWorkingGeneral(*g);
            g->status = GENERAL_STATUS_FREE;
        }
    };
    // Generals without a post are freed at once, the others wait in lists. The ruler is tested
    // first, so one who also governs counts as ruler, and a strategist who governs counts as
    // governor, whose detaching clears both posts.
    for (SWorkingGeneral& g : data.Parts().generals) {
        if (g.influence != own)
            continue;
        if (influence.ruler == g.number)
            rulers.push_back(g.number);
        else if (data.IsGovernor(g.number))
            governors.push_back(g.number);
        else if (influence.strategist == g.number)
            strategists.push_back(g.number);
        else
            detachAndFree(g.number);
    }
    for (uint16_t n : strategists)
        detachAndFree(n);
    // Detaching a governor sends his country's generals to the ruler's country, so the ruler must
    // still hold his influence and country at this point and is freed last.
    for (uint16_t n : governors)
        detachAndFree(n);
    for (uint16_t n : rulers)
        detachAndFree(n);
    // Releases what detaching left owned: the country the ruler governed and any country that had
    // no governor.
    for (SWorkingCountry& country : data.Parts().countries)
        if (country.owner == own) {
            country.governor = kNoNumber16;
            country.owner = kNoNumber8;
        }
    // The record is emptied but keeps its number.
    influence.colour = kNoNumber8;
    influence.ruler = kNoNumber16;
    influence.strategist = kNoNumber16;
    influence.firstCountry = kNoNumber8;
    influence.influenceByte1 = 0;
    // Without this, others would go on naming the deleted influence as their main enemy.
    for (SWorkingInfluence& other : data.Parts().influences)
        if (other.mainEnemy == own)
            other.mainEnemy = kNoNumber8;
}

void MergeInfluence(SWorkingInfluence& target, SWorkingInfluence& source) {
    // Merging an influence with itself would end in deleting it.
    if (&target == &source)
        return;
    CEditWorkingData& data = Working();
    // Generals and countries change hands before the deletion, which frees whatever still carries
    // the source's number. With source 3 and target 1, a serving general of 3 moves to 1, while
    // one of 3 with another status is detached and freed below.
    for (SWorkingGeneral& g : data.Parts().generals)
        if (g.influence == source.number && g.status == GENERAL_STATUS_SERVING)
            g.influence = target.number;
    for (SWorkingCountry& country : data.Parts().countries)
        if (country.owner == source.number)
            country.owner = target.number;
    DeleteInfluence(source);
}

void RemoveCountryFromInfluence(uint8_t countryNumber, uint8_t target) {
    CEditWorkingData& data = Working();
    SWorkingCountry* country = data.FindCountry(countryNumber);
    if (country == nullptr || country->owner == kNoNumber8)
        return;
    const uint8_t owner = country->owner;
    const SWorkingInfluence* influence = data.FindInfluence(owner);
    const SWorkingGeneral* ruler = influence != nullptr ? data.FindGeneral(influence->ruler) : nullptr;
    // With target 255 the new place is chosen here. A ruler who governs the lost country gets the
    // owner's lowest-numbered other country: owning 4, 7 and 9 and losing 4, he goes to 7.
    // Otherwise the generals join him where he is.
    if (target == kNoNumber8) {
        if (ruler == nullptr)
            return;
        if (country->governor == ruler->number) {
            for (uint8_t n = 0; n < COUNTRY_COUNT && target == kNoNumber8; ++n) {
                const SWorkingCountry* other = data.FindCountry(n);
                if (n != countryNumber && other->number == n && other->owner == owner)
                    target = n;
            }
        } else {
            target = ruler->country;
        }
        // Reached when the influence has no other country to go to; nothing has been changed yet,
        // so it keeps this one.
        if (target == kNoNumber8 || target == countryNumber)
            return;
    }
    // The ruler becomes governor of the target, replacing whoever governed it.
    if (ruler != nullptr)
        AssignGovernor(ruler->number, target);
    // Only the owner's serving generals follow; free generals and those of other influences stay
    // in the country.
    for (SWorkingGeneral& g : data.Parts().generals)
        if (g.country == countryNumber && g.influence == owner && g.status == GENERAL_STATUS_SERVING)
            g.country = target;
    country->governor = kNoNumber16;
    country->owner = kNoNumber8;
}

void AssignGovernor(uint16_t general, uint8_t countryNumber) {
    CEditWorkingData& data = Working();
    SWorkingGeneral* g = data.FindGeneral(general);
    SWorkingCountry* country = data.FindCountry(countryNumber);
    // Both records are looked up before either is changed, so an unknown number changes nothing.
    if (g == nullptr || country == nullptr)
        return;
    // The country he leaves still names him as governor and the new one keeps its owner; the
    // caller settles both, as RemoveCountryFromInfluence does for the country given up.
    g->country = countryNumber;
    country->governor = g->number;
}

void SetInfluenceOfCountryGenerals(uint8_t country, uint8_t influence) {
    // Goes by place alone: free generals staying in the country are taken along with the serving
    // ones.
    for (SWorkingGeneral& g : Working().Parts().generals)
        if (g.country == country)
            g.influence = influence;
}

void ClearFamilyOfGenerals(uint16_t family) {
    for (SWorkingGeneral& g : Working().Parts().generals)
        if (g.family == family)
            g.family = kNoNumber16;
}

void ResetInfluenceRecord(SInfluenceData& influence) {
    // This is the scenario table's record, so ruler and strategist are reached through its
    // pointers, which the memset below wipes. Other generals of the influence keep their influence
    // number.
    if (influence.ruler != nullptr)
        influence.ruler->influence = kNoNumber8;
    if (influence.strategist != nullptr)
        influence.strategist->influence = kNoNumber8;
    std::memset(static_cast<void*>(&influence), 0, sizeof(influence));
    influence.colour = kNoNumber8;
    influence.trust = 50;
    // From here on 255 replaces the zeros that would otherwise name influence or country 0.
    influence.courtedAlly = kNoNumber8;
    influence.mainEnemy = kNoNumber8;
    std::memset(influence.hostility, 50, sizeof(influence.hostility));
    influence.jointFrontPartner = kNoNumber8;
    influence.jointFrontTargetOwner = kNoNumber8;
    influence.location = kNoNumber8;
}

uint32_t CountScenarioGenerals() {
    uint32_t count = 0;
    // Counts the scenario tables, not the working copy; a record without name is a free place.
    for (const SGeneralData& g : GetScenarioTables().generals)
        count += HasGeneralName(g) ? 1 : 0;
    return count;
}

uint32_t CountWorkingCountriesOfInfluence(uint8_t influence) {
    uint32_t count = 0;
    for (const SWorkingCountry& c : Working().Parts().countries)
        count += c.owner == influence ? 1 : 0;
    return count;
}

uint32_t CountGeneralsInFamily(uint16_t family) {
    uint32_t count = 0;
    // Asked for 0xFFFF, this counts the generals without a family.
    for (const SWorkingGeneral& g : Working().Parts().generals)
        count += g.family == family ? 1 : 0;
    return count;
}

uint32_t CountActiveInfluences() {
    uint32_t count = 0;
    for (const SWorkingInfluence& f : Working().Parts().influences)
        count += IsInfluenceActive(f) ? 1 : 0;
    return count;
}

bool AnyGeneralHasFamily() {
    for (const SWorkingGeneral& g : Working().Parts().generals)
        if (g.family != kNoNumber16)
            return true;
    return false;
}

bool IsGeneralServingInfluence(uint16_t general, uint8_t influence) {
    CEditWorkingData& data = Working();
    const SWorkingGeneral* g = data.FindGeneral(general);
    if (g == nullptr || g->status != GENERAL_STATUS_SERVING)
        return false;
    // Allegiance is judged by the owner of the country he is in, not by his influence field, and
    // the country's governor is left out, a governing ruler included.
    const SWorkingCountry* country = data.FindCountry(g->country);
    return country != nullptr && country->owner == influence && country->governor != g->number;
}

bool IsCountryFreeOrOwned(uint8_t countryNumber) {
    const SWorkingCountry* country = Working().FindCountry(countryNumber);
    // False for a known country only when it has a governor but no owner.
    return country != nullptr && (country->governor == kNoNumber16 || country->owner != kNoNumber8);
}

bool IsCountryUnownedOrGoverned(uint8_t countryNumber) {
    const SWorkingCountry* country = Working().FindCountry(countryNumber);
    // The mirror of the test above: false for a known country only when it has an owner but no
    // governor.
    return country != nullptr && (country->owner == kNoNumber8 || country->governor != kNoNumber16);
}

bool IsInfluenceRuler(const SGeneralData& general) {
    // Keeps the marker 255 from being used as an index.
    if (general.influence >= INFLUENCE_COUNT)
        return false;
    // Compares addresses, so general must be the record inside the scenario tables; a copy, such
    // as GetScenarioGeneral fills, is never taken for a ruler.
    return GetScenarioTables().influences[general.influence].ruler == &general;
}

bool HasGeneralName(const SGeneralData& general) { return general.name[0] != '\0'; }

bool ListInfluenceGenerals(uint8_t influence, uint32_t& count, uint16_t* numbers) {
    count = 0;
    // numbers must have room for GENERAL_COUNT entries; those behind the last general found stay
    // 0xFFFF.
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i)
        numbers[i] = kNoNumber16;
    const int start = GetScenarioStartYearBase() + 1;
    for (const SWorkingGeneral& g : Working().Parts().generals) {
        if (!IsGeneralServingInfluence(g.number, influence))
            continue;
        // Keeps generals born in the start year or up to 98 years before it: a base of 189 gives
        // start 190 and births from 92 to 190. In int, start - 98 can fall below zero without
        // wrapping.
        if (static_cast<int>(g.birthYear) < start - 98 || static_cast<int>(g.birthYear) > start)
            continue;
        if (count < GENERAL_COUNT)
            numbers[count++] = g.number;
    }
    return count != 0;
}

bool GetScenarioGeneral(uint32_t number, SGeneralData& out) {
    if (number >= GENERAL_COUNT)
        return false;
    out = GetScenarioTables().generals[number];
    return true;
}

bool SetScenarioGeneral(uint32_t number, const SGeneralData& record) {
    if (number >= GENERAL_COUNT)
        return false;
    // Replaces the whole record, its next link included.
    GetScenarioTables().generals[number] = record;
    return true;
}

bool AddScenarioGeneral(const SGeneralData& record, uint16_t& number) {
    SGameRecordTables& tables = GetScenarioTables();
    // Takes the first record without a name. A record added without one would leave its place
    // free, and number is left unset when the tables are full.
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i)
        if (!HasGeneralName(tables.generals[i])) {
            tables.generals[i] = record;
            number = i;
            return true;
        }
    return false;
}

void ClearGeneralRecord(SGeneralData& record) {
    // The emptied name is what makes the place free for AddScenarioGeneral; the markers below keep
    // zeros from being read as real numbers or years.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.faceId = NO_FACE;
    record.influence = kNoNumber8;
    record.sleeperFor = kNoNumber8;
    record.family = kNoNumber16;
    record.birthYear = 0xFFFF;
    record.lifespan = 255;
    record.status = GENERAL_STATUS_DEAD;
    record.appearYear = 0xFFFF;
    record.appearWith = kNoNumber16;
    record.country = kNoNumber8;
}

void InitScenarioGeneral(SGeneralData& record, CRandom15& random) {
    SetNewGeneralDefaults(record, random);
    // For a base of 189 the general is born in 171 and appears in 190.
    record.birthYear = static_cast<uint16_t>(GetScenarioStartYearBase() - 18);
    record.appearYear = static_cast<uint16_t>(GetScenarioStartYearBase() + 1);
}

void InitRegisteredGeneral(SGeneralData& record, CRandom15& random) {
    SetNewGeneralDefaults(record, random);
    // A registered general belongs to no scenario, so his years do not depend on the start year
    // being edited.
    record.birthYear = 170;
    record.appearYear = 0xFFFF;
}

bool CopyGeneralAttributes(SGeneralData* target, const SGeneralData* source) {
    if (target == nullptr || source == nullptr)
        return false;
    // Copies the person, not his position: influence, country, status, soldiers and family stay
    // the target's.
    std::memcpy(target->name, source->name, sizeof(target->name));
    std::memcpy(target->reading, source->reading, sizeof(target->reading));
    // The fields are copied at full length, so a source text without an end is cut here.
    target->name[sizeof(target->name) - 1] = '\0';
    target->reading[sizeof(target->reading) - 1] = '\0';
    target->personalByte = source->personalByte;
    target->compatibility = source->compatibility;
    target->exFlag1 = source->exFlag1;
    target->exFlag2 = source->exFlag2;
    target->exFlag3 = source->exFlag3;
    target->faceId = source->faceId;
    target->lifespan = source->lifespan;
    target->birthYear = source->birthYear;
    target->intellect = source->intellect;
    target->power = source->power;
    target->charm = source->charm;
    target->duty = source->duty;
    target->virtue = source->virtue;
    target->ambition = source->ambition;
    return true;
}

bool GetRegisteredGeneral(uint32_t slot, SGeneralData& out) {
    const uint8_t* packed = GetRegisteredGeneralStore().GetGeneralSlot(slot);
    if (packed == nullptr)
        return false;
    UnpackGeneralAlone(packed, out);
    return true;
}

bool SetRegisteredGeneral(uint32_t slot, const SGeneralData& record) {
    // Writes the record only, not the slot's used flag; AddRegisteredGeneral sets that once the
    // record is in place.
    if (slot >= REGISTERED_GENERAL_SLOTS)
        return false;
    uint8_t packed[PACKED_GENERAL_SIZE];
    // A registered general stands alone: he links to no other general.
    SGeneralData alone = record;
    alone.next = nullptr;
    PackGeneral(alone, GetScenarioTables(), packed);
    GetRegisteredGeneralStore().SetGeneralSlot(slot, packed);
    return true;
}

bool AddRegisteredGeneral(const SGeneralData& record) {
    CRegisteredGeneralStore& store = GetRegisteredGeneralStore();
    for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot)
        if (!store.IsSlotUsed(slot)) {
            SetRegisteredGeneral(slot, record);
            store.SetSlotUsed(slot, true);
            return true;
        }
    return false;
}

bool RegisterGeneralFromScenario(const SGeneralData& general, CRandom15& random) {
    SGeneralData record;
    // Gives defaults for what the next call does not copy. The birth year is then overwritten with
    // the general's own, while the appearance year remains the scenario's base + 1.
    InitScenarioGeneral(record, random);
    CopyGeneralAttributes(&record, &general);
    record.status = GENERAL_STATUS_HIDDEN;
    // A custom face id refers to the pixels of the scenario being edited, so these are copied into
    // the store and the record gets the id returned. If that fails, no general is added.
    if (const int block = CustomFaceIdToIndex(general.faceId); block >= 0) {
        const uint16_t face = GetRegisteredGeneralStore().AddUserFaceFromPixels(GetWorkingFacePixels(static_cast<uint32_t>(block)));
        if (face >= FACE_COUNT)
            return false;
        record.faceId = face;
    }
    return AddRegisteredGeneral(record);
}

void SetRegisteredGeneralUsed(uint32_t slot, bool used) { GetRegisteredGeneralStore().SetSlotUsed(slot, used); }

int32_t CountRegisteredGenerals(bool cached) {
    // With cached set, the last count is returned without looking at the store; a call with false
    // counts again and renews it. The first call counts either way, as the stored value starts at
    // -1.
    if (cached && g_registeredCount >= 0)
        return g_registeredCount;
    const CRegisteredGeneralStore& store = GetRegisteredGeneralStore();
    int32_t count = 0;
    for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot)
        count += store.IsSlotUsed(slot) ? 1 : 0;
    g_registeredCount = count;
    return count;
}

bool IsRegisteredGeneralStoreFull() { return CountRegisteredGenerals(true) == static_cast<int32_t>(REGISTERED_GENERAL_SLOTS); }
bool IsUserFaceCountFull() {
    return GetRegisteredGeneralStore().GetUserFaceCount() == static_cast<int32_t>(USER_FACE_SLOTS);
}
bool HasUserFaceFile(uint32_t slot) { return GetRegisteredGeneralStore().HasFaceFile(slot); }

uint32_t CountCustomBattleFields() {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < CUSTOM_BATTLE_FIELD_SLOTS; ++slot)
        count += GetRegisteredGeneralStore().GetCustomBattleField(slot)->country != kNoNumber8 ? 1 : 0;
    return count;
}

bool FindFreeCustomBattleField(uint32_t& slot) {
    // Leaves slot as it was when every slot is taken.
    for (uint32_t s = 0; s < CUSTOM_BATTLE_FIELD_SLOTS; ++s)
        if (GetRegisteredGeneralStore().GetCustomBattleField(s)->country == kNoNumber8) {
            slot = s;
            return true;
        }
    return false;
}

bool HasCustomBattleFieldForCountry(uint8_t country) {
    // Country 255 marks a free slot, so without this test any free slot would count as a match.
    if (country == kNoNumber8)
        return false;
    for (uint32_t s = 0; s < CUSTOM_BATTLE_FIELD_SLOTS; ++s)
        if (GetRegisteredGeneralStore().GetCustomBattleField(s)->country == country)
            return true;
    return false;
}

bool AddCustomBattleField(const SBattleFieldData& field) {
    uint32_t slot = 0;
    if (!FindFreeCustomBattleField(slot))
        return false;
    SBattleFieldData stored = field;
    // The map number follows from the slot, whatever the caller's field held: slot 2 gets
    // CUSTOM_MAP_FIRST + 2.
    stored.mapNumber = static_cast<uint8_t>(CUSTOM_MAP_FIRST + slot);
    GetRegisteredGeneralStore().SetCustomBattleField(slot, stored);
    return true;
}

bool SetCustomBattleField(uint32_t slot, const SBattleFieldData& field) {
    if (slot >= CUSTOM_BATTLE_FIELD_SLOTS)
        return false;
    // Unlike AddCustomBattleField, this stores the field as given, its map number included; a
    // field with country 255 makes the slot free again.
    GetRegisteredGeneralStore().SetCustomBattleField(slot, field);
    return true;
}

const SBattleFieldData* GetCustomBattleField(uint32_t slot) { return GetRegisteredGeneralStore().GetCustomBattleField(slot); }

void ClearBattleFieldRecord(SBattleFieldData& field) {
    // The map number belongs to the place, not to its contents, so it outlasts the clearing.
    const uint8_t map = field.mapNumber;
    std::memset(&field, 0, sizeof(field));
    field.mapNumber = map;
    field.country = kNoNumber8;
}

bool SetScenarioBattleField(uint32_t number, const SBattleFieldData& field) {
    if (number >= SCENARIO_BATTLE_FIELD_COUNT)
        return false;
    SBattleFieldData& record = GetScenarioBattleFields()[number];
    // Here too the place keeps its own map number, so a field copied from elsewhere does not bring
    // its number along.
    const uint8_t map = record.mapNumber;
    record = field;
    record.mapNumber = map;
    return true;
}
