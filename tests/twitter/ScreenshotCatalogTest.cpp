/*
 * Runs the screenshot catalogue over real files in temporary folders and checks which pictures it
 * lists, how it dates them and how selection slots refer to them. A scan fills a list ordered by
 * file name. Slots hold indexes into that list, so a later scan can change or empty what a slot
 * refers to. Picking the newest picture compares the dates in the records and needs no files,
 * which is why one test passes hand-made records straight to the static comparison.
 */
#include "twitter/CScreenshotCatalog.h"

#include "platform/base/Clock.h"
#include "platform/files/FileTimes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

namespace {

// The file holds exactly size bytes of filler, not a real JPEG, so a test that finds it listed
// also shows that the catalogue does not look at the content.
void Touch(const std::filesystem::path& path, size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'j');
}

std::vector<std::string> Names(const CScreenshotCatalog& catalog) {
    std::vector<std::string> out;
    for (int i = 0; i < catalog.GetPictureCount(); ++i)
        out.push_back(catalog.GetPicture(static_cast<unsigned>(i))->fileName);
    return out;
}

TEST(ScreenshotCatalogTest, OnlyJpegFilesAreCataloguedInByteOrderOfTheirNames) {
    test_support::TempFolder folder;
    // Each file gets a size one larger than the last, so a size identifies its file: b.jpg is 1
    // byte, E.JPEG, fifth in the list, is 5.
    size_t size = 1;
    // The extension counts in all lower or all upper case only: a.JPG is listed but c.Jpg is not.
    // A bare "jpg" has no dot and is left out, while ".jpg" with nothing before the dot is listed.
    for (const char* name : {"b.jpg", "a.JPG", "c.Jpg", "d.jpeg", "E.JPEG", "f.jpe", "g.JPE", "h.png", "i", "_.jpg",
                             "jpg", "k.jpg.txt", ".jpg"})
        Touch(folder.Path() / name, size++);
    // A directory and a symbolic link with fitting names must both stay out, even though the link
    // leads to a regular picture.
    std::filesystem::create_directory(folder.Path() / "dir.jpg");
    std::filesystem::create_symlink(folder.Path() / "b.jpg", folder.Path() / "link.jpg");

    CScreenshotCatalog catalog;
    catalog.ScanPictures(folder.Path());
    // Byte order puts '.' (0x2E) before 'E' (0x45), '_' (0x5F) and 'a' (0x61), so upper case sorts
    // ahead of lower case.
    EXPECT_EQ(Names(catalog),
              (std::vector<std::string>{".jpg", "E.JPEG", "_.jpg", "a.JPG", "b.jpg", "d.jpeg", "f.jpe", "g.JPE"}));
    EXPECT_EQ(catalog.GetPictureSize(4), 1u);  // b.jpg
    EXPECT_EQ(catalog.GetPictureSize(1), 5u);  // E.JPEG
    // An index past the end gives size 0 and a null picture.
    EXPECT_EQ(catalog.GetPictureSize(99), 0u);
    EXPECT_EQ(catalog.GetPicture(99), nullptr);
    const STwitterPictureData* first = catalog.GetPicture(0);
    EXPECT_GE(first->year, 2020);
    EXPECT_GE(first->month, 1);
    EXPECT_LE(first->month, 12);
}

// A run replayed from its seed sees its screenshots dated by its fixed calendar, not by the machine's day: the
// catalogue shows a picture's time, and the file system's birth time of a file cannot be set.
TEST(ScreenshotCatalogTest, UnderAFixedCalendarAStampedPictureIsDatedByIt) {
    using platform::testing::ScopedTestClock;
    test_support::TempFolder folder;
    const std::filesystem::path picture = folder.Path() / "shot.jpg";
    ScopedTestClock clock(ScopedTestClock::Sleepers::MakingThread, ScopedTestClock::Start::Fixed);
    clock.Advance(90'000);
    Touch(picture, 3);
    // The stamp has to follow the write, because writing gives the file the machine's own time.
    platform::StampWrittenNow(picture.c_str());
    CScreenshotCatalog catalog;
    catalog.ScanPictures(folder.Path());
    ASSERT_EQ(catalog.GetPictureCount(), 1);
    // The clock was advanced by 90'000 milliseconds, so the stamp lies 90 seconds after the fixed
    // start. The expected fields go through localtime_r because the catalogue shows local time,
    // which keeps the test independent of the time zone.
    const std::time_t stamped = ScopedTestClock::kFixedStartCalendarSeconds + 90;
    std::tm local{};
    ASSERT_NE(::localtime_r(&stamped, &local), nullptr);
    const STwitterPictureData* shot = catalog.GetPicture(0);
    EXPECT_EQ(shot->year, local.tm_year + 1900);
    EXPECT_EQ(shot->month, local.tm_mon + 1);
    EXPECT_EQ(shot->day, local.tm_mday);
    EXPECT_EQ(shot->hour, local.tm_hour);
    EXPECT_EQ(shot->minute, local.tm_min);
    EXPECT_EQ(shot->second, local.tm_sec);
}

TEST(ScreenshotCatalogTest, AFolderThatCannotBeReadGivesAnEmptyCatalogue) {
    CScreenshotCatalog catalog;
    catalog.ScanPictures("/nonexistent/screenshots");
    EXPECT_EQ(catalog.GetPictureCount(), 0);
    // Index 0 is also the answer for an empty catalogue, so a caller must check the count before
    // using it.
    EXPECT_EQ(catalog.FindNewestPicture(), 0);
}

TEST(ScreenshotCatalogTest, TheNewestPictureIsTheLaterIndexOnATie) {
    auto at = [](int day, int second) {
        STwitterPictureData p;
        p.year = 2024;
        p.month = 5;
        p.day = static_cast<uint8_t>(day);
        p.second = static_cast<uint8_t>(second);
        return p;
    };
    struct SCase {
        std::vector<STwitterPictureData> pictures;
        int newest;
    };
    // In the third case day 2 beats day 1 although its second is lower, 0 against 59. In the last,
    // indexes 1 and 2 tie on day 3 and the later one wins.
    const std::vector<SCase> cases = {
        {{}, 0},
        {{at(1, 0)}, 0},
        {{at(2, 0), at(1, 59)}, 0},
        {{at(1, 5), at(1, 5)}, 1},
        {{at(1, 5), at(3, 0), at(3, 0), at(2, 0)}, 2},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(CScreenshotCatalog::NewestOf(cases[i].pictures), cases[i].newest) << i;
}

TEST(ScreenshotCatalogTest, SlotsKeepTheirPlacesAndSurviveARescan) {
    test_support::TempFolder folder;
    for (int i = 0; i < 8; ++i)
        Touch(folder.Path() / ("shot" + std::to_string(i) + ".jpg"), 10 + static_cast<size_t>(i));
    CScreenshotCatalog catalog;
    catalog.ScanPictures(folder.Path());
    catalog.SetSelectedSlot(0, 5);
    catalog.SetSelectedSlot(1, 7);
    catalog.SetSelectedPictureCount(2);
    catalog.UnselectPicture(0);
    EXPECT_FALSE(catalog.IsSlotSelected(0));
    EXPECT_TRUE(catalog.IsSlotSelected(1));
    EXPECT_FALSE(catalog.IsSlotSelected(4));
    EXPECT_EQ(catalog.GetSelectedPictureCount(), 1);
    // The argument counts filled slots, not slot numbers: with slot 0 emptied, selected picture 0
    // is the one in slot 1, index 7, whose size is 10 + 7 = 17.
    EXPECT_EQ(catalog.GetSelectedPicture(0)->fileName, "shot7.jpg");
    EXPECT_EQ(catalog.GetSelectedPictureSize(0), 17u);
    EXPECT_EQ(catalog.GetSelectedPicture(1), nullptr);

    for (int i = 3; i < 8; ++i)
        std::filesystem::remove(folder.Path() / ("shot" + std::to_string(i) + ".jpg"));
    // Three pictures remain, so the index 7 kept in slot 1 now points past the end. The selection
    // then yields a blank record of size 0 instead of null, unlike asking for a selected picture
    // beyond the count.
    catalog.ScanPictures(folder.Path());
    ASSERT_NE(catalog.GetSelectedPicture(0), nullptr);
    EXPECT_EQ(catalog.GetSelectedPicture(0)->fileName, "");
    EXPECT_EQ(catalog.GetSelectedPictureSize(0), 0u);
}

TEST(ScreenshotCatalogTest, SelectingTheNewestOnAnEmptyFolderSelectsAnEmptyName) {
    test_support::TempFolder folder;
    CScreenshotCatalog catalog;
    // A leftover choice in another slot, which selecting the newest must clear to -1.
    catalog.SetSelectedSlot(2, 3);
    // No scan was made beforehand: the call reads the folder itself, and does so again below once
    // a file has appeared.
    EXPECT_EQ(catalog.SelectNewestPicture(folder.Path()), "");
    EXPECT_TRUE(catalog.IsAttachPictures());
    EXPECT_EQ(catalog.GetSelectedPictureCount(), 1);
    EXPECT_EQ(catalog.GetSelectedSlot(0), 0);
    EXPECT_EQ(catalog.GetSelectedSlot(2), -1);
    ASSERT_NE(catalog.GetSelectedPicture(0), nullptr);
    EXPECT_EQ(catalog.GetSelectedPicture(0)->fileName, "");

    Touch(folder.Path() / "only.jpg", 3);
    EXPECT_EQ(catalog.SelectNewestPicture(folder.Path()), "only.jpg");
}

}  // namespace
