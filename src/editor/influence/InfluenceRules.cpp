/*
 * Holds the rules for influences: who may rule or advise one, how an edit or a deletion changes
 * the tables, and how records are listed, compared and snapshotted. Records refer to each other
 * both by pointer (ruler, strategist, governor, country chain) and by number (influence, owner,
 * country, main enemy), and a change has to keep the two in step. ApplyInfluenceEdit and
 * DeleteInfluences therefore first work out which post each general concerned holds, then move or
 * free people and countries, and last rebuild the country chains from the owners. The functions
 * keep no state between calls; everything is in the tables passed in.
 */
#include "editor/influence/InfluenceRules.h"

#include "data/RecordIndex.h"
#include "data/ScenarioEditing.h"

#include <cstdio>
#include <cstring>

namespace {

// Stands for none in a general's influence, a country's owner, an influence's colour and its main
// enemy.
constexpr uint8_t kNoInfluenceByte = 255;

// Must not be asked about a null general: a record without ruler would match him.
// CanBeInfluenceRuler tests for null first.
bool IsRulerOfAny(const SGameRecordTables& tables, const SGeneralData* general) {
    for (const SInfluenceData& influence : tables.influences)
        if (influence.ruler == general)
            return true;
    return false;
}

bool OfRulerAge(uint16_t startYearBase, const SGeneralData& general) {
    // The age is the plain difference of the years. With a start in 200, a birth in 101 gives 99
    // and passes, while one in 100 gives 100 and fails.
    const int32_t age = static_cast<int32_t>(startYearBase) - static_cast<int32_t>(general.birthYear);
    return general.birthYear < startYearBase && age >= 1 && age <= 99;
}

// The name of a general as the lists show it, none for a missing or nameless one.
std::string NameOrNone(const SGeneralData* general, const std::string& none) {
    if (general == nullptr || general->name[0] == '\0')
        return none;
    // The length is bounded by the array, so a name that fills it without a closing zero is still
    // read correctly.
    return std::string(general->name, strnlen(general->name, sizeof(general->name)));
}

// Null for a number out of range and for a record without ruler, so a caller may use the ruler of
// a non-null result unchecked.
const SInfluenceData* MainEnemyOf(const SGameRecordTables& tables, const SInfluenceData& influence) {
    if (influence.mainEnemy >= INFLUENCE_COUNT)
        return nullptr;
    const SInfluenceData& enemy = tables.influences[influence.mainEnemy];
    return enemy.ruler != nullptr ? &enemy : nullptr;
}

// Gives -1 for a missing general or a country number out of range; callers test for it before they
// index the countries.
int32_t CountryIndexOf(const SGameRecordTables& tables, const SGeneralData* general) {
    if (general == nullptr || general->country >= COUNTRY_COUNT)
        return -1;
    (void)tables;
    return general->country;
}

// Every serving general of the country joins the influence (its byte only).
void JoinServingGenerals(SGameRecordTables& tables, int32_t country, uint8_t index) {
    for (SGeneralData& g : tables.generals)
        if (g.status == GENERAL_STATUS_SERVING && g.country == country)
            g.influence = index;
}

int32_t CountServing(const SGameRecordTables& tables, uint8_t country) {
    int32_t count = 0;
    for (const SGeneralData& g : tables.generals)
        count += g.status == GENERAL_STATUS_SERVING && g.country == country ? 1 : 0;
    return count;
}

// Asks before a general who governs another influence's country is taken with that country.
bool NeedsMoveQuestion(const SGameRecordTables& tables, const SGeneralData* chosen, const SGeneralData* stored,
                       uint8_t index) {
    // The post must be exactly 1, a governor. A ruler who also governs is classed 0 and raises no
    // question here.
    return chosen != nullptr && chosen != stored && chosen->influence != index &&
           ClassifyInfluencePost(tables, chosen) == 1;
}

// Changes the general's own fields only. Records that point at him as ruler, strategist or
// governor must be cleared by the caller.
void FreeGeneral(SGeneralData& g) {
    g.status = GENERAL_STATUS_FREE;
    g.soldiers = 0;
    g.training = 0;
    g.influence = kNoInfluenceByte;
    g.loyalty = 0;
}

int CompareNames(const std::string* a, const std::string* b, bool reversed) {
    if (a == nullptr && b == nullptr)
        return 0;
    // A row with a name comes before one without, after it when reversed.
    if (a == nullptr || b == nullptr) {
        const int order = a != nullptr ? -1 : 1;
        return reversed ? -order : order;
    }
    const int order = std::strcmp(a->c_str(), b->c_str());
    // Brought down to -1, 0 or 1, because strcmp promises only a sign and the result may be
    // negated.
    const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    return reversed ? -sign : sign;
}

int CompareNumbers(int64_t a, int64_t b, bool reversed) {
    // Larger first, turned round when reversed (the lists start reversed, so smaller first).
    const int sign = a < b ? 1 : a > b ? -1 : 0;
    // A negative result puts a first. For 3 against 5 the sign is 1, so 5 leads; reversed it is -1
    // and 3 leads.
    return reversed ? -sign : sign;
}

int CompareFlags(bool a, bool b, bool reversed) {
    // A set flag comes before an unset one, and after it when reversed.
    const int order = a == b ? 0 : a ? -1 : 1;
    return reversed ? -order : order;
}

const SGeneralData* NameKeyGeneral(const SGameRecordTables& tables, const SInfluenceData& record, int32_t key) {
    if (key == 4)
        return record.ruler;
    if (key == 8)
        return record.strategist;
    // Whatever key is left means the main enemy, who is sorted by the name of his ruler.
    const SInfluenceData* enemy = MainEnemyOf(tables, record);
    return enemy != nullptr ? enemy->ruler : nullptr;
}

}  // namespace

bool CanBeInfluenceRuler(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* general,
                         bool excludeRulers) {
    // Relies on the order of the status values: every status above GENERAL_STATUS_HIDDEN is turned
    // down.
    if (general == nullptr || general->status > GENERAL_STATUS_HIDDEN)
        return false;
    if (!OfRulerAge(startYearBase, *general))
        return false;
    // With excludeRulers a general who already rules any influence is refused, also one whose
    // record is not listed.
    return !(excludeRulers && IsRulerOfAny(tables, general));
}

bool CanBeInfluenceStrategist(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* general) {
    // The first test also turns away a null general, so it must stay in front of the intellect
    // test. 80 is enough, 79 is not.
    return CanBeInfluenceRuler(tables, startYearBase, general, true) && general->intellect >= 80;
}

bool IsListedInfluence(const SInfluenceData& influence) {
    // Stricter than being occupied: a record with a dead ruler or without colour is not listed,
    // yet FindFreeInfluence does not offer it either.
    return influence.colour != kNoInfluenceByte && influence.ruler != nullptr &&
           influence.ruler->status != GENERAL_STATUS_DEAD;
}

bool AnyInfluence(const SGameRecordTables& tables) { return CountListedInfluences(tables) > 0; }

int32_t CountListedInfluences(const SGameRecordTables& tables) {
    int32_t count = 0;
    for (const SInfluenceData& influence : tables.influences)
        count += IsListedInfluence(influence) ? 1 : 0;
    return count;
}

bool AnyRulerAge(const SGameRecordTables& tables, uint16_t startYearBase) {
    // Rulers in office count here, unlike in the candidate checks below.
    for (const SGeneralData& g : tables.generals)
        if (CanBeInfluenceRuler(tables, startYearBase, &g, false))
            return true;
    return false;
}

bool AnyRulerCandidate(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* leftOut) {
    // leftOut is compared by address, so it must point into this generals table; null leaves
    // nobody out.
    for (const SGeneralData& g : tables.generals)
        if (&g != leftOut && CanBeInfluenceRuler(tables, startYearBase, &g, true))
            return true;
    return false;
}

bool AnyStrategistCandidate(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* leftOut) {
    for (const SGeneralData& g : tables.generals)
        if (&g != leftOut && CanBeInfluenceStrategist(tables, startYearBase, &g))
            return true;
    return false;
}

int32_t FindFreeInfluence(const SGameRecordTables& tables) {
    // Looks at the ruler alone. Since unlisted records may still have one, the result can be -1
    // although fewer than INFLUENCE_COUNT are listed.
    for (int32_t i = 0; i < INFLUENCE_COUNT; ++i)
        if (tables.influences[i].ruler == nullptr)
            return i;
    return -1;
}

int32_t MakeNewInfluence(SGameRecordTables& tables) {
    const int32_t free = FindFreeInfluence(tables);
    if (free >= 0)
        ResetInfluenceRecord(tables.influences[free]);
    return free;
}

// Note the sense of the result: -1 means a new influence may be made, 0 that the list is full, 1
// that nobody is left to rule it.
int32_t NewInfluenceRefusal(const SGameRecordTables& tables, uint16_t startYearBase) {
    if (CountListedInfluences(tables) >= INFLUENCE_COUNT)
        return 0;
    return AnyRulerCandidate(tables, startYearBase, nullptr) ? -1 : 1;
}

// The result is the first post that fits: 0 ruler of his own influence, 1 governor of any country,
// 2 strategist of any influence, 3 none of these, 4 no valid influence. The order counts, as a
// ruler who governs a country must come out as 0. ApplyInfluenceEdit treats everything from 2 up
// as a general who brings no country with him.
int32_t ClassifyInfluencePost(const SGameRecordTables& tables, const SGeneralData* general) {
    if (general == nullptr)
        return 3;
    // A damaged influence number counts as none: it names no record to hold a post in.
    if (general->influence >= INFLUENCE_COUNT)
        return 4;
    if (tables.influences[general->influence].ruler == general)
        return 0;
    for (const SCountryData& country : tables.countries)
        if (country.governor == general)
            return 1;
    for (const SInfluenceData& influence : tables.influences)
        if (influence.strategist == general)
            return 2;
    return 3;
}

bool CanDecideInfluence(const SInfluenceData& edited) {
    return edited.ruler != nullptr && edited.colour != kNoInfluenceByte;
}

int32_t DecideHelpLine(const SInfluenceData* edited) {
    const bool colour = edited != nullptr && edited->colour != kNoInfluenceByte;
    const bool ruler = edited != nullptr && edited->ruler != nullptr;
    // Both lacking has a line of its own, so it must be tested before the single cases. A null
    // record counts as lacking both.
    if (!colour && !ruler)
        return 2057;
    if (!colour)
        return 2055;
    if (!ruler)
        return 2056;
    return 0;
}

// A value outside 0 to 100 on either side becomes 100, so -5 and 256 both give 100. The test is
// made on the wide type, before the narrowing could turn 256 into 0.
uint8_t ClampTypedTrust(int64_t typed) { return typed < 0 || typed > 100 ? 100 : static_cast<uint8_t>(typed); }

std::array<bool, 60> UsedInfluenceColours(const SGameRecordTables& tables) {
    std::array<bool, 60> used{};
    for (const SInfluenceData& influence : tables.influences)
        if (influence.colour < used.size())
            used[influence.colour] = true;
    return used;
}

// The influences' country chains from the countries' owners, the ruler's own country first: a country
// moved or released here must be found on its owner's chain, which the game follows (an influence with an
// empty chain is taken for one without land).
static void RelinkCountryChainsByOwner(SGameRecordTables& tables) {
    // Both ends of the old chains are cleared first, or a country that changed owner could still
    // lead into its former chain.
    for (SInfluenceData& influence : tables.influences)
        influence.firstCountry = nullptr;
    // The last country linked so far for each influence, which lets the others be appended in
    // table order.
    std::array<SCountryData*, INFLUENCE_COUNT> last{};
    for (SCountryData& country : tables.countries)
        country.nextCountry = nullptr;
    for (SCountryData& country : tables.countries) {
        if (country.owner >= INFLUENCE_COUNT)
            continue;
        SInfluenceData& owner = tables.influences[country.owner];
        if (owner.ruler != nullptr && country.governor == owner.ruler) {
            // The ruler's own country goes to the front. If influence 1 owns countries 2, 5 and 9
            // and its ruler governs 5, then 2 is linked first, 5 is put before it and 9 is
            // appended after 2, giving 5, 2, 9.
            country.nextCountry = owner.firstCountry;
            owner.firstCountry = &country;
            // In front of an empty chain the country is its end as well; otherwise the end stays
            // where it was.
            if (last[country.owner] == nullptr)
                last[country.owner] = &country;
        } else {
            if (last[country.owner] != nullptr)
                last[country.owner]->nextCountry = &country;
            else
                owner.firstCountry = &country;
            last[country.owner] = &country;
        }
    }
}

// Writes an edited record into its slot and moves the people and countries that go with its ruler
// and strategist. Both questions are asked before the first write, so a false result, whether from
// a bad argument or a refused question, leaves the tables as they were.
bool ApplyInfluenceEdit(SGameRecordTables& tables, const SInfluenceData* edited, int32_t index, const InfluenceAsk& ask) {
    if (edited == nullptr || index < 0 || index >= INFLUENCE_COUNT)
        return false;
    const auto i = static_cast<uint8_t>(index);
    SInfluenceData& stored = tables.influences[i];
    SGeneralData* ruler = edited->ruler;
    SGeneralData* strategist = edited->strategist;

    bool rulerConfirmed = false;
    if (NeedsMoveQuestion(tables, ruler, stored.ruler, i)) {
        const uint8_t c = ruler->country < COUNTRY_COUNT ? ruler->country : 0;
        if (!ask({false, ruler, c, CountServing(tables, c)}))
            return false;
        rulerConfirmed = true;
    }
    bool strategistConfirmed = false;
    if (NeedsMoveQuestion(tables, strategist, stored.strategist, i)) {
        const uint8_t c = strategist->country < COUNTRY_COUNT ? strategist->country : 0;
        if (!ask({true, strategist, c, CountServing(tables, c)}))
            return false;
        strategistConfirmed = true;
    }

    // Taken once, before any change, because the steps below rewrite the influence numbers,
    // strategists and governors that the classification reads. The same holds for sameStrategist
    // and formerRuler, which need the old stored record.
    const int32_t rc = ruler != nullptr ? ClassifyInfluencePost(tables, ruler) : -1;
    const int32_t sc = strategist != nullptr ? ClassifyInfluencePost(tables, strategist) : -1;
    const bool sameStrategist = stored.strategist != nullptr && stored.strategist == strategist;
    SGeneralData* formerRuler = stored.ruler;

    // A general has one seat only: the new strategist leaves any other influence he advised, and
    // the new ruler gives up any strategist's seat.
    for (SInfluenceData& influence : tables.influences) {
        if (strategist != nullptr && influence.strategist == strategist)
            influence.strategist = nullptr;
        if (ruler != nullptr && influence.strategist == ruler)
            influence.strategist = nullptr;
    }

    if (strategist != nullptr && sc == 1) {
        // Without a confirmed question the governor was either the stored strategist or already in
        // this influence, so his country is not moved. When confirmed, the country and its serving
        // generals come along.
        if (strategistConfirmed) {
            const int32_t c = CountryIndexOf(tables, strategist);
            JoinServingGenerals(tables, c, i);
            strategist->influence = i;
            if (c >= 0)
                tables.countries[c].owner = i;
        }
    } else if (strategist != nullptr && sc >= 2) {
        strategist->influence = i;
        // The former ruler's country is taken for home, as the new ruler may not have been moved
        // there yet. A record that had no ruler falls back on the new one.
        const SGeneralData* home = formerRuler != nullptr ? formerRuler : ruler;
        if (home != nullptr)
            strategist->country = home->country;
        strategist->status = GENERAL_STATUS_SERVING;
    }

    if (ruler != nullptr && rc == 1) {
        if (rulerConfirmed) {
            JoinServingGenerals(tables, CountryIndexOf(tables, ruler), i);
            ruler->influence = i;
            // The former ruler's country is kept for this influence, besides every country the new
            // ruler governs.
            if (const int32_t c = CountryIndexOf(tables, formerRuler); c >= 0)
                tables.countries[c].owner = i;
            for (SCountryData& country : tables.countries)
                if (country.governor == ruler)
                    country.owner = i;
        }
    } else if (ruler != nullptr && rc >= 2) {
        // A ruler without a country of his own takes over his predecessor's. If the former ruler
        // was in country 12, the new one moves to 12 and becomes its governor; with no former
        // ruler he stays where he is.
        ruler->influence = i;
        if (formerRuler != nullptr)
            ruler->country = formerRuler->country;
        ruler->status = GENERAL_STATUS_SERVING;
        if (const int32_t c = CountryIndexOf(tables, formerRuler); c >= 0)
            tables.countries[c].governor = ruler;
    }

    // Reads the general's influence as already changed above, so it asks whether he now stands on
    // land of his new influence.
    const auto ownedByOwnInfluence = [&](const SGeneralData* g) {
        const int32_t c = CountryIndexOf(tables, g);
        return c >= 0 && tables.countries[c].owner == g->influence;
    };
    // The ruler brought a country and the strategist did not: a strategist left outside the
    // influence's land follows him.
    if (rulerConfirmed && strategist != nullptr && rc == 1 && sc != 1 && !ownedByOwnInfluence(strategist))
        strategist->country = ruler->country;
    if (strategistConfirmed && strategist != nullptr && ruler != nullptr && rc != 1 && sc == 1 &&
        !ownedByOwnInfluence(ruler)) {
        // The other way round: the strategist brought the country, so a ruler without land of this
        // influence moves there and becomes its governor.
        ruler->country = strategist->country;
        if (const int32_t c = CountryIndexOf(tables, ruler); c >= 0)
            tables.countries[c].governor = ruler;
    }
    if (strategist != nullptr && ruler != nullptr && sc >= 2) {
        // A newly named strategist goes to the ruler's country, whatever home was set above. One
        // who kept his seat follows only if the ruler does not govern the country he is in and the
        // strategist's country belongs to this influence.
        if (!sameStrategist) {
            strategist->country = ruler->country;
        } else {
            const int32_t rulerCountry = CountryIndexOf(tables, ruler);
            const int32_t strategistCountry = CountryIndexOf(tables, strategist);
            const bool governsOwn = rulerCountry >= 0 && tables.countries[rulerCountry].governor == ruler;
            if (!governsOwn && strategistCountry >= 0 && tables.countries[strategistCountry].owner == i)
                strategist->country = ruler->country;
        }
    }

    // Copies the whole record, including a firstCountry from when the copy was made. The chains
    // must therefore be rebuilt after this line, which also gives the rebuild the new ruler to
    // look for.
    stored = *edited;
    RelinkCountryChainsByOwner(tables);
    return true;
}

void DeleteInfluences(SGameRecordTables& tables, const std::vector<uint8_t>& indices) {
    // Flags make repeated numbers harmless, and numbers out of range are dropped.
    std::array<bool, INFLUENCE_COUNT> deleted{};
    for (uint8_t index : indices)
        if (index < INFLUENCE_COUNT)
            deleted[index] = true;

    // Everyone is sorted by post before anybody is freed, while the records that posts are read
    // from are still whole.
    std::vector<SGeneralData*> officers, strategists, governors, rulers;
    for (SGeneralData& g : tables.generals) {
        // The range test comes first, since the number is used as an index right after it.
        if (g.influence >= INFLUENCE_COUNT || !deleted[g.influence])
            continue;
        switch (GeneralPostIn(&tables.influences[g.influence], &g)) {
        case GENERAL_POST_RULER: rulers.push_back(&g); break;
        case GENERAL_POST_GOVERNOR: governors.push_back(&g); break;
        case GENERAL_POST_STRATEGIST: strategists.push_back(&g); break;
        // A member of an influence without countries is freed as an officer is: left alone he would
        // serve a record that no longer exists.
        case GENERAL_POST_OFFICER:
        case GENERAL_POST_WANDERING_MEMBER: officers.push_back(&g); break;
        default: break;
        }
    }
    for (SGeneralData* g : officers)
        FreeGeneral(*g);
    for (SGeneralData* g : strategists) {
        // Must come before FreeGeneral, which sets his influence to 255 and so loses the way to
        // the record.
        tables.influences[g->influence].strategist = nullptr;
        FreeGeneral(*g);
    }
    const auto releaseGoverned = [&](const SGeneralData* g) {
        // Searches all countries for him, so each one he governs goes free, not just the one he is
        // in.
        for (SCountryData& country : tables.countries)
            if (country.governor == g) {
                country.governor = nullptr;
                country.owner = kNoInfluenceByte;
            }
    };
    for (SGeneralData* g : governors) {
        releaseGoverned(g);
        FreeGeneral(*g);
    }
    for (SGeneralData* g : rulers) {
        releaseGoverned(g);
        // The record is found by its ruler pointer and reset before the ruler is freed. Every
        // record that names him is cleared.
        for (SInfluenceData& influence : tables.influences)
            if (influence.ruler == g)
                ResetInfluenceRecord(influence);
        FreeGeneral(*g);
    }
    // A country still owned by a deleted influence (governed by an officer, or by nobody) would be left
    // to a record without ruler, which no check catches: it goes free with its governor.
    for (SCountryData& country : tables.countries)
        if (country.owner < INFLUENCE_COUNT && deleted[country.owner]) {
            country.owner = kNoInfluenceByte;
            country.governor = nullptr;
        }
    for (SInfluenceData& influence : tables.influences) {
        if (influence.mainEnemy == kNoInfluenceByte)
            continue;
        // Runs after the resets, so enemies that have just lost their ruler are noticed. The range
        // test stands first because the other two use the number as an index.
        const bool gone = influence.mainEnemy >= INFLUENCE_COUNT ||
                          tables.influences[influence.mainEnemy].ruler == nullptr ||
                          tables.influences[influence.mainEnemy].ruler->status == GENERAL_STATUS_DEAD;
        if (gone)
            influence.mainEnemy = kNoInfluenceByte;
    }
    // Last, since the owners changed in several of the steps above.
    RelinkCountryChainsByOwner(tables);
}

std::string FormatInfluenceField(const SGameRecordTables& tables, const SInfluenceData* influence, int32_t field,
                                 const std::string& none, const std::string& yes, const std::string& no) {
    // Field 0 is the number column, whose text the caller makes itself.
    if (influence == nullptr || field == 0)
        return {};
    char number[16];
    switch (field) {
    case 1: std::snprintf(number, sizeof(number), "%2d", influence->colour); return number;
    case 2: return NameOrNone(influence->ruler, none);
    case 3: return NameOrNone(influence->strategist, none);
    case 4: std::snprintf(number, sizeof(number), "%2d", influence->trust); return number;
    // Just as in the form's switches, only the value 1 counts as yes.
    case 5: return influence->influenceByte1 == 1 ? yes : no;
    case 6: return influence->influenceByte2 == 1 ? yes : no;
    case 7: {
        const SInfluenceData* enemy = MainEnemyOf(tables, *influence);
        return enemy != nullptr ? NameOrNone(enemy->ruler, none) : none;
    }
    default: std::snprintf(number, sizeof(number), "%2d", 0); return number;
    }
}

std::vector<SInfluenceRow> ListInfluenceRows(const SGameRecordTables& tables) {
    std::vector<SInfluenceRow> rows;
    for (const SInfluenceData& influence : tables.influences)
        if (IsListedInfluence(influence))
            rows.push_back({static_cast<int32_t>(rows.size()), &influence, false});
    return rows;
}

int CompareInfluenceRows(const SGameRecordTables& tables, const SInfluenceRow& a, const SInfluenceRow& b, int32_t key,
                         bool reversed) {
    // A column's key is 1 shifted left by its field number: field 2, the ruler, has key 4 and
    // field 7, the main enemy, has key 128. Key -1, the view's starting value, sorts by row number
    // like key 1; with reversed set, row 0 comes before row 1.
    switch (key) {
    case -1:
    case 1: return CompareNumbers(a.number, b.number, reversed);
    case 2: return CompareNumbers(a.record->colour, b.record->colour, reversed);
    case 16: return CompareNumbers(a.record->trust, b.record->trust, reversed);
    case 32: return CompareFlags(a.record->influenceByte1 == 1, b.record->influenceByte1 == 1, reversed);
    case 64: return CompareFlags(a.record->influenceByte2 == 1, b.record->influenceByte2 == 1, reversed);
    case 4:
    case 8:
    case 128: {
        const SGeneralData* ga = NameKeyGeneral(tables, *a.record, key);
        const SGeneralData* gb = NameKeyGeneral(tables, *b.record, key);
        const std::string na = ga != nullptr && ga->name[0] != '\0' ? NameOrNone(ga, {}) : std::string();
        const std::string nb = gb != nullptr && gb->name[0] != '\0' ? NameOrNone(gb, {}) : std::string();
        // An empty name is passed on as null, so a nameless general is sorted like a missing one.
        return CompareNames(na.empty() ? nullptr : &na, nb.empty() ? nullptr : &nb, reversed);
    }
    // Marked rows come first, or last when reversed.
    case 999: return CompareNumbers(a.marked ? 1 : -1, b.marked ? 1 : -1, reversed);
    default: return 0;
    }
}

// The records are copied as raw bytes, with the pointers they hold. These point into the tables
// they came from, so a snapshot fits only that same set of tables.
void SInfluenceTablesSnapshot::Take(const SGameRecordTables& tables) {
    std::memcpy(static_cast<void*>(generals.data()), tables.generals, sizeof(tables.generals));
    std::memcpy(static_cast<void*>(influences.data()), tables.influences, sizeof(tables.influences));
    std::memcpy(static_cast<void*>(countries.data()), tables.countries, sizeof(tables.countries));
}

// Writes back in place, so pointers to records stay valid while their contents change. Only
// generals, influences and countries return to their former state.
void SInfluenceTablesSnapshot::Restore(SGameRecordTables& tables) const {
    std::memcpy(static_cast<void*>(tables.generals), generals.data(), sizeof(tables.generals));
    std::memcpy(static_cast<void*>(tables.influences), influences.data(), sizeof(tables.influences));
    std::memcpy(static_cast<void*>(tables.countries), countries.data(), sizeof(tables.countries));
}
