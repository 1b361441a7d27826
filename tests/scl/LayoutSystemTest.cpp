/*
 * Loads compiled layouts through the layout system and checks that the result does not depend on
 * how the bytes arrive. A text description is compiled to file bytes, read back from memory or
 * from a stream, and turned into text again, so two layouts can be compared as strings. Damaged
 * streams are checked against the allocator's used and peak sizes, which show both leaks and
 * oversized buffers. The remaining tests cover the grouping of animation attributes and the
 * objects the system provides before and after a font set is given.
 */
#include "LayoutFileTestSupport.h"
#include "LayoutSystemTestSupport.h"
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/scl/CLayoutFileReader.h"
#include "tools/lib/LayoutDumper.h"
#include "tools/lib/LcspWriter.h"

#include <algorithm>

using namespace plume::scl;
using namespace plume::scl::prvt;

namespace {

// Hands out at most a few bytes per read, as a file read in small pieces would.
class TricklingStream final : public plume::IInputStream {
public:
    TricklingStream(const std::vector<uint8_t>& bytes, uint32_t piece) : m_bytes(bytes), m_piece(piece) {}
    // Shares the read position with Read but leaves the piece size alone. The result is the number
    // of bytes delivered, so 0 means the end.
    int32_t ReadByte(uint8_t* out) override {
        if (m_at >= m_bytes.size())
            return 0;
        *out = m_bytes[m_at++];
        return 1;
    }
    uint32_t Read(void* buffer, uint32_t offset, uint32_t length) override {
        // The position stops at the size of the vector, so the subtraction cannot wrap. A result
        // of 0 means the end of the data or a request for no bytes.
        const size_t n = std::min<size_t>({length, m_piece, m_bytes.size() - m_at});
        if (n == 0)
            return 0;
        std::memcpy(static_cast<uint8_t*>(buffer) + offset, m_bytes.data() + m_at, n);
        m_at += n;
        // A stream started at 3 gives up to 3, 4, 5, 6, 7, 1, 2 bytes and so on, so headers and
        // fields get split at changing places.
        m_piece = m_piece % 7 + 1;  // 1 to 7 bytes in turn
        return static_cast<uint32_t>(n);
    }

private:
    // A reference, not a copy: the vector has to outlive the stream.
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
    uint32_t m_piece;
};

class LayoutSystemTest : public scl_test::LayoutSystemFixture {
protected:
    // Failures are recorded without stopping the test, so after a bad description the returned
    // bytes may be empty or incomplete.
    std::vector<uint8_t> Compile(const std::string& text, uint32_t version) {
        tools::LayoutDesc desc;
        std::string error;
        EXPECT_TRUE(tools::ParseLayoutDescription(text, &desc, &error)) << error;
        std::vector<uint8_t> file;
        EXPECT_TRUE(tools::WriteLayoutFile(desc, version, &file, &error, true)) << error;
        return file;
    }
    // Turns a loaded layout back into description text, which makes a mismatch between two layouts
    // readable in the test output.
    std::string Describe(const CLayout& layout, uint32_t version) {
        return tools::FormatLayoutDescription(tools::DescribeLayout(layout, version));
    }
};

TEST_F(LayoutSystemTest, ALayoutFromAStreamIsTheLayoutFromMemory) {
    for (uint32_t version = 24; version <= 31; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::vector<uint8_t> file = Compile(scl_test::kRichLayout, version);
        // Option 1 is also what the fixture gives its system, so the layouts from both routes are
        // made under the same creation option.
        CLayout* fromMemory = LoadLayout(file.data(), file.size(), allocator, device, 1);
        ASSERT_NE(fromMemory, nullptr);
        const std::string expected = Describe(*fromMemory, version);
        fromMemory->ReleaseRef();

        plume::CByteArrayInputStream whole;
        ASSERT_TRUE(whole.Open(file.data(), 0, uint32_t(file.size())));
        TricklingStream pieces(file, 1);
        for (plume::IInputStream* stream : {static_cast<plume::IInputStream*>(&whole),
                                            static_cast<plume::IInputStream*>(&pieces)}) {
            // Taken anew for both streams, so the check after the release shows that the layout
            // gave back the one reference it held.
            const int32_t systemRefs = system->GetRefCount();
            CLayout* layout = system->LoadLayout(stream);
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(Describe(*layout, version), expected);
            EXPECT_EQ(layout->GetSystem(), system);
            EXPECT_EQ(system->GetRefCount(), systemRefs + 1) << "the layout holds its system";
            EXPECT_EQ(layout->GetCreationOption(), system->GetCreatorOption());
            EXPECT_TRUE(layout->FindPane("IMG_ICON")->TestFlag(PANE_FLAG_COPY)) << "option 1 of the system";
            EXPECT_EQ(layout->GetTextJobs(), static_cast<ITextTargetJobs*>(system));
            layout->ReleaseRef();
            EXPECT_EQ(system->GetRefCount(), systemRefs);
        }
    }
}

TEST_F(LayoutSystemTest, HintsAreMinimumCapacities) {
    // The file has one null pane and no textures, groups or sections, so the capacities checked
    // below come from the hints and not from the content.
    const std::vector<uint8_t> file = Compile("layout\npane null A\n", 31);
    plume::CByteArrayInputStream stream;
    stream.Open(file.data(), 0, uint32_t(file.size()));
    CLayout* layout = system->LoadLayout(&stream, 5, 6, 7, 8);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetTextureCapacity(), 5u);
    EXPECT_EQ(layout->GetPaneCapacity(), 6u);
    EXPECT_EQ(layout->GetGroupCapacity(), 7u);
    EXPECT_EQ(layout->GetSectionCapacity(), 8u);
    layout->ReleaseRef();
}

TEST_F(LayoutSystemTest, ADamagedStreamGivesNoLayoutAndLeavesNothing) {
    const std::vector<uint8_t> file = Compile(scl_test::kRichLayout, 31);
    const size_t panes = scl_test::ChunkOffset(file, 31, 1);
    // Measured after the system exists, so its own memory is part of the baseline and a failed
    // load has to return to exactly this size.
    const uint32_t before = allocator->GetUsedSize();
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"identifier only", std::vector<uint8_t>(file.begin(), file.begin() + 8)},
        {"cut inside the pane chunk", std::vector<uint8_t>(file.begin(), file.begin() + panes + 100)},
        {"chunk size far past the end", [&] {
             std::vector<uint8_t> bytes = file;
             // The size field sits 4 bytes into the chunk. It claims 8 MiB, while the peak check
             // below allows less than 1 MiB of growth, so a reader that allocated the claimed size
             // up front would fail.
             scl_test::Poke<uint32_t>(&bytes, panes + 4, 8u << 20);  // would fit the heap
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The peak is reset for each case, so the growth measured below belongs to this load and
        // not to an earlier one.
        allocator->ResetPeak();
        const uint32_t peakBefore = allocator->GetUsedSize();
        TricklingStream stream(c.bytes, 3);
        EXPECT_EQ(system->LoadLayout(&stream), nullptr);
        EXPECT_EQ(allocator->GetUsedSize(), before);
        EXPECT_LT(allocator->GetPeakUsedSize() - peakBefore, 1u << 20)
            << "a damaged size makes the reader hold no more than the bytes that came";
    }
}

TEST(LayoutSystemTables, AnimationAttributesFallIntoTheirGroups) {
    const struct {
        // The ranges cover 0 to 300 without a gap. Group 4 appears twice: 55 and 56 return to it
        // after groups 5 and 6, so a lookup by ascending limits alone needs an extra step for
        // them.
        uint32_t first, last, group;
    } ranges[] = {{0, 7, 0}, {8, 9, 1}, {10, 19, 2}, {20, 35, 3}, {36, 50, 4},
                  {51, 53, 5}, {54, 54, 6}, {55, 56, 4}, {57, 300, 7}};
    for (const auto& r : ranges)
        for (uint32_t attribute = r.first; attribute <= r.last; ++attribute)
            EXPECT_EQ(CLayoutSystem::GetAnimationAttributeGroup(attribute), r.group) << attribute;
}

TEST_F(LayoutSystemTest, TheSystemMakesWhatTheRendererNeeds) {
    EXPECT_EQ(system->GetRendererSerial(), 0u);
    EXPECT_EQ(system->TakeRendererId(), 0u) << "the first renderer is renderer 0";
    EXPECT_EQ(system->TakeRendererId(), 1u);
    ASSERT_NE(system->GetVertexDeclaration(), nullptr);
    EXPECT_EQ(system->GetViewContext()->ambient[3], 1.0f);
    EXPECT_EQ(system->GetViewContext()->camera, nullptr);
    EXPECT_FALSE(system->HasFontset());
    EXPECT_NE(system->GetJobPool()->GetHeapSize(), 0u);
    // The text pool object can be asked for its size before a font set exists; it is the heap
    // behind it that is absent.
    EXPECT_EQ(system->GetTextPool()->GetHeapSize(), 0u) << "pool 2 comes with the font set";
    // Three null arguments still count as setting a font set: the call succeeds, HasFontset turns
    // true and the text pool gets its heap.
    EXPECT_TRUE(system->SetFontset(nullptr, nullptr, nullptr));
    EXPECT_TRUE(system->HasFontset());
    EXPECT_NE(system->GetTextPool()->GetHeapSize(), 0u);
    const S_JOB_CREATION_CONTEXT& creation = system->GetJobCreationContext();
    EXPECT_EQ(creation.creatorCount, 3u);
    // The creators are indexed by the enum values, so reordering either the enum or the array
    // alone breaks these pairs.
    EXPECT_STREQ(creation.creators[JOB_CREATOR_DRAW_TEXT].typeName, "S_DRAW_TEXT_JOB_CREATE_CTX");
    EXPECT_STREQ(creation.creators[JOB_CREATOR_RESET_FONT_SYSTEM].typeName, "S_RESET_FONTSYSTEM_JOB_CREATE_CTX");
    EXPECT_STREQ(creation.creators[JOB_CREATOR_DELETE_GRAPHICS_RESOURCE].typeName,
                 "S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX");
}

}  // namespace
