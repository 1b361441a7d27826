/*
 * Manifest text goes through the parser into entries, and those entries with a base folder go into
 * an archive writer. The parser is checked on its own first, for the fields it yields and for the
 * line it blames. The last test then compares a writer filled from a manifest with one filled by
 * direct calls, so both routes must give the same index and data bytes.
 */
#include "tools/lib/ArchiveManifest.h"
#include "tools/lib/ArchiveWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kvtools::ArchiveManifestEntry;
using kvtools::ArchiveWriter;
using kvtools::ParseArchiveManifest;

TEST(ArchiveManifestTest, ReadsStoredAndCompressedResources) {
    const auto entries = ParseArchiveManifest(
        "# heading\n"
        "\n"
        "132 zlib 131072 fontset.bin   # trailing comment\n"
        "  133\tstored\tlayout_shader.lhsp\r\n"
        "65474 stored layouts/deep/last.lcsp\n"
        "0 zlib 1048576 a..b");  // no newline at the end; ".." inside a name is only a name
    ASSERT_EQ(entries.size(), 4u);
    // A stored entry has no block size in the text and is reported with 0.
    const struct {
        uint32_t index, blockSize, line;
        const char* file;
    } expected[] = {
        {132, 131072, 3, "fontset.bin"},
        {133, 0, 4, "layout_shader.lhsp"},
        {65474, 0, 5, "layouts/deep/last.lcsp"},
        {0, 1048576, 6, "a..b"},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].index, expected[i].index) << i;
        EXPECT_EQ(entries[i].blockSize, expected[i].blockSize) << i;
        EXPECT_EQ(entries[i].line, expected[i].line) << i;
        EXPECT_EQ(entries[i].file, expected[i].file) << i;
    }
}

TEST(ArchiveManifestTest, RefusesMalformedLinesNamingThem) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"unknown storage", "1 packed file"},
        {"stored with a block size", "1 stored 4096 file"},
        {"zlib without a block size", "1 zlib file"},
        {"no file", "1 stored"},
        {"index not a number", "x1 stored file"},
        {"negative index", "-1 stored file"},
        {"index past the archive", "65475 stored file"},
        {"index given twice", "2 zlib 64 again"},
        {"block size 0", "1 zlib 0 file"},
        {"block size over 1 MiB", "1 zlib 1048577 file"},
        {"block size not a number", "1 zlib 4k file"},
        {"absolute file", "1 stored /etc/passwd"},
        {"file leaving the folder", "1 stored ../outside"},
        {"file leaving the folder further in", "1 stored layouts/../../outside"},
        {"file that is only ..", "1 stored .."},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("# ok\n2 stored fine\n") + c.text;
        try {
            ParseArchiveManifest(text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(ArchiveManifestTest, AddsTheFilesFromTheFolder) {
    test_support::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "sub");
    const std::vector<uint8_t> first(3000, 'a');
    const std::vector<uint8_t> second = {1, 2, 3};
    ASSERT_TRUE(kvtools::WriteWholeFile((folder.Path() / "first.bin").string(), first));
    ASSERT_TRUE(kvtools::WriteWholeFile((folder.Path() / "sub/second.bin").string(), second));

    ArchiveWriter fromManifest;
    kvtools::AddManifestEntries(fromManifest, ParseArchiveManifest("5 zlib 1024 first.bin\n9 stored sub/second.bin\n"),
                                folder.Path().string());
    ArchiveWriter direct;
    direct.AddCompressed(5, first, 1024);
    direct.AddStored(9, second);
    EXPECT_TRUE(fromManifest.BuildIndex() == direct.BuildIndex());
    EXPECT_TRUE(fromManifest.GetData() == direct.GetData());

    // A missing file, an empty one, or one the writer refuses names the file.
    ASSERT_TRUE(kvtools::WriteWholeFile((folder.Path() / "empty.bin").string(), {}));
    // All three manifests must pass the parser, whose std::invalid_argument is not a
    // std::runtime_error and would escape the catch below. Block size 1 is valid as text, but it
    // cuts the 3000 bytes of first.bin into 3000 blocks, more than the writer takes.
    for (const char* manifest : {"1 stored missing.bin", "1 stored empty.bin", "1 zlib 1 first.bin"}) {
        ArchiveWriter writer;
        try {
            kvtools::AddManifestEntries(writer, ParseArchiveManifest(manifest), folder.Path().string());
            ADD_FAILURE() << manifest << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(".bin"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
