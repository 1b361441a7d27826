// The item editor's rules: which items can be confirmed and why not, the effect number's clamp, the
// modification test, the lists' rows, sorts, deletion and in-game choice, and the picture filter.
#include "data/GameTables.h"
#include "editor/items/CItemInformation.h"
#include "editor/items/ItemRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Checks the item editor's logic directly on the global scenario tables, without opening a screen.
// Tests fill slots in the table, take a snapshot of it with LoadItemRows, and pass those rows to
// the code under test. A row holds its own copy of the item, in which an empty slot carries the
// placeholder as its name, so rows must be loaded after the table is filled. Storing and deleting
// are checked on both sides, the row and the table, and the in-game choice on the table.
const std::string kPlaceholder = "----";

class ItemEditingTest : public ::testing::Test {
protected:
    // The item table and the list sort state outlive a test, so both are reset here. Otherwise
    // items or a reversed flag left by one test would change the results of the next.
    void SetUp() override {
        for (SItemData& item : GetScenarioTables().items)
            EmptyItem(item);
        CItemListSort::ResetShared();
    }
    // Clears the whole record first, so fields not given here, such as inGame, start at zero. The
    // returned reference points into the live table, which lets a test change the slot further
    // before it loads rows. The texts are copied without a length check and must fit their fields.
    static SItemData& Real(uint16_t n, const char* name, const char* reading, uint8_t kind, uint8_t effect) {
        SItemData& item = GetScenarioTables().items[n];
        item = SItemData{};
        std::strcpy(item.name, name);
        std::strcpy(item.reading, reading);
        item.itemType = kind;
        item.effect = effect;
        item.picture = static_cast<uint16_t>(n + 10);
        return item;
    }
};

// The limits are 12 bytes for the name and 18 for the reading: exactly 12 and 18 pass, 13 or 19 do
// not. Empty and overlong texts share help 2304. Two-byte characters are accepted in the name but
// refused in the reading, with their own message.
TEST_F(ItemEditingTest, OkIsEnabledOnlyForWholeItemsAndTheHelpSaysWhy) {
    struct Case {
        std::string name;
        std::string reading;
        uint16_t picture;
        bool ok;
        uint32_t help;
    } cases[] = {
        {"Sword", "SWORD", 3, true, 2302},
        {std::string(12, 'N'), std::string(18, 'R'), 3, true, 2302},
        {std::string(13, 'N'), "R", 3, false, 2304},
        {"N", std::string(19, 'R'), 3, false, 2304},
        {"", "R", 3, false, 2304},
        {"N", "", 3, false, 2304},
        {"N", "\x82\xA0", 3, false, 2260},   // a two-byte character in the reading
        {"Sword", "SWORD", NO_PICTURE, false, 2306},
        {"\x82\xA0\x82\xA2", "SW", 3, true, 2302},
    };
    for (const Case& c : cases) {
        CItemInformation info;
        info.name = c.name;
        info.reading = c.reading;
        info.picture = c.picture;
        EXPECT_EQ(info.IsOkEnabled(), c.ok) << c.name << "/" << c.reading;
        EXPECT_EQ(info.OkHelpMessage(), c.help) << c.name << "/" << c.reading;
    }
}

TEST_F(ItemEditingTest, TypedEffectNumbersAreClampedAndKindsMapToTheirButtons) {
    // A negative number ends at the upper bound, so "-5" gives 100, while text without a number
    // gives 0.
    const std::pair<const char*, int32_t> typed[] = {{"0", 0}, {"55", 55}, {"100", 100}, {"101", 100},
                                                     {"150", 100}, {"-5", 100}, {"", 0}, {"abc", 0}};
    for (const auto& [text, value] : typed)
        EXPECT_EQ(CItemInformation::ClampTypedEffect(text), value) << text;
    // The last two buttons are crossed: button 4 sets kind 5 and button 5 sets kind 4. The labels
    // cross the same way, so kind 5 reads message 1897 and kind 4 reads 1898.
    const int32_t kinds[6] = {0, 1, 2, 3, 5, 4};
    for (int32_t b = 0; b < 6; ++b) {
        EXPECT_EQ(CItemInformation::KindOfButton(b), kinds[b]);
        // Button b is labelled 1893 + b: the kind it sets reads the same.
        EXPECT_EQ(ItemKindMessage(CItemInformation::KindOfButton(b)), 1893u + b);
    }
    // Both arrays are indexed by kind, not by button. Kind 3 has the add mark but no effect
    // number, kind 4 the number but no mark, and kind 5 neither.
    const bool effect[6] = {true, true, true, false, true, false};
    const bool mark[6] = {true, true, true, true, false, false};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(CItemInformation::HasEffectNumber(k), effect[k]) << k;
        EXPECT_EQ(CItemInformation::ShowsAddMark(k), mark[k]) << k;
    }
    EXPECT_EQ(ItemKindMessage(255), ITEM_PLACEHOLDER_MESSAGE);
}

TEST_F(ItemEditingTest, AnEmptySlotStartsBlankAndIsModifiedWhileARealItemIsNot) {
    const std::vector<SItemRow> before = LoadItemRows(kPlaceholder);
    CItemInformation info;
    // Loading an empty slot turns kind 255 into 0 and the placeholder into an empty name, so the
    // editor starts with values that can be edited.
    info.Load(before[4]);
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.effect, 0);
    EXPECT_EQ(info.picture, NO_PICTURE);
    EXPECT_TRUE(info.name.empty());
    EXPECT_FALSE(info.IsOkEnabled());
    EXPECT_TRUE(info.IsModified(before[4]));  // the row holds kind 255 and the placeholder

    Real(7, "Bow", "BOW", 3, 40);
    // Loaded again because the earlier rows still show slot 7 as empty.
    const std::vector<SItemRow> rows = LoadItemRows(kPlaceholder);
    // The same object is reused, so Load has to replace everything left from the blank item, or
    // the next check would report a change.
    info.Load(rows[7]);
    EXPECT_FALSE(info.IsModified(rows[7]));
    EXPECT_EQ(info.EffectText("--"), "--");  // kind 3 shows no number but keeps it
    EXPECT_EQ(info.effect, 40);
    info.kind = 5;
    EXPECT_TRUE(info.IsModified(rows[7]));
}

TEST_F(ItemEditingTest, OkWritesTheItemAtOnceWithTerminatedTexts) {
    std::vector<SItemRow> rows = LoadItemRows(kPlaceholder);
    CItemInformation info;
    info.Load(rows[2]);
    info.name = std::string(20, 'N');  // longer than the field: cut, never unterminated
    info.reading = "RD";
    info.picture = 9;
    info.kind = 5;
    info.effect = 30;
    // Store is called here without asking IsOkEnabled, which would refuse a name of 20 bytes. It
    // therefore has to keep the text within the field itself, leaving 12 characters and the
    // terminator.
    info.Store(rows[2]);
    const SItemData& stored = GetScenarioTables().items[2];
    EXPECT_EQ(std::string(stored.name), std::string(12, 'N'));
    EXPECT_STREQ(stored.reading, "RD");
    EXPECT_EQ(stored.itemType, 5);
    EXPECT_EQ(stored.effect, 30);
    EXPECT_EQ(stored.picture, 9);
    // The row passed in is updated along with the table, so a list can show the new item without
    // reloading.
    EXPECT_TRUE(IsRealItem(rows[2].item));
    EXPECT_TRUE(ScenarioHasRealItems());
}

TEST_F(ItemEditingTest, RowsCountOnlyRealItems) {
    EXPECT_FALSE(ScenarioHasRealItems());
    Real(0, "A", "A", 0, 10);
    SItemData& named = Real(1, "B", "B", 0, 10);
    named.itemType = ITEM_TYPE_EMPTY;  // a name but kind 255: empty
    // Slot 1 still has the name "B" in the table, but its kind decides: the row shows the
    // placeholder instead and is not counted.
    const std::vector<SItemRow> rows = LoadItemRows(kPlaceholder);
    // Every slot gets a row, empty or not, and the row's number is the slot's index from 0, so the
    // last one is 99.
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(CountRealItems(rows), 1u);
    EXPECT_STREQ(rows[1].item.name, kPlaceholder.c_str());
    EXPECT_EQ(rows[1].item.itemType, ITEM_TYPE_EMPTY);
    EXPECT_EQ(rows[99].number, 99);
}

TEST_F(ItemEditingTest, DeletingEmptiesOnlyTheSelectedRealItems) {
    Real(0, "A", "A", 0, 10).inGame = 1;
    Real(1, "B", "B", 1, 20);
    SItemData& named = Real(2, "C", "C", 0, 10);
    named.itemType = ITEM_TYPE_EMPTY;
    std::vector<SItemRow> rows = LoadItemRows(kPlaceholder);
    // The selection runs parallel to the rows, one flag for each.
    std::vector<bool> selected(100, false);
    selected[0] = true;
    selected[2] = true;
    // Slots 0 and 2 are selected, but only 0 is real, so the count of real items falls from 2 to
    // 1.
    DeleteItemRows(rows, selected, kPlaceholder);
    const SItemData& gone = GetScenarioTables().items[0];
    EXPECT_EQ(gone.itemType, ITEM_TYPE_EMPTY);
    EXPECT_EQ(gone.picture, NO_PICTURE);
    EXPECT_EQ(gone.inGame, 0);
    EXPECT_EQ(gone.name[0], '\0');
    EXPECT_STREQ(rows[0].item.name, kPlaceholder.c_str());
    EXPECT_STREQ(GetScenarioTables().items[1].name, "B");
    EXPECT_STREQ(GetScenarioTables().items[2].name, "C");  // not reachable: it was never real
    EXPECT_EQ(CountRealItems(rows), 1u);
}

TEST_F(ItemEditingTest, TheInGameChoiceReplacesEveryFlag) {
    Real(0, "A", "A", 0, 10).inGame = 1;
    Real(1, "B", "B", 1, 20).inGame = 1;
    Real(3, "D", "D", 1, 20);
    std::vector<SItemRow> rows = LoadItemRows(kPlaceholder);
    std::vector<bool> selected(100, false);
    selected[3] = true;
    selected[50] = true;  // an empty slot: never enters
    // The selection is the complete new state, not a list of changes: items 0 and 1 lose their
    // flag simply because they are not selected.
    ApplyItemsInGame(rows, selected);
    EXPECT_EQ(GetScenarioTables().items[0].inGame, 0);
    EXPECT_EQ(GetScenarioTables().items[1].inGame, 0);
    EXPECT_EQ(GetScenarioTables().items[3].inGame, 1);
    EXPECT_EQ(GetScenarioTables().items[50].inGame, 0);
    ApplyItemsInGame(rows, std::vector<bool>(100, false));
    EXPECT_EQ(GetScenarioTables().items[3].inGame, 0);
}

TEST_F(ItemEditingTest, SortsPutEmptySlotsLastAndShareTheirReversedFlag) {
    Real(0, "Bow", "B", 3, 10);
    Real(1, "Axe", "A", 0, 90);
    std::vector<SItemRow> rows = LoadItemRows(kPlaceholder);
    rows.resize(3);  // two real items and one empty slot
    // Sorts a copy, so each check starts from table order, and the stable sort leaves rows that
    // compare equal in that order. The result lists slot numbers.
    auto sorted = [&](int32_t kind, bool reversed) {
        std::vector<SItemRow> copy = rows;
        std::stable_sort(copy.begin(), copy.end(), [&](const SItemRow& a, const SItemRow& b) {
            return CompareItemRows(a, false, b, false, kind, reversed) < 0;
        });
        std::vector<uint16_t> order;
        for (const SItemRow& r : copy)
            order.push_back(r.number);
        return order;
    };
    EXPECT_EQ(sorted(ITEM_COLUMN_NAME, false), (std::vector<uint16_t>{1, 0, 2}));
    // Reversing turns the whole order round, the empty slot included, so slot 2 now comes first.
    EXPECT_EQ(sorted(ITEM_COLUMN_NAME, true), (std::vector<uint16_t>{2, 0, 1}));
    // Unreversed, the number column runs from the highest number down, and the effect column
    // likewise puts 90 before 10.
    EXPECT_EQ(sorted(ITEM_COLUMN_NUMBER, false), (std::vector<uint16_t>{2, 1, 0}));
    EXPECT_EQ(sorted(ITEM_COLUMN_EFFECT, false), (std::vector<uint16_t>{1, 0, 2}));
    // Column -1 means no sorting: table order stays even with the reversed flag set.
    EXPECT_EQ(sorted(-1, true), (std::vector<uint16_t>{0, 1, 2}));

    // Click returns the new reversed flag. A second click on the same column sets it, and a click
    // on another column clears it again.
    CItemListSort first, second;
    EXPECT_FALSE(first.Click(ITEM_COLUMN_NAME));
    EXPECT_TRUE(first.Click(ITEM_COLUMN_NAME));
    EXPECT_TRUE(second.Reversed());  // shared by every item list
    EXPECT_FALSE(first.Click(ITEM_COLUMN_KIND));
}

TEST_F(ItemEditingTest, ThePictureFilterOfTypeOneAlsoListsTypeFive) {
    std::vector<SItemPictureEntry> table;
    // Types repeat 0 to 5 over 367 pictures. As 367 is 6 * 61 + 1, type 0 occurs 62 times and each
    // other type 61 times, so filter 1 finds 61 + 61 = 122.
    for (uint16_t p = 0; p < 367; ++p)
        table.push_back({p, static_cast<uint8_t>(p % 6)});
    EXPECT_EQ(FilterItemPictures(table, -1).size(), 367u);
    const auto typeOne = FilterItemPictures(table, 1);
    EXPECT_TRUE(std::all_of(typeOne.begin(), typeOne.end(), [](const auto& e) { return e.type == 1 || e.type == 5; }));
    EXPECT_EQ(typeOne.size(), 122u);
    EXPECT_EQ(FilterItemPictures(table, 2).size(), 61u);
    EXPECT_EQ(ItemPictureFilterMessage(-1), 2483u);
    EXPECT_EQ(ItemPictureFilterMessage(4), 2221u);
}

}  // namespace
