// A start-up that cannot read the resource archive names the file that is missing, the data file too.
#include "app/program/COrvikApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(MissingArchiveFile, NamesTheIndexThenTheDataFileUntilBothAreThere) {
    test_support::TempFolder folder;
    const std::string path = folder.Path().string();
    EXPECT_NE(MissingArchiveFile(path).find("LINKDATA.IDX"), std::string::npos);
    std::ofstream(folder.Path() / "LINKDATA.IDX") << "index";
    const std::string data = MissingArchiveFile(path);
    EXPECT_NE(data.find("LINKDATA0.BIN"), std::string::npos) << data;
    EXPECT_NE(data.find(path), std::string::npos) << "and where it was looked for";
    std::ofstream(folder.Path() / "LINKDATA0.BIN") << "data";
    EXPECT_EQ(MissingArchiveFile(path), "");
}

}  // namespace
