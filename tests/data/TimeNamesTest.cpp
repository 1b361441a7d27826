/*
 * Checks the file names made from one fixed local time, whose small fields show the zero padding:
 * month 3 gives 03, millisecond 7 gives 007.
 */
#include "util/AppStrings.h"
#include "data/TimeNames.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeNamesTest, ScenarioAndScreenshotNamesFromTheLocalTime) {
    const SLocalDateTime time{2026, 3, 7, 9, 5, 42, 7};
    char name[TIME_NAME_SIZE];
    ASSERT_TRUE(LoadAppStrings());
    FormatLocalDateTime(name, time);
    EXPECT_STREQ(name, "ScnData_20260307_090542.dat");
    MakeScreenshotFileName(name, time);
    EXPECT_STREQ(name, "2026_03_07-09-05-42-007.jpg");
    FreeAppStrings();
}

}  // namespace
