/*
 * Checks the reader of binary layout files against the text descriptions they are compiled from.
 * Descriptions are written as versions 24 to 31 and loaded, and the layout is compared with the
 * description, either pane by pane or through a dump back to text. Patched files, and descriptions
 * written with validation switched off, must be refused with an exact result code. The remaining
 * tests cover capacities from header and caller, unexpected chunks, render targets of text boxes
 * and curves that the reader skips.
 */
#include "LayoutFileTestSupport.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutFileReader.h"
#include "engine/scl/CPicturePane.h"
#include "engine/scl/CTextBoxPane.h"
#include "engine/scl/CWindowPane.h"
#include "tools/lib/LayoutDumper.h"
#include "tools/lib/LcspWriter.h"

using namespace plume::scl;

namespace {

class LayoutFileTest : public scl_test::SclFixture {
protected:
    std::vector<uint8_t> Compile(const std::string& text, uint32_t version, bool validate = true) {
        tools::LayoutDesc desc;
        std::string error;
        EXPECT_TRUE(tools::ParseLayoutDescription(text, &desc, &error)) << error;
        std::vector<uint8_t> file;
        EXPECT_TRUE(tools::WriteLayoutFile(desc, version, &file, &error, validate)) << error;
        return file;
    }
    // Loads from a buffer of exactly the file's size, so a read past the end is a read past the allocation.
    CLayout* Load(const std::vector<uint8_t>& file, E_LAYOUT_READ_RESULT* result = nullptr,
                  const uint32_t* hints = nullptr) {
        // The copy is freed when Load returns, so a layout that kept pointers into the file would
        // be reading freed memory in the checks that follow.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size()]);
        std::memcpy(exact.get(), file.data(), file.size());
        // The hints are minimum capacities, the second one for panes; null leaves the sizes to the
        // header. A loaded layout carries a reference that the test must release.
        return LoadLayout(exact.get(), file.size(), allocator, device, 0, hints, result);
    }
};

TEST_F(LayoutFileTest, EveryVersionRoundTripsThroughTheModel) {
    for (uint32_t version = 24; version <= 31; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::vector<uint8_t> file = Compile(scl_test::kRichLayout, version);
        std::string dumped, error;
        ASSERT_TRUE(tools::DumpLayoutFile(file.data(), file.size(), allocator, &dumped, &error)) << error;

        tools::LayoutDesc expected;
        ASSERT_TRUE(tools::ParseLayoutDescription(scl_test::kRichLayout, &expected, &error)) << error;
        // Normalising reduces the description to what the given version can hold. At version 24,
        // for example, the icon's params 0.25,3 have to become 1,1, because that is what the
        // loaded pane shows.
        ASSERT_TRUE(tools::NormaliseLayoutDescription(&expected, version, &error)) << error;
        EXPECT_EQ(dumped, tools::FormatLayoutDescription(expected));

        // The dump compiles again to the same file.
        EXPECT_EQ(Compile(dumped, version), Compile(tools::FormatLayoutDescription(expected), version));
    }
}

TEST_F(LayoutFileTest, VersionDifferencesReachTheModel) {
    // The rows sit around the versions where a value starts to come through: depth sorting by 26,
    // params from 27, the bar mode from 29 and the fit mode from 30. Below those the loaded layout
    // shows 1,1 for the params and 0 or false for the others. Version 25 has no row here.
    const struct {
        uint32_t version;
        float params[2];
        uint8_t part3Alpha;
        uint32_t barMode;
        int32_t fit;
        bool depthSort;
    } cases[] = {
        {24, {1, 1}, 127, 0, 0, false}, {26, {1, 1}, 127, 0, 0, true}, {27, {0.25f, 3}, 127, 0, 0, true},
        {28, {0.25f, 3}, 127, 0, 0, true}, {29, {0.25f, 3}, 127, 1, 0, true}, {30, {0.25f, 3}, 127, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        CLayout* layout = Load(Compile(scl_test::kRichLayout, c.version));
        ASSERT_NE(layout, nullptr);
        auto* picture = static_cast<CPicturePane*>(layout->FindPane("IMG_ICON"));
        EXPECT_FLOAT_EQ(picture->GetShaderParams(0)->value[0], c.params[0]);
        EXPECT_FLOAT_EQ(picture->GetShaderParams(0)->value[1], c.params[1]);
        EXPECT_EQ(picture->GetVertexColor(2), 0x99aabbccu) << "colours are the same in the 96-byte form";
        EXPECT_EQ(picture->GetColorPair(0)->b, 0x05060708u);
        EXPECT_EQ(picture->GetLayerCount(0), 2u);
        EXPECT_EQ(picture->GetTextureList(0, 0)->patterns.GetCount(), 2u);
        EXPECT_FLOAT_EQ(picture->GetTranslation()[0], -200.0f) << "the first curve on x stays";
        auto* window = static_cast<CWindowPane*>(layout->FindPane("WIN_A"));
        EXPECT_EQ(window->GetBarMode(), c.barMode);
        EXPECT_EQ(window->GetPart(2).material.alpha, c.part3Alpha);
        EXPECT_TRUE(window->TestFlag(PANE_FLAG_FULL_PATH)) << "flag9 in the settings";
        EXPECT_EQ(layout->FindPane("TEXT_NAME")->GetTextStyle()->fitMode, c.fit);
        EXPECT_EQ((layout->flags & CLayout::kFlagDepthSort) != 0, c.depthSort);
        EXPECT_EQ(layout->GetTextureSlot(1).name, std::string("a.b")) << "the name is cut at its last dot";
        EXPECT_EQ(layout->GetTextureSlot(0).info[0], 3);
        // CHILD_FIRST names pane 6 as its parent, which comes after it in the file, so links must
        // be resolved without relying on parents being read first.
        EXPECT_EQ(layout->FindPane("CHILD_FIRST")->GetParent(), layout->FindPane("LATE_PARENT"));
        layout->ReleaseRef();
    }
    EXPECT_EQ(DeviceBytesInUse(), 0u) << "text box render targets are all given back";
}

TEST_F(LayoutFileTest, MalformedFilesAreRefused) {
    const uint32_t v = 31;
    const std::vector<uint8_t> good = Compile(scl_test::kRichLayout, v);
    const size_t textures = scl_test::ChunkOffset(good, v, 0);
    const size_t panes = scl_test::ChunkOffset(good, v, 1);
    // A chunk has a 28-byte header with its size at +4, the offset of its entries at +20 and that
    // of its first block at +24. Inside the block the item count is at +4, the block size at +8
    // and the item offsets from +12; with three names the lengths begin at 12 + 3 x 4 = 24, which
    // is where the item length case pokes.
    const size_t block = textures + 28 + 3 * 8;  // the texture chunk's name block, after 3 entries
    uint32_t textureChunkSize;
    std::memcpy(&textureChunkSize, good.data() + textures + 4, 4);
    using Patch = std::function<void(std::vector<uint8_t>*)>;
    // The patches capture their arguments by value, because they run later, in the loop, when the
    // helper's parameters are gone.
    auto poke32 = [](size_t at, uint32_t value) { return Patch([=](auto* f) { scl_test::Poke<uint32_t>(f, at, value); }); };
    auto poke16 = [](size_t at, uint16_t value) { return Patch([=](auto* f) { scl_test::Poke<uint16_t>(f, at, value); }); };
    auto bytes = [](size_t at, std::string value) {
        return Patch([=](auto* f) { std::memcpy(f->data() + at, value.data(), value.size()); });
    };
    auto cut = [](size_t size) { return Patch([=](auto* f) { f->resize(size); }); };
    // Version digits are stored lowest first, so 3200 reads as 23. In :200 the colon is one past 9
    // and would count as 10 + 2 x 10 = 30, inside the accepted range, so a range check alone does
    // not catch it. The item count 0x40000001 times 4 wraps to 4 in 32 bits and would pass a size
    // check done after the multiplication. Two of the cuts stop one byte short: 67 of 68 header
    // bytes and 27 of 28 chunk header bytes.
    const struct {
        const char* what;
        Patch patch;
        E_LAYOUT_READ_RESULT expected;
    } cases[] = {
        {"wrong magic", bytes(0, "LCSQ"), LAYOUT_READ_NOT_LAYOUT},
        {"version 23", bytes(4, "3200"), LAYOUT_READ_NOT_LAYOUT},
        {"version 32", bytes(4, "2300"), LAYOUT_READ_NOT_LAYOUT},
        {"version with a non-digit inside the numeric range", bytes(4, ":200"), LAYOUT_READ_NOT_LAYOUT},
        {"version with a letter", bytes(4, "42a0"), LAYOUT_READ_NOT_LAYOUT},
        {"short identifier", cut(6), LAYOUT_READ_SHORT_HEADER},
        {"short header", cut(8 + 67), LAYOUT_READ_SHORT_HEADER},
        {"short chunk header", cut(textures + 27), LAYOUT_READ_SHORT_CHUNK_HEADER},
        {"chunk size below its header", poke32(textures + 4, 27), LAYOUT_READ_BAD_CHUNK_SIZE},
        {"chunk size zero", poke32(textures + 4, 0), LAYOUT_READ_BAD_CHUNK_SIZE},
        {"chunk size past the end", poke32(panes + 4, 0xFFFFFFF0u), LAYOUT_READ_SHORT_CHUNK},
        {"short chunk payload", cut(panes + 40), LAYOUT_READ_SHORT_CHUNK},
        {"first block past the chunk", poke32(textures + 24, 0xFFFFFFF0u), LAYOUT_READ_BAD_BLOCK},
        {"item count that overflows the offset table", poke32(block + 4, 0x40000001u), LAYOUT_READ_BAD_BLOCK},
        {"item count past the block", poke32(block + 4, 0xFFFFFFFFu), LAYOUT_READ_BAD_BLOCK},
        {"block size past the chunk", poke32(block + 8, 0xFFFFFF00u), LAYOUT_READ_BAD_BLOCK},
        {"item offset past the block", poke32(block + 12, 0x7FFFFFF0u), LAYOUT_READ_BAD_ITEM},
        {"item length past the block", poke32(block + 24, 0xFFFFFFF0u), LAYOUT_READ_BAD_ITEM},
        {"item index past the block", poke16(textures + 28 + 2, 77), LAYOUT_READ_BAD_ITEM},
        {"entry straddling the chunk end", poke32(textures + 20, textureChunkSize - 4), LAYOUT_READ_BAD_ENTRY},
        {"entry offset past the chunk", poke32(textures + 20, 0xFFFFFFF0u), LAYOUT_READ_BAD_ENTRY},
        {"unknown pane kind", bytes(panes + 28 + 48, "\x07"), LAYOUT_READ_BAD_ENTRY},
        {"parent index past the panes", poke16(panes + 28 + 46, 500), LAYOUT_READ_BAD_INDEX},
        {"pane that is its own parent", poke16(panes + 28 + 46, 0), LAYOUT_READ_BAD_INDEX},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so one patch cannot hide behind another.
        std::vector<uint8_t> file = good;
        c.patch(&file);
        // Preset to OK, so a refusal that sets no reason fails the comparison below.
        E_LAYOUT_READ_RESULT result = LAYOUT_READ_OK;
        EXPECT_EQ(Load(file, &result), nullptr) << c.what;
        EXPECT_EQ(result, c.expected) << c.what;
    }
    EXPECT_EQ(DeviceBytesInUse(), 0u);
}

TEST_F(LayoutFileTest, DescriptionsTheReaderMustRefuse) {
    const char* head = "layout\ntexture T\n";
    // The first P plus 1024 more makes 1025 members; repeating one pane is enough, since
    // duplicates count. The next two strings work the same way: 1 + 256 = 257 patterns and 1 + 64
    // = 65 groups.
    const std::string members1025 = [] {
        std::string list = "group G members=P";
        for (int i = 0; i < 1024; ++i)
            list += ",P";
        return list + "\n";
    }();
    const std::string patterns257 = [] {
        std::string list = "  layer tex=T patterns=T";
        for (int i = 0; i < 256; ++i)
            list += ",T";
        return list + "\n";
    }();
    const std::string groups65 = [] {
        std::string list = "group G members=P\nsection S groups=G";
        for (int i = 0; i < 64; ++i)
            list += ",G";
        return list + "\n";
    }();
    // Each pane after the first names the previous one by index: chain(3) gives N0, N1 under #0
    // and N2 under #1. The tree is as many levels deep as the argument, and 257 is one more than
    // DeepButBoundedTreesLoad loads.
    auto chain = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "pane null N" + std::to_string(i) + (i ? " parent=#" + std::to_string(i - 1) : "") + "\n";
        return text;
    };
    const struct {
        const char* what;
        std::string body;
        E_LAYOUT_READ_RESULT expected;
    } cases[] = {
        {"pane tree 257 deep", chain(257), LAYOUT_READ_BAD_INDEX},
        {"four layers", "pane picture P\n  layer tex=T\n  layer tex=T\n  layer tex=T\n  layer tex=T\n",
         LAYOUT_READ_OVER_CAP},
        {"257 patterns", "pane picture P\n" + patterns257, LAYOUT_READ_OVER_CAP},
        {"1025 members", "pane null P\n" + members1025, LAYOUT_READ_OVER_CAP},
        {"65 section groups", "pane null P\n" + groups65, LAYOUT_READ_OVER_CAP},
        {"parent cycle", "pane null A parent=#1\npane null B parent=#0\n", LAYOUT_READ_BAD_INDEX},
        {"curve for a missing pane", "pane null P\ncurve #5 attr=0\n", LAYOUT_READ_BAD_INDEX},
        {"group member missing", "pane null P\ngroup G members=#3\n", LAYOUT_READ_BAD_INDEX},
        {"section group missing", "pane null P\nsection S groups=#2\n", LAYOUT_READ_BAD_INDEX},
    };
    for (const auto& c : cases) {
        std::string error;
        tools::LayoutDesc desc;
        ASSERT_TRUE(tools::ParseLayoutDescription(head + c.body, &desc, &error)) << c.what << ": " << error;
        EXPECT_FALSE(tools::ValidateLayoutDescription(desc, &error)) << c.what << ": the compiler refuses it";
        std::vector<uint8_t> file;
        // The validator has just refused this description, so validation is turned off here to get
        // the file written. The reader then has to refuse it by itself, without relying on the
        // compiler.
        ASSERT_TRUE(tools::WriteLayoutFile(desc, 31, &file, &error, false)) << c.what;
        E_LAYOUT_READ_RESULT result = LAYOUT_READ_OK;
        EXPECT_EQ(Load(file, &result), nullptr) << c.what;
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

TEST_F(LayoutFileTest, HeadersOfEveryVersionNormaliseToOneRecord) {
    // Spare entries are added to those described: 1 + 2 = 3 textures, 1 + 3 = 4 panes, 1 + 4 = 5
    // groups and 1 + 5 = 6 sections.
    const char* text = "layout spare=2,3,4,5\ntexture T\npane null P\ngroup G\nsection S\n";
    for (uint32_t version = 24; version <= 31; ++version) {
        const std::vector<uint8_t> file = Compile(text, version);
        CLayoutFileReader reader(allocator, nullptr, 0);
        ASSERT_TRUE(reader.ReadHeader(file.data(), file.size())) << version;
        EXPECT_EQ(reader.GetVersion(), version);
        // The first 8 bytes, magic and version, stay as they are in the file; the counts after
        // them come from headers of three different sizes.
        EXPECT_EQ(0, std::memcmp(reader.GetNormalisedHeader(), file.data(), 8));
        EXPECT_EQ(reader.HeaderTextureCount(), 3);
        EXPECT_EQ(reader.HeaderPaneCount(), 4);
        EXPECT_EQ(reader.HeaderGroupCount(), 5);
        EXPECT_EQ(reader.HeaderSectionCount(), 6);
        // A capacity is the larger of the header's count and the argument: 4 against 10 gives 10
        // panes, 3 against 0 gives 3 textures.
        CLayout* layout = reader.CreateLayout(0, 10, 0, 0);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetTextureCapacity(), 3u);
        EXPECT_EQ(layout->GetPaneCapacity(), 10u) << "the caller's larger minimum";
        EXPECT_EQ(layout->GetGroupCapacity(), 5u);
        EXPECT_EQ(layout->GetSectionCapacity(), 6u);
        layout->ReleaseRef();
    }
    // A fresh reader is needed, since those in the loop had already read a header.
    CLayoutFileReader reader(allocator, nullptr, 0);
    EXPECT_EQ(reader.CreateLayout(1, 1, 1, 1), nullptr) << "no header read";
    EXPECT_EQ(reader.GetResult(), LAYOUT_READ_NO_HEADER);
}

TEST_F(LayoutFileTest, DeepButBoundedTreesLoad) {
    std::string text = "layout\n";
    // Two more spaces of indentation nest a pane one level deeper, which gives 256 levels.
    for (int i = 0; i < 256; ++i)
        text += std::string(size_t(2 * i), ' ') + "pane null N" + std::to_string(i) + "\n";
    CLayout* layout = Load(Compile(text, 31));
    ASSERT_NE(layout, nullptr);
    // The ancestors stand at the origin, so the deepest pane's world x is its own 1, provided
    // Update() reaches the bottom level.
    layout->FindPane("N255")->SetTranslate(1.0f, 0.0f, 0.0f);
    layout->Update(nullptr);
    EXPECT_FLOAT_EQ(layout->FindPane("N255")->GetWorldPosition()[0], 1.0f);
    layout->ReleaseRef();
}

TEST_F(LayoutFileTest, CapacitiesComeFromTheHeaderOrTheCaller) {
    // A version-24 file whose header promises no panes: the caller's minimum decides.
    std::vector<uint8_t> file = Compile("layout\npane null A\npane null B\n", 24);
    // Clears the pane count, which a version-24 header keeps 34 bytes after the 8-byte identifier.
    scl_test::Poke<uint16_t>(&file, 8 + 34, 0);
    const uint32_t one[4] = {0, 1, 0, 0};
    const uint32_t two[4] = {0, 2, 0, 0};
    E_LAYOUT_READ_RESULT result;
    // A capacity of max(0, 1) = 1 has no room for the second pane, and the load then fails as a
    // whole instead of dropping that pane.
    EXPECT_EQ(Load(file, &result, one), nullptr);
    EXPECT_EQ(result, LAYOUT_READ_CREATE_FAILED);
    CLayout* layout = Load(file, &result, two);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetPaneCount(), 2u);
    layout->ReleaseRef();

    // Spare capacity lets a screen add a pane after loading.
    layout = Load(Compile("layout spare=0,1,0,0\npane null A\n", 31));
    ASSERT_NE(layout, nullptr);
    CPaneBase* cover = layout->CreatePane("Cover", PANE_KIND_NULL, 0, 0);
    EXPECT_NE(cover, nullptr);
    // CreatePane() hands the caller a reference of its own, to be released apart from the
    // layout's.
    cover->ReleaseRef();
    layout->ReleaseRef();
}

TEST_F(LayoutFileTest, ExtraAndUnknownChunks) {
    std::vector<uint8_t> file = Compile("layout\ntexture T\npane null A\n", 31);
    // A seventh chunk is never read, however damaged.
    std::vector<uint8_t> seventh = file;
    // The appended header claims a size of 1, below the 28 bytes of a chunk header, so reading it
    // would end in a refusal.
    seventh.insert(seventh.end(), {9, 9, 9, 9, 1, 0, 0, 0});
    CLayout* layout = Load(seventh);
    ASSERT_NE(layout, nullptr);
    layout->ReleaseRef();
    // A chunk of type 6 is skipped and still counts as one of the six: with the texture chunk retyped, the
    // layout has no texture slot but loads.
    scl_test::Poke<uint32_t>(&file, scl_test::ChunkOffset(file, 31, 0), 6);
    layout = Load(file);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetTextureSlotCount(), 0u);
    EXPECT_NE(layout->FindPane("A"), nullptr);
    layout->ReleaseRef();
}

TEST_F(LayoutFileTest, TextBoxesGetTargetsFromTheDevice) {
    // A text box needs three targets. Two are made before the failure, so the zero byte count
    // below shows that a failed load returns those as well.
    FailRenderTargetsAfter(2);  // the third render target cannot be made
    E_LAYOUT_READ_RESULT result;
    EXPECT_EQ(Load(Compile("layout\npane text T size=30x10\n", 31), &result), nullptr);
    EXPECT_EQ(result, LAYOUT_READ_CREATE_FAILED);
    EXPECT_EQ(DeviceBytesInUse(), 0u);
    FailRenderTargetsAfter(-1);
    CLayout* layout = Load(Compile("layout\npane text T size=30x10 text=\"hi\"\n", 31));
    ASSERT_NE(layout, nullptr);
    CPaneBase* text = layout->FindPane("T");
    ASSERT_NE(text->GetTextTarget(2), nullptr);
    EXPECT_EQ(LastTargetSize(), std::make_pair(30u, 10u));
    EXPECT_EQ(std::u16string(text->GetText()), u"hi");
    EXPECT_EQ(text->GetUV(0, 3, 0).u, 1.0f);
    EXPECT_EQ(text->GetVertexColor(0), 0xFFFFFFFFu);
    layout->ReleaseRef();
    EXPECT_EQ(DeviceBytesInUse(), 0u);
}

TEST_F(LayoutFileTest, CurvesForBindSetsThePaneLacksAreSkipped) {
    // The panes are described with the values their kept curves give at time 0.
    const std::string text = "layout\n"
                             "pane picture P pos=5,0,0\n"
                             "pane window W\n  part 9 alpha=127\n"
                             "curve P attr=0\n  key t=0 value=5 interp=constant\n"
                             "curve P attr=0 set=2\n  key t=0 value=99 interp=constant\n"
                             "curve P attr=0 set=2\n  key t=0 value=77 interp=constant\n"
                             "curve W attr=0 set=10\n  key t=0 value=66 interp=constant\n"
                             "curve W attr=10 set=9\n  key t=0 value=0.5 interp=constant\n";
    const std::vector<uint8_t> file = Compile(text, 31);
    CLayout* layout = Load(file);
    ASSERT_NE(layout, nullptr);
    CPaneBase* picture = layout->FindPane("P");
    auto* window = static_cast<CWindowPane*>(layout->FindPane("W"));
    // The picture has three curves on the same attribute, giving 5, 99 and 77. The two for set 2
    // are skipped, so one binding is left and AnimateAll() cannot overwrite the 5.
    ASSERT_EQ(picture->GetBindingCount(), 1u);
    EXPECT_EQ(picture->GetBinding(0).bindSet, 0u);
    ASSERT_EQ(window->GetBindingCount(), 1u) << "set 9 is the last part; set 10 is past it";
    EXPECT_EQ(window->GetBinding(0).bindSet, 9u);
    layout->AnimateAll(0.0f);
    EXPECT_FLOAT_EQ(picture->GetTranslation()[0], 5.0f) << "the pane's own curve keeps its value";
    EXPECT_FLOAT_EQ(window->GetTranslation()[0], 0.0f);
    // Part 9 is index 8. Its curve gives 0.5, and 0.5 x 255 = 127.5 ends as 127, the alpha it was
    // described with, which keeps the dump below equal to the normalised text.
    EXPECT_EQ(window->GetPart(8).material.alpha, 127);
    layout->ReleaseRef();

    // The model of what the reader keeps agrees.
    std::string dumped, error;
    ASSERT_TRUE(tools::DumpLayoutFile(file.data(), file.size(), allocator, &dumped, &error)) << error;
    tools::LayoutDesc expected;
    ASSERT_TRUE(tools::ParseLayoutDescription(text, &expected, &error)) << error;
    // Normalising has to drop the same three curves as the reader, or the two texts would differ.
    ASSERT_TRUE(tools::NormaliseLayoutDescription(&expected, 31, &error)) << error;
    EXPECT_EQ(dumped, tools::FormatLayoutDescription(expected));
}

}  // namespace
