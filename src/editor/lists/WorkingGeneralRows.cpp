/*
 * Turns the editor's working copy of the generals into list rows. Both row functions walk the
 * generals in index order, reduce each one to SBushouEntryFacts and let BushouEntryAccepted
 * decide, so the filter rules stay in one place. They differ in the kinds they take and in how
 * they assign row ids.
 */
#include "editor/lists/WorkingGeneralRows.h"

#include "data/CEditWorkingData.h"
#include "editor/lists/GeneralListRules.h"

namespace {

SBushouEntryFacts WorkingFacts(CEditWorkingData& working, int32_t index, int32_t filter) {
    // The index must name an existing general, as the pointer is used at once; both callers stay
    // below GENERAL_COUNT.
    const SWorkingGeneral& g = *working.GetGeneral(static_cast<uint32_t>(index));
    SBushouEntryFacts facts;
    facts.named = g.name[0] != '\0';
    facts.status = g.status;
    facts.birthYear = g.birthYear;
    facts.intellect = g.intellect;
    facts.country = g.country;
    // The role queries take the general's number, not its index.
    facts.isRuler = working.IsRuler(g.number);
    // A negative filter selects no staff at all.
    facts.servesFilterInfluenceNotGovernor =
        g.status == 0 && filter >= 0 && g.influence == filter && !working.IsGovernor(g.number);
    // In the working sources a family list shows every general with a name.
    facts.inFilterFamily = true;
    return facts;
}

}  // namespace

std::vector<SWorkingListRow> WorkingCopyRows(CEditWorkingData& working, int32_t kind, int32_t filter,
                                             int32_t secondFilter, uint16_t startYearBase) {
    std::vector<SWorkingListRow> rows;
    if (!BushouKindReadsWorkingCopy(kind))
        return rows;
    for (int32_t i = 0; i < GENERAL_COUNT; ++i)
        if (BushouEntryAccepted(kind, WorkingFacts(working, i, filter), startYearBase, secondFilter))
            rows.push_back({i, i});
    return rows;
}

std::vector<SWorkingListRow> WorkingTableRows(CEditWorkingData& working, int32_t kind, int32_t filter,
                                              int32_t leftOut, uint16_t startYearBase) {
    std::vector<SWorkingListRow> rows;
    // For the other kinds the id is the row's position: accepted generals 0, 3 and 5 get ids 0, 1
    // and 2, and only the index field still leads back to the general.
    const bool byIndex = kind == BUSHOU_LIST_SERVING_ADULTS || kind == BUSHOU_LIST_SERVING_WISE ||
                         kind == BUSHOU_LIST_RULERS || kind == BUSHOU_LIST_FAMILY;
    int32_t counter = 0;
    for (int32_t i = 0; i < GENERAL_COUNT; ++i) {
        if (i == leftOut)
            continue;
        if (!BushouEntryAccepted(kind, WorkingFacts(working, i, filter), startYearBase, -1))
            continue;
        rows.push_back({byIndex ? i : counter, i});
        ++counter;
    }
    return rows;
}

// The first role that fits wins, so a ruler who is also a governor gets 0. Status 0 gives 3 and
// status 3 gives 6; a missing general gets 8 and sorts behind them.
int32_t WorkingRankCode(CEditWorkingData& working, int32_t index) {
    const SWorkingGeneral* g = working.GetGeneral(static_cast<uint32_t>(index));
    if (g == nullptr)
        return 8;
    if (working.IsRuler(g->number))
        return 0;
    if (working.IsGovernor(g->number))
        return 1;
    if (working.IsStrategist(g->number))
        return 2;
    return 3 + g->status;
}
