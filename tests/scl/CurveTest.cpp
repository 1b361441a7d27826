/*
 * Checks animation from single curve values up to whole sections. Keys are built by a helper and
 * put into reference-counted curves, which are first evaluated directly and then bound to pane
 * attributes, where the layout's animate calls write the values into translations, colours,
 * texture slots and flags. Section tests add the step from elapsed time to curve time. The fixture
 * keeps a reference to each curve made through its helper until teardown, so tests release only
 * the layouts, panes, groups and sections they create.
 */
#include "SclTestSupport.h"
#include "engine/scl/CAnimationSectionInfo.h"
#include "engine/scl/CFunctionCurve.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneGroup.h"
#include "engine/scl/CPicturePane.h"
#include "engine/scl/CWindowPane.h"

#include <cmath>

using namespace plume::scl;
using plume::S_PSCL_FCURVE_KEY_DATA;

namespace {

// The arriving value ends the segment before the key and the leaving value starts the one after
// it, so a key where they differ makes a jump. Tangents are offsets from the key in time and
// value, not absolute positions; an in tangent therefore normally has a negative time.
S_PSCL_FCURVE_KEY_DATA Key(double time, double leaving, double arriving, uint8_t interpolation,
                           double outDt = 0, double outDv = 0, double inDt = 0, double inDv = 0) {
    S_PSCL_FCURVE_KEY_DATA key{};
    key.time = time;
    key.valueLeaving = leaving;
    key.valueArriving = arriving;
    key.interpolation = interpolation;
    key.outTangentTime = outDt;
    key.outTangentValue = outDv;
    key.inTangentTime = inDt;
    key.inTangentValue = inDv;
    return key;
}

class CurveTest : public scl_test::SclFixture {
protected:
    // The returned pointer is borrowed: the fixture keeps the reference and gives it back in
    // TearDown, so callers must not release it. The wide default range leaves ordinary test values
    // unclamped. A failed creation is reported with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    CFunctionCurve* Curve(std::initializer_list<S_PSCL_FCURVE_KEY_DATA> keys, double minimum = -1e9,
                          double maximum = 1e9) {
        CFunctionCurve* curve = CFunctionCurve::Create(allocator, uint32_t(keys.size()));
        EXPECT_NE(curve, nullptr);
        for (const auto& key : keys)
            curve->AddKey(key);
        curve->SetRange(minimum, maximum);
        curves.push_back(curve);
        return curve;
    }
    // The curves come from the base fixture's allocator, so their references are given back before
    // the base tears down.
    void TearDown() override {
        for (CFunctionCurve* curve : curves)
            curve->ReleaseRef();
        SclFixture::TearDown();
    }
    std::vector<CFunctionCurve*> curves;
};

TEST_F(CurveTest, ValuesAtKeysBetweenKeysAndOutsideTheRange) {
    // The first key's leaving value 1 holds until time 10; there and beyond, the last key's
    // arriving value 5 counts. Its leaving value 7 has no segment to start and is not returned.
    CFunctionCurve* constant = Curve({Key(0, 1, 1, CURVE_CONSTANT), Key(10, 7, 5, CURVE_CONSTANT)});
    CFunctionCurve* linear = Curve({Key(0, 2, 2, CURVE_LINEAR), Key(10, 9, 12, CURVE_LINEAR)});
    // The middle key arrives at 10 but leaves at 100: time 4.999 gives 9.998, time 5 gives 100,
    // and time 7.5 is halfway down to 0, which is 50.
    CFunctionCurve* step = Curve({Key(0, 0, 0, CURVE_LINEAR), Key(5, 100, 10, CURVE_LINEAR), Key(10, 0, 0, CURVE_LINEAR)});
    CFunctionCurve* bezier = Curve({Key(0, 0, 0, CURVE_BEZIER, 10.0 / 3, 0), Key(10, 6, 6, CURVE_BEZIER, 0, 0, -10.0 / 3, 0)});
    const struct {
        const char* what;
        CFunctionCurve* curve;
        double time, expected;
    } cases[] = {
        {"constant at key 0", constant, 0, 1},
        {"constant between", constant, 6, 1},
        {"constant at the last key", constant, 10, 5},
        {"constant before the range", constant, -5, 1},
        {"constant past the end", constant, 50, 5},
        {"linear between", linear, 2.5, 4.5},  // 0.75 * 2 + 0.25 * 12
        {"linear at key 1", linear, 10, 12},
        {"step arrives", step, 4.999, 10 * 4.999 / 5},
        {"step leaves", step, 5, 100},
        {"step after", step, 7.5, 50},
        // Flat handles at thirds: u = t/10 and the value is a smoothstep from 0 to 6.
        {"bezier middle", bezier, 5, 3},
        {"bezier quarter", bezier, 2.5, 6 * (3 * 0.0625 - 2 * 0.015625) * 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve->GetValueAt(c.time), c.expected, 1e-6) << c.what;
}

TEST_F(CurveTest, NoKeysGivesTheClampedNoKeyValueAndBadKindsGiveZero) {
    // The value used without keys goes through the curve's range as well: with 0 to 1, 3.0 becomes
    // 1.0 and -3.0 becomes 0.0.
    CFunctionCurve* none = Curve({}, 0.0, 1.0);
    none->SetNoKeyValue(3.0);
    EXPECT_EQ(none->GetValueAt(0.5), 1.0);
    none->SetNoKeyValue(-3.0);
    EXPECT_EQ(none->GetValueAt(0.5), 0.0);
    // 7 is no interpolation kind. The range of -10 to 10 contains 0, so the 0 at time 2 comes from
    // the bad kind and not from clamping.
    CFunctionCurve* bad = Curve({Key(0, 5, 5, 7), Key(4, 9, 9, CURVE_LINEAR)}, -10, 10);
    EXPECT_EQ(bad->GetValueAt(2), 0.0);
    EXPECT_EQ(bad->GetValueAt(4), 9.0) << "past the last key no segment is needed";
}

// The Bezier value found through the cubic time solve agrees with a bisection on the time polynomial.
TEST_F(CurveTest, BezierSegmentsFollowABisectionReference) {
    const struct {
        double p1, p2;  // time handles relative to the keys
        double v1, v2;  // value handles
    } shapes[] = {
        {1.0, -1.0, 5.0, -5.0},   // ease in and out
        {4.0, -0.5, 0.0, 2.0},
        {0.1, -6.0, 3.0, 0.0},
        {2.0, -2.0, -4.0, 4.0},
        {5.0, -5.0, 0.0, 0.0},    // time handles meet in the middle
    };
    for (const auto& s : shapes) {
        CFunctionCurve* curve =
            Curve({Key(0, 1, 1, CURVE_BEZIER, s.p1, s.v1), Key(10, 4, 4, CURVE_BEZIER, 0, 0, s.p2, s.v2)});
        // The handles become absolute times here: p2 = -0.5 puts the second one at 9.5. In each
        // shape 0 <= P1 <= P2 <= 10, so time never runs backwards as u grows, which the bisection
        // needs to find a single answer.
        const double P0 = 0, P1 = s.p1, P2 = 10 + s.p2, P3 = 10;
        for (double t = 0.5; t < 10.0; t += 0.75) {
            double lo = 0, hi = 1;
            // Eighty halvings narrow the interval from 0 to 1 down to the limit of a double, so
            // the reference adds no error that matters against the 1e-4 tolerance.
            for (int i = 0; i < 80; ++i) {
                const double u = (lo + hi) / 2, w = 1 - u;
                const double time = w * w * w * P0 + 3 * w * w * u * P1 + 3 * w * u * u * P2 + u * u * u * P3;
                (time < t ? lo : hi) = u;
            }
            const double u = lo, w = 1 - u;
            // The u found from time is put into the value polynomial, whose end points are the key
            // values 1 and 4 and whose handles are 1 + v1 and 4 + v2.
            const double expected = w * w * w * 1 + 3 * w * w * u * (1 + s.v1) + 3 * w * u * u * (4 + s.v2) + u * u * u * 4;
            EXPECT_NEAR(curve->GetValueAt(t), expected, 1e-4) << "t=" << t << " p1=" << s.p1 << " p2=" << s.p2;
        }
    }
}

TEST_F(CurveTest, AnimateWritesEachAttributeKind) {
    CLayout* layout = CLayout::Create(allocator, nullptr, 0, 0, 2, 0, 0);
    auto* picture = static_cast<CPicturePane*>(layout->CreatePane("p", PANE_KIND_PICTURE, 0, 0));
    auto* window = static_cast<CWindowPane*>(layout->CreatePane("w", PANE_KIND_WINDOW, 0, 0));
    // Two patterns with the slot set to the first, so that a change to the second can be seen.
    picture->GetTextureList(1, 0)->patterns.Push(4);
    picture->GetTextureList(1, 0)->patterns.Push(9);
    picture->GetTextureList(1, 0)->currentSlot = 4;
    // A curve with one constant key gives the same value at any time, so animating at time 0 is
    // enough.
    auto constantCurve = [&](double value) { return Curve({Key(0, value, value, CURVE_CONSTANT)}); };
    const struct {
        uint16_t attribute;
        double value;
        uint32_t bindSet;
    } bindings[] = {
        {0, 12.5, 0}, {5, 45.0, 0}, {7, 2.0, 0}, {8, 33.9, 0}, {10, 1.2, 0}, {11, -0.1, 0},
        {13, 0.5, 0}, {19, 1.0, 0}, {25, 0.0, 0}, {37, 0.75, 0}, {50, 90.0, 0}, {52, 1.7, 0}, {56, 3.5, 0},
    };
    for (const auto& b : bindings)
        ASSERT_TRUE(picture->BindCurve(b.attribute, constantCurve(b.value), false, b.bindSet)) << b.attribute;
    // With the force argument false, an attribute that already has a curve refuses another, so the
    // translation below is 12.5 and not 99.
    EXPECT_FALSE(picture->BindCurve(0, constantCurve(99.0), false, 0)) << "the first curve stays";
    layout->AnimateAll(0.0f);

    EXPECT_FLOAT_EQ(picture->GetTranslation()[0], 12.5f);
    EXPECT_TRUE(picture->TestFlag(PANE_FLAG_MOVED));
    EXPECT_FLOAT_EQ(picture->GetRotation()[2], 45.0f);
    EXPECT_FLOAT_EQ(picture->GetScale()[1], 2.0f);
    // Writing translation, rotation or scale leaves the pane's local matrix out of date, which the
    // cleared flag records.
    EXPECT_FALSE(picture->TestFlag(PANE_FLAG_LOCAL_VALID));
    // Sizes are cut to whole numbers, not rounded: 33.9 gives 33.
    EXPECT_EQ(picture->GetWidth(), 33);
    // Values outside 0 to 1 are clamped before they become bytes: 1.2 gives 255, and -0.1 gives 0
    // for the reference below.
    EXPECT_EQ(picture->GetMaterial(0)->alpha, 255);
    EXPECT_EQ(picture->GetMaterial(0)->alphaReference, 0);
    // 0.5 * 255 is 127.5, cut to 127 or 0x7F, and it lands in bits 8 to 15.
    EXPECT_EQ(picture->GetColorPair(0)->a, 0x00007F00u);
    EXPECT_EQ(picture->GetColorPair(0)->b, 0xFF010101u);
    // Here 0.0 clears just bits 8 to 15 of corner 1.
    EXPECT_EQ(picture->GetVertexColor(1), 0xFFFF00FFu);
    EXPECT_FLOAT_EQ(picture->GetTextureTransform(0)->translation[0][1], 0.75f);
    EXPECT_FLOAT_EQ(picture->GetTextureTransform(0)->rotation[2][2], 90.0f);
    // The curve gives an index into the pattern list, not a slot: 1.7 is cut to 1, and pattern 1
    // holds slot 9.
    EXPECT_EQ(picture->GetTextureList(1, 0)->currentSlot, 9);
    EXPECT_FLOAT_EQ(picture->GetShaderParams(0)->value[1], 3.5f);

    // A pattern index outside the list leaves the slot; a forced bind replaces the curve.
    ASSERT_TRUE(picture->BindCurve(52, constantCurve(2.0), true, 0));
    layout->AnimateAll(0.0f);
    EXPECT_EQ(picture->GetTextureList(1, 0)->currentSlot, 9);

    // Visibility: (int)(v + 1.19e-5) & 0xFF.
    const struct {
        double value;
        bool visible;
    } visibility[] = {{0.5, false}, {1.0, true}, {0.99999, true}, {256.0, false}, {-1.0, false}, {257.2, true},
                    {1e300, false}};  // clamped to the curve maximum 1e9, whose low byte is 0;
    // The small addend lifts 0.99999 to just over 1, so it shows the pane, while -1.0 becomes
    // about -0.99999 and is cut to 0, which hides it. Only the low byte counts: 256 leaves 0 and
    // 257.2 leaves 1. Each round forces its bind because the attribute already has a curve after
    // the first.
    for (const auto& v : visibility) {
        ASSERT_TRUE(window->BindCurve(54, constantCurve(v.value), true, 0));
        layout->AnimateAll(0.0f);
        EXPECT_EQ(!window->TestFlag(PANE_FLAG_HIDDEN), v.visible) << v.value;
    }
    // Window bind sets address the parts.
    ASSERT_TRUE(window->BindCurve(10, constantCurve(0.5), false, 3));
    ASSERT_TRUE(window->BindCurve(55, constantCurve(0.25), false, 9));
    layout->AnimateAll(0.0f);
    // For a window, bind set n reaches part n - 1: set 3 wrote part 2 and set 9 part 8, while the
    // alpha of material 0 stays at 255.
    EXPECT_EQ(window->GetPart(2).material.alpha, 127);
    EXPECT_FLOAT_EQ(window->GetPart(8).shaderParams.value[0], 0.25f);
    EXPECT_EQ(window->GetMaterial(0)->alpha, 255);

    // Animate skips kinds that are not enabled.
    ASSERT_TRUE(picture->BindCurve(0, constantCurve(-3.0), true, 0));
    // Only the kind at index 6 is enabled, so the new translation curve is bound but not run and X
    // keeps 12.5 instead of taking -3.
    const bool onlyVisibility[kAttributeKindCount] = {false, false, false, false, false, false, true};
    picture->Animate(0.0f, onlyVisibility);
    EXPECT_FLOAT_EQ(picture->GetTranslation()[0], 12.5f);

    picture->ReleaseRef();
    window->ReleaseRef();
    layout->ReleaseRef();
}

TEST_F(CurveTest, SectionsStartLoopAndStop) {
    CLayout* layout = CLayout::Create(allocator, nullptr, 0, 0, 1, 1, 1);
    CPaneBase* pane = layout->CreatePane("p", PANE_KIND_PICTURE, 0, 0);
    // The value equals the time from 0 to 40, so the pane's X shows directly which curve time the
    // section chose.
    pane->BindCurve(0, Curve({Key(0, 0, 0, CURVE_LINEAR), Key(40, 40, 40, CURVE_LINEAR)}), false, 0);
    CPaneGroup* group = layout->CreatePaneGroup("g", 1);
    group->AddMember(pane);
    CAnimationSectionInfo* section = layout->CreateAnimationSection("Loop", 1);
    section->AddGroup(group);
    section->start = 10;
    section->end = 20;

    const struct {
        // A count of n plays the range of length 10 n times, and 0 repeats it without end. With 3,
        // an elapsed 12 is 2 into the second pass and gives 12, while 30 is the end of the third,
        // so it stops and rests on 20. With 0, 1234 leaves 4 and gives 14.
        uint32_t count;
        double elapsed;
        bool playing;
        float x;
    } cases[] = {
        {1, 0, true, 10},  {1, 4, true, 14},    {1, 10, false, 20}, {1, 25, false, 20},
        {3, 12, true, 12}, {3, 29.5, true, 19.5}, {3, 30, false, 20}, {0, 1234, true, 14},
    };
    for (const auto& c : cases) {
        section->count = c.count;
        EXPECT_EQ(layout->AnimateSection(*section, c.elapsed), c.playing) << c.count << " " << c.elapsed;
        EXPECT_FLOAT_EQ(pane->GetTranslation()[0], c.x) << c.count << " " << c.elapsed;
    }
    group->ReleaseRef();
    // The section is still used below, so the test relies on the layout keeping its own reference
    // to it.
    section->ReleaseRef();
    section->end = 10;
    double time = -1;
    EXPECT_FALSE(section->GetTimeAt(3, &time)) << "an empty range never plays";
    // The time is written even when the call returns false: the -1 is replaced by 10, where start
    // and end now meet.
    EXPECT_EQ(time, 10);
    pane->ReleaseRef();
    layout->ReleaseRef();
}

}  // namespace

// A damaged layout file can carry a NaN curve value: colours and alphas then take 0, without converting the
// NaN to an integer (undefined behaviour, which the sanitizer builds stop at).
TEST_F(CurveTest, NanCurveValuesGiveZeroBytes) {
    CLayout* layout = CLayout::Create(allocator, nullptr, 0, 0, 1, 0, 0);
    auto* picture = static_cast<CPicturePane*>(layout->CreatePane("p", PANE_KIND_PICTURE, 0, 0));
    const double nan = std::nan("");
    for (const uint16_t attribute : {10, 13, 20}) {  // an alpha, a colour-pair byte, a vertex-colour byte
        ASSERT_TRUE(picture->BindCurve(attribute, Curve({Key(0, nan, nan, CURVE_CONSTANT)}), false, 0))
            << attribute;
    }
    layout->AnimateAll(0.0f);
    EXPECT_EQ(picture->GetMaterial(0)->alpha, 0);
    // The masks pick out just the byte each curve writes, since the other bytes of these words
    // belong to other attributes.
    EXPECT_EQ(picture->GetColorPair(0)->a & 0x0000FF00u, 0u);
    EXPECT_EQ(picture->GetVertexColor(0) & 0xFFu, 0u);
    picture->ReleaseRef();
    layout->ReleaseRef();
}
