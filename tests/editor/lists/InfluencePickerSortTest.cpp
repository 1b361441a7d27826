// The influence picker's column sorts: numbers as numbers, names in byte order with named rows first,
// the row number for the check header, and the descending flag turning every result round.
#include "data/GameTables.h"
#include "editor/lists/InfluencePickerRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(InfluencePickerSort, ColumnsCompareByTheirKind) {
    auto tables = std::make_unique<SGameRecordTables>();
    std::strcpy(tables->generals[1].name, "Aldwen");
    std::strcpy(tables->generals[2].name, "Bexa");
    for (SInfluenceData& f : tables->influences)
        f.mainEnemy = 255;
    SInfluenceData& a = tables->influences[3];
    SInfluenceData& b = tables->influences[7];
    a.colour = 9;
    b.colour = 4;
    a.ruler = &tables->generals[2];
    b.ruler = &tables->generals[1];
    a.strategist = nullptr;
    b.strategist = &tables->generals[2];
    a.trust = 10;
    b.trust = 10;
    a.influenceByte1 = 1;
    b.influenceByte1 = 0;
    a.mainEnemy = 7;  // names Aldwen, b names none
    const struct {
        int32_t column;
        int expected;  // for a against b, ascending
    } cases[] = {
        {0, -1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 0}, {7, -1}, {999, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareInfluencePickerRows(*tables, 3, 7, 0, 1, c.column, false), c.expected) << c.column;
        EXPECT_EQ(CompareInfluencePickerRows(*tables, 3, 7, 0, 1, c.column, true), -c.expected) << c.column;
    }
}

}  // namespace
