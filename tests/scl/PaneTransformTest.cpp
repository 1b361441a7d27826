/*
 * Checks where panes end up in layout space and what they inherit from their parents. Each test
 * builds a small pane tree, runs Update to fill the cached world matrices, and compares the
 * outcome with values worked out by hand, with a full recomputation or with ComputeWorldMatrix.
 * Setters leave the cached world position as it was, so an Update has to come between a change and
 * reading it from the cache. Clearing PANE_FLAG_WORLD_VALID makes that Update take the full path.
 */
#include "SclTestSupport.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPicturePane.h"

#include <cmath>

using namespace plume::scl;

namespace {

class PaneTransformTest : public scl_test::SclFixture {
protected:
    void SetUp() override {
        SclFixture::SetUp();
        layout = CLayout::Create(allocator, nullptr, 0, 4, 16, 2, 2);
        ASSERT_NE(layout, nullptr);
    }
    void TearDown() override {
        // Make keeps one reference per pane in this list; they are handed back while the layout
        // still exists.
        for (CPaneBase* pane : made)
            pane->ReleaseRef();
        if (layout != nullptr)
            layout->ReleaseRef();
        SclFixture::TearDown();
    }
    CPaneBase* Make(const char* name, uint32_t kind, int16_t w, int16_t h) {
        CPaneBase* pane = layout->CreatePane(name, kind, uint16_t(w) | (uint32_t(uint16_t(h)) << 16), 4);
        EXPECT_NE(pane, nullptr);
        made.push_back(pane);
        return pane;
    }
    // A vertex of the pane's quad in layout space.
    static void WorldVertex(const CPaneBase& pane, const S_LAYOUT_VERTEX& v, float* x, float* y) {
        // Vectors are rows here, so the translation sits in row 3 and the x and y axes in rows 0
        // and 1. The vertex's z is left out, as pane quads lie flat at z = 0.
        const Matrix4& m = pane.GetWorldMatrix();
        *x = v.x * m.m[0][0] + v.y * m.m[1][0] + m.m[3][0];
        *y = v.x * m.m[0][1] + v.y * m.m[1][1] + m.m[3][1];
    }

    CLayout* layout = nullptr;
    std::vector<CPaneBase*> made;
};

// The high hex digit picks the column and the low one the row, counted from the left and from the
// top; 0x21 is the middle of the right edge.
constexpr uint8_t kPlaces[] = {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22};

TEST_F(PaneTransformTest, EveryAnchorAndOriginPlacesTheQuadInLayoutSpace) {
    CPaneBase* parent = Make("parent", PANE_KIND_NULL, 200, 100);
    auto* child = static_cast<CPicturePane*>(Make("child", PANE_KIND_PICTURE, 40, 20));
    parent->SetTranslate(100.0f, 50.0f, 0.0f);
    ASSERT_TRUE(parent->AddChild(child, false));
    child->SetTranslate(10.0f, -5.0f, 0.0f);
    const float anchorX[] = {-100.0f, 0.0f, 100.0f};  // left, centre, right of the parent
    const float anchorY[] = {50.0f, 0.0f, -50.0f};    // top, centre, bottom (y up)
    const float leftOf[] = {0.0f, 20.0f, 40.0f};      // pane position is its left edge, centre, right edge
    const float topOf[] = {0.0f, 10.0f, 20.0f};       // ... its top edge, centre, bottom edge

    for (uint8_t anchor : kPlaces) {
        for (uint8_t origin : kPlaces) {
            child->SetParentAnchor(anchor);
            child->SetOrigin(origin);
            child->SetFlag(PANE_FLAG_WORLD_VALID, false);
            layout->Update(nullptr);

            // The anchor moves the world position, while the origin only shifts the quad around
            // that point. Anchor 0x20 gives (100 + 100 + 10, 50 + 50 - 5) = (210, 95); origin 0x22
            // then puts the top-left corner at (170, 115) and the bottom-right one at (210, 95).
            const float posX = 100.0f + anchorX[anchor >> 4] + 10.0f;
            const float posY = 50.0f + anchorY[anchor & 15] - 5.0f;
            EXPECT_FLOAT_EQ(child->GetWorldPosition()[0], posX);
            EXPECT_FLOAT_EQ(child->GetWorldPosition()[1], posY);

            scl_test::RecordingQuadSink sink;
            ASSERT_TRUE(child->GetDrawingData().BuildVertices(&sink));
            ASSERT_EQ(sink.quads.size(), 1u);
            float x, y;
            const float left = posX - leftOf[origin >> 4];
            const float top = posY + topOf[origin & 15];
            WorldVertex(*child, sink.quads[0].vertices[1], &x, &y);  // top-left corner
            EXPECT_NEAR(x, left, 1e-3) << std::hex << int(anchor) << " " << int(origin);
            EXPECT_NEAR(y, top, 1e-3) << std::hex << int(anchor) << " " << int(origin);
            WorldVertex(*child, sink.quads[0].vertices[2], &x, &y);  // bottom-right corner
            EXPECT_NEAR(x, left + 40.0f, 1e-3);
            EXPECT_NEAR(y, top - 20.0f, 1e-3);
        }
    }
}

TEST_F(PaneTransformTest, FastAndFullPathsAgreeUnderAScaledParent) {
    CPaneBase* root = Make("root", PANE_KIND_NULL, 300, 200);
    CPaneBase* mid = Make("mid", PANE_KIND_NULL, 100, 60);
    CPaneBase* leaf = Make("leaf", PANE_KIND_PICTURE, 10, 10);
    root->SetTranslate(-40.0f, 30.0f, 2.0f);
    root->SetScale(2.0f, 0.5f);
    root->AddChild(mid, false);
    mid->AddChild(leaf, false);
    mid->SetParentAnchor(0x00);
    mid->SetTranslate(5.0f, 4.0f, 1.0f);
    leaf->SetParentAnchor(0x22);
    leaf->SetTranslate(3.0f, 8.0f, 0.0f);
    layout->Update(nullptr);
    // mid: (5 - 150, 4 + 100) scaled by (2, 0.5) from the root; leaf: (3 + 50, 8 - 30) scaled by the root's
    // scale (mid's own scale is 1).
    const float midX = -40.0f + (5.0f - 150.0f) * 2.0f;
    const float midY = 30.0f + (4.0f + 100.0f) * 0.5f;
    EXPECT_NEAR(mid->GetWorldPosition()[0], midX, 1e-3);
    EXPECT_NEAR(mid->GetWorldPosition()[1], midY, 1e-3);
    // Scale covers x and y only, so z simply adds up: 2 + 1 = 3.
    EXPECT_NEAR(mid->GetWorldPosition()[2], 3.0f, 1e-3);
    // Mid lands at (-330, 82). The leaf's offset (53, -22) scaled by (2, 0.5) is (106, -11), which
    // gives (-224, 71).
    EXPECT_NEAR(leaf->GetWorldPosition()[0], midX + 53.0f * 2.0f, 1e-3);
    EXPECT_NEAR(leaf->GetWorldPosition()[1], midY - 22.0f * 0.5f, 1e-3);

    // A translation change of mid takes the fast path for mid and its child; the result equals a full update.
    mid->SetTranslate(25.0f, -6.0f, 1.0f);
    layout->Update(nullptr);
    // The numbers are copied out because GetWorldPosition points at the pane's cache, which the
    // next Update rewrites.
    const float fastMid[2] = {mid->GetWorldPosition()[0], mid->GetWorldPosition()[1]};
    const float fastLeaf[2] = {leaf->GetWorldPosition()[0], leaf->GetWorldPosition()[1]};
    mid->SetFlag(PANE_FLAG_WORLD_VALID, false);
    layout->Update(nullptr);
    // The value worked out by hand, -40 - 125 * 2 = -290, catches both paths being wrong in the
    // same way.
    EXPECT_NEAR(fastMid[0], -40.0f + (25.0f - 150.0f) * 2.0f, 1e-3);
    EXPECT_NEAR(fastMid[0], mid->GetWorldPosition()[0], 1e-3);
    EXPECT_NEAR(fastMid[1], mid->GetWorldPosition()[1], 1e-3);
    EXPECT_NEAR(fastLeaf[0], leaf->GetWorldPosition()[0], 1e-3);
    EXPECT_NEAR(fastLeaf[1], leaf->GetWorldPosition()[1], 1e-3);
}

TEST_F(PaneTransformTest, SmallChangesAreNoChangeAndRotatedParentsForceTheFullPath) {
    CPaneBase* parent = Make("parent", PANE_KIND_NULL, 100, 100);
    CPaneBase* child = Make("child", PANE_KIND_PICTURE, 10, 10);
    parent->AddChild(child, false);
    child->SetTranslate(10.0f, 0.0f, 0.0f);
    layout->Update(nullptr);
    ASSERT_FALSE(child->TestFlag(PANE_FLAG_MOVED));

    // A change this small is dropped: the stored translation remains 10 and the pane is not marked
    // as moved.
    child->SetTranslate(10.001f, 0.0f, 0.0f);  // within the tolerance
    EXPECT_FALSE(child->TestFlag(PANE_FLAG_MOVED));
    EXPECT_FLOAT_EQ(child->GetTranslation()[0], 10.0f);

    parent->SetRotation(0.0f, 0.0f, 90.0f);
    layout->Update(nullptr);
    EXPECT_TRUE(parent->TestFlag(PANE_FLAG_ROTATED));
    // The child has no rotation of its own; the flag comes down from the parent and keeps later
    // moves of the child off the fast path.
    EXPECT_TRUE(child->TestFlag(PANE_FLAG_ROTATED));
    EXPECT_NEAR(child->GetWorldPosition()[0], 0.0f, 1e-2);
    EXPECT_NEAR(child->GetWorldPosition()[1], 10.0f, 1e-2);

    // Moving the child under the rotated parent must rotate the new offset too (full path).
    child->SetTranslate(20.0f, 0.0f, 0.0f);
    layout->Update(nullptr);
    // Adding the move of (10, 0) unrotated to the old position (0, 10) would give (10, 10) instead
    // of (0, 20).
    EXPECT_NEAR(child->GetWorldPosition()[0], 0.0f, 1e-2);
    EXPECT_NEAR(child->GetWorldPosition()[1], 20.0f, 1e-2);
}

TEST_F(PaneTransformTest, AlphaIsInheritedOnlyThroughBitZero) {
    // The inherit flag is set on the parent and says whether it passes its alpha down. In the
    // first case the child gets 128 * 128 / 255 = 64; in the second the parent's 0 is held back
    // and the child keeps 200.
    struct Case {
        uint8_t parentAlpha;
        bool inherit;
        uint8_t childAlpha;
        uint8_t grandchildAlpha;
        uint8_t expectedChild;
        uint8_t expectedGrandchild;  // the child does not pass its alpha on (its bit 0 is clear)
    } cases[] = {
        {128, true, 128, 255, 64, 255},
        {0, false, 200, 10, 200, 10},
        {0, true, 255, 90, 0, 90},
        {255, true, 77, 255, 77, 255},
    };
    CPaneBase* parent = Make("parent", PANE_KIND_NULL, 10, 10);
    CPaneBase* child = Make("child", PANE_KIND_PICTURE, 10, 10);
    CPaneBase* grandchild = Make("grandchild", PANE_KIND_PICTURE, 10, 10);
    parent->AddChild(child, false);
    child->AddChild(grandchild, false);
    for (const Case& c : cases) {
        parent->GetMaterial(0)->alpha = c.parentAlpha;
        parent->SetFlag(PANE_FLAG_INHERIT_ALPHA, c.inherit);
        child->GetMaterial(0)->alpha = c.childAlpha;
        grandchild->GetMaterial(0)->alpha = c.grandchildAlpha;
        // No pane moves between cases, so Update has to work out alpha even when the matrices are
        // still valid.
        layout->Update(nullptr);
        EXPECT_EQ(parent->GetEffectiveAlpha(), c.parentAlpha);
        EXPECT_EQ(child->GetEffectiveAlpha(), c.expectedChild);
        EXPECT_EQ(grandchild->GetEffectiveAlpha(), c.expectedGrandchild);
    }
}

TEST_F(PaneTransformTest, HiddenPanesHideTheirSubtreeAndAreNotRecomputed) {
    CPaneBase* root = Make("root", PANE_KIND_NULL, 10, 10);
    CPaneBase* mid = Make("mid", PANE_KIND_NULL, 10, 10);
    CPaneBase* leaf = Make("leaf", PANE_KIND_PICTURE, 10, 10);
    root->AddChild(mid, false);
    mid->AddChild(leaf, false);
    layout->Update(nullptr);

    mid->SetVisible(false);
    EXPECT_TRUE(root->IsVisible());
    EXPECT_FALSE(mid->IsVisible());
    EXPECT_FALSE(leaf->IsVisible());
    // IsVisible takes the ancestors into account; the leaf's own flag stays clear, so showing mid
    // again is enough to bring it back.
    EXPECT_FALSE(leaf->TestFlag(PANE_FLAG_HIDDEN));

    leaf->SetTranslate(33.0f, 0.0f, 0.0f);
    layout->Update(nullptr);
    EXPECT_FLOAT_EQ(leaf->GetWorldPosition()[0], 0.0f) << "hidden subtree with valid matrices is skipped";

    mid->SetVisible(true);
    // The leaf's move was kept while it was hidden, and the first Update after showing mid applies
    // it.
    layout->Update(nullptr);
    EXPECT_TRUE(leaf->IsVisible());
    EXPECT_FLOAT_EQ(leaf->GetWorldPosition()[0], 33.0f);
}

TEST_F(PaneTransformTest, AddChildCanKeepTheWorldTransform) {
    const struct {
        float parentRotation[3];
        // Parents are scaled alike in x and y. An uneven scale on a turned parent would need a
        // shear in the child, which translation, rotation and scale cannot express.
        float parentScale[2];
        float childRotation[3];
    } cases[] = {
        {{0, 0, 30}, {1, 1}, {0, 0, 0}},
        {{0, 0, -45}, {2, 2}, {0, 0, 10}},
        {{0, 0, 0}, {1, 1}, {20, 90, 0}},  // gimbal lock
        {{10, 20, 30}, {1, 1}, {-15, 35, 60}},
    };
    for (const auto& c : cases) {
        CPaneBase* parent = Make(nullptr, PANE_KIND_NULL, 80, 40);
        CPaneBase* child = Make(nullptr, PANE_KIND_PICTURE, 10, 10);
        parent->SetTranslate(12.0f, -7.0f, 0.0f);
        parent->SetRotation(c.parentRotation[0], c.parentRotation[1], c.parentRotation[2]);
        parent->SetScale(c.parentScale[0], c.parentScale[1]);
        child->SetTranslate(50.0f, 20.0f, 3.0f);
        child->SetRotation(c.childRotation[0], c.childRotation[1], c.childRotation[2]);
        // Anchor 0x20 adds half the parent's size, (40, 20), to the child's position, so AddChild
        // has to take that out when it converts the transform.
        child->SetParentAnchor(0x20);
        layout->Update(nullptr);
        // Copied by value while the child has no parent yet, since a reference would follow the
        // matrix through the later Update.
        const Matrix4 before = child->GetWorldMatrix();

        ASSERT_TRUE(parent->AddChild(child, true));
        // Makes Update build the matrix from the converted translation, rotation and scale;
        // otherwise the old matrix could pass the comparison untouched.
        child->SetFlag(PANE_FLAG_WORLD_VALID, false);
        layout->Update(nullptr);
        // Matrices are compared rather than angles: at 90 degrees about y, different x and z
        // angles describe the same turn.
        const Matrix4& after = child->GetWorldMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(after.m[i][j], before.m[i][j], 2e-2) << i << "," << j;
        // Panes of earlier cases stay in the layout; hide them from the next case.
        parent->SetVisible(false);
    }
}

TEST_F(PaneTransformTest, TheComputedWorldMatrixIsTheNextUpdatesWithoutWaitingForIt) {
    CPaneBase* top = Make("top", PANE_KIND_NULL, 400, 200);
    CPaneBase* middle = Make("middle", PANE_KIND_NULL, 100, 60);
    CPaneBase* leaf = Make("leaf", PANE_KIND_PICTURE, 20, 10);
    ASSERT_TRUE(top->AddChild(middle, false));
    ASSERT_TRUE(middle->AddChild(leaf, false));
    middle->SetParentAnchor(0x22);
    leaf->SetParentAnchor(0x00);
    leaf->SetTranslate(5.0f, -7.0f, 1.0f);
    // The leaf starts at (155, -77): middle sits on top's bottom-right corner, (200, -100), the
    // leaf on middle's top-left, (-50, 30) further, plus its own (5, -7).
    layout->Update(nullptr);
    const struct {
        const char* what;
        CPaneBase* pane;
        // These are new settings, not differences, and they stay for the rows below: middle is
        // turned while top is still scaled by 2 and 0.5.
        float tx, ty, sx, sy, rz;
    } changes[] = {
        {"top moved", top, 30.0f, -20.0f, 1.0f, 1.0f, 0.0f},
        {"middle moved", middle, -12.0f, 9.0f, 1.0f, 1.0f, 0.0f},
        {"top scaled", top, 30.0f, -20.0f, 2.0f, 0.5f, 0.0f},
        {"middle scaled and moved", middle, 4.0f, 4.0f, 1.5f, 3.0f, 0.0f},
        {"middle turned", middle, 4.0f, 4.0f, 1.0f, 1.0f, 90.0f},
        {"top turned back", top, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
        {"leaf moved", leaf, 50.0f, 60.0f, 1.0f, 1.0f, 0.0f},
    };
    for (const auto& c : changes) {
        c.pane->SetTranslate(c.tx, c.ty, c.pane->GetTranslation()[2]);
        c.pane->SetScale(c.sx, c.sy);
        c.pane->SetRotation(0.0f, 0.0f, c.rz);
        // Works from the present settings of the leaf and its parents and leaves the cached
        // position alone, which the check below relies on.
        const Matrix4 before = leaf->ComputeWorldMatrix();
        const float* cached = leaf->GetWorldPosition();
        EXPECT_GT(std::abs(cached[0] - before.m[3][0]) + std::abs(cached[1] - before.m[3][1]), 1.0f)
            << c.what << ": every change moves the leaf, and the cache waits for the update";
        layout->Update(nullptr);
        const Matrix4& updated = leaf->GetWorldMatrix();
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(before.m[r][k], updated.m[r][k], 1e-3f) << c.what << " [" << r << "][" << k << "]";
        EXPECT_NEAR(leaf->GetWorldPosition()[0], before.m[3][0], 1e-3f) << c.what;
        EXPECT_NEAR(leaf->GetWorldPosition()[1], before.m[3][1], 1e-3f) << c.what;
    }
}

}  // namespace
