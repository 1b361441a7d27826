// Which working-copy generals each working list kind shows, with which row ids, and the rank order.
#include "data/CEditWorkingData.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/lists/WorkingGeneralRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds a working copy with seven named generals and checks which of them the list functions
// return for a list kind and its filters. Each test takes a fresh copy from WorkingFixture, so the
// strategist the rank test adds stays out of the others. Indices reduces rows to general indices;
// row ids are checked apart, because some kinds use the index and others a running number.
constexpr uint16_t kWorkingListBase = 300;

// Influence 0 ruled by general 0 (governor of country 1); general 1 governs country 2 for it.
std::unique_ptr<CEditWorkingData> WorkingFixture() {
    auto working = std::make_unique<CEditWorkingData>();
    working->Clear();
    auto& parts = working->Parts();
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
        SWorkingGeneral& g = parts.generals[i];
        g.number = i;
        g.status = 3;
        g.influence = 255;
        g.country = 255;
        g.family = 0xFFFF;
        g.appearWith = 0xFFFF;
    }
    // Zero is a real index, so it cannot mark a blank: ruler 0 would make general 0 the ruler of
    // every influence.
    for (uint8_t f = 0; f < INFLUENCE_COUNT; ++f) {
        parts.influences[f].number = f;
        parts.influences[f].ruler = 0xFFFF;
        parts.influences[f].strategist = 0xFFFF;
    }
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        parts.countries[c].number = c;
        parts.countries[c].owner = 255;
        parts.countries[c].governor = 0xFFFF;
    }
    // The ages sit on both sides of the adult limits: 1 is in, 0 and 100 are out. General 6 is the
    // only named one with status 3, which keeps it off the present list.
    const struct {
        uint16_t index;
        uint8_t status, influence, country, intellect;
        int32_t age;
    } generals[] = {
        {0, 0, 0, 1, 60, 30},  // ruler
        {1, 0, 0, 2, 85, 30},  // governor
        {2, 0, 0, 2, 70, 30},
        {3, 1, 255, 5, 50, 1},
        {4, 1, 255, 2, 50, 0},
        {5, 1, 255, 7, 50, 100},
        {6, 3, 255, 3, 50, 40},
    };
    for (const auto& d : generals) {
        SWorkingGeneral& g = parts.generals[d.index];
        std::snprintf(g.name, sizeof g.name, "G%d", static_cast<int>(d.index));
        g.status = d.status;
        g.influence = d.influence;
        g.country = d.country;
        g.intellect = d.intellect;
        // Age 30 gives birth year 270 and age 100 gives 200, so the lists must be asked with the
        // same base year.
        g.birthYear = static_cast<uint16_t>(kWorkingListBase - d.age);
    }
    parts.influences[0].ruler = 0;
    parts.countries[1].owner = 0;
    parts.countries[1].governor = 0;
    parts.countries[2].owner = 0;
    parts.countries[2].governor = 1;
    return working;
}

std::vector<int32_t> Indices(const std::vector<SWorkingListRow>& rows) {
    std::vector<int32_t> out;
    for (const auto& r : rows)
        out.push_back(r.index);
    return out;
}

TEST(WorkingGeneralRows, WorkingCopyKinds) {
    auto working = WorkingFixture();
    // Intellect 85 puts general 1 on the wise list, while general 2 with 70 stays off. The
    // elsewhere kinds drop whoever is in country 2: generals 1 and 2 from the serving ones,
    // general 4 from the others.
    const struct {
        int32_t kind, filter, secondFilter;
        std::vector<int32_t> rows;
    } cases[] = {
        {BUSHOU_LIST_SERVING_ADULTS, -1, -1, {1, 2, 3}},  // not the ruler, aged 1-99, status 0-2
        {BUSHOU_LIST_SERVING_WISE, -1, -1, {1}},
        {BUSHOU_LIST_RULERS, -1, -1, {0}},
        {BUSHOU_LIST_PRESENT, -1, -1, {0, 1, 2, 3, 4, 5}},
        {BUSHOU_LIST_INFLUENCE_STAFF, 0, -1, {2}},  // the ruler and the governor govern a country
        {BUSHOU_LIST_INFLUENCE_STAFF, 4, -1, {}},
        {BUSHOU_LIST_SERVING_ELSEWHERE, -1, 2, {0}},
        {BUSHOU_LIST_OTHERS_ELSEWHERE, -1, 2, {3, 5, 6}},
        {BUSHOU_LIST_RECORDS, -1, -1, {}},  // a record-table kind reads nothing here
    };
    for (const auto& c : cases) {
        const auto rows = WorkingCopyRows(*working, c.kind, c.filter, c.secondFilter, kWorkingListBase);
        EXPECT_EQ(Indices(rows), c.rows) << "kind " << c.kind;
        for (const auto& r : rows)
            EXPECT_EQ(r.id, r.index) << "kind " << c.kind;
    }
}

TEST(WorkingGeneralRows, TheWorkingTableLeavesOneOutAndNumbersTheOtherKinds) {
    auto working = WorkingFixture();
    // The second filter is a general to leave out here, not a country: 2 removes general 2, so
    // general 3 becomes the row with id 2.
    const auto named = WorkingTableRows(*working, BUSHOU_LIST_RECORDS, -1, 2, kWorkingListBase);
    EXPECT_EQ(Indices(named), (std::vector<int32_t>{0, 1, 3, 4, 5, 6}));
    for (size_t i = 0; i < named.size(); ++i)
        EXPECT_EQ(named[i].id, static_cast<int32_t>(i)) << "a running row number";
    const auto candidates = WorkingTableRows(*working, BUSHOU_LIST_SERVING_ADULTS, -1, 1, kWorkingListBase);
    EXPECT_EQ(Indices(candidates), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(candidates[0].id, 2) << "kinds 2-4 and 6 keep the index";
    EXPECT_EQ(Indices(WorkingTableRows(*working, BUSHOU_LIST_FAMILY, 3, -1, kWorkingListBase)),
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}))
        << "every named general";
}

TEST(WorkingGeneralRows, RankOrderRulerGovernorStrategistThenStatus) {
    auto working = WorkingFixture();
    // The fixture has no strategist, so general 2 is made one. General 0 also governs country 1
    // yet gets 0: the ruler's rank wins over the governor's.
    working->Parts().influences[0].strategist = 2;
    EXPECT_EQ(WorkingRankCode(*working, 0), 0);
    EXPECT_EQ(WorkingRankCode(*working, 1), 1);
    EXPECT_EQ(WorkingRankCode(*working, 2), 2);
    EXPECT_EQ(WorkingRankCode(*working, 3), 4);
    EXPECT_EQ(WorkingRankCode(*working, 6), 6);
}

}  // namespace
