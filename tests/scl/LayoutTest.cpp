/*
 * Exercises a layout built by hand, without a file or a layout system: panes, texture slots,
 * groups and animation sections are added directly and then looked up, sorted or counted. Much of
 * the checking is done through reference counts, because the layout shares ownership of what it
 * holds with its creator. Create calls hand back a reference of their own, which the caller has to
 * release before the layout's release can free the object. Replaced textures take a second path,
 * through a job interface that can postpone their release.
 */
#include "SclTestSupport.h"
#include "engine/scl/CAnimationSectionInfo.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneGroup.h"

#include <string>
#include <vector>

using namespace plume::scl;

namespace {

class LayoutTest : public scl_test::SclFixture {
protected:
    // Leaves room for two groups and two sections, a limit the group test relies on. No device is
    // passed, and the expectation does not stop the test on null.
    CLayout* Make(uint32_t textures, uint32_t panes, uint32_t option = 0) {
        CLayout* layout = CLayout::Create(allocator, nullptr, option, textures, panes, 2, 2);
        EXPECT_NE(layout, nullptr);
        return layout;
    }
    // Creates a pane and leaves its only creation reference with the layout's list.
    static CPaneBase* Add(CLayout* layout, const char* name, uint32_t kind = PANE_KIND_NULL, uint32_t size = 0) {
        // CreatePane returns a reference on top of the one in the layout's list. After the release
        // below, the returned pointer is borrowed and valid only while the layout keeps the pane.
        CPaneBase* pane = layout->CreatePane(name, kind, size, 2);
        if (pane != nullptr)
            pane->ReleaseRef();
        return pane;
    }
};

TEST_F(LayoutTest, FindPaneMatchesWholeNamesOnlyAndTheEarliestDuplicate) {
    CLayout* layout = Make(0, 5);
    // The longer name is added first on purpose: a search that compared only the leading
    // characters would return this pane for the shorter name.
    CPaneBase* longer = Add(layout, "MAININFO_CITY_01X");
    CPaneBase* exact = Add(layout, "MAININFO_CITY_01");
    CPaneBase* dupFirst = Add(layout, "Dup");
    Add(layout, "Dup");
    Add(layout, nullptr);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(layout->FindPane("MAININFO_CITY_01"), exact);
    EXPECT_EQ(layout->FindPane("MAININFO_CITY_01X"), longer);
    EXPECT_EQ(layout->FindPane("MAININFO_CITY_0"), nullptr);
    EXPECT_EQ(layout->FindPane("maininfo_city_01"), nullptr);
    EXPECT_EQ(layout->FindPane("Dup"), dupFirst);
    EXPECT_EQ(layout->FindPane(""), nullptr) << "an unnamed pane never matches";
    layout->ReleaseRef();
}

TEST_F(LayoutTest, CreatePaneRespectsCapacityAndKinds) {
    CLayout* empty = Make(0, 0);
    EXPECT_EQ(empty->CreatePane("a", PANE_KIND_NULL, 0, 0), nullptr);
    empty->ReleaseRef();

    CLayout* layout = Make(0, 3, 1);
    // The refused kind uses up neither a place nor an id: three panes still fit afterwards, and
    // the first of them gets id 0.
    EXPECT_EQ(layout->CreatePane("bad", 5, 0, 0), nullptr);
    // The size packs the width into the low 16 bits and the height into the high 16, so 30 | (20
    // << 16) is 1310750 and reads back as 30 by 20.
    CPaneBase* a = Add(layout, "a", PANE_KIND_PICTURE, 30 | (20u << 16));
    CPaneBase* b = Add(layout, "b", PANE_KIND_WINDOW);
    CPaneBase* c = Add(layout, "c", PANE_KIND_NULL);
    EXPECT_EQ(Add(layout, "d"), nullptr) << "the list is full";
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->GetWidth(), 30);
    EXPECT_EQ(a->GetHeight(), 20);
    EXPECT_EQ(a->GetPaneId(), 0);
    EXPECT_EQ(c->GetPaneId(), 2);
    EXPECT_TRUE(a->TestFlag(PANE_FLAG_COPY)) << "creation option 1";
    EXPECT_TRUE(a->TestFlag(PANE_FLAG_CONSTRUCTED));
    EXPECT_FALSE(a->TestFlag(PANE_FLAG_FULL_PATH));
    EXPECT_EQ(a->GetNextSibling(), b);
    EXPECT_EQ(c->GetNextSibling(), nullptr);

    // An argument of 0 turns the flag on, the reverse of what the call suggests. It changes the
    // existing panes and also the default for panes made later.
    layout->SetFlag9ForAll(0);
    EXPECT_TRUE(b->TestFlag(PANE_FLAG_FULL_PATH));
    // Capacity goes from 3 to 4. The next line uses the result of Add without a null check, so
    // this has to be an assertion that stops the test.
    ASSERT_TRUE(layout->GrowPanes(1));
    EXPECT_TRUE(Add(layout, "d")->TestFlag(PANE_FLAG_FULL_PATH)) << "new panes follow the flag-9 default";
    layout->ReleaseRef();
}

TEST_F(LayoutTest, RegisterTextureBindsNamedSlots) {
    CLayout* layout = Make(3, 0);
    scl_test::TestTexture first(device), second(device);
    int borrowed = 0;
    // The texture starts with one reference, the test's own; the layout adds a second. The return
    // value is the slot index.
    EXPECT_EQ(layout->SetTexture("A", first.get(), false), 0);
    EXPECT_EQ(first.refs(), 2);
    // A refused binding returns kNoSlot although the slot exists, so the result cannot be used to
    // find where a name is.
    EXPECT_EQ(layout->SetTexture("A", second.get(), false), CLayout::kNoSlot) << "bound and no overwrite";
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    ASSERT_TRUE(layout->FindTextureBinding(&binding, 0));
    EXPECT_EQ(binding, first.binding());

    // A name without a texture makes an unbound slot; binding it later gives its index.
    EXPECT_EQ(layout->RegisterTexture("B", nullptr, nullptr, nullptr, false), CLayout::kNoSlot);
    EXPECT_EQ(layout->GetTextureSlotCount(), 2u);
    EXPECT_FALSE(layout->FindTextureBinding(&binding, 1));
    // The slots are now A at 0, B at 1 and C at 2, which fills the array; of the two unbound ones,
    // C is the later.
    EXPECT_EQ(layout->RegisterTexture("C", nullptr, nullptr, nullptr, false), CLayout::kNoSlot);
    CLayout::S_UNBOUND_TEXTURE unbound;
    EXPECT_STREQ(layout->GetUnboundTextureInfo(&unbound)->name, "C") << "the last unbound slot is reported";
    // B exists but is unbound, so it can be filled without the overwrite argument, and it keeps
    // its index 1.
    EXPECT_EQ(layout->SetTextureByName("B", scl_test::FakeBinding(&borrowed), false), 1);
    ASSERT_TRUE(layout->FindTextureBinding(&binding, 1));
    EXPECT_EQ(binding, scl_test::FakeBinding(&borrowed));
    EXPECT_EQ(layout->GetBoundTextureCount() + layout->GetUnboundTextureCount(), layout->GetTextureSlotCount());

    // Overwrite drops the old owned texture.
    EXPECT_EQ(layout->SetTexture("A", second.get(), true), 0);
    EXPECT_EQ(first.refs(), 1);
    EXPECT_EQ(second.refs(), 2);
    // A new name would need a fourth slot. The counts below show that the refusal changed nothing:
    // A and B are bound, C is not.
    EXPECT_EQ(layout->SetTexture("D", first.get(), false), CLayout::kNoSlot) << "array full";
    EXPECT_EQ(layout->GetBoundTextureCount(), 2u);
    EXPECT_EQ(layout->GetUnboundTextureCount(), 1u);
    layout->ReleaseRef();
    EXPECT_EQ(second.refs(), 1) << "the layout gives its texture references back";
}

// Releases handed to the render side's deferred jobs, held until the test lets them go.
class HeldReleases final : public ITextTargetJobs {
public:
    void WithdrawDrawTextJobs(const plume::CDX9Texture*) override {}
    // Takes over the layout's reference without adding one, so whoever empties the list has to
    // call Release. False means the reference was not taken and the caller still has to release
    // it.
    bool QueueTextureRelease(plume::CDX9Texture* target) override {
        if (full)
            return false;
        held.push_back(target);
        return true;
    }
    std::vector<plume::CDX9Texture*> held;
    bool full = false;
};

// A picture pane given a new texture (a face list turning its page) must not free the old one while the render
// thread may still draw it from the display list it was handed.
TEST_F(LayoutTest, AReplacedTextureIsReleasedThroughTheRenderSidesJobs) {
    CLayout* layout = Make(1, 0);
    HeldReleases jobs;
    layout->SetTextJobs(&jobs);
    scl_test::TestTexture first(device), second(device);
    ASSERT_EQ(layout->SetTexture("A", first.get(), false), 0);
    // Binding the same texture to its slot again neither adds a reference nor queues a release,
    // even with overwrite set.
    EXPECT_EQ(layout->SetTexture("A", first.get(), true), 0) << "bound again";
    EXPECT_EQ(first.refs(), 2);
    EXPECT_TRUE(jobs.held.empty());

    EXPECT_EQ(layout->SetTexture("A", second.get(), true), 0);
    EXPECT_EQ(second.refs(), 2);
    // The two references are the test's own and the one waiting in the held list; the layout no
    // longer uses this texture.
    EXPECT_EQ(first.refs(), 2) << "released only once the render side is done with it";
    ASSERT_EQ(jobs.held.size(), 1u);
    EXPECT_EQ(jobs.held[0], first.get());
    // Plays the part of the render side finishing its job, which brings the first texture back to
    // one reference.
    jobs.held[0]->Release();

    // With no room for the job, the texture goes at once.
    jobs.full = true;
    // The second texture falls from 2 to 1 inside the call, because the queue refuses it, while
    // the first goes from 1 to 2 as it is bound again.
    EXPECT_EQ(layout->SetTexture("A", first.get(), true), 0);
    EXPECT_EQ(second.refs(), 1);
    EXPECT_EQ(first.refs(), 2);
    layout->ReleaseRef();
    EXPECT_EQ(first.refs(), 1);
}

TEST_F(LayoutTest, CountDrawResourcesSizesTheDisplayList) {
    CLayout* layout = Make(2, 4, 1);
    scl_test::TestTexture t1(device), t2(device);
    layout->SetTexture("t1", t1.get(), false);
    layout->SetTexture("t2", t2.get(), false);
    CPaneBase* picture = Add(layout, "p", PANE_KIND_PICTURE);
    CPaneBase* window = Add(layout, "w", PANE_KIND_WINDOW);
    Add(layout, "n", PANE_KIND_NULL);
    uint32_t out[5];
    layout->CountDrawResources(out);
    // A window counts nine times a picture in out[0], out[1] and out[3], giving 1600, 160 and 10
    // here. The null pane adds nothing to the totals.
    EXPECT_EQ(out[0], 160u + 1440u);
    EXPECT_EQ(out[1], 16u + 144u);
    EXPECT_EQ(out[2], picture->GetDrawObjectBytes() + window->GetDrawObjectBytes());
    EXPECT_GT(out[2], 0u);
    EXPECT_EQ(out[3], 1u + 9u);
    EXPECT_EQ(out[4], 2u);
    layout->ReleaseRef();
}

TEST_F(LayoutTest, DepthSortIsAscendingAndKeepsTies) {
    CLayout* layout = Make(0, 5);
    // The values 5.0 and 5.0005 are close enough to count as equal. A strict comparison would put
    // z5b, with depth -5.0005, ahead of z5.
    const float z[] = {1.0f, 5.0f, 3.0f, 5.0005f, -2.0f};
    const char* names[] = {"z1", "z5", "z3", "z5b", "zm2"};
    for (int i = 0; i < 5; ++i)
        Add(layout, names[i])->SetTranslate(0.0f, 0.0f, z[i]);
    layout->flags |= CLayout::kFlagDepthSort;
    layout->Update(nullptr);
    // depth = -z: ascending depth puts the largest z first; z5 and z5b are a tie and keep their order.
    const char* expected[] = {"z5", "z5b", "z3", "z1", "zm2"};
    int index = 0;
    // Walks the sibling links rather than the list, so it shows that the sort relinked the panes;
    // the final index of 5 shows that none was lost.
    for (CPaneBase* pane = layout->GetPanes().First()->element; pane != nullptr; pane = pane->GetNextSibling())
        EXPECT_STREQ(pane->GetName(), expected[index++]);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(layout->FindPane("z5b")->GetNextSibling(), layout->FindPane("z3"));

    const float camera[3] = {0.0f, 0.0f, 10.0f};
    // With a camera the depth is measured from it: z3 gets 10 - 3 = 7. The panes at z = 5 are then
    // nearest, with a depth of about 5, and stay in front.
    layout->Update(camera);
    EXPECT_FLOAT_EQ(layout->FindPane("z3")->GetDepth(), 7.0f);
    EXPECT_STREQ(layout->GetPanes().First()->element->GetName(), "z5");

    // Farthest first (a layout that blends each pane over those behind it): the smallest z leads; the tie
    // still keeps its order.
    layout->SetFarthestFirst(true);
    layout->Update(nullptr);
    const char* farthestFirst[] = {"zm2", "z1", "z3", "z5", "z5b"};
    index = 0;
    for (CPaneBase* pane = layout->GetPanes().First()->element; pane != nullptr; pane = pane->GetNextSibling())
        EXPECT_STREQ(pane->GetName(), farthestFirst[index++]);
    EXPECT_EQ(index, 5);
    layout->ReleaseRef();
}

TEST_F(LayoutTest, GroupsAndSectionsHoldTheirMembers) {
    CLayout* layout = Make(0, 2);
    CPaneBase* a = Add(layout, "a");
    CPaneGroup* group = layout->CreatePaneGroup("Group_EDIT", 2);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetIndex(), 0);
    EXPECT_STREQ(group->GetName(), "Group_EDIT");
    EXPECT_TRUE(group->AddMember(a));
    // One reference belongs to the layout's list and one to the group; the creation reference was
    // already given up in Add.
    EXPECT_EQ(a->GetRefCount(), 2);
    CAnimationSectionInfo* section = layout->CreateAnimationSection("In", 1);
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->AddGroup(group));
    EXPECT_EQ(section->flags, 0x7Fu);
    EXPECT_EQ(section->count, 1u);
    EXPECT_EQ(group->GetRefCount(), 3) << "the layout's, the section's and the creation reference";
    // The creation references of the group and the section go back here. Without this, releasing
    // the layout would leave both objects alive.
    group->ReleaseRef();
    section->ReleaseRef();
    // This second group takes the last place that Make provides, so the next request fails for
    // lack of room.
    CPaneGroup* second = layout->CreatePaneGroup("g2", 0);
    ASSERT_NE(second, nullptr);
    second->ReleaseRef();
    EXPECT_EQ(layout->CreatePaneGroup("g3", 0), nullptr) << "group array full";
    layout->ReleaseRef();
}

TEST_F(LayoutTest, FailedAllocationsLeaveNothingBehind) {
    scl_test::FailingAllocator failing(allocator);
    failing.fail = true;
    EXPECT_EQ(CLayout::Create(&failing, nullptr, 0, 1, 1, 1, 1), nullptr);
    failing.fail = false;
    CLayout* layout = CLayout::Create(&failing, nullptr, 0, 1, 1, 1, 1);
    ASSERT_NE(layout, nullptr);
    failing.fail = true;
    // A failed creation must not leave a half-made entry, so the pane count is still 0 although
    // the layout has room for one.
    EXPECT_EQ(layout->CreatePane("x", PANE_KIND_WINDOW, 0, 3), nullptr);
    EXPECT_EQ(layout->GetPaneCount(), 0u);
    EXPECT_EQ(layout->CreatePaneGroup("g", 1), nullptr);
    // The binding itself is borrowed, yet adding a slot for a new name still needs memory; on
    // failure the slot count stays at 0.
    EXPECT_EQ(layout->SetTextureByName("t", scl_test::FakeBinding(&failing), false), CLayout::kNoSlot);
    EXPECT_EQ(layout->GetTextureSlotCount(), 0u);
    failing.fail = false;
    layout->ReleaseRef();
}

}  // namespace
