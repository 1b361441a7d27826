// The general list's cell texts by column key, and what a registered list leaves empty.
#include "data/GameTables.h"
#include "editor/lists/CEditBushouListCtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Gives just the message ids the expected cells need. Another id yields "?", so a cell that asks
// for the wrong line fails its comparison instead of coming out empty.
std::string Messages(int32_t id) {
    switch (id) {
    case 33: return "Y";
    case 34: return "N";
    case 30: return "serving";
    case 2176: return "-";
    default: return "?";
    }
}

TEST(CEditBushouListCtrl, CellTextsByKey) {
    auto tables = std::make_unique<SGameRecordTables>();
    std::strcpy(tables->generals[4].name, "Orvel");
    std::strcpy(tables->countries[2].name, "Ostmark");
    tables->influences[1].ruler = &tables->generals[4];
    SGeneralData g{};
    std::strcpy(g.name, "Selwyn");
    g.soldiers = 400;
    g.armedSoldiers = 900;  // more weapons than soldiers: the share stops at 100
    g.exFlag2 = 1;
    g.influence = 1;
    g.country = 2;
    g.family = 0xFFFF;
    // General 4 is reached by two routes, as the ruler of influence 1 and through this field, so
    // two keys expect "Orvel".
    g.appearWith = 4;
    SListSortState sort = kGeneralListSortStart;
    CEditBushouListCtrl list({}, false, sort);
    list.SetNameTables(tables.get());
    list.SetMessageSource(Messages);
    const struct {
        int32_t key;
        const char* text;
    } cases[] = {{1, "0042"},      {2, "Selwyn"}, {4096, "N"},         {8192, "Y"},      {131072, "100"},
                 {524288, "Orvel"}, {1048576, " 3 Ostmark"}, {2097152, "serving"}, {16777216, "Orvel"}, {33554432, "-"}};
    // The index 41 and country 2 count from zero but show counted from one: "0042", and " 3
    // Ostmark" with the number padded to two places.
    for (const auto& c : cases)
        EXPECT_EQ(list.CellText(g, 41, c.key), c.text) << c.key;
    g.soldiers = 0;
    EXPECT_EQ(list.CellText(g, 41, 131072), "100");  // no soldiers: fully armed
    // The 900 weapons set above now serve 1000 soldiers: 900 * 100 / 1000 = 90.
    g.soldiers = 1000;
    EXPECT_EQ(list.CellText(g, 41, 131072), "90");
    g.influence = 7;  // no ruler
    EXPECT_EQ(list.CellText(g, 41, 524288), "-");

    CEditBushouListCtrl registered({}, true, sort);
    registered.SetMessageSource(Messages);
    // The country field still holds 2 and the message source knows "serving", so these two results
    // come from the list being registered and from the absent name tables, not from the record.
    EXPECT_EQ(registered.CellText(g, 0, 2097152), "");
    EXPECT_EQ(registered.CellText(g, 0, 1048576), "-");  // no name tables
}

}  // namespace
