#include "twitter/CPictureListModel.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

namespace {

class PictureListModelTest : public ::testing::Test {
protected:
    // Pictures named by the letters given, in the folder, catalogued.
    void Pictures(const std::string& letters) {
        for (char c : letters)
            std::ofstream(folder.Path() / (std::string(1, c) + ".jpg")) << std::string(10, c);
        catalog.ScanPictures(folder.Path());
    }
    std::string Order(const CPictureListModel& list) const {
        std::string out;
        for (int t = 0; t < list.TileCount(); ++t)
            out += list.TilePicture(t)->fileName[0];
        return out;
    }
    std::string Numbers(const CPictureListModel& list) const {
        std::string out;
        for (int t = 0; t < list.TileCount(); ++t)
            out += static_cast<char>('0' + list.SelectionNumber(t));
        return out;
    }

    test_support::TempFolder folder;
    CScreenshotCatalog catalog;
    bool descending = false;
};

TEST_F(PictureListModelTest, ChoosingNumbersTheTilesInOrderAndClosesTheGap) {
    Pictures("abcdef");
    CPictureListModel list(CPictureListModel::kModeChoose, catalog, descending);
    list.Fill();
    struct SStep {
        int tile;
        bool changed;
        const char* numbers;
    };
    const SStep steps[] = {
        {2, true, "001000"}, {0, true, "201000"}, {4, true, "201030"},
        // deselecting the second of three renumbers the last to 2
        {0, true, "001020"}, {5, true, "001023"}, {1, true, "041023"},
        // a fifth pick is refused in mode 0
        {3, false, "041023"}, {9, false, "041023"}, {-1, false, "041023"},
    };
    for (const SStep& s : steps) {
        EXPECT_EQ(list.Toggle(s.tile), s.changed) << s.tile;
        EXPECT_EQ(Numbers(list), s.numbers) << s.tile;
    }
}

TEST_F(PictureListModelTest, ASelectionTakenFromTheRowsKeepsItsOrderAndTheModesLimit) {
    Pictures("abcdef");
    struct SCase {
        int mode;
        std::vector<int> tiles;
        const char* numbers;
    };
    const SCase cases[] = {
        {CPictureListModel::kModeChoose, {4, 1, 2}, "023010"},
        // tiles that do not exist, and a tile given twice, are skipped
        {CPictureListModel::kModeChoose, {-1, 3, 9, 3, 0}, "200100"},
        // choosing keeps the first four; managing takes them all
        {CPictureListModel::kModeChoose, {5, 4, 3, 2, 1, 0}, "004321"},
        {CPictureListModel::kModeManage, {5, 4, 3, 2, 1, 0}, "654321"},
        {CPictureListModel::kModeManage, {}, "000000"},
    };
    for (const SCase& c : cases) {
        CPictureListModel list(c.mode, catalog, descending);
        list.Fill();
        list.Toggle(5);
        list.SetSelection(c.tiles);
        EXPECT_EQ(Numbers(list), c.numbers) << c.mode << " " << c.tiles.size();
    }
}

TEST_F(PictureListModelTest, DecideFillsTheSlotsByNumberAndAttachesThePictures) {
    Pictures("abcd");
    catalog.SetSelectedSlot(3, 2);
    CPictureListModel list(CPictureListModel::kModeChoose, catalog, descending);
    list.Fill();
    list.Toggle(0);
    list.Toggle(1);
    list.Toggle(3);
    list.Toggle(1);  // c (tile 3) becomes number 2
    const auto thumbnails = list.StoreSelection();
    EXPECT_EQ(thumbnails, (std::vector<std::string>{"a.jpg", "d.jpg", "", ""}));
    EXPECT_EQ(catalog.GetSelectedSlot(0), 0);
    EXPECT_EQ(catalog.GetSelectedSlot(1), 3);
    EXPECT_EQ(catalog.GetSelectedSlot(2), -1);
    EXPECT_EQ(catalog.GetSelectedSlot(3), -1);
    EXPECT_EQ(catalog.GetSelectedPictureCount(), 2);
    EXPECT_TRUE(catalog.IsAttachPictures());
    EXPECT_EQ(catalog.GetSelectedPicture(1)->fileName, "d.jpg");
}

TEST_F(PictureListModelTest, HeaderClicksSortAndTheDirectionCarriesOverToTheNextOpening) {
    Pictures("cadb");
    CPictureListModel list(CPictureListModel::kModeManage, catalog, descending);
    list.Fill();
    list.Toggle(3);  // d
    list.Toggle(0);  // a
    struct SClick {
        int column;
        const char* order;
        bool descending;
    };
    const SClick clicks[] = {
        {1, "abcd", false},    // the date column: ascending
        {1, "dcba", true},     // again: descending
        {2, "dcba", false},    // the time column: the order stays
        {999, "dacb", false},  // the check-all header: selected first, the rest in their order
        {999, "cbda", true},   // again: selected last
        {0, "abcd", false},    // the name column
        {7, "abcd", false},    // no column: nothing sorted
    };
    for (const SClick& c : clicks) {
        list.HeaderClick(c.column);
        EXPECT_EQ(Order(list), c.order) << c.column;
        EXPECT_EQ(descending, c.descending) << c.column;
        EXPECT_EQ(list.LastSortColumn(), c.column);
    }
    // The selection follows the pictures, not the places.
    EXPECT_EQ(Numbers(list), "2001");
    // Only the date column turns the tiles to their date.
    list.HeaderClick(1);
    EXPECT_TRUE(list.TilesShowDate());
    list.HeaderClick(0);
    EXPECT_FALSE(list.TilesShowDate());

    // A new opening starts unsorted, but clicking the column that was last sorted descending starts ascending.
    descending = true;
    CPictureListModel next(CPictureListModel::kModeManage, catalog, descending);
    next.Fill();
    next.HeaderClick(1);
    EXPECT_FALSE(descending);
}

TEST_F(PictureListModelTest, DeletingRemovesTheFilesAndKeepsWhatCouldNotBeDeletedSelected) {
    Pictures("abcde");
    CPictureListModel list(CPictureListModel::kModeManage, catalog, descending);
    list.Fill();
    list.Toggle(1);
    list.Toggle(3);
    list.Toggle(4);
    std::vector<std::string> asked;
    const int deleted = list.DeleteSelectedFiles([&](const std::filesystem::path& path) {
        asked.push_back(path.filename().string());
        if (path.filename() == "d.jpg")
            return false;  // refused
        return std::filesystem::remove(path);
    });
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"b.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(Order(list), "acd");
    EXPECT_EQ(Numbers(list), "001");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "b.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "d.jpg"));
    EXPECT_EQ(catalog.GetPictureCount(), 3);
}

TEST_F(PictureListModelTest, ButtonsFollowTheSelectionInEachMode) {
    Pictures("ab");
    CPictureListModel manage(CPictureListModel::kModeManage, catalog, descending);
    manage.Fill();
    auto b = manage.Buttons();
    EXPECT_FALSE(b.decideEnabled);
    EXPECT_EQ(b.allText, CPictureListModel::kMsgSelectAll);
    EXPECT_EQ(b.allMark, CPictureListModel::kPictureAllUnmarked);
    manage.ToggleSelectAll();
    b = manage.Buttons();
    EXPECT_TRUE(b.decideEnabled);
    EXPECT_EQ(b.allText, CPictureListModel::kMsgAllSelected);
    EXPECT_EQ(b.allMark, CPictureListModel::kPictureAllMarked);
    EXPECT_EQ(Numbers(manage), "12");
    manage.ToggleSelectAll();
    EXPECT_EQ(manage.SelectedCount(), 0);
    // After every file is deleted the list is empty: nothing to decide, and "all" are selected.
    manage.ToggleSelectAll();
    manage.DeleteSelectedFiles([](const std::filesystem::path& p) { return std::filesystem::remove(p); });
    EXPECT_EQ(manage.TileCount(), 0);
    b = manage.Buttons();
    EXPECT_FALSE(b.decideEnabled);
    EXPECT_EQ(b.allText, CPictureListModel::kMsgAllSelected);

    Pictures("xy");
    CPictureListModel choose(CPictureListModel::kModeChoose, catalog, descending);
    choose.Fill();
    EXPECT_FALSE(choose.Buttons().allEnabled);
    choose.Toggle(1);
    EXPECT_TRUE(choose.Buttons().allEnabled);
    EXPECT_EQ(choose.Buttons().allText, CPictureListModel::kMsgAllSelected);
    choose.ClearSelection();
    EXPECT_FALSE(choose.Buttons().decideEnabled);
}

TEST(PictureColumnTextTest, NamesAreCutToTheirDisplayAndDatesUseTheirFormats) {
    auto messages = [](uint32_t line) -> std::string {
        switch (line) {
        case kMsgPictureNameEllipsis: return "...";
        case kMsgPictureDateFormat: return "%d/%02d/%02d";
        case kMsgPictureTimeFormat: return "%02d:%02d";
        default: return "";
        }
    };
    STwitterPictureData p;
    p.fileName = "2024_01_02-03-04-05-6.jpg";  // 25 bytes
    p.year = 2024;
    p.month = 1;
    p.day = 2;
    p.hour = 3;
    p.minute = 4;
    EXPECT_EQ(FormatPictureColumnText(p, 1, false, messages), p.fileName.substr(0, 22) + "...");
    // A time-stamped name too long for a tile shows its stamp to the second.
    EXPECT_EQ(FormatPictureColumnText(p, 1, true, messages), "2024_01_02-03-04-05");
    EXPECT_EQ(FormatPictureColumnText(p, 2, false, messages), "2024/01/02");
    EXPECT_EQ(FormatPictureColumnText(p, 4, false, messages), "03:04");
    p.fileName = std::string(24, 'n');
    EXPECT_EQ(FormatPictureColumnText(p, 1, false, messages), p.fileName);
    p.fileName = std::string(25, 'n');
    EXPECT_EQ(FormatPictureColumnText(p, 1, true, messages), p.fileName.substr(0, 18) + "...");
    // A cut never splits a double-byte character.
    p.fileName = "a" + std::string(30, '\x82');
    EXPECT_EQ(FormatPictureColumnText(p, 1, true, messages), "a" + std::string(16, '\x82') + "...");
    // A line that does not fit its arguments prints as text.
    EXPECT_EQ(FormatPictureColumnText(p, 2, false, [](uint32_t) { return std::string("%s"); }), "%s");
}

// Screenshots taken within ten seconds of each other read apart on their tiles; what only looks like a time
// stamp is cut as any other name.
TEST(PictureColumnTextTest, TileNamesOfScreenshotsShowTheSeconds) {
    auto messages = [](uint32_t line) { return line == kMsgPictureNameEllipsis ? std::string("...") : std::string(); };
    const std::pair<const char*, const char*> cases[] = {
        {"2026_06_01-18-30-01-250.jpg", "2026_06_01-18-30-01"},
        {"2026_06_01-18-30-07-000.jpg", "2026_06_01-18-30-07"},
        {"2026_06_01-18-30-07-999.jpeg", "2026_06_01-18-30-07"},
        {"2026_06_01-18-30-07.jpg", "2026_06_01-18-30-07"},
        {"2026_06_01-18-30-0x-000.jpg", "2026_06_01-18-30-0..."},
        {"2026_06_01_18-30-07-000.jpg", "2026_06_01_18-30-0..."},
        {"2026_06_01-18-30-07x000.jpg", "2026_06_01-18-30-0..."},
    };
    for (const auto& [name, shown] : cases) {
        STwitterPictureData p;
        p.fileName = name;
        EXPECT_EQ(FormatPictureColumnText(p, 1, true, messages), shown) << name;
        // The list display has room for the seconds as the name is.
        EXPECT_EQ(FormatPictureColumnText(p, 1, false, messages).substr(0, 19), p.fileName.substr(0, 19)) << name;
    }
}

}  // namespace
