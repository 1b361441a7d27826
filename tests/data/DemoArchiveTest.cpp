// The demo data set's resource archive as the build writes it beside the executable, read back through the
// archive reader and handed to the loaders the program gives each resource to: the font set, the layout
// shader file, the message table and the layouts.
#include "runtime/CAppHeapManager.h"
#include "util/MessageTable.h"
#include "data/ArchiveMemory.h"
#include "data/IArchiveContentSource.h"
#include "data/ResourceArchive.h"
#include "data/SArchiveEntry.h"
#include "engine/font/CFontset.h"
#include "engine/shader/CShaderFile.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutFileReader.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/ArchiveManifest.h"
#include "tools/lib/LayoutDescription.h"
#include "tools/lib/LayoutDumper.h"
#include "tools/lib/MessageFileWriter.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using kvtools::ArchiveManifestEntry;

// Where the program loads these from (the layout of slot n is resource 279 + n, slots 0 to 172).
constexpr uint32_t kFontSet = 132;
constexpr uint32_t kLayoutShader = 133;
constexpr uint32_t kMessageFile = 135;
constexpr uint32_t kFirstLayout = 279;
constexpr uint32_t kLastLayout = 279 + 172;
// The curve attribute that shows or hides a pane.
constexpr int8_t kVisibilityAttribute = 54;

Bytes ReadFile(const std::string& path) {
    Bytes bytes;
    EXPECT_TRUE(kvtools::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

class DemoArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Bytes manifest = ReadFile(KV_DEMO_ARCHIVE_MANIFEST);
        m_manifest = kvtools::ParseArchiveManifest(std::string(manifest.begin(), manifest.end()));
        ASSERT_TRUE(InitResourceArchive(KV_DEMO_ARCHIVE_DIR)) << "no archive in " << KV_DEMO_ARCHIVE_DIR;
    }
    void TearDown() override { ShutdownResourceArchive(); }

    // The whole resource through the reader; empty when it cannot be read.
    static Bytes Load(uint32_t index) {
        std::unique_ptr<uint8_t, void (*)(void*)> loaded(
            static_cast<uint8_t*>(LoadArchiveResource(index, nullptr, 0, 0, nullptr)), &FreeArchiveResource);
        if (!loaded)
            return {};
        return Bytes(loaded.get(), loaded.get() + GetArchiveResourceSize(index));
    }
    static std::string BuiltFile(const ArchiveManifestEntry& entry) {
        return std::string(KV_DEMO_FILES_DIR) + "/" + entry.file;
    }

    std::vector<ArchiveManifestEntry> m_manifest;
};

// Every listed resource is in the archive with the bytes of the file it was built from, stored as the list
// says, below the indices that content files serve; nothing else is in the archive.
TEST_F(DemoArchiveTest, ListedResourcesReadBackAsBuilt) {
    Bytes index = ReadFile(std::string(KV_DEMO_ARCHIVE_DIR) + "/LINKDATA.IDX");
    ASSERT_EQ(index.size(), ARCHIVE_INDEX_SIZE);
    std::vector<SArchiveEntry> entries(ARCHIVE_ENTRY_COUNT);
    ASSERT_TRUE(ParseArchiveIndex(index.data(), index.size(), entries.data()));

    std::vector<bool> listed(ARCHIVE_ENTRY_COUNT, false);
    for (const ArchiveManifestEntry& entry : m_manifest) {
        SCOPED_TRACE("resource " + std::to_string(entry.index) + " (" + entry.file + ")");
        listed[entry.index] = true;
        EXPECT_LT(entry.index, IArchiveContentSource::FIRST_CONTENT_INDEX);
        const Bytes built = ReadFile(BuiltFile(entry));
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(GetArchiveResourceSize(entry.index), built.size());
        EXPECT_TRUE(Load(entry.index) == built);
        EXPECT_EQ(entries[entry.index].compressed != 0, entry.blockSize != 0);
    }
    for (uint32_t i = 0; i < ARCHIVE_ENTRY_COUNT; ++i)
        EXPECT_EQ(entries[i].size != 0, listed[i]) << "resource " << i;
    for (uint32_t required : {kFontSet, kLayoutShader, kMessageFile})
        EXPECT_TRUE(listed[required]) << "resource " << required << " is not in the demo archive";
}

// The program opens the archive in its own folder; the test programs are built into that folder too.
TEST_F(DemoArchiveTest, ArchiveLiesBesideTheExecutable) {
    ShutdownResourceArchive();
    ASSERT_TRUE(InitResourceArchive());
    for (const ArchiveManifestEntry& entry : m_manifest)
        EXPECT_EQ(GetArchiveResourceSize(entry.index), std::filesystem::file_size(BuiltFile(entry))) << entry.file;
}

TEST_F(DemoArchiveTest, FontSetLoads) {
    const Bytes bytes = Load(kFontSet);
    ASSERT_FALSE(bytes.empty());
    test_support::ScopedEngineSystem system(static_cast<uint32_t>(bytes.size()) + (8u << 20));
    ASSERT_NE(system.get(), nullptr);
    plume::CFontset* fontset =
        plume::CFontset::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), system.allocator());
    ASSERT_NE(fontset, nullptr);
    EXPECT_EQ(fontset->GetFileSize(), bytes.size());
    // Two sizes of text; a palette for each of the panes' 31 colour codes (white, black, then white again).
    EXPECT_EQ(fontset->GetStyleCount(), 2u);
    EXPECT_NE(fontset->GetStyleBlock(0), nullptr);
    EXPECT_NE(fontset->GetStyleBlock(1), nullptr);
    EXPECT_EQ(fontset->GetPaletteCount(), 31u);
    fontset->Release();
}

// The layout renderer picks the technique by the number of texture layers (selector E, 0 to 3); each must
// lead to a vertex and a pixel program.
TEST_F(DemoArchiveTest, LayoutShaderLoads) {
    const Bytes bytes = Load(kLayoutShader);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "LHSP");
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    plume::CShaderFile* file = plume::CShaderFile::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                                  system.allocator(), system.allocator());
    ASSERT_NE(file, nullptr);
    for (uint32_t layers = 0; layers < 4; ++layers) {
        SCOPED_TRACE("layers " + std::to_string(layers));
        plume::S_SHADER_SELECTOR_E key{};
        key.n = layers;
        bool exact = false;
        const int32_t e = file->SearchSelectorE(key, &exact);
        ASSERT_GE(e, 0);
        const plume::S_SHADER_TECHNIQUE_ENTRY* technique =
            file->TechniqueEntry(0, 0, 0, 0, static_cast<uint32_t>(e), 0, 0);
        ASSERT_NE(technique, nullptr);
        uint32_t size = 0;
        EXPECT_NE(file->ProgramBytes(false, static_cast<uint32_t>(technique->vertexShader), &size), nullptr);
        EXPECT_NE(file->ProgramBytes(true, static_cast<uint32_t>(technique->pixelShader), &size), nullptr);
    }
    file->Release();
}

// Every line of the message table reads as the source texts give it: the screens' lines and the lines the
// demo world's description gives.
TEST_F(DemoArchiveTest, MessageTableHoldsTheSourceTexts) {
    const Bytes file = Load(kMessageFile);
    ASSERT_FALSE(file.empty());
    const Bytes screens = ReadFile(std::string(KV_ASSETS_DIR) + "/messages.txt");
    const Bytes world = ReadFile(std::string(KV_DEMO_FILES_DIR) + "/world_messages.txt");
    const std::vector<std::string> expected = kvtools::ParseMessageSource(
        std::string(screens.begin(), screens.end()) + "\n" + std::string(world.begin(), world.end()));

    constexpr uint32_t kHeapBytes = 4u << 20;
    struct AlignedDelete {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], AlignedDelete> region(new (std::align_val_t{16}) uint8_t[kHeapBytes]);
    CAppHeap& heap = GetAppHeapManager()->GetGameHeap();
    heap.Init(region.get(), kHeapBytes);
    ASSERT_TRUE(LoadMessageTable(file.data(), static_cast<uint32_t>(file.size())));
    uint32_t texts = 0;
    for (uint32_t id = 0; id < kMessageLineCount; ++id) {
        EXPECT_EQ(GetMessageText(id), expected[id]) << "line " << id;
        texts += expected[id].empty() ? 0 : 1;
    }
    EXPECT_GT(texts, 0u);
    FreeMessageTable();
    heap.Init(nullptr, 0);
}

// Each layout loads through the layout reader as the layout its description in assets/layouts gives, at
// the resource of a screen slot.
TEST_F(DemoArchiveTest, LayoutsLoadAsDescribed) {
    test_support::ScopedEngineSystem system(16u << 20);
    ASSERT_NE(system.get(), nullptr);
    plume::IMemoryAllocator* allocator = system.allocator();
    uint32_t layouts = 0;
    for (const ArchiveManifestEntry& entry : m_manifest) {
        if (!entry.file.starts_with("layouts/"))
            continue;
        SCOPED_TRACE(entry.file);
        ++layouts;
        EXPECT_GE(entry.index, kFirstLayout);
        EXPECT_LE(entry.index, kLastLayout);
        const Bytes bytes = Load(entry.index);
        ASSERT_FALSE(bytes.empty());

        // Without a graphics device, text boxes load without render targets.
        plume::scl::CLayoutFileReader reader(allocator, nullptr, 0);
        ASSERT_TRUE(reader.ReadHeader(bytes.data(), bytes.size()));
        plume::scl::CLayout* layout = reader.CreateLayout(0, 0, 0, 0);
        ASSERT_NE(layout, nullptr) << "reader result " << reader.GetResult();
        const tools::LayoutDesc loaded = tools::DescribeLayout(*layout, reader.GetVersion());
        layout->ReleaseRef();

        const std::string stem = std::filesystem::path(entry.file).stem().string();
        const Bytes source = ReadFile(std::string(KV_ASSETS_DIR) + "/layouts/" + stem + ".layout");
        tools::LayoutDesc expected;
        std::string error;
        ASSERT_TRUE(tools::ParseLayoutDescription(std::string(source.begin(), source.end()), &expected, &error))
            << error;
        ASSERT_TRUE(tools::NormaliseLayoutDescription(&expected, reader.GetVersion(), &error)) << error;
        // A new layout has been animated at time 0, so a pane that a visibility curve drives shows what the
        // curve gives rather than its own flag.
        ASSERT_EQ(loaded.panes.size(), expected.panes.size());
        for (const tools::CurveDesc& curve : expected.curves) {
            const int32_t pane = tools::ResolvePane(expected, curve.pane);
            if (curve.attribute == kVisibilityAttribute && pane >= 0)
                expected.panes[static_cast<size_t>(pane)].visible = loaded.panes[static_cast<size_t>(pane)].visible;
        }
        EXPECT_EQ(tools::FormatLayoutDescription(loaded), tools::FormatLayoutDescription(expected));
    }
    EXPECT_GT(layouts, 0u) << "the demo archive holds no layout";
    EXPECT_EQ(allocator->GetUsedSizeByTag(plume::USAGE_TAG_LAYOUT), 0u) << "layout memory left behind";
}

}  // namespace
