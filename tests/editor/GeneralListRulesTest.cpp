// The general lists' rules on small fixtures: which entries each list kind shows, the header sort and
// its remembered state, the comparisons per column, the row map for row ids past the record table, and
// check-all with and without a maximum.
#include "editor/lists/GeneralListRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// Only these three facts are set here; the other fields keep the defaults of SBushouEntryFacts. A
// case that turns on another fact sets it on a named copy.
SBushouEntryFacts Facts(uint8_t status, uint16_t birth, bool named = true) {
    SBushouEntryFacts f;
    f.named = named;
    f.status = status;
    f.birthYear = birth;
    return f;
}

TEST(GeneralListKinds, TableOfEntriesAndKinds) {
    // The adult window is measured back from this year: births from 1461 to 1559 pass, while 1560
    // (0 years) and 1460 (100 years) fail. The 1530 used by most entries is 30 years back, well
    // inside, so the birth year does not decide those cases.
    constexpr uint16_t kBase = 1560;
    SBushouEntryFacts wise = Facts(0, 1530);
    wise.intellect = 80;
    SBushouEntryFacts ruler = Facts(0, 1530);
    // Status and birth year would let this entry into the serving adults, so its refusal there
    // rests on the ruler flag alone. The same entry must then appear in the ruler list.
    ruler.isRuler = true;
    SBushouEntryFacts family = Facts(0, 1530);
    family.inFilterFamily = true;
    SBushouEntryFacts staff = Facts(0, 1530);
    staff.servesFilterInfluenceNotGovernor = true;
    SBushouEntryFacts inCountry3 = Facts(0, 1530);
    inCountry3.country = 3;
    SBushouEntryFacts idleIn5 = Facts(1, 1530);
    idleIn5.country = 5;
    struct SCase {
        const char* what;
        int32_t kind;
        SBushouEntryFacts entry;
        bool shown;
    };
    // Neighbouring cases mostly differ in one fact, so a failure points at one condition. The
    // record and registered cases use birth year 0 to show that age plays no part there, and
    // status 3, which keeps an entry out of the serving adults and the present list, is still
    // shown among the records.
    const SCase cases[] = {
        {"named record", BUSHOU_LIST_RECORDS, Facts(3, 0), true},
        {"unnamed record", BUSHOU_LIST_RECORDS, Facts(0, 1500, false), false},
        {"registered named", BUSHOU_LIST_REGISTERED, Facts(2, 0), true},
        {"born the base year itself", BUSHOU_LIST_SERVING_ADULTS, Facts(0, kBase), false},
        {"born 1 year before", BUSHOU_LIST_SERVING_ADULTS, Facts(0, kBase - 1), true},
        {"born 99 years before", BUSHOU_LIST_SERVING_ADULTS, Facts(2, kBase - 99), true},
        {"born 100 years before", BUSHOU_LIST_SERVING_ADULTS, Facts(0, kBase - 100), false},
        {"status 3", BUSHOU_LIST_SERVING_ADULTS, Facts(3, 1530), false},
        {"a ruler is no candidate", BUSHOU_LIST_SERVING_ADULTS, ruler, false},
        {"intellect 79", BUSHOU_LIST_SERVING_WISE, Facts(0, 1530), false},
        {"intellect 80", BUSHOU_LIST_SERVING_WISE, wise, true},
        {"ruler", BUSHOU_LIST_RULERS, ruler, true},
        {"not a ruler", BUSHOU_LIST_RULERS, wise, false},
        {"family member", BUSHOU_LIST_FAMILY, family, true},
        {"not of the family", BUSHOU_LIST_FAMILY, Facts(0, 1530), false},
        {"present", BUSHOU_LIST_PRESENT, Facts(4, 1600), true},
        {"gone", BUSHOU_LIST_PRESENT, Facts(3, 1500), false},
        {"staff", BUSHOU_LIST_INFLUENCE_STAFF, staff, true},
        {"serving elsewhere", BUSHOU_LIST_SERVING_ELSEWHERE, inCountry3, true},
        {"serving in the left-out country", BUSHOU_LIST_SERVING_ELSEWHERE, idleIn5, false},
        {"idle elsewhere", BUSHOU_LIST_OTHERS_ELSEWHERE, Facts(1, 1530), true},
        {"idle in the left-out country", BUSHOU_LIST_OTHERS_ELSEWHERE, idleIn5, false},
        {"caller's rows", BUSHOU_LIST_CALLER_ROWS, Facts(0, 1530), false},
    };
    // The last argument, 5, is the country the two elsewhere kinds leave out: an entry in country
    // 3 passes, one in country 5 does not. The same base year and country go to each kind.
    for (const SCase& c : cases)
        EXPECT_EQ(BushouEntryAccepted(c.kind, c.entry, kBase, 5), c.shown) << c.what;
}

TEST(GeneralListKinds, SourcesScansAndRowIds) {
    for (int32_t kind = 0; kind < kBushouListKinds; ++kind) {
        SCOPED_TRACE(kind);
        // These are the literal kind numbers, so renumbering the list kinds breaks this test even
        // if the rules stay the same.
        const bool working = kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 8 || kind == 11 || kind == 12;
        EXPECT_EQ(BushouKindReadsWorkingCopy(kind), working);
        // Kinds 0, 1 and 10 scan 9999 entries, kind 9 scans none, and the rest scan 999. A newly
        // added kind falls into the 999 group, and into the kinds that don't read the working
        // copy, until it is named here.
        const int32_t scanned = kind == 0 || kind == 1 || kind == 10 ? 9999 : kind == 9 ? 0 : 999;
        EXPECT_EQ(BushouKindScanCount(kind), scanned);
        EXPECT_EQ(BushouKindIdIsIndex(kind), kind != 0) << "a kind-0 list numbers by its row counter";
    }
}

TEST(GeneralListSort, HeaderClicksTurnTheOrderOnlyOnTheSameColumn) {
    // One state runs through all the clicks, so the order of the table matters: the second click
    // on 2 reverses only because the first left lastColumn at 2, and the move to 4 sets the order
    // forward again.
    SListSortState state = kGeneralListSortStart;
    struct SClick {
        int32_t column;
        // The expected return value of OnHeaderClick. A click on column 7 of 5 returns false, yet
        // it is still remembered as the last column, and a second one still turns the order.
        bool sorts;
        bool reversed;
    };
    // Five columns; 999 is the check column, 7 lies past the columns.
    const SClick clicks[] = {{2, true, false}, {2, true, true}, {2, true, false}, {4, true, false},
                             {999, true, false}, {999, true, true}, {7, false, false}, {7, false, true}};
    for (const SClick& c : clicks) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(state.OnHeaderClick(c.column, 5), c.sorts);
        EXPECT_EQ(state.reversed, c.reversed);
        EXPECT_EQ(state.lastColumn, c.column);
    }
    // Starting with column 0 as the last one means that, by the rule above, a first click on
    // column 0 already counts as a repeat and reverses.
    EXPECT_EQ(kFamilyListSortStart.lastColumn, 0);
    EXPECT_FALSE(kFamilyListSortStart.reversed);
}

TEST(GeneralListSort, ComparisonsPerColumnKind) {
    struct SCase {
        const char* what;
        EBushouSortKind kind;
        int64_t a, b;
        bool reversed;
        int expected;
    };
    // A negative result puts a before b. Numbers 90 and 50 give -1, and reversing gives 1. With
    // NONE_LAST the values 255 and 0xFFFF go behind real ones, although as plain numbers they
    // would come first.
    const SCase cases[] = {
        {"numbers larger first", BUSHOU_SORT_NUMBER, 90, 50, false, -1},
        {"numbers reversed", BUSHOU_SORT_NUMBER, 90, 50, true, 1},
        {"rank smaller first", BUSHOU_SORT_RANK, 0, 3, false, -1},
        {"flag set first", BUSHOU_SORT_FLAG, 1, 0, false, -1},
        {"none last (255)", BUSHOU_SORT_NONE_LAST, 255, 0, false, 1},
        {"none last (0xFFFF)", BUSHOU_SORT_NONE_LAST, 0xFFFF, 3, false, 1},
        {"equal", BUSHOU_SORT_NUMBER, 7, 7, false, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CompareBushouValues(c.kind, c.a, c.b, c.reversed), c.expected) << c.what;
    // Only the sign is checked here, unlike the exact -1, 0 and 1 above.
    EXPECT_LT(CompareBushouChecks(false, true, false), 0) << "unchecked rows first";
    EXPECT_GT(CompareBushouChecks(false, true, true), 0);
    // The column is given as a single-bit value (2097152 is 1 << 21), not as the position that
    // header clicks use.
    EXPECT_EQ(BushouColumnSortKind(2), BUSHOU_SORT_TEXT);
    EXPECT_EQ(BushouColumnSortKind(2097152), BUSHOU_SORT_RANK);
    EXPECT_EQ(BushouColumnSortKind(524288), BUSHOU_SORT_NONE_LAST);
    EXPECT_EQ(BushouColumnSortKind(8192), BUSHOU_SORT_FLAG);
    EXPECT_EQ(BushouColumnSortKind(1024), BUSHOU_SORT_NUMBER);
}

TEST(GeneralListRowMap, RowIdsOfCallerRowsPastTheRecordTableAreMapped) {
    // The registered generals follow the scenario's under ids 999 to 10,997.
    const std::vector<int32_t> ids = {5, 998, 9998, 9999, 10997, 10998, -3};
    CBushouRowMap map;
    // Each id maps to its position in the vector, so 9999 in fourth place gives row 3. The highest
    // id follows from the two scan counts: 999 + 9999 = 10998 ids, numbered 0 to 10997. Ids
    // outside that range still take up a position but cannot be found.
    map.Rebuild(ids);
    EXPECT_EQ(map.Find(5), 0);
    EXPECT_EQ(map.Find(998), 1);
    EXPECT_EQ(map.Find(9999), 3);
    EXPECT_EQ(map.Find(10997), 4);
    EXPECT_EQ(map.Find(10998), -1) << "past the limit: no row, and nothing written";
    EXPECT_EQ(map.Find(-3), -1);
    EXPECT_EQ(map.Find(6), -1);
    map.Rebuild({6});
    EXPECT_EQ(map.Find(5), -1) << "a rebuild forgets the earlier rows";
}

TEST(GeneralListCheckAll, MaximumKeepsTheFirstChecksAndFillsInRowOrder) {
    const std::vector<bool> records(10, true);
    struct SCase {
        const char* what;
        std::vector<int32_t> checkedBefore;
        bool on;
        // -1 means no limit.
        int32_t maximum;
        std::vector<int32_t> checkedAfter;
        bool all;
    };
    // Existing checks count towards the maximum first. With row 5 checked and a maximum of 3, two
    // places are left, filled from row 0 upwards, which gives 0, 1 and 5. With 1, 4, 6 and 8
    // checked and a maximum of 2, the lowest two stay.
    const SCase cases[] = {
        {"row 5 kept, rows 0 and 1 added", {5}, true, 3, {0, 1, 5}, false},
        {"none checked", {}, true, 3, {0, 1, 2}, false},
        {"too many: the later ones go", {1, 4, 6, 8}, true, 2, {1, 4}, false},
        {"no maximum checks all", {2}, true, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"off unchecks all", {2, 3}, false, 3, {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> checked(10, false);
        for (int32_t r : c.checkedBefore)
            checked[static_cast<size_t>(r)] = true;
        // The call changes the checks in place; its return value says whether all rows ended up
        // checked.
        EXPECT_EQ(CheckAllRows(checked, records, c.on, c.maximum), c.all);
        std::vector<int32_t> after;
        for (int32_t r = 0; r < 10; ++r)
            if (checked[static_cast<size_t>(r)])
                after.push_back(r);
        EXPECT_EQ(after, c.checkedAfter);
    }
    // Rows without a record never take a check.
    std::vector<bool> checked(3, false);
    // Row 1 has no record and stays unchecked, so the result is false even without a maximum.
    EXPECT_FALSE(CheckAllRows(checked, {true, false, true}, true, -1));
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true}));
}

}  // namespace
