/*
 * Tests how settings are kept, from text to folders. IniDocument parses and writes the text
 * without losing lines it cannot interpret, SettingsStore reads and changes values in a file
 * through it, and the folder functions decide where such files belong. Failures show as an empty
 * optional from a read or false from a write, and a failed write must leave what is on disk alone.
 */
#include "platform/settings/IniDocument.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/UserFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using platform::IniDocument;
using platform::SettingsStore;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, since a stream does not create them, and replaces any earlier
// content.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

TEST(IniDocumentTest, KeepsWhatItDoesNotUnderstand) {
    const std::string text =
        "; a comment\n"
        "stray line before any section\n"
        "[A\\B]\n"
        "One=1\n"
        "garbage without equals\n"
        "\x01\x02\xff binary\n"
        "[Other]\n"
        "Two = two with spaces \n";
    IniDocument document = IniDocument::Parse(text);
    EXPECT_EQ(document.Get("A\\B", "One"), "1");
    // The blank before '=' is not part of the name, while the blanks around the value are kept,
    // because trimming them would change what was stored.
    EXPECT_EQ(document.Get("Other", "Two"), " two with spaces ");
    EXPECT_FALSE(document.Get("A\\B", "garbage without equals"));
    EXPECT_FALSE(document.Get("", "stray line before any section"));
    // Without changes, the text comes back byte for byte, including the stray lines, the comment
    // and the binary bytes.
    EXPECT_EQ(document.Serialize(), text);

    // A new value goes into its own section; the rest stays.
    ASSERT_TRUE(document.Set("A\\B", "Three", "3"));
    ASSERT_TRUE(document.Set("New", "Four", "4"));
    // Replaces the value in place of the earlier one. Parsing the written text again below shows
    // that the changes are in the text and not just in memory.
    ASSERT_TRUE(document.Set("A\\B", "One", "one"));
    const IniDocument again = IniDocument::Parse(document.Serialize());
    EXPECT_EQ(again.Get("A\\B", "One"), "one");
    EXPECT_EQ(again.Get("A\\B", "Three"), "3");
    EXPECT_EQ(again.Get("New", "Four"), "4");
    EXPECT_EQ(again.Get("Other", "Two"), " two with spaces ");
    EXPECT_NE(document.Serialize().find("\x01\x02\xff binary\n"), std::string::npos);
    // The new name must stand before the next header, or it would be read back as part of [Other].
    EXPECT_LT(document.Serialize().find("Three=3"), document.Serialize().find("[Other]"));
}

// Refuses text that would read back as something else. A line break in a value would start a new
// line, the name a=b would come back as name a with value b=x, and a name opening with '[' looks
// like a section header.
TEST(IniDocumentTest, RefusesWhatItCannotStore) {
    IniDocument document;
    EXPECT_FALSE(document.Set("S", "Name", "two\nlines"));
    // The length is given because a string built from the literal alone would stop at the NUL.
    EXPECT_FALSE(document.Set("S", "Name", std::string("nul\0inside", 10)));
    EXPECT_FALSE(document.Set("S", "a=b", "x"));
    EXPECT_FALSE(document.Set("S", "[x", "x"));
    EXPECT_FALSE(document.Set("S", "", "x"));
    EXPECT_FALSE(document.Set("", "Name", "x"));
    EXPECT_FALSE(document.Set("S]", "Name", "x"));
    // An empty value is allowed and is not the same as a missing one: Get returns an empty string,
    // not nothing.
    EXPECT_TRUE(document.Set("S", "Name", ""));
    EXPECT_EQ(document.Get("S", "Name"), "");
}

// The entire text must be a decimal number, with an optional sign and no blanks or suffix. Numbers
// from 2147483648 to 4294967295 are taken as unsigned 32 bit values and wrap, so 4294967295 gives
// -1, while 4294967296 no longer fits. The longest case does not fit 64 bits either and must be
// refused, not cut down.
TEST(SettingsStoreTest, ParseIntAcceptsOnlyWhole32BitNumbers) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"15", 15},           {"-1", -1},        {"+7", 7},         {"0", 0},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"4294967295", -1},
        {"4294967296", std::nullopt}, {"-2147483649", std::nullopt}, {"", std::nullopt},
        {"15ms", std::nullopt}, {" 15", std::nullopt}, {"0x10", std::nullopt}, {"1.5", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsStore::ParseInt(c.text), c.value) << c.text;
}

TEST(SettingsStoreTest, RoundTripAndAtomicReplacement) {
    test_support::TempFolder temp;
    // Neither folder level exists yet, so reads find nothing at first and the first write has to
    // make the folders.
    SettingsStore store(temp.Path() / "VARN" / "Product");
    EXPECT_FALSE(store.ReadString("S", "Missing"));
    EXPECT_FALSE(store.ReadInt("S", "Missing"));

    ASSERT_TRUE(store.WriteInt("VARN\\P\\1.0\\Settings", "FixWaitValue", 30));
    ASSERT_TRUE(store.WriteString("VARN\\P\\1.0\\Settings", "MainWndPos", "1,2,3,4"));
    ASSERT_TRUE(store.WriteInt("Halvane\\Dellmoor\\Sound Setting", "Sound", 1));
    EXPECT_EQ(store.ReadInt("VARN\\P\\1.0\\Settings", "FixWaitValue"), 30);
    EXPECT_EQ(store.ReadString("VARN\\P\\1.0\\Settings", "MainWndPos"), "1,2,3,4");
    EXPECT_EQ(store.ReadInt("Halvane\\Dellmoor\\Sound Setting", "Sound"), 1);
    EXPECT_FALSE(store.ReadInt("VARN\\P\\1.0\\Settings", "MainWndPos"));  // not a number

    // A value that cannot be stored leaves the file as it was, and no temporary file stays behind.
    const std::string before = ReadFile(store.FilePath());
    EXPECT_FALSE(store.WriteString("S", "Bad", "line\nbreak"));
    EXPECT_EQ(ReadFile(store.FilePath()), before);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(store.Folder())) {
        (void)entry;
        ++files;
    }
    // The settings file alone. A leftover temporary file, or a lock file kept beside it, would
    // raise the count.
    EXPECT_EQ(files, 1);
}

TEST(SettingsStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    test_support::TempFolder temp;
    SettingsStore store(temp.Path());
    std::filesystem::create_directories(store.FilePath());  // a folder where the file should be
    EXPECT_FALSE(store.ReadString("S", "Name"));
    // A write has to keep the other values in the file. If an unreadable file were treated as an
    // empty one, writing would wipe them out, so the write is refused.
    EXPECT_FALSE(store.WriteString("S", "Name", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(store.FilePath()));

    // A store without a folder has nowhere to put a file: writes fail and reads find nothing.
    SettingsStore nowhere{std::filesystem::path()};
    EXPECT_FALSE(nowhere.WriteInt("S", "Name", 1));
    EXPECT_FALSE(nowhere.ReadInt("S", "Name"));
}

// Both stores change one file that holds the values of both. Without a shared lock, each could
// read the same old text, and the later write would drop the value the other had just added.
TEST(SettingsStoreTest, TwoThreadsWritingLoseNothing) {
    test_support::TempFolder temp;
    SettingsStore first(temp.Path());
    SettingsStore second(temp.Path());  // a second store over the same file shares the lock
    auto writer = [](SettingsStore& store, const std::string& prefix) {
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(store.WriteInt("Section", prefix + std::to_string(i), i));
    };
    // A thread copies its arguments, so std::ref is needed to hand the writer the store itself.
    std::thread a(writer, std::ref(first), "a");
    std::thread b(writer, std::ref(second), "b");
    a.join();
    b.join();
    // Reading b's values through the first store shows that it picks up what the second wrote, and
    // all 80 values must be there.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(first.ReadInt("Section", "a" + std::to_string(i)), i);
        EXPECT_EQ(first.ReadInt("Section", "b" + std::to_string(i)), i);
    }
}

TEST(UserFoldersTest, ConfigAndDocumentsFollowTheXdgSettings) {
    test_support::TempFolder temp;
    const std::filesystem::path home = temp.Path() / "home";
    std::filesystem::create_directories(home);
    test_support::ScopedEnvironment homeVariable("HOME", home.string());
    {
        test_support::ScopedEnvironment config("XDG_CONFIG_HOME", (temp.Path() / "config").string());
        EXPECT_EQ(platform::GetConfigHome(), temp.Path() / "config");
        EXPECT_EQ(SettingsStore::DefaultFolder("VARN", "Kavrel Vornet"), temp.Path() / "config" / "VARN" / "Kavrel Vornet");

        // No user-dirs file: <home>/Documents, made on request.
        EXPECT_EQ(platform::GetDocumentsFolder(false), home / "Documents");
        // Asking with false names the folder without creating it.
        EXPECT_FALSE(std::filesystem::exists(home / "Documents"));
        EXPECT_EQ(platform::GetDocumentsFolder(true), home / "Documents");
        EXPECT_TRUE(std::filesystem::is_directory(home / "Documents"));

        // Accepted values are quoted and either absolute or start with $HOME and a slash; blanks
        // before the name do not matter. A relative path, a missing quote, the longer name $HOMEX
        // and a commented line all fall back to Documents in the home folder.
        const struct {
            const char* line;
            std::filesystem::path expected;
        } cases[] = {
            {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", home / "Dokumente"},
            {"  XDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs"},
            {"XDG_DOCUMENTS_DIR=\"relative/path\"", home / "Documents"},
            {"XDG_DOCUMENTS_DIR=$HOME/unquoted", home / "Documents"},
            {"XDG_DOCUMENTS_DIR=\"$HOMEX/odd\"", home / "Documents"},
            {"# XDG_DOCUMENTS_DIR=\"/commented\"", home / "Documents"},
        };
        for (const auto& c : cases) {
            // The desktop entry comes first so that the search has to pass over a line for another
            // folder.
            WriteFile(temp.Path() / "config" / "user-dirs.dirs", std::string("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") + c.line + "\n");
            EXPECT_EQ(platform::GetDocumentsFolder(false), c.expected) << c.line;
        }
    }
    {
        // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
        test_support::ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
        EXPECT_EQ(platform::GetConfigHome(), home / ".config");
    }
}

}  // namespace
