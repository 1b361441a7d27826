/*
 * Writes content bundles into a temporary RES folder, lets the registry scan them and checks what
 * each pack leaves behind: a present record, a source mark for its archive index, and titles,
 * faces or categories in the tables the registry was given. Later lookups and archive reads are
 * then redirected by those marks. The fixture tests call the registry directly, while the last two
 * drive the process-wide registry through its scan worker, which must be started, woken and
 * stopped in that order. Layout reloads are held back until the main thread asks for them.
 */
#include "app/util/AppTypes.h"
#include "app/program/CStartupDLCFrame.h"
#include "data/ArchiveMemory.h"
#include "data/CBgmTitleTable.h"
#include "data/CContentRegistry.h"
#include "data/CFaceCatalog.h"
#include "data/CProgramContentScan.h"
#include "data/ResourceArchive.h"
#include "platform/base/DebugOutput.h"
#include "support/ScopedEngineSystem.h"
#include "support/TempFolder.h"
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/ContentBundleWriter.h"
#include "tools/lib/ResourcePackWriter.h"
#include "tools/lib/XlTableWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using kvtools::BuildContentPack;
using kvtools::ContentPackSpec;

// Stores the low byte first and does no bounds check, so four bytes from at must already exist in
// out.
void PutLe32(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The registry keeps working on the catalogue and title table it is built with, so both are
// declared before it and are destroyed after it. SetUp gives it a base folder, numbered records
// and a source table before a test scans; without the table a scan registers nothing.
class ContentBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtools::XlTableWriter builtIn({0, 0});
        builtIn.AddRow({std::string("Dawn"), std::string("Title")});
        const Bytes table = builtIn.Build();
        titles.LoadFromTable(table.data(), table.size());
        std::filesystem::create_directories(Res());
        registry.SetBaseFolder(folder.Path().string());
        registry.NumberRecords();
        ASSERT_TRUE(registry.AllocateSourceTable());
        previousSink = platform::SetDebugOutputSink([this](std::string_view text) { log += text; });
    }
    // The sink's lambda writes to this fixture's log, so it has to be replaced before the fixture
    // is destroyed.
    void TearDown() override { platform::SetDebugOutputSink(previousSink); }

    std::filesystem::path Res() const { return folder.Path() / "RES"; }
    void WriteBundle(uint32_t number, const std::vector<Bytes>& packs) {
        ASSERT_TRUE(kvtools::WriteWholeFile((Res() / kvtools::BundleFileName(number)).string(),
                                            kvtools::BuildContentBundle(packs)));
    }

    test_support::TempFolder folder;
    CFaceCatalog catalog;
    CBgmTitleTable titles;
    CContentRegistry registry{catalog, titles};
    platform::DebugOutputSink previousSink;
    std::string log;
};

// The expected numbers follow fixed offsets. Music n has content id n + 20135 and archive index n
// + 409, so 70 gives 20205 and 479. Scenario n has n + 21073 and n + 1347, so 130 gives 21203 and
// 1477.
TEST_F(ContentBundleTest, GeneratedBundleRegistersMusicScenarioFacesAndTheirRedirects) {
    kvtools::ContentFaceRow face{1234, 2, 40, 1604 + 11, "\x88\xA4", "\xB1\xB2"};
    WriteBundle(1, {BuildContentPack(kvtools::MusicContent(70, "Rain", "Night")),
                    BuildContentPack(kvtools::ScenarioContent(130)),
                    BuildContentPack(kvtools::CategoryContent(20001, 40, "Heroes")),
                    BuildContentPack(kvtools::FaceContent(12, {face}, 1604 + 11))});
    const Bytes music(3000, 0x4D);
    ASSERT_TRUE(kvtools::WriteWholeFile((Res() / kvtools::BundleContentFileName(479)).string(), music));

    registry.Scan();
    EXPECT_TRUE(registry.IsPresent(20205));
    EXPECT_TRUE(registry.IsPresent(21203));
    EXPECT_TRUE(registry.IsPresent(20001));
    EXPECT_TRUE(registry.IsPresent(12));
    EXPECT_FALSE(registry.IsPresent(20206));
    EXPECT_FALSE(registry.IsPresent(CONTENT_ID_COUNT));
    // The word packs the record's own number, a field of value 1 starting at bit 22 and two flags;
    // comparing it whole also catches stray bits.
    EXPECT_EQ(registry.GetRecordWord(20205), 20205u | (1u << 22) | CContentRegistry::REGISTERED_BIT | CContentRegistry::PRESENT_BIT);

    uint32_t id = 0;
    uint32_t resource = 0;
    GetBgmContentId(70, &id, &resource, &registry);
    EXPECT_EQ(id, 20205u);
    EXPECT_EQ(resource, 479u);
    GetBgmContentId(71, &id, &resource, &registry);
    EXPECT_EQ(resource, 134u);
    // A marker value: for music 65 the call leaves id untouched and sets only the resource, to the
    // same 134 that the unregistered music 71 gets.
    id = 7;
    GetBgmContentId(65, &id, &resource, &registry);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(resource, 134u);
    GetScenarioContentId(130, &id, &resource, &registry);
    EXPECT_EQ(id, 21203u);
    EXPECT_EQ(resource, 1477u);
    GetScenarioContentId(131, &id, &resource, &registry);
    EXPECT_EQ(resource, 150u);
    EXPECT_STREQ(titles.GetTitle(70), "Rain");
    EXPECT_STREQ(titles.GetSubTitle(70), "Night");
    EXPECT_STREQ(titles.GetTitle(0), "Dawn");

    const SFaceCatalogEntry* entry = catalog.GetEntry(1234);
    EXPECT_EQ(entry->picture, 1615);
    EXPECT_EQ(entry->value, 2);
    EXPECT_EQ(entry->category, 40u);
    EXPECT_STREQ(entry->GetNameBlock(), "\x88\xA4");
    EXPECT_TRUE(catalog.IsCategoryUsed(40));
    EXPECT_STREQ(catalog.GetCategoryName(40), "Heroes");
    EXPECT_EQ(entry->GetResourceId(&registry), 1615);

    // Listed indices come from RES, every other one from 475 on from data/dlc/data, lower ones never.
    const std::string base = folder.Path().string();
    std::string path;
    // File numbers count from index 475: 479 is file 4, 1477 is file 1002 and 480 is file 5. Index
    // 474 lies just below the range, so it has no content file.
    ASSERT_TRUE(registry.GetContentFilePath(479, path));
    EXPECT_EQ(path, base + "/RES/D00004J.bin");
    ASSERT_TRUE(registry.GetContentFilePath(1477, path));
    EXPECT_EQ(path, base + "/RES/D01002J.bin");
    ASSERT_TRUE(registry.GetContentFilePath(480, path));
    EXPECT_EQ(path, base + "/data/dlc/data/00005.bin");
    EXPECT_FALSE(registry.GetContentFilePath(474, path));
    // Eight bytes cannot hold the path, and the call must fail instead of handing back a shortened
    // one.
    char small[8];
    EXPECT_FALSE(registry.BuildContentFilePath(479, small, sizeof(small)));

    // Through the archive: the music's index is read from its content file.
    kvtools::ArchiveWriter writer;
    // The archive itself holds only resource 134, so the 3000 bytes read for 479 can come only
    // from the content file.
    writer.AddStored(134, Bytes(10, 1));
    ASSERT_TRUE(writer.WriteFiles(base));
    ASSERT_TRUE(InitResourceArchive(base));
    SetArchiveContentSource(&registry);
    void* read = LoadArchiveResource(479, nullptr, 0, 0, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GetArchiveResourceSize(479), music.size());
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(read), static_cast<uint8_t*>(read) + music.size()), music);
    FreeArchiveResource(read);
    EXPECT_EQ(LoadArchiveResource(1477, nullptr, 0, 0, nullptr), nullptr);  // no scenario file was written
    // The archive refers to the fixture's registry, so the link is cut before the registry is
    // destroyed.
    SetArchiveContentSource(nullptr);
    ShutdownResourceArchive();
}

TEST_F(ContentBundleTest, MalformedPacksAreSkippedWithALogLineAndTheRestIsRead) {
    const Bytes good = BuildContentPack(kvtools::ScenarioContent(140));
    // Lays out one record: content id, index count, then eight bytes per index with the value in
    // the first four. The count is written as given and may disagree with the values: a count of 3
    // with one value claims 32 bytes in a 16-byte record.
    auto withRecord = [](uint32_t contentId, uint32_t listed, std::vector<uint32_t> values) {
        Bytes record(8 + values.size() * 8, 0);
        PutLe32(record, 0, contentId);
        PutLe32(record, 4, listed);
        for (size_t k = 0; k < values.size(); ++k)
            PutLe32(record, 8 + k * 8, values[k]);
        return kvtools::WriteResourcePack({record});
    };
    std::vector<uint32_t> many(41, 3);
    struct Case {
        const char* name;
        Bytes pack;
    } cases[] = {
        {"unknown content id", withRecord(21329, 0, {})},
        {"more than 40 indices", withRecord(21210, 41, many)},
        {"index past the archive", withRecord(21211, 1, {65000})},
        {"count beyond its record", withRecord(21212, 3, {1})},
        {"record cut short", kvtools::WriteResourcePack({Bytes(5, 0)})},
        {"no record", kvtools::WriteResourcePack({})},
        {"not a pack", Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A record that is already registered is skipped, so reusing one registry would make the
        // good pack count only in the first case. The bad pack comes first in the bundle, which
        // shows that reading carries on after it.
        CContentRegistry fresh(catalog, titles);
        fresh.NumberRecords();
        ASSERT_TRUE(fresh.AllocateSourceTable());
        const Bytes bundle = kvtools::BuildContentBundle({c.pack, good});
        EXPECT_EQ(fresh.ParseContentBundle(bundle.data(), bundle.size(), 1), 1u);
        EXPECT_TRUE(fresh.IsPresent(21213));
        EXPECT_NE(log.find("CheckBundle"), std::string::npos);
        for (uint32_t id : {21210u, 21211u, 21212u})
            EXPECT_FALSE(fresh.IsPresent(id));
        EXPECT_EQ(fresh.GetSourceByte(475 + 3), CContentRegistry::SOURCE_DEFAULT);
    }

    // A bundle whose own table claims more packs than it holds, or points outside itself.
    Bytes bundle = kvtools::BuildContentBundle({good});
    PutLe32(bundle, 0, 0xFFFFFFFF);
    log.clear();
    EXPECT_EQ(registry.ParseContentBundle(bundle.data(), bundle.size(), 1), 1u);
    EXPECT_NE(log.find("CheckBundle"), std::string::npos);
    Bytes outside = kvtools::BuildContentBundle({good, good});
    // Bytes 4 to 7 locate the first pack, so only that one is lost. The second is still readable
    // but adds nothing, because the parse above registered the same scenario; without that earlier
    // call the result would be 1.
    PutLe32(outside, 4, 0x7FFFFFF0);
    EXPECT_EQ(registry.ParseContentBundle(outside.data(), outside.size(), 1), 0u);  // 140 is already registered
    EXPECT_EQ(registry.ParseContentBundle(nullptr, 0, 1), 0u);
}

TEST_F(ContentBundleTest, PayloadsOutsideTheCatalogueAreBounded) {
    // Category 255 (one past the flags) stays unmarked and unnamed while 254 is the last one named; a face
    // row past the catalogue and a face category of 255 or more are no category; the content ids still
    // register.
    kvtools::ContentFaceRow outside{40000, 0, 3, 131, "x", "x"};
    kvtools::ContentFaceRow noCategory{77, 0, 255, 131, "y", "y"};
    // Read as a signed number this category is negative and would slip under an upper bound, so
    // the check has to be unsigned. It is stored as 255, the value for no category.
    kvtools::ContentFaceRow bigCategory{78, 0, 0x80000000u, 131, "z", "z"};
    WriteBundle(2, {BuildContentPack(kvtools::CategoryContent(20002, 255, "Past")),
                    BuildContentPack(kvtools::CategoryContent(20003, 254, "Last")),
                    BuildContentPack(kvtools::FaceContent(5, {outside, noCategory, bigCategory}, 0))});
    // A face pack whose count claims four billion tables: only the one its table holds is read.
    kvtools::XlTableWriter row({1, 4, 4, 1, 0, 0});
    row.AddRow({90u, 0u, 7u, 131u, std::string("w"), std::string("w")});
    // The payload nests two packs: the outer one holds a pack of tables, and the inner count, its
    // first four bytes, is the one overwritten.
    Bytes tables = kvtools::WriteResourcePack({row.Build()});
    PutLe32(tables, 0, 0xFFFFFFFF);
    ContentPackSpec counted;
    counted.contentId = 6;
    counted.payload2 = kvtools::WriteResourcePack({tables});
    WriteBundle(3, {BuildContentPack(counted)});
    registry.Scan();
    EXPECT_TRUE(registry.IsPresent(6));
    EXPECT_STREQ(catalog.GetEntry(90)->GetNameBlock(), "w");
    // Face 90 marked category 7 as used; clearing it lets the loop at the end expect no marks
    // below 254. Category 3 is in that range too, so the row past the catalogue must not have
    // marked it.
    catalog.SetCategoryUsed(7, false);
    EXPECT_TRUE(registry.IsPresent(20002));
    EXPECT_TRUE(registry.IsPresent(20003));
    EXPECT_TRUE(registry.IsPresent(5));
    EXPECT_TRUE(catalog.IsCategoryUsed(254));
    EXPECT_STREQ(catalog.GetCategoryName(254), "Last");
    EXPECT_STREQ(catalog.GetCategoryName(255), "");
    EXPECT_EQ(catalog.GetEntry(77)->category, 255u);
    EXPECT_EQ(catalog.GetEntry(78)->category, 255u);
    EXPECT_STREQ(catalog.GetEntry(77)->GetNameBlock(), "y");
    for (uint32_t c = 0; c < FACE_CATEGORY_COUNT - 1; ++c)
        EXPECT_FALSE(catalog.IsCategoryUsed(c)) << c;
}

TEST_F(ContentBundleTest, FirstBundleWinsAndUnusableBundlesAreSkipped) {
    WriteBundle(3, {BuildContentPack(kvtools::MusicContent(80, "First", "a"))});
    WriteBundle(7, {BuildContentPack(kvtools::MusicContent(80, "Second", "b")),
                    BuildContentPack(kvtools::MusicContent(81, "Other", "c"))});
    // Empty, at the size limit, and names that are not bundles.
    std::ofstream(Res() / "00004J.bin").close();
    Bytes huge = kvtools::BuildContentBundle({BuildContentPack(kvtools::MusicContent(82, "Huge", "d"))});
    // The bundle is valid apart from its zero padding, so its size alone gets it refused: a file
    // of exactly the limit is already too large.
    huge.resize(CContentRegistry::BUNDLE_LIMIT, 0);
    ASSERT_TRUE(kvtools::WriteWholeFile((Res() / "00005j.BIN").string(), huge));
    ASSERT_TRUE(kvtools::WriteWholeFile((Res() / "0006J.bin").string(), kvtools::BuildContentBundle(
                                                                               {BuildContentPack(kvtools::MusicContent(83, "Short", "e"))})));
    ASSERT_TRUE(kvtools::WriteWholeFile((Res() / "00000J.bin").string(), kvtools::BuildContentBundle(
                                                                                {BuildContentPack(kvtools::MusicContent(84, "Zero", "f"))})));
    // Listing goes by name alone, so the empty bundle 4 and the oversized 5 still appear. Upper or
    // lower case does not matter, but the name needs five digits and a number above zero. The
    // numbers come back in ascending order, which is why bundle 3 beats 7 for music 80.
    EXPECT_EQ(registry.ListBundleNumbers(), (std::vector<uint32_t>{3, 4, 5, 7}));
    registry.Scan();
    EXPECT_STREQ(titles.GetTitle(80), "First");
    EXPECT_STREQ(titles.GetTitle(81), "Other");
    EXPECT_FALSE(registry.IsPresent(82 + 20135));
    EXPECT_FALSE(registry.IsPresent(83 + 20135));
    EXPECT_FALSE(registry.IsPresent(84 + 20135));
    EXPECT_NE(log.find("00005"), std::string::npos);
    EXPECT_EQ(registry.GetSourceByte(80 + 409), CContentRegistry::SOURCE_BUNDLE);

    // A second scan skips registered records: their indices fall back to the default.
    registry.Scan();
    EXPECT_TRUE(registry.IsPresent(80 + 20135));
    EXPECT_EQ(registry.GetSourceByte(80 + 409), CContentRegistry::SOURCE_DEFAULT);

    // Without a table the scan does nothing.
    CContentRegistry bare(catalog, titles);
    bare.SetBaseFolder(folder.Path().string());
    bare.NumberRecords();
    bare.Scan();
    EXPECT_FALSE(bare.IsPresent(80 + 20135));
    std::string path;
    // Index 500 is within the content range, so the missing table is what makes this fail.
    EXPECT_FALSE(bare.GetContentFilePath(500, path));
}

TEST_F(ContentBundleTest, LayoutReloadWaitsForTheMainThread) {
    int reloads = 0;
    std::thread::id reloadThread;
    registry.SetLayoutReloadHandler([&] {
        ++reloads;
        reloadThread = std::this_thread::get_id();
    });
    ContentPackSpec layouts;
    layouts.contentId = CONTENT_LAYOUT_ARCHIVE;
    layouts.archiveIndices = {1603};
    WriteBundle(1, {BuildContentPack(layouts)});
    std::thread scan([&] { registry.Scan(); });
    // Joining first means the counter can be read without a race, and a reload run by the scan
    // thread would already show.
    scan.join();
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(registry.IsPresent(0));
    EXPECT_EQ(registry.GetSourceByte(1603), CContentRegistry::SOURCE_BUNDLE);
    EXPECT_TRUE(registry.RunMainThreadWork());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(reloadThread, std::this_thread::get_id());
    EXPECT_FALSE(registry.RunMainThreadWork());
}

TEST(ContentScanTest, WorkerScansWhenWokenAndStops) {
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    test_support::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "RES");
    ASSERT_TRUE(kvtools::WriteWholeFile((folder.Path() / "RES" / kvtools::BundleFileName(9)).string(),
                                        kvtools::BuildContentBundle({BuildContentPack(kvtools::ScenarioContent(200))})));
    ASSERT_TRUE(StartContentScan(folder.Path().string()));
    WakeContentScan();
    // This wait relies on the worker counting as busy from the wake until the scan has finished;
    // otherwise the loop could end before the bundle is read.
    while (!IsContentScanIdle())
        std::this_thread::yield();
    EXPECT_TRUE(GetContentRegistry().IsPresent(200 + 21073));
    std::string path;
    EXPECT_TRUE(GetContentRegistry().GetContentFilePath(200 + 1347, path));
    // Stopping drops the source table, so the same path lookup that worked above is refused, and
    // the worker is done with the folder before it is removed.
    StopContentScan();
    EXPECT_FALSE(GetContentRegistry().HasSourceTable());
    EXPECT_FALSE(GetContentRegistry().GetContentFilePath(200 + 1347, path));
}

TEST(ContentScanTest, StartupFrameWaitsForTheProgramScanAndRunsItsLayoutReloadOnTheMainThread) {
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    test_support::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "RES");
    ContentPackSpec layouts;
    layouts.contentId = CONTENT_LAYOUT_ARCHIVE;
    layouts.archiveIndices = {1603};
    ASSERT_TRUE(kvtools::WriteWholeFile((folder.Path() / "RES" / kvtools::BundleFileName(1)).string(),
                                        kvtools::BuildContentBundle({BuildContentPack(layouts)})));
    int reloads = 0;
    std::thread::id reloadThread;
    // The registry outlives this test while the handler refers to its local variables, so the
    // handler is cleared again at the end.
    GetContentRegistry().SetLayoutReloadHandler([&] {
        ++reloads;
        reloadThread = std::this_thread::get_id();
    });
    CProgramContentScan scan;
    EXPECT_FALSE(scan.HasRegistry()) << "not before the scan starts";
    ASSERT_TRUE(StartContentScan(folder.Path().string()));
    EXPECT_TRUE(scan.HasRegistry());

    std::vector<uint32_t> posted;
    CStartupDLCFrame frame(&scan, [&](uint32_t id, int32_t) { posted.push_back(id); }, nullptr);
    frame.OnActivateView(true);
    frame.OnRenderFrame();  // wakes the scan
    while (!scan.IsIdle())
        std::this_thread::yield();
    // Five more frames must post the opening command once, not once per frame. Drawing alone does
    // not run the reload; OnFrame does, and it uses up the pending work, so the direct call
    // afterwards finds none.
    for (int i = 0; i < 5; ++i)
        frame.OnRenderFrame();
    ASSERT_EQ(posted, std::vector<uint32_t>{static_cast<uint32_t>(ID_CMD_OPENING)});
    EXPECT_EQ(reloads, 0) << "the reload waits for the main thread";
    frame.OnFrame();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(reloadThread, std::this_thread::get_id());
    EXPECT_FALSE(scan.RunMainThreadWork()) << "once";

    StopContentScan();
    GetContentRegistry().SetLayoutReloadHandler(nullptr);
    EXPECT_FALSE(scan.HasRegistry());
}

}  // namespace
