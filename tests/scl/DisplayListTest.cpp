/*
 * Exercises the ring of display list buffers that hands frames from an update side to a drawing
 * side. A frame's path is: acquire the update buffer, open the frame, add a layout, create the
 * draw-text jobs, which closes the frame, and commit; the drawing side then acquires the buffer,
 * uploads its geometry and releases it. The write head, the in-use flags and the upload-pending
 * flag are the state both sides share, and the tests check them between steps. They also cover
 * frames that cannot be handed over, failed uploads, gamma correction of vertex colours and who
 * keeps a list alive.
 */
#include "LayoutSystemTestSupport.h"
#include "engine/scl/CPicturePane.h"
#include "engine/scl/CTextBoxPane.h"
#include "engine/scl/PaneQuad.h"

#include <string>

using namespace plume::scl;

namespace {

using DisplayListTest = scl_test::LayoutSystemFixture;

enum Step { ACQUIRE_UPDATE, COMMIT, ACQUIRE_RENDER, RELEASE_RENDER };

// The got column is compared only on the two acquire steps. COMMIT and RELEASE_RENDER rows carry a
// 0 there that nothing reads.
struct RingStep {
    Step step;
    int got;   // acquire steps: index of the buffer handed out, -1 for none
    int head;  // index of the write head afterwards
};

// Runs the steps and checks after each one what was handed out, where the head is, and that exactly the held
// buffers have their in-use flag set.
void RunRing(CLayoutDisplayList* list, const std::vector<RingStep>& steps) {
    // Turns a buffer pointer into its place in the ring. A refused acquire gives null, which
    // matches no entry and comes out as -1, so refusals and handed-out buffers are compared in the
    // same column.
    const auto indexOf = [&](const CLayoutDisplayListMaster* buffer) {
        for (uint32_t i = 0; i < list->GetBufferCount(); ++i)
            if (list->GetBuffer(i) == buffer)
                return static_cast<int>(i);
        return -1;
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // The expectations sit in this shared helper, so a failure's own location would not tell
        // which row of the caller's table went wrong.
        SCOPED_TRACE("step " + std::to_string(i));
        const RingStep& s = steps[i];
        switch (s.step) {
        case ACQUIRE_UPDATE: {
            CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
            EXPECT_EQ(indexOf(buffer), s.got);
            // A buffer that was handed out gets an empty frame, opened and closed at once, so that
            // a later COMMIT finds a finished one. BeginFrame refuses while a frame is open, so
            // this also shows that the buffer's previous frame was closed.
            if (buffer != nullptr) {
                EXPECT_TRUE(buffer->BeginFrame());
                buffer->CreateDrawTextJobs();
            }
            break;
        }
        case COMMIT: list->CommitUpdateBuffer(); break;
        case ACQUIRE_RENDER: EXPECT_EQ(indexOf(list->AcquireRenderBuffer()), s.got); break;
        case RELEASE_RENDER: list->ReleaseRenderBuffer(); break;
        }
        // Checked after refused steps too: an acquire that returns nothing must leave the head and
        // the flags as they were.
        EXPECT_EQ(indexOf(list->GetWriteHead()), s.head);
        for (uint32_t b = 0; b < list->GetBufferCount(); ++b) {
            CLayoutDisplayListMaster* buffer = list->GetBuffer(b);
            const bool held = buffer == list->GetUpdateHeld() || buffer == list->GetRenderHeld();
            EXPECT_EQ(buffer->GetInUse(), held ? 1 : 0) << "buffer " << b;
        }
    }
}

// Two rules are played through: an update acquire hands out the write head, a render acquire the
// buffer after it. With two buffers and the head on 0, updating takes 0 and drawing takes 1. A
// commit moves the head only if the next buffer is not being drawn, so the first commit leaves it
// on 0 and the second, after the release, moves it to 1. The remaining rows repeat this with the
// buffers' roles swapped until the head is back on 0.
TEST_F(DisplayListTest, TheRingHandsBuffersOverInTurn) {
    CLayout* layout = MakeLayout(1);
    ASSERT_NE(AddPane(layout, "p", PANE_KIND_PICTURE), nullptr);
    {
        SCOPED_TRACE("two buffers");
        CLayoutDisplayList* list = MakeList(*layout, 2);
        ASSERT_NE(list, nullptr);
        // The links close into a circle, which is what lets the head return to 0 after buffer 1.
        EXPECT_EQ(list->GetBuffer(0)->GetNext(), list->GetBuffer(1));
        EXPECT_EQ(list->GetBuffer(1)->GetNext(), list->GetBuffer(0));
        RunRing(list, {
                          {ACQUIRE_UPDATE, 0, 0},
                          {ACQUIRE_UPDATE, -1, 0},  // the update side holds one already
                          {ACQUIRE_RENDER, 1, 0},   // the buffer behind the head
                          {COMMIT, 0, 0},           // the next buffer is being drawn: the head stays
                          {ACQUIRE_RENDER, -1, 0},  // the drawing side holds one already
                          {RELEASE_RENDER, 0, 0},
                          {ACQUIRE_UPDATE, 0, 0},
                          {COMMIT, 0, 1},           // handed over: the head moves on
                          {ACQUIRE_RENDER, 0, 1},   // the frame just committed
                          {ACQUIRE_UPDATE, 1, 1},
                          {COMMIT, 0, 1},
                          {RELEASE_RENDER, 0, 1},
                          {ACQUIRE_UPDATE, 1, 1},
                          {COMMIT, 0, 0},
                          {ACQUIRE_RENDER, 1, 0},
                          {RELEASE_RENDER, 0, 0},
                      });
        list->Release();
    }
    {
        SCOPED_TRACE("one buffer");
        CLayoutDisplayList* list = MakeList(*layout, 1);
        ASSERT_NE(list, nullptr);
        // The only buffer is its own successor, so both sides compete for it: whichever holds it
        // makes the other's acquire fail, and the head can only be 0.
        EXPECT_EQ(list->GetBuffer(0)->GetNext(), list->GetBuffer(0));
        EXPECT_FALSE(list->GetBuffer(0)->HasWorkBlock()) << "a single buffer records the panes' own objects";
        RunRing(list, {
                          {ACQUIRE_RENDER, 0, 0},
                          {ACQUIRE_UPDATE, -1, 0},  // the drawing side has the only buffer
                          {RELEASE_RENDER, 0, 0},
                          {ACQUIRE_UPDATE, 0, 0},
                          {ACQUIRE_RENDER, -1, 0},  // the update side has it
                          {COMMIT, 0, 0},
                          {ACQUIRE_RENDER, 0, 0},
                          {RELEASE_RENDER, 0, 0},
                      });
        list->Release();
    }
    layout->ReleaseRef();
}

// In the two-buffer ring the drawing side holds buffer 1 while a frame is built in buffer 0. The
// commit cannot move on to buffer 1, so it empties buffer 0 and its two records become none. Once
// buffer 1 is released, the same build goes through. With a single buffer there is nothing to move
// on to, and the commit keeps the records.
TEST_F(DisplayListTest, ACommitThatCannotHandOverDropsTheFrameButAOneBufferRingKeepsIt) {
    CLayout* layout = MakeLayout(2);
    AddPane(layout, "a", PANE_KIND_PICTURE);
    AddPane(layout, "b", PANE_KIND_PICTURE);
    layout->Update(nullptr);
    // Builds and commits one frame with a record for each of the two panes. The count has to be
    // read before the commit, which may empty the buffer. The pointer is returned so that the
    // caller can look at what the commit left behind.
    const auto build = [&](CLayoutDisplayList* list) {
        CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
        // Not an ASSERT: gtest's fatal assertions only compile in functions that return void, and
        // this lambda returns the buffer.
        EXPECT_NE(buffer, nullptr);
        EXPECT_TRUE(buffer->BeginFrame());
        EXPECT_TRUE(buffer->AddLayout(*layout));
        buffer->CreateDrawTextJobs();
        EXPECT_EQ(buffer->GetRecordCount(), 2u);
        list->CommitUpdateBuffer();
        return buffer;
    };

    CLayoutDisplayList* two = MakeList(*layout, 2);
    ASSERT_NE(two, nullptr);
    // Nothing has been committed yet, but the drawing side still gets a buffer. Holding it is what
    // blocks the commit inside build.
    CLayoutDisplayListMaster* drawn = two->AcquireRenderBuffer();
    ASSERT_NE(drawn, nullptr);
    CLayoutDisplayListMaster* dropped = build(two);
    EXPECT_EQ(dropped->GetRecordCount(), 0u) << "the frame was dropped";
    EXPECT_TRUE(dropped->IsUploadPending());
    // The head has not moved, so the next build records into this same buffer.
    EXPECT_EQ(two->GetWriteHead(), dropped);
    two->ReleaseRenderBuffer();
    CLayoutDisplayListMaster* built = build(two);
    CLayoutDisplayListMaster* behind = two->AcquireRenderBuffer();
    EXPECT_EQ(behind, built);
    EXPECT_EQ(behind->GetRecordCount(), 2u) << "the rebuilt frame reaches the drawing side";
    two->ReleaseRenderBuffer();

    CLayoutDisplayList* one = MakeList(*layout, 1);
    ASSERT_NE(one, nullptr);
    build(one);
    CLayoutDisplayListMaster* only = one->AcquireRenderBuffer();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->GetRecordCount(), 2u) << "a one-buffer ring draws the frame it was given";
    EXPECT_TRUE(only->UploadGeometry());
    EXPECT_EQ(only->GetVertexBytesWritten(), 2 * kQuadVertexBytes);
    one->ReleaseRenderBuffer();

    two->Release();
    one->Release();
    layout->ReleaseRef();
}

// Outside a frame, AddLayout reports success but records nothing, and CreateDrawTextJobs queues
// nothing. BeginFrame opens the frame, CreateDrawTextJobs closes it and marks the geometry for
// upload, and the queued job waits until the commit.
TEST_F(DisplayListTest, FrameStepsKeepTheirOrder) {
    CLayout* layout = MakeLayout(1);
    CPaneBase* text = AddPane(layout, "t", PANE_KIND_TEXT_BOX, 40, 10);
    ASSERT_NE(text, nullptr);
    // The job counted at the end of the frame rests on this change of text.
    text->SetText(u"abc", 3);
    layout->Update(nullptr);
    CLayoutDisplayList* list = MakeList(*layout);
    ASSERT_NE(list, nullptr);
    CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
    ASSERT_NE(buffer, nullptr);

    EXPECT_TRUE(buffer->AddLayout(*layout)) << "no frame open: nothing to do";
    EXPECT_EQ(buffer->GetRecordCount(), 0u);
    buffer->CreateDrawTextJobs();
    EXPECT_EQ(Pending(), 0u) << "no frame open: no jobs";

    EXPECT_TRUE(buffer->BeginFrame());
    // The refused call leaves the open frame intact, as the AddLayout after it still records the
    // pane.
    EXPECT_FALSE(buffer->BeginFrame()) << "a frame is open already";
    EXPECT_TRUE(buffer->AddLayout(*layout));
    EXPECT_EQ(buffer->GetRecordCount(), 1u);
    EXPECT_EQ(buffer->GetTextureCount(), 3u) << "the text box's three render targets";
    buffer->CreateDrawTextJobs();
    EXPECT_FALSE(buffer->IsFrameOpen());
    EXPECT_TRUE(buffer->IsUploadPending());
    EXPECT_EQ(Pending(), 1u) << "one draw-text job for the changed text";
    list->CommitUpdateBuffer();
    EXPECT_EQ(Pending(), 0u) << "the commit moved it to the active queue";

    list->Release();
    layout->ReleaseRef();
}

TEST_F(DisplayListTest, TexturesAreSharedAndGeometryUploadedOnce) {
    scl_test::TestTexture shared(device), other(device);
    CLayout* layout = MakeLayout(3);
    layout->SetTexture("shared", shared.get(), false);
    layout->SetTexture("other", other.get(), false);
    // Entry i is the texture slot of pane i. Panes 0 and 1 use slot 0 and pane 2 uses slot 1, so
    // three panes need only two entries in the buffer's texture table.
    const uint16_t slots[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        CPaneBase* pane = AddPane(layout, nullptr, PANE_KIND_PICTURE);
        pane->SetLayerCount(1, 0);
        pane->GetTextureList(0, 0)->currentSlot = slots[i];
    }
    layout->Update(nullptr);
    CLayoutDisplayList* list = MakeList(*layout);
    ASSERT_NE(list, nullptr);
    CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
    ASSERT_TRUE(buffer->BeginFrame());
    ASSERT_TRUE(buffer->AddLayout(*layout));
    buffer->CreateDrawTextJobs();
    EXPECT_EQ(buffer->GetTextureCount(), 2u) << "two panes with one texture share its entry";
    EXPECT_EQ(buffer->FindTextureSlot(shared.binding()), 0);
    EXPECT_EQ(buffer->FindTextureSlot(other.binding()), 1);
    // The same -1 answers for null and for a texture the frame does not use.
    EXPECT_EQ(buffer->FindTextureSlot(nullptr), -1);
    list->CommitUpdateBuffer();

    CLayoutDisplayListMaster* drawn = list->AcquireRenderBuffer();
    ASSERT_EQ(drawn, buffer);
    ASSERT_TRUE(drawn->UploadGeometry());
    EXPECT_EQ(drawn->GetVertexBytesWritten(), 3 * kQuadVertexBytes);
    EXPECT_EQ(drawn->GetIndexBytesWritten(), 3 * kQuadIndexBytes);
    EXPECT_FALSE(drawn->IsUploadPending());
    // The first upload cleared the pending flag, so this one succeeds without writing. The byte
    // counts describe the latest call only, which is why they fall back to 0.
    ASSERT_TRUE(drawn->UploadGeometry());
    EXPECT_EQ(drawn->GetVertexBytesWritten(), 0u) << "drawn again: nothing to upload";
    list->ReleaseRenderBuffer();

    // The next frame of this buffer starts with an empty texture table.
    CLayoutDisplayListMaster* next = list->AcquireUpdateBuffer();
    // The acquire above gave the other buffer. Committing it without a frame moves the head on,
    // and the next acquire comes round to the first buffer again.
    list->CommitUpdateBuffer();
    next = list->AcquireUpdateBuffer();
    ASSERT_EQ(next, buffer);
    ASSERT_TRUE(next->BeginFrame());
    EXPECT_EQ(next->GetTextureCount(), 0u);
    EXPECT_EQ(next->FindTextureSlot(shared.binding()), -1);
    next->CreateDrawTextJobs();
    list->CommitUpdateBuffer();

    list->Release();
    layout->ReleaseRef();
}

// The upload needs both the vertex and the index stream. If one cannot be locked, it must return
// false, stay pending and leave neither locked by itself, so that a later call can do the whole
// work.
TEST_F(DisplayListTest, AnUploadThatCannotLockIsTriedAgain) {
    CLayout* layout = MakeLayout(1);
    AddPane(layout, "p", PANE_KIND_PICTURE);
    layout->Update(nullptr);
    CLayoutDisplayList* list = MakeList(*layout);
    ASSERT_NE(list, nullptr);
    CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
    buffer->BeginFrame();
    buffer->AddLayout(*layout);
    buffer->CreateDrawTextJobs();
    list->CommitUpdateBuffer();
    CLayoutDisplayListMaster* drawn = list->AcquireRenderBuffer();
    ASSERT_EQ(drawn, buffer);

    // Someone else has the index stream locked: nothing is written, the upload stays pending.
    void* bits = nullptr;
    platform::gfx::IIndexBuffer* indices = drawn->GetIndexStream()->GetBuffer();
    ASSERT_TRUE(platform::gfx::Succeeded(indices->Lock(0, 0, &bits, 0)));
    EXPECT_FALSE(drawn->UploadGeometry());
    EXPECT_TRUE(drawn->IsUploadPending());
    indices->Unlock();
    void* vertexBits = nullptr;
    platform::gfx::IVertexBuffer* vertices = drawn->GetVertexStream()->GetBuffer();
    // This lock succeeds only if the failed upload has given the vertex buffer back. It must be
    // undone here as well, or it would stand in the way of the retry.
    ASSERT_TRUE(platform::gfx::Succeeded(vertices->Lock(0, 0, &vertexBits, 0))) << "the failed upload let go of it";
    vertices->Unlock();

    EXPECT_TRUE(drawn->UploadGeometry());
    EXPECT_EQ(drawn->GetVertexBytesWritten(), kQuadVertexBytes);
    EXPECT_FALSE(drawn->IsUploadPending());
    list->ReleaseRenderBuffer();
    list->Release();
    layout->ReleaseRef();
}

// The expected values fit 255 * (c / 255)^(1 / 2.2) with the fraction cut off: 128 gives 186.4 and
// becomes 186, 1 gives 20.5 and becomes 20. The top byte, 0x12, is alpha and passes unchanged in
// both cases.
TEST_F(DisplayListTest, VertexColoursAreGammaCorrectedOnlyWhenTheSystemSaysSo) {
    const struct {
        uint32_t flags;
        uint32_t expected;
    } cases[] = {
        {0, 0x12804001},
        // 64 -> 136, 128 -> 186, 1 -> 20; alpha kept
        {CLayoutSystem::kFlagGammaColors, 0x12BA8814},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The flags are given when a system is created, so each case needs its own system instead
        // of the fixture's.
        CLayoutSystem* gammaSystem = CLayoutSystem::CreateWithPools(device, allocator, 1, c.flags, 4096, 4096);
        ASSERT_NE(gammaSystem, nullptr);
        CLayout* layout = CLayout::Create(allocator, device, 1, 0, 1, 0, 0, gammaSystem);
        CPaneBase* pane = AddPane(layout, "p", PANE_KIND_PICTURE);
        // With one colour at all four corners, the check below needs no knowledge of the order in
        // which the vertices are written.
        for (uint32_t corner = 0; corner < 4; ++corner)
            pane->SetVertexColor(corner, 0x12804001);
        layout->Update(nullptr);
        uint32_t sizes[5];
        layout->CountDrawResources(sizes);
        // The counts do not go in by index: sizes[3] comes before sizes[2], and sizes[4] is not
        // passed.
        CLayoutDisplayList* list = gammaSystem->CreateDisplayList(2, sizes[0], sizes[1], sizes[3], sizes[2], 16);
        ASSERT_NE(list, nullptr);
        CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
        buffer->BeginFrame();
        buffer->AddLayout(*layout);
        buffer->CreateDrawTextJobs();
        list->CommitUpdateBuffer();
        CLayoutDisplayListMaster* drawn = list->AcquireRenderBuffer();
        ASSERT_TRUE(drawn->UploadGeometry());
        for (const S_LAYOUT_VERTEX& vertex : scl_test::ReadVertices(drawn, 1))
            EXPECT_EQ(vertex.color, c.expected);
        list->ReleaseRenderBuffer();
        list->Release();
        layout->ReleaseRef();
        // A count of 0 shows that neither the list nor the layout has left a reference on the
        // system.
        EXPECT_EQ(gammaSystem->ReleaseRef(), 0);
    }
}

// The count starts at 2, and the caller's Release takes it to 1, which leaves the list alive with
// its device memory. Only the end of the system drops the last reference and frees that memory.
TEST_F(DisplayListTest, TheSystemKeepsItsDisplayListsUntilItGoes) {
    CLayout* layout = MakeLayout(1);
    AddPane(layout, "p", PANE_KIND_PICTURE);
    CLayoutDisplayList* list = MakeList(*layout);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRefCount(), 2) << "the registry's reference and the caller's";
    EXPECT_EQ(system->GetDisplayListCount(), 1u);
    EXPECT_EQ(list->Release(), 1) << "alive in the registry";
    EXPECT_GT(DeviceBytesInUse(), 0u) << "its streams and texture tables are still there";
    layout->ReleaseRef();
    EXPECT_EQ(system->ReleaseRef(), 0);
    // The system is gone once its count has reached 0, and the fixture's member must not go on
    // pointing at it.
    system = nullptr;
    EXPECT_EQ(DeviceBytesInUse(), 0u) << "released with the system";
}

}  // namespace
