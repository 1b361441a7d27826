/*
 * Checks how the application reads and writes its settings, and where it puts its save data
 * folder. A settings store in a temporary folder takes the place of the user's own, and the
 * application object is given that store. The key that the settings live under needs the loaded
 * application strings, so the fixture loads them before anything else. Tests then write through
 * one path, the application, the store or the raw file, and check the result through another.
 * Values that are damaged or out of range must read as if they were missing.
 */
#include "util/AppStrings.h"
#include "app/program/COrvikApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// This is the application key that OpenAppKey returns, followed by the Settings subkey. The store
// uses the whole path as the name of a section in its file.
constexpr const char* kSection = "VARN\\Kavrel Vornet\\1.0\\Settings";

class COrvikAppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadAppStrings());
        m_store = std::make_shared<platform::SettingsStore>(m_temp.Path() / "VARN" / "Kavrel Vornet");
    }

    // Binary mode keeps the line ends as they are on disk, so that the searches see exactly what
    // was written.
    std::string FileText() const {
        std::ifstream in(m_store->FilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFileText(const std::string& text) const {
        // Opening a file for writing does not create its folder, and the store may not have
        // written anything yet.
        std::filesystem::create_directories(m_store->Folder());
        std::ofstream(m_store->FilePath(), std::ios::binary | std::ios::trunc) << text;
    }

    test_support::TempFolder m_temp;
    std::shared_ptr<platform::SettingsStore> m_store;
};

TEST_F(COrvikAppSettingsTest, DefaultsWhenNothingIsStored) {
    COrvikApp app(m_store);
    // The rectangle gets values other than zero first, so the zeros afterwards show that reading
    // without a stored position resets it.
    app.MainWindowRect() = {5, 6, 7, 8};
    app.ReadSettings();
    EXPECT_EQ(app.GetFixWaitValue(), 15);
    EXPECT_EQ(app.GetMessageWaitValue(), 1000);
    EXPECT_EQ(app.MainWindowRect().left, 0);
    EXPECT_EQ(app.MainWindowRect().top, 0);
    EXPECT_EQ(app.OpenAppKey(), "VARN\\Kavrel Vornet\\1.0");
}

TEST_F(COrvikAppSettingsTest, WriteThenReadGivesTheSameValues) {
    {
        COrvikApp app(m_store);
        app.MainWindowRect() = {10, 20, 1300, 760};
        app.SetFixWaitValue(30);
        app.SetMessageWaitValue(750);
        app.WriteSettings();
    }
    const std::string text = FileText();
    EXPECT_NE(text.find(std::string("[") + kSection + "]"), std::string::npos);
    EXPECT_NE(text.find("MainWndPos=10,20,1300,760"), std::string::npos);

    // A new object starts without the values set above, so what it reports must have come through
    // the store.
    COrvikApp app(m_store);
    app.ReadSettings();
    EXPECT_EQ(app.MainWindowRect().left, 10);
    EXPECT_EQ(app.MainWindowRect().top, 20);
    EXPECT_EQ(app.MainWindowRect().right, 1300);
    EXPECT_EQ(app.MainWindowRect().bottom, 760);
    EXPECT_EQ(app.GetFixWaitValue(), 30);
    EXPECT_EQ(app.GetMessageWaitValue(), 750);
}

TEST_F(COrvikAppSettingsTest, WindowPositionNeedsAllFourNumbers) {
    // Four numbers must be read in full, or the whole rectangle is zero; "10,20" does not give a
    // left and a top. Spaces before a number are skipped, and anything after the fourth number is
    // ignored. The eleven-digit case does not fit into 32 bits and fails like text that is not a
    // number.
    const struct {
        const char* text;
        SWindowRect rect;
    } cases[] = {
        {"10,20,1300,760", {10, 20, 1300, 760}},
        {"-5, 7, 100 ,9", {0, 0, 0, 0}},  // a space before a comma stops the numbers
        {"-5, 7, 100, 9", {-5, 7, 100, 9}},
        {"1,2,3,4,5", {1, 2, 3, 4}},
        {"10,20", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"garbage", {0, 0, 0, 0}},
        {"1,2,3,x", {0, 0, 0, 0}},
        {"99999999999,1,2,3", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const SWindowRect rect = COrvikApp::ParseWindowRect(c.text);
        EXPECT_EQ(rect.left, c.rect.left) << c.text;
        EXPECT_EQ(rect.top, c.rect.top) << c.text;
        EXPECT_EQ(rect.right, c.rect.right) << c.text;
        EXPECT_EQ(rect.bottom, c.rect.bottom) << c.text;
    }
}

TEST_F(COrvikAppSettingsTest, DamagedFileReadsAsDefaultsAndKeepsTheOtherKeys) {
    WriteFileText(std::string("\x7f\x45LF binary junk\n") +
                  "[Halvane\\Dellmoor\\Sound Setting]\n"
                  "Sound=1\n"
                  "[" + kSection + "]\n"
                  "MainWndPos=10,20\n"
                  "FixWaitValue=fast\n"
                  "MessageWaitValue=500\n"
                  "line without an equals sign\n"
                  "[unterminated section\n");
    COrvikApp app(m_store);
    app.ReadSettings();
    // Each value falls back on its own: the word "fast" gives the default 15 and two numbers give
    // an empty rectangle, while the valid 500 between the damaged lines is still used.
    EXPECT_EQ(app.GetFixWaitValue(), 15);
    EXPECT_EQ(app.GetMessageWaitValue(), 500);
    EXPECT_EQ(app.MainWindowRect().left, 0);

    app.WriteSettings();
    EXPECT_EQ(m_store->ReadInt("Halvane\\Dellmoor\\Sound Setting", "Sound"), 1);
    const std::string text = FileText();
    // Writing replaces the values of known keys and leaves other lines as they were, even those
    // that are not valid entries.
    EXPECT_NE(text.find("\x7f\x45LF binary junk\n"), std::string::npos);
    EXPECT_NE(text.find("line without an equals sign\n"), std::string::npos);
    EXPECT_NE(text.find("FixWaitValue=15\n"), std::string::npos);
    EXPECT_EQ(text.find("fast"), std::string::npos);
}

TEST_F(COrvikAppSettingsTest, WaitValuesOutsideTheirRangeAndOverlongTextsCountAsMissing) {
    const struct {
        const char* stored;
        // Both 0 and 10000 are accepted, so the low end of the range is included. The two largest
        // texts are 2^32 - 1 and 2^31, which must not wrap round into a 32-bit value that looks
        // valid.
        int32_t expected;
    } cases[] = {{"-1", 15}, {"20000", 15}, {"4294967295", 15}, {"2147483648", 15}, {"0", 0}, {"10000", 10000}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_store->WriteString(kSection, "FixWaitValue", c.stored));
        COrvikApp app(m_store);
        app.ReadSettings();
        EXPECT_EQ(app.GetFixWaitValue(), c.expected) << c.stored;
    }

    COrvikApp app(m_store);
    // The text is 11 characters plus 250 spaces, 261 in all, too long for the 256-byte buffer. Cut
    // short it would still parse as a valid position with left 10, so the zero shows that an
    // overlong text is dropped, not shortened.
    ASSERT_TRUE(m_store->WriteString(kSection, "MainWndPos", "10,20,30,40" + std::string(250, ' ')));
    app.ReadSettings();
    EXPECT_EQ(app.MainWindowRect().left, 0);
    char out[256];
    EXPECT_STREQ(app.ReadRegistryString(out, "Settings", "MainWndPos", "fallback"), "fallback");
    // A null fallback gives an empty string, so the result can be used as text without a check.
    EXPECT_STREQ(app.ReadRegistryString(out, "Settings", "Nothing", nullptr), "");
    EXPECT_EQ(app.ReadRegistryInt("Settings", "Nothing", 77), 77);
}

TEST_F(COrvikAppSettingsTest, WithoutTheTitleThereIsNoKey) {
    FreeAppStrings();
    COrvikApp app(m_store);
    EXPECT_EQ(app.OpenAppKey(), "");
    // Without a key the write is refused before it reaches the store, which is why no file exists
    // afterwards. Reads return their fallback.
    EXPECT_FALSE(app.WriteRegistryInt("Settings", "FixWaitValue", 3));
    EXPECT_EQ(app.ReadRegistryInt("Settings", "FixWaitValue", 15), 15);
    EXPECT_FALSE(std::filesystem::exists(m_store->FilePath()));
    // The string table is shared by the whole process, so it is put back before the test ends.
    ASSERT_TRUE(LoadAppStrings());
}

TEST_F(COrvikAppSettingsTest, SaveDataFolderIsMadeUnderDocuments) {
    const std::filesystem::path home = m_temp.Path() / "home";
    std::filesystem::create_directories(home);
    // Both variables are set before the calls that depend on them, so the documents folder and the
    // default store end up inside the temporary folder and not in the real home.
    test_support::ScopedEnvironment homeVariable("HOME", home.string());
    test_support::ScopedEnvironment config("XDG_CONFIG_HOME", (m_temp.Path() / "config").string());

    COrvikApp app(m_store);
    std::string folder = "unchanged";
    ASSERT_TRUE(app.GetSaveDataFolder(folder));
    const std::filesystem::path expected = home / "Documents" / "Halvane" / "Dellmoor" / "Savedata";
    // The path is returned with a slash at its end, so a file name can be added directly.
    EXPECT_EQ(folder, expected.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(expected));

    // A second call finds the folders there and gives the same path.
    std::string again;
    ASSERT_TRUE(app.GetSaveDataFolder(again));
    EXPECT_EQ(again, folder);

    // The default store lies under the XDG config home.
    COrvikApp defaultApp;
    EXPECT_EQ(defaultApp.GetSettingsStore().Folder(), m_temp.Path() / "config" / "VARN" / "Kavrel Vornet");
}

}  // namespace
