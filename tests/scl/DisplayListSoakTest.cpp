// The main thread builds frames of a changing layout while a drawing thread takes, uploads and draws them
// and runs the layout jobs, both through one display list: once taking turns per slot as the screen manager
// does (idle -> queued -> drawing -> idle), once with both sides running freely so that they contend for the
// ring. Run under the tsan preset it shows the hand-over free of races; in every build it checks that no
// frame reaches the drawing side torn and that nothing is left behind.
#include "LayoutSystemTestSupport.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/scl/CRenderJobRunner.h"
#include "engine/scl/CTextBoxPane.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

using namespace plume::scl;

namespace {

constexpr uint32_t kPictures = 6;
constexpr uint32_t kFrames = 600;

// The colour word that carries frame f's number.
uint32_t Stamp(uint32_t frame) { return 0xFF000000u | (frame & 0xFFFFFFu); }

class DisplayListSoakTest : public scl_test::LayoutSystemFixture {
protected:
    // Drawing side: one pass over the buffer behind the head. False when there was none to take.
    bool DrawPass(CLayoutDisplayList* list, prvt::CRenderJobRunner* runner, scl_test::FakeRenderer* renderer) {
        CLayoutDisplayListMaster* buffer = list->AcquireRenderBuffer();
        if (buffer == nullptr)
            return false;
        const bool fresh = buffer->IsUploadPending();
        if (!buffer->UploadGeometry())
            Fail("upload failed");
        const uint32_t records = buffer->GetRecordCount();
        if (fresh && buffer->GetVertexBytesWritten() != records * kQuadVertexBytes)
            Fail("geometry and draw records differ in number");
        const std::vector<S_LAYOUT_VERTEX> vertices = scl_test::ReadVertices(buffer, records);
        uint32_t frameStamp = 0;
        for (uint32_t i = 0; i < records && vertices.size() == records * 4; ++i) {
            const IDrawInfo* info = buffer->GetDrawInfo(i);
            if (info->GetDrawType() != DRAW_TYPE_SPRITE)
                continue;
            // The draw record and the geometry of one quad come from the same frame, and so do all quads.
            const uint32_t stamp = Stamp(static_cast<uint32_t>(info->GetWorldMatrix().m[3][0]));
            if (frameStamp == 0)
                frameStamp = stamp;
            if (stamp != frameStamp)
                Fail("draw records of two frames in one buffer");
            for (uint32_t v = 0; v < 4; ++v)
                if (vertices[i * 4 + v].color != stamp)
                    Fail("geometry of another frame than its draw record");
            S_LAYER_TEXTURE layer{};
            if (info->GetLayerTexture(0, &layer) && buffer->FindTextureSlot(layer.binding) < 0)
                Fail("a texture missing from the frame's table");
        }
        // Draw the frame as the renderer will: one strip per draw record from its own stream offset.
        if (records > 0 && device->BeginScene(0, 0, 1.0f, 0)) {
            device->SetVertexDeclaration(system->GetVertexDeclaration());
            device->SetIndexStream(buffer->GetIndexStream());
            for (uint32_t i = 0; i < records; ++i) {
                device->SetVertexStream(0, buffer->GetVertexStream(), sizeof(S_LAYOUT_VERTEX), i * kQuadVertexBytes);
                S_LAYER_TEXTURE layer{};
                const IDrawInfo* info = buffer->GetDrawInfo(i);
                const bool textured = info->GetLayerTexture(0, &layer);
                device->SetTexture(0, textured ? buffer->GetTexture(uint32_t(buffer->FindTextureSlot(layer.binding)))
                                               : nullptr);
                device->DrawIndexed(4, 0, 4, i * 4, 4);
            }
            device->SetTexture(0, nullptr);
            device->SetVertexStream(0, nullptr, 0, 0);
            device->SetIndexStream(nullptr);
            device->SetVertexDeclaration(nullptr);
            device->EndScene();
            ++m_drawnFrames;
        }
        // Jobs count frames the drawing side has moved past; a frame drawn again is no such step.
        if (fresh) {
            runner->RunJobs(list, renderer);
            m_freshFrames.fetch_add(1);
        }
        runner->MoveFinishedJobs(list);
        list->ReleaseRenderBuffer();
        return true;
    }

    void Fail(const char* what) {
        std::lock_guard lock(m_failureLock);
        if (m_failures.size() < 10)
            m_failures.push_back(what);
    }

    std::mutex m_failureLock;
    std::vector<std::string> m_failures;
    uint32_t m_drawnFrames = 0;  // drawing thread only until it is joined
    std::atomic<uint32_t> m_freshFrames{0};
};

enum SlotState : int32_t { SLOT_IDLE, SLOT_QUEUED, SLOT_DRAWING };

class DisplayListSoak : public DisplayListSoakTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DisplayListSoak, TwoThreadsShareTheRingWithoutRaceOrTornFrame) {
    const bool takeTurns = GetParam();
    std::atomic<int32_t> slot{SLOT_IDLE};
    scl_test::TestTexture picture(device);
    CLayout* layout = MakeLayout(kPictures + 1);
    layout->SetTexture("picture", picture.get(), false);
    std::vector<CPaneBase*> pictures;
    for (uint32_t i = 0; i < kPictures; ++i) {
        CPaneBase* pane = AddPane(layout, nullptr, PANE_KIND_PICTURE, 16, 16);
        pane->SetLayerCount(1, 0);
        pane->GetTextureList(0, 0)->currentSlot = 0;
        pictures.push_back(pane);
    }
    CPaneBase* text = AddPane(layout, "text", PANE_KIND_TEXT_BOX, 40, 10);
    ASSERT_NE(text, nullptr);
    CLayoutDisplayList* list = MakeList(*layout, 2);
    ASSERT_NE(list, nullptr);
    prvt::CRenderJobRunner runner;
    ASSERT_TRUE(runner.Initialize(allocator));
    scl_test::FakeRenderer renderer;
    Layer()->Calls();

    std::atomic<bool> mainDone{false};
    std::thread drawing([&] {
        while (!mainDone.load()) {
            if (takeTurns) {
                int32_t queued = SLOT_QUEUED;
                if (!slot.compare_exchange_strong(queued, SLOT_DRAWING)) {
                    std::this_thread::yield();
                    continue;
                }
                if (!DrawPass(list, &runner, &renderer))
                    Fail("a queued slot had no frame to draw");
                slot.store(SLOT_IDLE);
            } else if (!DrawPass(list, &runner, &renderer)) {
                std::this_thread::yield();
            }
        }
    });

    uint32_t texts = 0, resizes = 0, dropped = 0;
    for (uint32_t frame = 1; frame <= kFrames; ++frame) {
        for (CPaneBase* pane : pictures) {
            pane->SetTranslate(static_cast<float>(frame), 0.0f, 0.0f);
            for (uint32_t corner = 0; corner < 4; ++corner)
                pane->SetVertexColor(corner, Stamp(frame));
        }
        pictures[frame % kPictures]->SetVisible(frame % 3 != 0);  // frames of different sizes
        if (frame % 20 == 0) {
            const std::u16string words = u"frame " + std::u16string(1, char16_t(u'0' + frame % 10));
            text->SetText(words.c_str(), uint32_t(words.size()));
            ++texts;
        }
        if (frame % 90 == 0) {
            // New render targets while the drawing side may still draw the old ones: those go to delete jobs.
            text->SetSize(static_cast<int16_t>(40 + (frame / 90) % 3 * 8), 10);
            ASSERT_TRUE(text->RefreshTextTargets());
            ++resizes;
        }
        layout->Update(nullptr);
        while (takeTurns && slot.load() != SLOT_IDLE)
            std::this_thread::yield();
        CLayoutDisplayListMaster* buffer = nullptr;
        while ((buffer = list->AcquireUpdateBuffer()) == nullptr)
            std::this_thread::yield();
        ASSERT_TRUE(buffer->BeginFrame());
        ASSERT_TRUE(buffer->AddLayout(*layout));
        buffer->CreateDrawTextJobs();
        CLayoutDisplayListMaster* head = list->GetWriteHead();
        list->CommitUpdateBuffer();
        if (list->GetWriteHead() == head)
            ++dropped;
        if (takeTurns)
            slot.store(SLOT_QUEUED);
    }
    mainDone.store(true);
    drawing.join();

    for (const std::string& failure : m_failures)
        ADD_FAILURE() << failure;
    EXPECT_GT(texts, 0u);
    EXPECT_GT(resizes, 0u);
    if (takeTurns) {
        // Taking turns, every frame is handed over and drawn, and the jobs of every frame run.
        EXPECT_EQ(dropped, 0u);
        EXPECT_GE(m_freshFrames.load(), kFrames - 1) << "the last frame may find nobody waiting";
        EXPECT_GE(renderer.accepted, int(texts) - 1) << "every changed text was drawn";
        size_t draws = 0;
        for (const std::string& call : Layer()->Calls())
            draws += call.rfind("DrawIndexedPrimitive", 0) == 0 ? 1 : 0;
        EXPECT_GT(draws, size_t{kFrames}) << "quads reached the graphics layer";
    }

    // Shutdown on the main thread: the jobs still on their way are deleted with the queue.
    runner.DeleteWaitingJobs();
    list->Release();
    layout->ReleaseRef();
}

INSTANTIATE_TEST_SUITE_P(TakingTurnsAndContending, DisplayListSoak, ::testing::Bool());

}  // namespace
