#include "platform/dialog/SpawnedFileDialog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using platform::dialog::FileFilter;
using platform::dialog::SpawnedFileDialog;

class SpawnedFileDialogTest : public ::testing::Test {
protected:
    // A stand-in dialog program: writes each argument it got on a line of args.txt, prints the body's
    // answer and exits with the given status.
    std::string MakeProgram(const std::string& name, const std::string& answer, int status) {
        const std::filesystem::path path = folder.Path() / name;
        std::ofstream(path) << "#!/bin/sh\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder.Path() / "args.txt").string()
                            << "'\n"
                            << "printf '%s\\n' '" << answer << "'\n"
                            << "exit " << status << "\n";
        ::chmod(path.c_str(), 0755);
        return path.string();
    }
    std::string Arguments() {
        std::ifstream in(folder.Path() / "args.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static SpawnedFileDialog::Program Program(const std::string& path) {
        return {path, [path](const std::string& title, const FileFilter& filter) {
                    return std::vector<std::string>{path, title, filter.name, filter.patterns.at(0)};
                }};
    }

    test_support::TempFolder folder;
    const FileFilter filter{"pictures", {"*.jpg"}};
};

TEST_F(SpawnedFileDialogTest, ArgumentsReachTheProgramAsTheyAreAndItsAnswerIsTheChoice) {
    const std::filesystem::path chosen = folder.Path() / "face.jpg";
    std::ofstream(chosen) << "x";
    SpawnedFileDialog dialog({Program(MakeProgram("dialog", chosen.string(), 0))});
    // Words a shell would act on arrive as plain text.
    const std::string title = "a; touch pwned $(touch pwned2) `id` 'q\" *";
    const auto answer = dialog.ChooseFile(title, filter);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, chosen.string());
    EXPECT_EQ(Arguments(), title + "\npictures\n*.jpg\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST_F(SpawnedFileDialogTest, CancelMissingProgramsAndBadAnswersGiveNothing) {
    const std::filesystem::path chosen = folder.Path() / "face.jpg";
    std::ofstream(chosen) << "x";
    // Cancelled: the user has answered, the next program is not tried, and a chooser was there.
    SpawnedFileDialog cancelled({Program(MakeProgram("cancel", "", 1)), Program(MakeProgram("next", chosen.string(), 0))});
    EXPECT_FALSE(cancelled.ChooseFile("t", filter));
    EXPECT_FALSE(cancelled.ChooserMissing());
    // A program that is not installed: the next one answers.
    EXPECT_EQ(SpawnedFileDialog({Program((folder.Path() / "absent").string()), Program(MakeProgram("next", chosen.string(), 0))})
                  .ChooseFile("t", filter),
              chosen.string());
    // A path that does not exist, or is a folder.
    EXPECT_FALSE(SpawnedFileDialog({Program(MakeProgram("gone", (folder.Path() / "gone.jpg").string(), 0))}).ChooseFile("t", filter));
    EXPECT_FALSE(SpawnedFileDialog({Program(MakeProgram("dir", folder.Path().string(), 0))}).ChooseFile("t", filter));
    // Nothing installed at all: told apart from a cancel, so that the user can be told why nothing opened.
    SpawnedFileDialog none({Program((folder.Path() / "absent").string())});
    EXPECT_FALSE(none.ChooseFile("t", filter));
    EXPECT_TRUE(none.ChooserMissing());
}

}  // namespace
