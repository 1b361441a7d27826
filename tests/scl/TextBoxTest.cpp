/*
 * Exercises text box panes from setting a text to the record a display list receives, and the
 * helpers that count, measure and strip lines of text. A pane keeps its text pending until it is
 * added to a display list, and draws into three render targets that must be made anew after a
 * resize. The fixture gives the layout a job recorder in place of real deferred jobs, so the tests
 * can see which targets were withdrawn or released and in what order. Panes made through the
 * layout are released with it, before the fixture checks that no device memory is left.
 */
#include "LayoutFileTestSupport.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CTextBoxPane.h"
#include "engine/scl/TextMeasure.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace plume::scl;

namespace {

// Fills every block with a pattern before it is freed, so reading freed text shows.
class PoisoningAllocator final : public plume::IMemoryAllocator {
public:
    // The inner allocator is borrowed, not owned, and must outlive this one and every block taken
    // through it.
    explicit PoisoningAllocator(plume::IMemoryAllocator* inner) : m_inner(inner) {}
    uint32_t GetLargestFreeSize() override { return m_inner->GetLargestFreeSize(); }
    uint32_t GetUsedSizeByTag(uint16_t tag) override { return m_inner->GetUsedSizeByTag(tag); }
    uint32_t GetUsedSize() override { return m_inner->GetUsedSize(); }
    uint32_t GetHeapSize() override { return m_inner->GetHeapSize(); }
    void* Allocate(uint32_t size, const plume::S_ALLOC_ATTR* attr) override { return m_inner->Allocate(size, attr); }
    void* AllocateAligned(uint32_t size, uint32_t alignment, const plume::S_ALLOC_ATTR* attr) override {
        return m_inner->AllocateAligned(size, alignment, attr);
    }
    void* Reallocate(void* block, uint32_t size, const plume::S_ALLOC_ATTR* attr) override {
        // Reallocation goes straight to the inner allocator, so a block given up by a move there
        // is not filled with the pattern.
        return m_inner->Reallocate(block, size, attr);
    }
    void* ReallocateAligned(void* block, uint32_t size, uint32_t alignment, const plume::S_ALLOC_ATTR* attr) override {
        return m_inner->ReallocateAligned(block, size, alignment, attr);
    }
    void Free(void* block) override {
        // The size has to be asked while the block is still allocated, so the fill comes before
        // the inner Free. A null block has no size to ask for and is just passed on.
        if (block != nullptr)
            std::memset(block, 0xDD, m_inner->GetBlockSize(block));
        m_inner->Free(block);
    }
    int32_t GetUsedBlockCount() override { return m_inner->GetUsedBlockCount(); }
    uint32_t GetPeakUsedSize() override { return m_inner->GetPeakUsedSize(); }
    void ResetPeak() override { m_inner->ResetPeak(); }
    uint32_t GetBlockSize(const void* block) override { return m_inner->GetBlockSize(block); }
    bool IsThreadSafe() override { return false; }
    const plume::S_BLOCK_ATTR* GetBlockAttribute(const void* block) override {
        return m_inner->GetBlockAttribute(block);
    }

private:
    plume::IMemoryAllocator* m_inner;
};

// Records what a text box hands the deferred jobs.
class RecordingJobs final : public ITextTargetJobs {
public:
    void WithdrawDrawTextJobs(const plume::CDX9Texture* target) override { withdrawn.push_back(target); }
    // Stands in for a queue that takes over one reference. When it refuses, nothing is recorded or
    // released, so the reference stays with the caller.
    bool QueueTextureRelease(plume::CDX9Texture* target) override {
        if (queueFull)
            return false;
        // Recorded before the release, which may destroy the texture. The stored pointers serve
        // for comparing addresses and must not be dereferenced.
        released.push_back(target);
        target->Release();  // a job would drop it once the render side is done
        return true;
    }
    std::vector<const plume::CDX9Texture*> withdrawn;
    std::vector<plume::CDX9Texture*> released;
    bool queueFull = false;
};

// Fixed metrics: every glyph advances 10 x scale; the ideographic space cell is 24 x 30.
class FixedFont final : public ILayoutFontMetrics {
public:
    bool GetGlyphCell(uint32_t style, char16_t code, uint8_t* width, uint8_t* height) const override {
        // Style 0 with the ideographic space is the one cell this font knows; other requests fail,
        // which lets a test reach the failure path of its callers.
        if (style != 0 || code != u'\u3000')
            return false;
        *width = 24;
        *height = 30;
        return true;
    }
    int32_t MeasureGlyphs(uint32_t, float scale, const char16_t*, uint32_t count) const override {
        // The advance is cut to a whole number per glyph before it is multiplied: at scale 0.25
        // four glyphs measure 4 x 2 = 8, not 10.
        return static_cast<int32_t>(count * static_cast<int32_t>(10 * scale));
    }
};

class TextBoxTest : public scl_test::SclFixture {
protected:
    void SetUp() override {
        SclFixture::SetUp();
        layout = CLayout::Create(allocator, device, 0, 2, 4, 0, 0);
        ASSERT_NE(layout, nullptr);
        // The layout is handed the address of a fixture member, which outlives it because TearDown
        // releases the layout first.
        layout->SetTextJobs(&jobs);
    }
    // The order matters: the layout drops its references first, then the test textures go, and
    // only then can the device memory count reach 0. The base TearDown comes last because it
    // releases the device that the count and the textures depend on.
    void TearDown() override {
        if (layout != nullptr)
            layout->ReleaseRef();
        a.reset();
        b.reset();
        EXPECT_EQ(DeviceBytesInUse(), 0u);
        SclFixture::TearDown();
    }
    // Width goes into the low 16 bits and height into the high 16, so 40 x 10 becomes 0x000A0028.
    // Casting through uint16_t keeps the sign bits of a negative width out of the height.
    CTextBoxPane* Make(int16_t w, int16_t h) {
        CPaneBase* pane = layout->CreatePane("T", PANE_KIND_TEXT_BOX, uint16_t(w) | (uint32_t(uint16_t(h)) << 16), 0);
        EXPECT_NE(pane, nullptr);
        // Gives up the reference CreatePane returned. The tests go on using the pane as one the
        // layout keeps alive, so they must not release it themselves.
        pane->ReleaseRef();
        return static_cast<CTextBoxPane*>(pane);
    }

    RecordingJobs jobs;
    // Reset in TearDown rather than left to the destructor, since members are destroyed after the
    // device has been released.
    std::unique_ptr<scl_test::TestTexture> a, b;
    CLayout* layout = nullptr;
};

TEST_F(TextBoxTest, SettingAPanesOwnTextReadsLiveMemory) {
    // The pane is created directly on this allocator, not through the layout, so its text blocks
    // pass through the poisoning Free. It has to be released before this local goes out of scope.
    PoisoningAllocator poisoning(allocator);
    CTextBoxPane* pane = CTextBoxPane::Create(device, &poisoning, nullptr, 40, 10, 0);
    ASSERT_NE(pane, nullptr);
    const std::u16string text = u"Kavrel Vornet";
    ASSERT_TRUE(pane->SetText(text.c_str(), uint32_t(text.size())));
    // The source is the pane's own buffer. If SetText freed the old block before copying, the copy
    // would read the 0xDD pattern instead of the text.
    ASSERT_TRUE(pane->SetText(pane->GetText(), uint32_t(text.size())));
    EXPECT_EQ(std::u16string(pane->GetText()), text);
    // A prefix of its own text as well.
    ASSERT_TRUE(pane->SetText(pane->GetText(), 6));
    EXPECT_EQ(std::u16string(pane->GetText()), u"Kavrel");
    pane->ReleaseRef();
}

TEST_F(TextBoxTest, SetTextMarksThePendingText) {
    CTextBoxPane* pane = Make(40, 10);
    // Null means no text was ever set, which is kept apart from an empty text, where the pointer
    // is valid and the first character is the terminator.
    EXPECT_EQ(pane->GetText(), nullptr);
    ASSERT_TRUE(pane->SetText(u"", 0));
    ASSERT_NE(pane->GetText(), nullptr) << "an empty text is a text";
    EXPECT_EQ(pane->GetText()[0], u'\0');
    EXPECT_EQ(pane->GetPendingText(), pane->GetText());
    EXPECT_TRUE(pane->TestFlag(PANE_FLAG_TEXT_CHANGED));

    layout->Update(nullptr);
    scl_test::TestBuffer buffer(allocator, device, 4, 0, 8);
    ASSERT_TRUE(buffer);
    // Builds one frame and returns the text pointer from the record the pane has just added, the
    // last one in the buffer. The result is compared with null and not read, because the frame is
    // closed by then.
    const auto pendingAfterBuild = [&]() {
        buffer->BeginFrame();
        EXPECT_TRUE(pane->AddToDisplayList(buffer.get()));
        S_TEXT_ELEMENT element{};
        EXPECT_TRUE(buffer->GetDrawInfo(buffer->GetRecordCount() - 1)->GetTextElement(&element));
        buffer->CreateDrawTextJobs();  // closes the frame
        return element.text;
    };
    pane->SetText(u"same", 4);
    EXPECT_NE(pendingAfterBuild(), nullptr);
    // Adding the pane to the list used up the change mark, which is why the second build, with no
    // SetText in between, hands on a null text.
    EXPECT_FALSE(pane->TestFlag(PANE_FLAG_TEXT_CHANGED));
    EXPECT_EQ(pendingAfterBuild(), nullptr) << "no change since the last build: no text to draw";
    pane->SetText(u"same", 4);
    EXPECT_NE(pendingAfterBuild(), nullptr) << "the same text set again is pending again";
}

// Whether setting a text again would draw the same picture: only when the text, the style it was set with
// and the targets' size are all as they were. The screens skip a redraw on it, so a wrong "yes" leaves a
// stale picture on the screen (a style changed between two sets of the same text was such a one).
TEST_F(TextBoxTest, ShowsTextOnlyWhatWasSetWithTheStyleItHasNow) {
    struct SCase {
        const char* name;
        // Runs between setting "same" and asking ShowsText, so each case shows what one change
        // does to the answer.
        std::function<void(CTextBoxPane&)> change;
        std::u16string asked;
        bool shown;
    };
    // The prefix case catches a comparison that stops after the asked count: the first three
    // characters of "same" do match "sam". The two resize cases differ in the refresh alone, which
    // makes targets of the new size and so turns the answer back to yes.
    const std::vector<SCase> cases = {
        {"nothing changed", [](CTextBoxPane&) {}, u"same", true},
        {"another text", [](CTextBoxPane&) {}, u"other", false},
        {"a prefix of it", [](CTextBoxPane&) {}, u"sam", false},
        {"the alignment changed", [](CTextBoxPane& p) { p.GetTextStyle()->alignment = 0x12; }, u"same", false},
        {"the colour changed", [](CTextBoxPane& p) { p.GetTextStyle()->mainColors[2] = 0xFF00FF00; }, u"same", false},
        {"the outline switched on", [](CTextBoxPane& p) { p.GetTextStyle()->outlineSwitch = 1; }, u"same", false},
        {"resized, targets not yet made anew", [](CTextBoxPane& p) { p.SetSize(60, 12); }, u"same", false},
        {"resized and refreshed", [](CTextBoxPane& p) { p.SetSize(60, 12); p.RefreshTextTargets(); }, u"same", true},
    };
    for (const SCase& c : cases) {
        // Each case gets a new pane, so a style or size changed by one case cannot affect the
        // next.
        CTextBoxPane* pane = CTextBoxPane::Create(device, allocator, layout, 40, 10, 0);
        ASSERT_NE(pane, nullptr);
        EXPECT_FALSE(pane->ShowsText(u"same", 4)) << c.name << ": no text set yet";
        ASSERT_TRUE(pane->SetText(u"same", 4));
        c.change(*pane);
        EXPECT_EQ(pane->ShowsText(c.asked.c_str(), uint32_t(c.asked.size())), c.shown) << c.name;
        // Set again with the style it has now (on targets of its size), it shows it.
        ASSERT_TRUE(pane->RefreshTextTargets());
        ASSERT_TRUE(pane->SetText(c.asked.c_str(), uint32_t(c.asked.size())));
        EXPECT_TRUE(pane->ShowsText(c.asked.c_str(), uint32_t(c.asked.size()))) << c.name;
        pane->ReleaseRef();
    }
}

TEST_F(TextBoxTest, TheDrawInfoHandsOnTargetsAndStyle) {
    CTextBoxPane* pane = Make(40, 10);
    pane->GetTextStyle()->glyphWidth = 1.5f;
    pane->GetTextStyle()->wrapMode = 2;
    pane->GetTextStyle()->outlineColor = 0xFF112233;
    pane->SetText(u"abc", 3);
    layout->Update(nullptr);
    // Three texture slots are just enough for the render targets. Layer 0 uses the binding of
    // target 0, so it must not take a fourth.
    scl_test::TestBuffer buffer(allocator, device, 4, 4096, 3);
    ASSERT_TRUE(buffer);
    buffer->BeginFrame();
    ASSERT_TRUE(pane->AddToDisplayList(buffer.get()));
    ASSERT_EQ(buffer->GetRecordCount(), 1u);
    const IDrawInfo* copy = buffer->GetDrawInfo(0);
    // The buffer must hold its own copy of the draw info, not a pointer to the one inside the
    // pane.
    EXPECT_NE(copy, &pane->GetDrawInfo());
    EXPECT_EQ(copy->GetDrawType(), DRAW_TYPE_TEXT);
    S_LAYER_TEXTURE layer{};
    ASSERT_TRUE(copy->GetLayerTexture(0, &layer));
    EXPECT_EQ(layer.binding, &pane->GetTextTarget(0)->Binding());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy->GetTextTarget(i), pane->GetTextTarget(i));
    EXPECT_EQ(buffer->GetTextureCount(), 3u) << "the three render targets";
    S_TEXT_ELEMENT element{};
    ASSERT_TRUE(copy->GetTextElement(&element));
    EXPECT_EQ(std::u16string(element.text), u"abc");
    EXPECT_FLOAT_EQ(element.format.glyphWidth, 1.5f);
    EXPECT_EQ(element.format.wrapMode, 2u);
    // Alignment, shadow factor and outline factor are not set by this test, so 0x11, 4 and 3 pin
    // what a new pane hands on by itself, beside the three style values set above.
    EXPECT_EQ(element.format.alignment, 0x11);
    EXPECT_FLOAT_EQ(element.shadowFactor[1], 4.0f);
    EXPECT_FLOAT_EQ(element.outlineFactor, 3.0f);
    EXPECT_EQ(element.outlineColor, 0xFF112233u);
}

TEST_F(TextBoxTest, ResizingReplacesTheTargets) {
    CTextBoxPane* pane = Make(40, 10);
    pane->SetText(u"resize me", 9);
    // Plain addresses without a reference, kept for comparison after the pane has given the
    // targets up.
    plume::CDX9Texture* old[3] = {pane->GetTextTarget(0), pane->GetTextTarget(1), pane->GetTextTarget(2)};
    ASSERT_TRUE(pane->RefreshTextTargets());
    EXPECT_EQ(pane->GetTextTarget(0), old[0]) << "same size: nothing to do";
    EXPECT_TRUE(jobs.withdrawn.empty());

    layout->Update(nullptr);
    scl_test::TestBuffer buffer(allocator, device, 4, 0, 8);
    ASSERT_TRUE(buffer);
    // This build clears the change flag, so finding it set at the end proves that the refresh
    // marked the text again.
    pane->AddToDisplayList(buffer.get());
    ASSERT_FALSE(pane->TestFlag(PANE_FLAG_TEXT_CHANGED));

    pane->SetSize(60, 12);
    ASSERT_TRUE(pane->RefreshTextTargets());
    // One withdrawal covers the whole set and names target 0, while the releases come one per
    // target.
    ASSERT_EQ(jobs.withdrawn.size(), 1u);
    EXPECT_EQ(jobs.withdrawn[0], old[0]);
    ASSERT_EQ(jobs.released.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(jobs.released[i], old[i]);
        // The addresses cannot be reused ones, because the new targets are made before the old
        // ones are released.
        EXPECT_NE(pane->GetTextTarget(i), old[i]);
    }
    EXPECT_EQ(LastTargetSize(), std::make_pair(60u, 12u));
    // New targets hold no picture yet, so the whole text must become pending again without another
    // SetText.
    EXPECT_EQ(std::u16string(pane->GetPendingText()), u"resize me");
    EXPECT_TRUE(pane->TestFlag(PANE_FLAG_TEXT_CHANGED));
}

TEST_F(TextBoxTest, FailedResizeKeepsTheOldTargetsAndTheirJobs) {
    CTextBoxPane* pane = Make(40, 10);
    pane->SetText(u"still drawn", 11);
    plume::CDX9Texture* old[3] = {pane->GetTextTarget(0), pane->GetTextTarget(1), pane->GetTextTarget(2)};
    pane->SetSize(60, 12);
    // With 0 the first creation is refused; with 2 two targets are made and the third is refused.
    // Those two must then be dropped by the pane, or the memory check in TearDown fails.
    for (int failAfter : {0, 2}) {  // the first new target fails, or the last one
        SCOPED_TRACE(failAfter);
        FailRenderTargetsAfter(failAfter);
        EXPECT_FALSE(pane->RefreshTextTargets());
        EXPECT_TRUE(jobs.withdrawn.empty()) << "the queued draw-text jobs stay";
        EXPECT_TRUE(jobs.released.empty());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pane->GetTextTarget(i), old[i]);
    }
    // Once targets can be made, the next refresh replaces them.
    FailRenderTargetsAfter(-1);
    ASSERT_TRUE(pane->RefreshTextTargets());
    ASSERT_EQ(jobs.withdrawn.size(), 1u);
    EXPECT_EQ(jobs.withdrawn[0], old[0]);
    EXPECT_EQ(jobs.released.size(), 3u);
    EXPECT_EQ(std::u16string(pane->GetPendingText()), u"still drawn");
}

TEST_F(TextBoxTest, TargetsWhoseReleaseCannotBeQueuedStayAliveUntilItCan) {
    CTextBoxPane* pane = Make(40, 10);
    pane->SetText(u"drawn now", 9);
    plume::CDX9Texture* old[3] = {pane->GetTextTarget(0), pane->GetTextTarget(1), pane->GetTextTarget(2)};
    for (plume::CDX9Texture* target : old)
        target->AddRef();  // the render side's view: what it may still draw must not go
    jobs.queueFull = true;
    pane->SetSize(60, 12);
    // The refresh succeeds even though the queue refuses: the new targets are in use and the pane
    // holds on to the old ones.
    ASSERT_TRUE(pane->RefreshTextTargets());
    EXPECT_NE(pane->GetTextTarget(0), old[0]);
    // The count of 3 is made up of the pane's reference, the one the test took above and the one
    // this call adds. The loop after it takes the last of these back.
    for (plume::CDX9Texture* target : old)
        EXPECT_EQ(target->AddRef(), 3) << "the pane still holds its reference";
    for (plume::CDX9Texture* target : old)
        target->Release();

    // Another resize waits for those releases; once the queue takes jobs, they go through it.
    plume::CDX9Texture* current = pane->GetTextTarget(0);
    pane->SetSize(80, 12);
    // While the first set still waits for its release, a further resize is refused and the current
    // targets stay in place.
    EXPECT_FALSE(pane->RefreshTextTargets());
    EXPECT_EQ(pane->GetTextTarget(0), current);
    jobs.queueFull = false;
    ASSERT_TRUE(pane->RefreshTextTargets());
    // The three targets that waited go first, followed by the three of the 60 x 12 size, so the
    // first of those is at index 3.
    ASSERT_EQ(jobs.released.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(jobs.released[i], old[i]);
    EXPECT_EQ(jobs.released[3], current);
    // The release job has dropped the pane's reference, so the test's own is the last and the
    // count falls to 0.
    for (plume::CDX9Texture* target : old)
        EXPECT_EQ(target->Release(), 0);
}

TEST_F(TextBoxTest, CountDrawResourcesCountsThreeTargetsPerTextBox) {
    a = std::make_unique<scl_test::TestTexture>(device);
    b = std::make_unique<scl_test::TestTexture>(device);
    layout->SetTexture("a", a->get(), false);
    layout->SetTexture("b", b->get(), false);
    Make(40, 10);
    uint32_t out[5];
    layout->CountDrawResources(out);
    // Two layout textures and the three targets of the one text box make 5.
    EXPECT_EQ(out[4], 5u);
    EXPECT_EQ(out[0], 160u);
    EXPECT_EQ(out[3], 1u);
}

TEST(TextMeasureTest, LinesAndWidths) {
    const struct {
        const char16_t* text;
        int32_t lines;
        // Lines past the last one have length 0, and an empty text still counts as one line.
        int32_t lengths[3];  // of lines 0, 1, 2
        // Line -1 asks for the whole text with its break characters: "a\r\nb" gives 4, although
        // its two lines add up to 2.
        int32_t whole;
    } cases[] = {
        {u"a\r\nb", 2, {1, 1, 0}, 4},
        {u"ab\ncd\nxyz", 3, {2, 2, 3}, 9},
        {u"a\rxb", 2, {1, 1, 0}, 4},  // the char after a CR is skipped
        {u"a\r", 2, {1, 0, 0}, 2},    // a CR at the very end skips nothing past the terminator
        {u"", 1, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountLines(c.text), c.lines);
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(GetLineLength(c.text, line), c.lengths[line]) << line;
        EXPECT_EQ(GetLineLength(c.text, -1), c.whole);
    }

    FixedFont font;
    EXPECT_EQ(MeasureStringWidth(u"x", font, 0, 1.0f, 7, 0), 10) << "one char: no spacing";
    EXPECT_EQ(MeasureStringWidth(u"ab\ncde", font, 0, 2.0f, 3, 1), 3 * 20 + 2 * 3);
    EXPECT_EQ(MeasureStringWidth(u"ab\ncde", font, 0, 1.0f, 3, -1), 6 * 10 + 5 * 3);
    // A line index past the end measures 0 and is not an error.
    EXPECT_EQ(MeasureStringWidth(u"ab", font, 0, 1.0f, 3, 4), 0);
    // The cell height of 30 is scaled before the spacing is added: 30 x 1.5 + 4 = 49.
    EXPECT_EQ(GetLineHeight(font, 0, 1.5f, 4), 49);
    float w = 0, h = 0;
    // Width and height have separate scales: 24 x 0.5 = 12 and 30 x 2 = 60.
    ASSERT_TRUE(GetReferenceGlyphSize(&w, &h, font, 0, 0.5f, 2.0f));
    EXPECT_FLOAT_EQ(w, 12.0f);
    EXPECT_FLOAT_EQ(h, 60.0f);
    EXPECT_FALSE(GetReferenceGlyphSize(&w, &h, font, 3, 1.0f, 1.0f));

    const std::u16string text = u"a\r\nb\nc";
    char16_t out[7];
    std::memset(out, 0x55, sizeof(out));
    // The size is given in bytes and must hold the unstripped text with its terminator: (6 + 1) x
    // 2 = 14. One byte less is refused, even though the stripped result needs just 8.
    EXPECT_FALSE(StripLineBreaks(out, text.c_str(), (text.size() + 1) * 2 - 1));
    EXPECT_EQ(out[0], char16_t(0x5555)) << "a refused strip writes nothing";
    ASSERT_TRUE(StripLineBreaks(out, text.c_str(), (text.size() + 1) * 2));
    EXPECT_EQ(std::u16string(out), u"abc");
}

}  // namespace
