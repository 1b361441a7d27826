#pragma once
#include "SclTestSupport.h"
#include "engine/gfx/CDX9VertexStream.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/ITextConverter.h"
#include "engine/scl/PerformReliablyJob.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace scl_test {

// Lays a text out as one command per character (code 1, the character, its index); refuses texts that start
// with '!'.
class FakeConverter final : public plume::scl::ITextConverter {
public:
    bool Convert(const char16_t* text, const plume::scl::S_TEXT_FORMAT&, float width, float,
                 plume::scl::S_SCL_QUEUE<plume::S_SCL_FONT_RENDER_CMD>* out) override {
        lastWidth = width;
        if (text[0] == u'!')
            return false;
        for (int32_t i = 0; text[i] != 0; ++i)
            if (!out->Push({1, text[i], i}))
                return false;
        return true;
    }
    bool ConvertFit(const char16_t* text, const plume::scl::S_TEXT_FORMAT& format, float width, float height, bool,
                    plume::scl::S_SCL_QUEUE<plume::S_SCL_FONT_RENDER_CMD>* out,
                    plume::scl::S_TEXT_FORMAT* fitted) override {
        *fitted = format;
        fitted->glyphWidth = format.glyphWidth * 0.5f;
        ++fits;
        return Convert(text, format, width, height, out);
    }
    float lastWidth = 0.0f;
    int fits = 0;
};

// A renderer as jobs see it: answers draw-text requests as told and counts what it accepted.
class FakeRenderer final : public plume::scl::prvt::IJobRenderer {
public:
    explicit FakeRenderer(int32_t id = 0) : m_id(id) {}
    int32_t GetRendererId() const override { return m_id; }
    plume::scl::prvt::E_DRAW_TEXT_ANSWER AddDrawTextRequest(const plume::scl::prvt::S_DRAW_TEXT_REQUEST& request) override {
        if (answer == plume::scl::prvt::DRAW_TEXT_ACCEPTED) {
            ++accepted;
            lastCommands = request.commands->GetCount();
            lastText = request.element->text;
        }
        return answer;
    }
    bool ResetFontSystem(plume::CFontset*, plume::CFontsetCacheMapper*) override { return true; }

    plume::scl::prvt::E_DRAW_TEXT_ANSWER answer = plume::scl::prvt::DRAW_TEXT_ACCEPTED;
    int accepted = 0;
    uint32_t lastCommands = 0;
    std::u16string lastText;

private:
    int32_t m_id;
};

// The layout system over the fixture's device, with the fake converter; released before the fixture's checks.
class LayoutSystemFixture : public SclFixture {
protected:
    void SetUp() override {
        SclFixture::SetUp();
        system = plume::scl::CLayoutSystem::Create(device, allocator, 1);
        ASSERT_NE(system, nullptr);
        system->SetTextConverter(&converter);
    }
    void TearDown() override {
        if (system != nullptr) {
            EXPECT_EQ(system->ReleaseRef(), 0);
        }
        SclFixture::TearDown();
    }

    // A layout of the system with room for `panes` panes.
    plume::scl::CLayout* MakeLayout(uint32_t panes) {
        return plume::scl::CLayout::Create(allocator, device, system->GetCreatorOption(), 4, panes, 0, 0, system);
    }
    // Adds a pane of a kind and size; the layout keeps the only reference.
    static plume::scl::CPaneBase* AddPane(plume::scl::CLayout* layout, const char* name, uint32_t kind,
                                          int16_t width = 10, int16_t height = 10) {
        plume::scl::CPaneBase* pane =
            layout->CreatePane(name, kind, uint16_t(width) | (uint32_t(uint16_t(height)) << 16), 0);
        if (pane != nullptr)
            pane->ReleaseRef();
        return pane;
    }
    // A display list sized for a layout as the screen manager sizes it.
    plume::scl::CLayoutDisplayList* MakeList(const plume::scl::CLayout& layout, uint32_t buffers = 2) {
        uint32_t sizes[5];
        layout.CountDrawResources(sizes);
        return system->CreateDisplayList(buffers, sizes[0], sizes[1], sizes[3], sizes[2], 4096);
    }
    // Pending jobs of the system's queue.
    uint32_t Pending() const { return system->GetJobQueue()->GetPendingQueue().GetCount(); }

    FakeConverter converter;
    plume::scl::CLayoutSystem* system = nullptr;
};

// The vertices a buffer's stream holds (its first `quads` quads).
inline std::vector<plume::scl::S_LAYOUT_VERTEX> ReadVertices(plume::scl::CLayoutDisplayListMaster* buffer,
                                                             uint32_t quads) {
    std::vector<plume::scl::S_LAYOUT_VERTEX> out(quads * 4);
    if (quads == 0)
        return out;
    void* bits = nullptr;
    auto* stream = buffer->GetVertexStream()->GetBuffer();
    if (platform::gfx::Failed(stream->Lock(0, 0, &bits, platform::gfx::LOCK_READONLY)))
        return {};
    std::memcpy(out.data(), bits, out.size() * sizeof(plume::scl::S_LAYOUT_VERTEX));
    stream->Unlock();
    return out;
}

}  // namespace scl_test
