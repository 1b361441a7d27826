#include "data/ImageCheck.h"

#include "data/CScenarioImage.h"
#include "data/LittleEndian.h"

#include <vector>

namespace {

// The six-way item rule: 0..5.
constexpr uint8_t ITEM_RULE_LAST = 5;

bool GeneralOk(uint16_t number) { return number < GENERAL_COUNT || number == NO_GENERAL; }
bool InfluenceOk(uint8_t number) { return number < INFLUENCE_COUNT || number == NO_INFLUENCE; }
bool CountryOk(uint8_t number) { return number < COUNTRY_COUNT || number == NO_COUNTRY; }

// Collects the first fault found; later checks keep it.
class CFaultCollector {
public:
    void General(uint16_t number) { Note(GeneralOk(number), EImageFault::GeneralNumberOutOfRange); }
    void Influence(uint8_t number) { Note(InfluenceOk(number), EImageFault::InfluenceNumberOutOfRange); }
    void Country(uint8_t number) { Note(CountryOk(number), EImageFault::CountryNumberOutOfRange); }
    void Note(bool ok, EImageFault fault) {
        if (!ok && m_fault == EImageFault::None)
            m_fault = fault;
    }
    EImageFault Result() const { return m_fault; }

private:
    EImageFault m_fault = EImageFault::None;
};

}  // namespace

bool LinksEndWithoutCycle(const uint16_t* next, uint32_t count) {
    // 0 unvisited, 1 on the current walk, 2 known to end.
    std::vector<uint8_t> state(count, 0);
    for (uint32_t start = 0; start < count; ++start) {
        uint32_t at = start;
        while (at < count && state[at] == 0) {
            state[at] = 1;
            at = next[at];
        }
        if (at < count && state[at] == 1)
            return false;
        for (at = start; at < count && state[at] == 1; at = next[at])
            state[at] = 2;
    }
    return true;
}

EImageFault CheckKeptListsAndLevel(const CScenarioImage& image) {
    // Levels 1..3: the hex battle divides a hidden unit's losses by the level.
    const uint8_t level = image.bytes[CScenarioImage::LEVEL];
    if (level < 1 || level > 3)
        return EImageFault::SettingOutOfRange;
    // Each general is reached from at most one head: a free list that runs into another country's serving
    // list would let a rule that moves a general out of one list cut or loop the other.
    std::vector<uint8_t> reached(GENERAL_COUNT, 0);
    for (uint32_t i = 0; i < COUNTRY_COUNT; ++i) {
        const uint8_t* c = image.PackedCountry(i);
        for (const uint32_t head : {packed::COUNTRY_GOVERNOR, packed::COUNTRY_FREE, packed::COUNTRY_HIDDEN}) {
            // The links were checked to end without a cycle, so each walk ends within the table.
            for (uint16_t at = LoadLe16(c + head); at < GENERAL_COUNT;
                 at = LoadLe16(image.PackedGeneral(at) + packed::GENERAL_NEXT)) {
                if (reached[at] != 0)
                    return EImageFault::GeneralInTwoLists;
                reached[at] = 1;
            }
        }
    }
    return EImageFault::None;
}

EImageFault CheckScenarioImage(const CScenarioImage& image) {
    CFaultCollector check;
    uint16_t generalNext[GENERAL_COUNT];
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i) {
        const uint8_t* g = image.PackedGeneral(i);
        generalNext[i] = LoadLe16(g + packed::GENERAL_NEXT);
        check.General(generalNext[i]);
        check.General(LoadLe16(g + packed::GENERAL_FAMILY));
        check.General(LoadLe16(g + packed::GENERAL_APPEAR_WITH));
        check.Influence(g[packed::GENERAL_INFLUENCE]);
        check.Influence(g[packed::GENERAL_SLEEPER_FOR]);
        check.Country(g[packed::GENERAL_COUNTRY]);
        // The list rebuild and the rules sort generals into lists and posts by their status.
        check.Note(g[packed::GENERAL_STATUS] <= GENERAL_STATUS_PENDING, EImageFault::GeneralStatusOutOfRange);
    }
    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const uint8_t* f = image.PackedInfluence(i);
        check.General(LoadLe16(f + packed::INFLUENCE_RULER));
        check.General(LoadLe16(f + packed::INFLUENCE_STRATEGIST));
        check.Country(f[packed::INFLUENCE_FIRST_COUNTRY]);
        check.Influence(f[packed::INFLUENCE_COURTED_ALLY]);
        check.Influence(f[packed::INFLUENCE_MAIN_ENEMY]);
        check.Influence(f[packed::INFLUENCE_JOINT_PARTNER]);
        check.Country(f[packed::INFLUENCE_JOINT_TARGET]);
        check.Influence(f[packed::INFLUENCE_JOINT_TARGET_OWNER]);
        check.Country(f[packed::INFLUENCE_LOCATION]);
    }
    uint16_t countryNext[COUNTRY_COUNT];
    for (uint32_t i = 0; i < COUNTRY_COUNT; ++i) {
        const uint8_t* c = image.PackedCountry(i);
        countryNext[i] = c[packed::COUNTRY_NEXT] == NO_COUNTRY ? COUNTRY_COUNT : c[packed::COUNTRY_NEXT];
        check.Country(c[packed::COUNTRY_NEXT]);
        const uint16_t governor = LoadLe16(c + packed::COUNTRY_GOVERNOR);
        check.General(governor);
        check.General(LoadLe16(c + packed::COUNTRY_FREE));
        check.General(LoadLe16(c + packed::COUNTRY_HIDDEN));
        check.Influence(c[packed::COUNTRY_OWNER]);
        check.Influence(c[packed::COUNTRY_ATTACKER]);
        check.Country(c[packed::COUNTRY_BYTE30]);
        check.Country(c[packed::COUNTRY_WAR_TARGET]);
        for (int n = 0; n < 6; ++n)
            check.Country(c[packed::COUNTRY_NEIGHBOURS + n]);
        // Envoys and armies find their way on the country grid: the cell indexes the rules' distance tables.
        check.Note(c[packed::COUNTRY_GRID_COLUMN] < COUNTRY_GRID_COLUMN_COUNT &&
                       c[packed::COUNTRY_GRID_ROW] < COUNTRY_GRID_ROW_COUNT,
                   EImageFault::GridCellOutOfRange);
        // The list rebuild appends generals to serving lists by their country byte: a governor who stands in
        // another country would be appended behind that country's governor and could close a cycle.
        if (governor < GENERAL_COUNT)
            check.Note(image.PackedGeneral(governor)[packed::GENERAL_COUNTRY] == i, EImageFault::GovernorElsewhere);
    }
    const uint8_t* b = image.bytes;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        const uint8_t kind = b[CScenarioImage::ITEMS + i * PACKED_ITEM_SIZE];
        check.Note(kind <= ITEM_KIND_LAST || kind == ITEM_TYPE_EMPTY, EImageFault::ItemKindOutOfRange);
    }
    check.Note(b[CScenarioImage::MONTH_INDEX] < 12, EImageFault::SettingOutOfRange);
    check.Note(b[CScenarioImage::ITEM_RULE] <= ITEM_RULE_LAST, EImageFault::SettingOutOfRange);
    check.Country(b[CScenarioImage::IMPORTANT_COUNTRY]);
    for (uint32_t i = 0; i <= INFLUENCE_COUNT; ++i)
        check.Influence(b[CScenarioImage::TURN_ORDER + i]);
    check.Influence(b[CScenarioImage::CURRENT_INFLUENCE]);
    check.General(LoadLe16(b + CScenarioImage::CURRENT_RULER));
    check.Country(b[CScenarioImage::CURRENT_COUNTRY]);
    for (uint32_t i = 0; i < 9; ++i) {
        check.Country(b[CScenarioImage::DISASTER_LIST_A + i]);
        check.Country(b[CScenarioImage::DISASTER_LIST_B + i]);
    }
    if (check.Result() != EImageFault::None)
        return check.Result();
    if (!LinksEndWithoutCycle(countryNext, COUNTRY_COUNT))
        return EImageFault::CountryChainCycle;
    if (!LinksEndWithoutCycle(generalNext, GENERAL_COUNT))
        return EImageFault::GeneralChainCycle;
    return EImageFault::None;
}
