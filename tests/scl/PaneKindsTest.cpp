/*
 * Checks the quads, draw info and snapshots that picture and window panes hand to a display list.
 * The fixture supplies a layout with two textures; tests set panes up, call Update where sizes,
 * matrices or flags must be current, and read results through a recording sink or a small buffer.
 * Tight buffer limits show what remains when records, work memory or texture entries run out. Two
 * tests at the end change a pane from a second thread, and a gamma test runs without the fixture.
 */
#include "SclTestSupport.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPicturePane.h"
#include "engine/scl/CWindowPane.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace plume::scl;

namespace {

class PaneKindsTest : public scl_test::SclFixture {
protected:
    void SetUp() override {
        SclFixture::SetUp();
        layout = CLayout::Create(allocator, nullptr, 1, 4, 8, 0, 0);
        ASSERT_NE(layout, nullptr);
        texture0 = std::make_unique<scl_test::TestTexture>(device);
        texture1 = std::make_unique<scl_test::TestTexture>(device);
        // The order of these two calls decides the slots used later: a texture list with
        // currentSlot 1 yields texture1's binding.
        layout->SetTexture("tex0", texture0->get(), false);
        layout->SetTexture("tex1", texture1->get(), false);
    }
    void TearDown() override {
        // The layout is released while its textures still exist, and both go before the base
        // fixture. The null test covers a SetUp that stopped at its assertion, since TearDown
        // still runs then.
        if (layout != nullptr)
            layout->ReleaseRef();
        texture0.reset();
        texture1.reset();
        SclFixture::TearDown();
    }
    template <class T>
    T* Make(uint32_t kind, int16_t w, int16_t h) {
        // Width goes in the low 16 bits and height in the high 16, so 40 by 20 becomes 0x00140028.
        // Casting to uint16_t first keeps the sign bits of a negative width out of the height.
        CPaneBase* pane = layout->CreatePane(nullptr, kind, uint16_t(w) | (uint32_t(uint16_t(h)) << 16), 0);
        EXPECT_NE(pane, nullptr);
        // Gives up the caller's reference; the layout's own keeps the pane alive, so the returned
        // pointer is good only until TearDown. The cast below is unchecked: kind must match T.
        pane->ReleaseRef();
        return static_cast<T*>(pane);
    }

    std::unique_ptr<scl_test::TestTexture> texture0, texture1;
    CLayout* layout = nullptr;
};

TEST_F(PaneKindsTest, QuadVerticesComeInStripOrderWithTheirCornersData) {
    auto* picture = Make<CPicturePane>(PANE_KIND_PICTURE, 40, 20);
    // The second argument picks the material: a picture uses 0, while part k of a window uses k +
    // 1.
    picture->SetLayerCount(2, 0);
    const uint32_t colors[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    for (uint32_t corner = 0; corner < 4; ++corner) {
        picture->SetVertexColor(corner, colors[corner]);
        picture->SetUV(0, corner, 0.1f * corner, 0.2f * corner, 0);
        picture->SetUV(1, corner, 1.0f + corner, 2.0f + corner, 0);
        picture->SetUV(2, corner, 9.0f, 9.0f, 0);  // beyond the layer count
    }
    scl_test::RecordingQuadSink sink;
    ASSERT_TRUE(picture->GetDrawingData().BuildVertices(&sink));
    ASSERT_EQ(sink.quads.size(), 1u);
    const auto& quad = sink.quads[0];
    // Origin 0x11 (centre): bottom-left, top-left, bottom-right, top-right with corners 2, 0, 3, 1.
    const struct {
        float x, y;
        int corner;
    } expected[4] = {{-20, -10, 2}, {-20, 10, 0}, {20, -10, 3}, {20, 10, 1}};
    // Vertex 2, for instance, is corner 3 at (20, -10): colour 0x44444444, u 0.3 in layer 0 and v
    // 5 in layer 1.
    for (int i = 0; i < 4; ++i) {
        const S_LAYOUT_VERTEX& v = quad.vertices[i];
        const int corner = expected[i].corner;
        EXPECT_FLOAT_EQ(v.x, expected[i].x);
        EXPECT_FLOAT_EQ(v.y, expected[i].y);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.color, colors[corner]);
        EXPECT_FLOAT_EQ(v.uv[0][0], 0.1f * corner);
        EXPECT_FLOAT_EQ(v.uv[1][1], 2.0f + corner);
        EXPECT_FLOAT_EQ(v.uv[2][0], 0.0f) << "layers beyond the count get zero coordinates";
        EXPECT_EQ(quad.indices[i], uint32_t(i));
    }
}

TEST_F(PaneKindsTest, TextureTransformRotatesAboutTheCentre) {
    auto* picture = Make<CPicturePane>(PANE_KIND_PICTURE, 8, 8);
    picture->SetLayerCount(1, 0);
    // The last index picks the z axis and the angle is in degrees. Seen from the centre (0.5,
    // 0.5), corner 0 lies at (-0.5, -0.5); a quarter turn takes that to (0.5, -0.5), hence (1, 0).
    picture->GetTextureTransform(0)->rotation[0][2] = 90.0f;
    scl_test::RecordingQuadSink sink;
    ASSERT_TRUE(picture->GetDrawingData().BuildVertices(&sink));
    // Vertex 1 carries corner 0: (0, 0) turns to (1, 0).
    EXPECT_NEAR(sink.quads[0].vertices[1].uv[0][0], 1.0f, 2e-3);
    EXPECT_NEAR(sink.quads[0].vertices[1].uv[0][1], 0.0f, 2e-3);

    // Scale then translation.
    S_TEXTURE_TRANSFORM* t = picture->GetTextureTransform(0);
    t->rotation[0][2] = 0.0f;
    t->scale[0][0] = 2.0f;
    t->translation[0][1] = 0.25f;
    // The sink appends, so without this quads[0] would still be the rotated quad.
    sink.quads.clear();
    picture->GetDrawingData().BuildVertices(&sink);
    EXPECT_NEAR(sink.quads[0].vertices[1].uv[0][0], -0.5f, 1e-5);   // (0 - 0.5) * 2 + 0.5
    EXPECT_NEAR(sink.quads[0].vertices[1].uv[0][1], 0.25f, 1e-5);
    EXPECT_NEAR(sink.quads[0].vertices[3].uv[0][0], 1.5f, 1e-5);    // corner 1, u = 1
}

// What one part should be after Update. x and y are measured from the window's centre and mark the
// part's left edge, centre or right edge by column, and its top, middle or bottom by row.
struct PartExpectation {
    uint16_t width, height;
    float x, y;
};

TEST_F(PaneKindsTest, WindowFramePartsFollowTheWindowSize) {
    auto* window = Make<CWindowPane>(PANE_KIND_WINDOW, 100, 60);
    *window->GetFrameSize() = S_FRAME_SIZE{10.0f, 6.0f, 16.0f, 12.0f};  // top, bottom, left, right
    layout->Update(nullptr);
    // Parts run down each column, so k = 3 * column + row. The middle takes what the borders
    // leave: 100 - 16 - 12 = 72 wide and 60 - 10 - 6 = 44 high. Its centre is x = -50 + 16 + 36 =
    // 2 and y = 30 - 10 - 22 = -2.
    const PartExpectation frame[9] = {
        {16, 10, -50, 30}, {16, 44, -50, -2}, {16, 6, -50, -30},
        {72, 10, 2, 30},   {72, 44, 2, -2},   {72, 6, 2, -30},
        {12, 10, 50, 30},  {12, 44, 50, -2},  {12, 6, 50, -30},
    };
    for (uint32_t k = 0; k < 9; ++k) {
        const CWindowPane::CParts& part = window->GetPart(k);
        EXPECT_TRUE(part.visible);
        EXPECT_EQ(part.width, frame[k].width) << k;
        EXPECT_EQ(part.height, frame[k].height) << k;
        EXPECT_FLOAT_EQ(part.x, frame[k].x) << k;
        EXPECT_FLOAT_EQ(part.y, frame[k].y) << k;
    }
    // Every part quad lies inside the window rectangle: check the extreme corners of parts 0 and 8.
    window->SetLayerCount(1, 1);
    scl_test::RecordingQuadSink sink;
    window->GetPart(0).GetDrawingData().BuildVertices(&sink);
    window->GetPart(8).GetDrawingData().BuildVertices(&sink);
    // The window is neither turned nor scaled, so adding the matrix's translation row is enough to
    // bring a vertex into layout space. Vertex 1 is the top-left corner, vertex 2 the
    // bottom-right.
    const Matrix4& w0 = window->GetPart(0).world;
    EXPECT_FLOAT_EQ(sink.quads[0].vertices[1].x + w0.m[3][0], -50.0f);
    EXPECT_FLOAT_EQ(sink.quads[0].vertices[1].y + w0.m[3][1], 30.0f);
    const Matrix4& w8 = window->GetPart(8).world;
    EXPECT_FLOAT_EQ(sink.quads[1].vertices[2].x + w8.m[3][0], 50.0f);
    EXPECT_FLOAT_EQ(sink.quads[1].vertices[2].y + w8.m[3][1], -30.0f);

    // Narrower than left + right: the parts keep their sizes.
    window->SetSize(20, 60);
    window->SetFlag(PANE_FLAG_WORLD_VALID, false);
    layout->Update(nullptr);
    // The borders need 16 + 12 = 28 of the 20 available, which would leave the middle -8 wide, so
    // the 72 of the previous Update stays.
    EXPECT_EQ(window->GetPart(4).width, 72);

    // Origin top-left: part worlds shift by half the window.
    window->SetSize(100, 60);
    window->SetOrigin(0x00);
    window->SetFlag(PANE_FLAG_WORLD_VALID, false);
    layout->Update(nullptr);
    // With the centre as origin this would be (-50, 30); now the window's position is its own
    // top-left corner, where part 0 starts.
    EXPECT_FLOAT_EQ(window->GetPart(0).world.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(window->GetPart(0).world.m[3][1], 0.0f);
}

TEST_F(PaneKindsTest, ExtremeFrameSizesKeepPartSizesInRange) {
    auto* window = Make<CWindowPane>(PANE_KIND_WINDOW, 100, 60);
    *window->GetFrameSize() = S_FRAME_SIZE{-1e30f, -1e30f, -1e30f, -1e30f};
    layout->Update(nullptr);
    // Unlimited, the middle would be 100 + 2e30 wide and part 0 -1e30 wide. Converting a float
    // outside the range of uint16_t is undefined in C++, so the limits have to be applied before
    // the conversion.
    EXPECT_EQ(window->GetPart(4).width, 65535);
    EXPECT_EQ(window->GetPart(0).width, 0);
    *window->GetFrameSize() = S_FRAME_SIZE{std::nanf(""), 0.0f, std::nanf(""), 0.0f};
    window->SetFlag(PANE_FLAG_WORLD_VALID, false);
    layout->Update(nullptr);
    // NaN fails ordered comparisons, so a plain range check could let it through; it has to end as
    // 0.
    EXPECT_EQ(window->GetPart(0).width, 0);
}

TEST_F(PaneKindsTest, WindowBarModeUsesTheMiddleRowOnly) {
    auto* window = Make<CWindowPane>(PANE_KIND_WINDOW, 100, 20);
    window->SetBarMode(1);
    layout->Update(nullptr);
    // No frame size is set here, so the ends show the default width of 16 and the middle gets 100
    // - 16 - 16 = 68. The row takes the full height of 20, which centres it at y = 0.
    const PartExpectation bar[3] = {{16, 20, -50, 0}, {68, 20, 0, 0}, {16, 20, 50, 0}};
    for (uint32_t k = 0; k < 9; ++k)
        EXPECT_EQ(window->GetPart(k).visible, k == 1 || k == 4 || k == 7) << k;
    for (int i = 0; i < 3; ++i) {
        const CWindowPane::CParts& part = window->GetPart(1 + 3 * i);
        EXPECT_EQ(part.width, bar[i].width);
        EXPECT_EQ(part.height, bar[i].height);
        EXPECT_FLOAT_EQ(part.x, bar[i].x);
        EXPECT_FLOAT_EQ(part.y, bar[i].y);
    }
}

TEST_F(PaneKindsTest, WindowCornerColoursFanOutToTheirParts) {
    auto* window = Make<CWindowPane>(PANE_KIND_WINDOW, 100, 60);
    // A corner reaches nine colours: all four of its corner part, two on the near side of both
    // adjoining edge parts, and one of the centre. Corner 0, top-left, sets colours 0 and 2 (left
    // side) of part 3 and 0 and 1 (top side) of part 1.
    const struct {
        uint32_t corner;
        std::vector<std::pair<int, int>> touched;  // (part, colour)
    } cases[] = {
        {0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {3, 0}, {3, 2}, {1, 0}, {1, 1}, {4, 0}}},
        {1, {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {3, 1}, {3, 3}, {7, 0}, {7, 1}, {4, 1}}},
        {2, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {5, 0}, {5, 2}, {1, 2}, {1, 3}, {4, 2}}},
        {3, {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {5, 1}, {5, 3}, {7, 2}, {7, 3}, {4, 3}}},
    };
    for (const auto& c : cases) {
        for (uint32_t k = 0; k < 9; ++k)
            for (uint32_t& color : window->GetPart(k).colors)
                color = 0xFFFFFFFF;
        window->SetVertexColor(c.corner, 0xAB);
        int changed = 0;
        for (uint32_t k = 0; k < 9; ++k)
            for (int i = 0; i < 4; ++i)
                if (window->GetPart(k).colors[i] == 0xAB)
                    ++changed;
        // The count catches colours set by mistake; the list below catches those left out.
        EXPECT_EQ(changed, int(c.touched.size())) << "corner " << c.corner;
        for (const auto& [part, color] : c.touched)
            EXPECT_EQ(window->GetPart(part).colors[color], 0xABu) << "corner " << c.corner << " part " << part;
        EXPECT_EQ(window->GetVertexColor(c.corner), 0xABu);
    }
}

TEST_F(PaneKindsTest, HiddenTransparentOrUnplacedPanesAddNothing) {
    auto* picture = Make<CPicturePane>(PANE_KIND_PICTURE, 10, 10);
    picture->SetLayerCount(1, 0);
    scl_test::TestBuffer buffer(allocator, device, 8, 4096, 8);
    ASSERT_TRUE(buffer);

    // True here does not mean that something was drawn: a pane with nothing to show adds no
    // record, yet succeeds and is marked as added. False is for a buffer that runs out of room.
    EXPECT_TRUE(picture->AddToDisplayList(buffer.get())) << "never updated";
    EXPECT_EQ(buffer->GetRecordCount(), 0u);
    EXPECT_TRUE(picture->TestFlag(PANE_FLAG_ADDED));
    layout->Update(nullptr);
    EXPECT_FALSE(picture->TestFlag(PANE_FLAG_ADDED)) << "cleared by the per-frame step";

    picture->SetVisible(false);
    EXPECT_TRUE(picture->AddToDisplayList(buffer.get()));
    EXPECT_EQ(buffer->GetRecordCount(), 0u);
    picture->SetVisible(true);
    picture->GetMaterial(0)->alpha = 0;
    layout->Update(nullptr);
    EXPECT_TRUE(picture->AddToDisplayList(buffer.get()));
    EXPECT_EQ(buffer->GetRecordCount(), 0u);
    picture->GetMaterial(0)->alpha = 200;
    layout->Update(nullptr);
    EXPECT_TRUE(picture->AddToDisplayList(buffer.get()));
    // The same pane and buffer now yield a record, so the zeros above came from the pane's state.
    EXPECT_EQ(buffer->GetRecordCount(), 1u);
}

TEST_F(PaneKindsTest, SnapshotsAnswerLikeTheLivePane) {
    auto* picture = Make<CPicturePane>(PANE_KIND_PICTURE, 30, 12);
    auto* window = Make<CWindowPane>(PANE_KIND_WINDOW, 90, 50);
    picture->SetTranslate(7.0f, 3.0f, 0.0f);
    picture->SetLayerCount(2, 0);
    // Layer 0 uses slot 1 and layer 1 uses slot 0, so a snapshot that mixed up its layers would
    // return the wrong binding.
    picture->GetTextureList(0, 0)->currentSlot = 1;
    picture->GetTextureList(0, 0)->mode0 = 2;
    picture->GetTextureList(1, 0)->currentSlot = 0;
    *picture->GetColorPair(0) = S_COLOR_PAIR{0x10203040, 0x50607080};
    picture->GetShaderParams(0)->value[1] = 0.5f;
    picture->SetFlag(PANE_FLAG_OPAQUE, true);
    picture->GetTextureTransform(0)->rotation[0][2] = 30.0f;
    window->SetLayerCount(1, 5);
    window->GetTextureList(0, 5)->currentSlot = 0;
    window->GetMaterial(5)->blendState = 0x441100;
    layout->Update(nullptr);

    const std::pair<const IDrawingData*, const IDrawInfo*> live[] = {
        {&picture->GetDrawingData(), &picture->GetDrawInfo()},
        {&window->GetPart(4).GetDrawingData(), &window->GetPart(4).GetDrawInfo()},
    };
    for (const auto& [data, info] : live) {
        // Snapshots are built in place in these arrays, hence the alignment and the size checks
        // ahead of the copies.
        alignas(16) uint8_t infoMemory[1024];
        alignas(16) uint8_t dataMemory[1024];
        ASSERT_LE(info->GetSnapshotSize(), sizeof(infoMemory));
        ASSERT_LE(data->GetSnapshotSize(), sizeof(dataMemory));
        const IDrawInfo* copy = info->CreateSnapshot(infoMemory);
        const IDrawingData* dataCopy = data->CreateSnapshot(dataMemory);

        EXPECT_EQ(copy->GetCode(), info->GetCode());
        EXPECT_EQ(0, std::memcmp(&copy->GetWorldMatrix(), &info->GetWorldMatrix(), sizeof(Matrix4)));
        EXPECT_EQ(copy->GetPrimitiveKind(), info->GetPrimitiveKind());
        EXPECT_EQ(copy->GetDrawType(), info->GetDrawType());
        EXPECT_EQ(copy->GetLayerCount(), info->GetLayerCount());
        S_COLOR_PAIR p1, p2;
        info->GetColorPair(&p1);
        copy->GetColorPair(&p2);
        EXPECT_EQ(p1.a, p2.a);
        EXPECT_EQ(p1.b, p2.b);
        S_DRAW_STATE s1, s2;
        info->GetDrawState(&s1);
        copy->GetDrawState(&s2);
        EXPECT_EQ(s1.blendState, s2.blendState);
        EXPECT_EQ(s1.opaque, s2.opaque);
        EXPECT_EQ(s1.alpha, s2.alpha);
        for (uint32_t layer = 0; layer < 3; ++layer) {
            S_LAYER_TEXTURE t1{}, t2{};
            const bool b1 = info->GetLayerTexture(layer, &t1);
            const bool b2 = copy->GetLayerTexture(layer, &t2);
            // The live object may also answer for a layer beyond the layer count, but a snapshot
            // answers just for the layers in use. Layer 2 of the two-layer picture must therefore
            // fail in the copy.
            EXPECT_EQ(b1 && layer < info->GetLayerCount(), b2);
            if (b2) {
                EXPECT_EQ(t1.binding, t2.binding);
                EXPECT_EQ(t1.mode0, t2.mode0);
            }
        }
        S_SHADER_PARAMS q1, q2;
        info->GetShaderParams(&q1);
        copy->GetShaderParams(&q2);
        EXPECT_EQ(q1.value[1], q2.value[1]);

        scl_test::RecordingQuadSink a, b;
        ASSERT_TRUE(data->BuildVertices(&a));
        ASSERT_TRUE(dataCopy->BuildVertices(&b));
        EXPECT_EQ(0, std::memcmp(a.quads[0].vertices, b.quads[0].vertices, sizeof(a.quads[0].vertices)));
        // The memory belongs to the stack arrays, so the destructors are called by hand and
        // nothing is deleted.
        copy->~IDrawInfo();
        dataCopy->~IDrawingData();
    }
    // Window parts hand the shader a fixed colour pair and their own material's blend state.
    S_COLOR_PAIR pair;
    window->GetPart(4).GetDrawInfo().GetColorPair(&pair);
    EXPECT_EQ(pair.a, 0u);
    EXPECT_EQ(pair.b, 0xFFFFFFFFu);
    S_DRAW_STATE state;
    window->GetPart(4).GetDrawInfo().GetDrawState(&state);
    EXPECT_EQ(state.blendState, 0x441100u);
    S_LAYER_TEXTURE texture;
    ASSERT_TRUE(picture->GetDrawInfo().GetLayerTexture(0, &texture));
    EXPECT_EQ(texture.binding, texture1->binding());
    EXPECT_EQ(texture.mode0, 2);
}

TEST_F(PaneKindsTest, ARefusedAddLeavesNoDrawRecordBehind) {
    auto* window = Make<CWindowPane>(PANE_KIND_WINDOW, 100, 60);
    for (uint32_t part = 1; part <= 9; ++part) {
        window->SetLayerCount(1, part);
        // Parts 0 to 7 share one texture and part 8 alone uses the other, so the whole window
        // needs nine records and two texture entries.
        window->GetTextureList(0, part)->currentSlot = part == 9 ? 1 : 0;
    }
    layout->Update(nullptr);
    const uint32_t infoBytes = window->GetPart(0).GetDrawInfo().GetSnapshotSize();
    const uint32_t dataBytes = window->GetPart(0).GetDrawingData().GetSnapshotSize();

    struct Case {
        const char* what;
        uint32_t records, workBytes, textures;
        uint32_t expectedRecords;
    } cases[] = {
        {"record array full", 4, 64 * 1024, 4, 4},
        // Room for 3 draw infos and 2 drawing data copies: the third pair's drawing data does not fit.
        {"work block full", 16, 3 * infoBytes + 2 * dataBytes, 4, 2},
        // Only one texture entry: the last part's second texture is refused.
        {"texture table full", 16, 64 * 1024, 1, 8},
    };
    for (const Case& c : cases) {
        scl_test::TestBuffer buffer(allocator, device, c.records, c.workBytes, c.textures);
        ASSERT_TRUE(buffer);
        buffer->BeginFrame();
        // Parts added before the refusal are kept: with room for 4 records, four parts stay and
        // the fifth is refused.
        EXPECT_FALSE(window->AddToDisplayList(buffer.get())) << c.what;
        EXPECT_EQ(buffer->GetRecordCount(), c.expectedRecords) << c.what;
        // Every recorded draw info has its geometry: the quads written match the records.
        scl_test::RecordingQuadSink sink;
        EXPECT_TRUE(buffer->BuildGeometry(&sink));
        EXPECT_EQ(sink.quads.size(), buffer->GetRecordCount()) << c.what;
        EXPECT_LE(buffer->GetTextureCount(), c.textures);
        // In the work block case a third draw info fits before its drawing data fails. Its bytes
        // must be handed back, leaving two pairs and at most 16 bytes of slack.
        EXPECT_LE(buffer->GetWorkBytesUsed(), c.expectedRecords * (infoBytes + dataBytes) + 16) << c.what;
    }
}

TEST_F(PaneKindsTest, CopiesNeedAWorkBlock) {
    auto* picture = Make<CPicturePane>(PANE_KIND_PICTURE, 10, 10);
    ASSERT_TRUE(picture->TestFlag(PANE_FLAG_COPY));
    layout->Update(nullptr);
    // One-buffer display lists record the panes' own objects: the copy flag must not refuse the pane.
    scl_test::TestBuffer direct(allocator, device, 2, 0, 2);
    ASSERT_TRUE(direct);
    // With no work bytes there is nowhere to put a copy. The record points at the pane's own
    // objects, so the pane has to outlive the list's use of them.
    EXPECT_TRUE(picture->AddToDisplayList(direct.get()));
    ASSERT_EQ(direct->GetRecordCount(), 1u);
    EXPECT_EQ(direct->GetDrawInfo(0), &picture->GetDrawInfo());
    EXPECT_EQ(direct->GetDrawingData(0), &picture->GetDrawingData());

    scl_test::TestBuffer copied(allocator, device, 2, 4096, 2);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(picture->AddToDisplayList(copied.get()));
    ASSERT_EQ(copied->GetRecordCount(), 1u);
    EXPECT_NE(copied->GetDrawInfo(0), &picture->GetDrawInfo());
    EXPECT_NE(copied->GetDrawingData(0), &picture->GetDrawingData());
}

TEST(GammaTest, ColourBytesAreCorrectedAndAlphaKept) {
    // In 0x12804001 the top byte, 0x12, is alpha and stays, while 0x80, 0x40 and 0x01 become 0xBA,
    // 0x88 and 0x14. The case 0x80FF0000 would start with 0xBA if alpha were corrected too.
    const struct {
        uint32_t in, out;
    } cases[] = {
        {0x00000000, 0x00000000},
        {0xFFFFFFFF, 0xFFFFFFFF},
        {0x80FF0000, 0x80FF0000},
        // 64 -> int((64/255)^0.4545 x 255) = 136; 128 -> 186; 1 -> 20
        {0x12804001, 0x12BA8814},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GammaCorrectColor(c.in), c.out) << std::hex << c.in;
}

}  // namespace

// A pane's corner colours are set by the render thread's steps (the main map's highlight) while the main
// thread reads them: each read is a whole colour one of them set (under the thread sanitizer, no race).
TEST_F(PaneKindsTest, CornerColoursSetOnOneThreadAreReadWholeOnAnother) {
    auto* picture = Make<CPicturePane>(PANE_KIND_PICTURE, 40, 20);
    std::atomic<bool> stop{false};
    std::thread steps([&] {
        for (uint32_t i = 0; !stop.load(); ++i)
            for (uint32_t corner = 0; corner < 4; ++corner)
                picture->SetVertexColor(corner, (i & 1) != 0 ? 0x11223344u : 0xFFFFFFFFu);
    });
    bool whole = true;
    for (int look = 0; look < 20000; ++look)
        for (uint32_t corner = 0; corner < 4; ++corner) {
            // A read can come before the thread's first write, so 0xFFFFFFFF must also be the
            // colour a new pane starts with. A torn value such as 0x1122FFFF would match neither.
            const uint32_t colour = picture->GetVertexColor(corner);
            whole = whole && (colour == 0x11223344u || colour == 0xFFFFFFFFu);
        }
    scl_test::RecordingQuadSink sink;
    // Runs while the other thread is still writing, so the vertex build reads the colours under
    // the same conditions.
    EXPECT_TRUE(picture->GetDrawingData().BuildVertices(&sink));
    // The thread loops until stop is set, so joining first would hang.
    stop.store(true);
    steps.join();
    EXPECT_TRUE(whole);
}

// A pane's flags are set bit by bit from two threads (the render thread's map steps show and hide it while the
// main thread's display-list build marks it): no thread's change is lost to the other's.
TEST_F(PaneKindsTest, FlagsSetOnTwoThreadsLoseNoChange) {
    auto* picture = Make<CPicturePane>(PANE_KIND_PICTURE, 40, 20);
    constexpr unsigned kShownBit = PANE_FLAG_HIDDEN;
    constexpr unsigned kOtherBit = PANE_FLAG_ADDED;
    ASSERT_NE(kShownBit, kOtherBit);
    // With a plain read, change and write-back, one thread could store an old copy of the flags
    // and undo the bit the other has just set.
    std::thread steps([&] {
        for (int i = 0; i < 20000; ++i)
            picture->SetVisible((i & 1) != 0);
        picture->SetVisible(true);
    });
    for (int i = 0; i < 20000; ++i)
        picture->SetFlag(kOtherBit, (i & 1) == 0);
    // The loop ends at i = 19999, which clears the bit, so this last write is what the final check
    // looks for.
    picture->SetFlag(kOtherBit, true);
    steps.join();
    EXPECT_FALSE(picture->TestFlag(kShownBit)) << "shown at the end";
    EXPECT_TRUE(picture->TestFlag(kOtherBit)) << "marked at the end";
}
