/*
 * Follows draw-text and delete-resource jobs from creation to deletion. A job is queued as
 * pending, sorted into the active queue by ProcessJobs and run by a CRenderJobRunner for one
 * renderer; once finished it waits in the runner, moves to the finished queue and is deleted by a
 * later frame update. The tests play both the main and the drawing side on one thread, taking and
 * returning queues by hand to make them busy. Leaks and early releases show up in device bytes,
 * job pool bytes and reference counts.
 */
#include "LayoutSystemTestSupport.h"
#include "engine/scl/CPerformReliablyDeleteGrpResJob.h"
#include "engine/scl/CPerformReliablyDrawTextJob.h"
#include "engine/scl/CPerformReliablyJobQueueManager.h"
#include "engine/scl/CRenderJobRunner.h"

#include <string>

using namespace plume::scl;
using namespace plume::scl::prvt;

namespace {

class JobQueueTest : public scl_test::LayoutSystemFixture {
protected:
    void SetUp() override {
        LayoutSystemFixture::SetUp();
        // A display list of no geometry: the way to the job queue's busy flags.
        list = system->CreateDisplayList(2, 0, 0, 4, 1024, 16);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(runner.Initialize(allocator, 8));
        // Taken once the list owns its resources, so TextureBytes() counts just what a test
        // creates later.
        m_listBytes = DeviceBytesInUse();
    }
    void TearDown() override {
        // Waiting jobs live in the system's job pool and may hold texture references, so they go
        // before the base fixture is torn down.
        runner.DeleteWaitingJobs();
        // The list may be null: GoogleTest runs TearDown even after a failed ASSERT in SetUp.
        if (list != nullptr)
            list->Release();
        LayoutSystemFixture::TearDown();
    }

    // The element is local to this function, so the job must have its own copy by the time Create
    // returns. Owner -1 leaves the job to whichever renderer runs first; another number ties it to
    // that renderer. Null means the creator refused.
    IPerformReliablyJob* DrawTextJob(plume::CDX9Texture* target, const char16_t* text, int32_t owner = -1,
                                     int32_t fitMode = 0) {
        S_TEXT_ELEMENT element{};
        element.text = text;
        element.fitMode = fitMode;
        element.format.glyphWidth = 2.0f;
        S_DRAW_TEXT_JOB_CREATE_CTX context;
        context.ownerId = owner;
        context.converter = &converter;
        context.targets[0] = target;
        context.element = &element;
        return system->GetJobCreationContext().Create(JOB_CREATOR_DRAW_TEXT, context);
    }
    // The caller's reference passes to the job, so a test must not release it again. A null
    // resource gives a job that ends with nothing to do.
    IPerformReliablyJob* DeleteJob(plume::CResource* resource) {
        S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX context;
        context.resource = resource;
        return system->GetJobCreationContext().Create(JOB_CREATOR_DELETE_GRAPHICS_RESOURCE, context);
    }
    CPerformReliablyJobQueueManager& Queue() { return *system->GetJobQueue(); }
    // Copies the pointers so the queue can be returned at once. Call it while nobody has the
    // active queue, since a second take yields null.
    std::vector<IPerformReliablyJob*> Active() {
        JobQueue* active = Queue().TakeActiveQueue();
        std::vector<IPerformReliablyJob*> out(active->begin(), active->end());
        Queue().ReturnActiveQueue();
        return out;
    }
    // Deletes what the main thread deletes at the start of a frame.
    void DeleteFinished() {
        // Plays a frame update with no layout added, so no new draw-text job is made.
        CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
        ASSERT_NE(buffer, nullptr);
        ASSERT_TRUE(buffer->BeginFrame());
        buffer->CreateDrawTextJobs();
        list->CommitUpdateBuffer();
    }
    uint32_t JobPoolBytes() { return system->GetJobPool()->GetUsedSize(); }
    // Device memory of the textures alive (beyond the display list's own resources).
    uint32_t TextureBytes() const { return DeviceBytesInUse() - m_listBytes; }

    CLayoutDisplayList* list = nullptr;
    CRenderJobRunner runner;

private:
    uint32_t m_listBytes = 0;
};

TEST_F(JobQueueTest, DeleteJobsWaitThreeRunsAndForEveryOtherHolder) {
    const struct {
        const char* what;
        bool resource;
        int otherHolderUntilRun;  // 0: nobody else holds it
        // One entry per run. In the last row the other holder lets go after run 5 has been
        // answered, so run 6 is the first to find the job's reference alone.
        std::vector<E_JOB_RESULT> results;
    } cases[] = {
        {"no resource", false, 0, {JOB_RESULT_NOT_YET, JOB_RESULT_NOT_YET, JOB_RESULT_NOTHING_TO_DO}},
        {"last reference", true, 0, {JOB_RESULT_NOT_YET, JOB_RESULT_NOT_YET, JOB_RESULT_DONE}},
        {"held elsewhere until run 5", true, 5,
         {JOB_RESULT_NOT_YET, JOB_RESULT_NOT_YET, JOB_RESULT_NOT_YET, JOB_RESULT_NOT_YET, JOB_RESULT_NOT_YET,
          JOB_RESULT_DONE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plume::CDX9Texture* texture = c.resource ? device->CreateTexture(4, 4, 1, 1, 0) : nullptr;
        if (c.otherHolderUntilRun > 0)
            texture->AddRef();
        IPerformReliablyJob* job = DeleteJob(texture);  // our reference passes to the job
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->GetKind(), JOB_KIND_DELETE_GRAPHICS_RESOURCE);
        EXPECT_EQ(job->GetPriority(), 0);
        EXPECT_EQ(job->GetOwnerId(), -1);
        for (size_t run = 0; run < c.results.size(); ++run) {
            // Delete jobs run without a context; draw-text jobs need one to reach a renderer.
            EXPECT_EQ(job->Run(nullptr), c.results[run]) << "run " << run + 1;
            if (c.otherHolderUntilRun == int(run) + 1)
                texture->Release();
            if (c.resource && c.results[run] != JOB_RESULT_DONE) {
                EXPECT_GT(TextureBytes(), 0u) << "not destroyed before the job is done";
            }
        }
        // Checked before Delete(), so it is Run() that must have destroyed the texture.
        EXPECT_EQ(TextureBytes(), 0u) << "the texture was destroyed";
        job->Delete();
        EXPECT_EQ(JobPoolBytes(), 0u);
    }
}

TEST_F(JobQueueTest, ADrawTextJobKeepsItsTargetsFromTheirDeleteJob) {
    plume::CDX9Texture* target = device->CreateTexture(16, 8, 1, 1, 0);
    IPerformReliablyJob* drawText = DrawTextJob(target, u"hi");
    ASSERT_NE(drawText, nullptr);
    // One reference for the creator, which plays the text box, and one for the draw-text job.
    EXPECT_EQ(target->GetRefCount(), 2);
    IPerformReliablyJob* remove = DeleteJob(target);  // the text box's reference goes to the delete job
    // Five runs outlast the three-run wait, so from the third run on it is the draw-text job's
    // reference that holds the deletion back.
    for (int run = 0; run < 5; ++run)
        EXPECT_EQ(remove->Run(nullptr), JOB_RESULT_NOT_YET) << "a draw-text job may still draw into it";
    drawText->Delete();
    EXPECT_EQ(remove->Run(nullptr), JOB_RESULT_DONE);
    EXPECT_EQ(TextureBytes(), 0u);
    remove->Delete();
    EXPECT_EQ(JobPoolBytes(), 0u);
}

TEST_F(JobQueueTest, DrawTextJobsConvertAndCopyTheirText) {
    scl_test::TestTexture target(device);
    std::u16string text = u"abcd";
    IPerformReliablyJob* plain = DrawTextJob(target.get(), text.c_str());
    ASSERT_NE(plain, nullptr);
    const auto* job = static_cast<CPerformReliablyDrawTextJob*>(plain);
    EXPECT_EQ(job->GetKind(), JOB_KIND_DRAW_TEXT);
    EXPECT_EQ(job->GetPriority(), 2);
    EXPECT_EQ(job->GetCommands().GetCount(), 4u);
    EXPECT_EQ(converter.lastWidth, 4.0f) << "laid out in render target 0's width";
    // Changing the source after creation would show through if the job had kept the caller's
    // pointer.
    text[0] = u'X';
    EXPECT_EQ(std::u16string(job->GetElement().text), u"abcd") << "the job keeps its own copy";
    EXPECT_EQ(converter.fits, 0);
    plain->Delete();

    // Fit mode 2 sends the text through the converter's fitting step, which brings the glyph width
    // from 2 down to 1; fit mode 0 above left the fit count at 0.
    IPerformReliablyJob* fitted = DrawTextJob(target.get(), u"ab", 3, 2);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(converter.fits, 1);
    EXPECT_EQ(fitted->GetOwnerId(), 3);
    EXPECT_FLOAT_EQ(static_cast<CPerformReliablyDrawTextJob*>(fitted)->GetElement().format.glyphWidth, 1.0f)
        << "the fitted format replaces the element's";
    fitted->Delete();

    EXPECT_EQ(DrawTextJob(target.get(), u"!refused"), nullptr) << "a text that cannot be converted";
    EXPECT_EQ(DrawTextJob(nullptr, u"x"), nullptr) << "no render target";
    S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX wrongKind;
    EXPECT_EQ(system->GetJobCreationContext().Create(JOB_CREATOR_DRAW_TEXT, wrongKind), nullptr)
        << "a context of another type";
    EXPECT_EQ(target.refs(), 1) << "refused jobs keep no reference";
    EXPECT_EQ(JobPoolBytes(), 0u);
}

TEST_F(JobQueueTest, RendererAnswersBecomeJobResults) {
    scl_test::TestTexture target(device);
    const struct {
        E_DRAW_TEXT_ANSWER answer;
        E_JOB_RESULT result;
    } cases[] = {
        {DRAW_TEXT_ACCEPTED, JOB_RESULT_DONE},
        {DRAW_TEXT_LATER, JOB_RESULT_NOT_YET},
        // Refused for good (no font renderer, a text the glyph cache can never hold): the job ends rather
        // than clogging the active queue for ever.
        {DRAW_TEXT_REFUSED, JOB_RESULT_NOTHING_TO_DO},
    };
    for (const auto& c : cases) {
        scl_test::FakeRenderer renderer;
        renderer.answer = c.answer;
        S_JOB_RUN_CONTEXT context{&renderer};
        IPerformReliablyJob* job = DrawTextJob(target.get(), u"xyz");
        EXPECT_EQ(job->Run(&context), c.result) << c.answer;
        job->Delete();
    }
}

TEST_F(JobQueueTest, ProcessSortsByPriorityAndSkipsWhileTheDrawingSideRuns) {
    scl_test::TestTexture target(device);
    IPerformReliablyJob* jobs[4] = {
        DeleteJob(nullptr),
        DrawTextJob(target.get(), u"a"),
        DeleteJob(nullptr),
        DrawTextJob(target.get(), u"b"),
    };
    for (IPerformReliablyJob* job : jobs)
        ASSERT_TRUE(Queue().QueueJob(job));

    // The drawing side has the active queue: nothing moves.
    ASSERT_NE(list->TakeActiveQueue(), nullptr);
    list->ProcessJobs();
    EXPECT_EQ(Pending(), 4u);
    EXPECT_EQ(list->TakeActiveQueue(), nullptr) << "taken once only";
    list->ReturnActiveQueue();

    list->ProcessJobs();
    EXPECT_EQ(Pending(), 0u);
    // Queued with priorities 0, 2, 0, 2: a stable sort moves jobs 1 and 3 to the front and leaves
    // job 0 before job 2.
    const std::vector<IPerformReliablyJob*> expected = {jobs[1], jobs[3], jobs[0], jobs[2]};
    EXPECT_EQ(Active(), expected) << "draw text (2) before delete (0); equal priorities keep their order";
}

TEST_F(JobQueueTest, JobsRunOnTheirRendererAndAreDeletedOnTheMainThread) {
    scl_test::TestTexture target(device);
    IPerformReliablyJob* forOne = DrawTextJob(target.get(), u"one", 1);
    IPerformReliablyJob* forAny = DrawTextJob(target.get(), u"any");
    ASSERT_TRUE(Queue().QueueJob(forOne));
    ASSERT_TRUE(Queue().QueueJob(forAny));
    list->ProcessJobs();

    scl_test::FakeRenderer first(0), second(1);
    runner.RunJobs(list, &first);
    EXPECT_EQ(first.accepted, 1);
    EXPECT_EQ(first.lastText, u"any");
    EXPECT_EQ(Active(), std::vector<IPerformReliablyJob*>{forOne}) << "renderer 0 never runs renderer 1's job";
    // The count staying at 1 shows two things: the finished job has left the active queue, and the
    // job owned by renderer 1 is still passed over.
    runner.RunJobs(list, &first);
    EXPECT_EQ(first.accepted, 1);
    runner.RunJobs(list, &second);
    EXPECT_EQ(second.accepted, 1);
    EXPECT_EQ(second.lastCommands, 3u);
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(runner.GetWaitingCount(), 2u);

    // The main thread is deleting finished jobs: they wait in the runner.
    ASSERT_NE(list->TakeFinishedQueue(), nullptr);
    runner.MoveFinishedJobs(list);
    EXPECT_EQ(runner.GetWaitingCount(), 2u);
    list->ReturnFinishedQueue();
    runner.MoveFinishedJobs(list);
    EXPECT_EQ(runner.GetWaitingCount(), 0u);

    // Moving jobs to the finished queue frees nothing yet; their pool memory stays until the frame
    // update.
    EXPECT_GT(JobPoolBytes(), 0u);
    DeleteFinished();
    EXPECT_EQ(JobPoolBytes(), 0u) << "deleted at the start of the next frame";
    EXPECT_EQ(target.refs(), 1);
}

TEST_F(JobQueueTest, AFullDestructionQueueLeavesJobsActive) {
    scl_test::TestTexture target(device);
    CRenderJobRunner small;
    ASSERT_TRUE(small.Initialize(allocator, 1));
    ASSERT_TRUE(Queue().QueueJob(DrawTextJob(target.get(), u"a")));
    ASSERT_TRUE(Queue().QueueJob(DrawTextJob(target.get(), u"b")));
    list->ProcessJobs();
    scl_test::FakeRenderer renderer;
    // With room for one waiting job, the runner stops after the first although the renderer would
    // accept both.
    small.RunJobs(list, &renderer);
    EXPECT_EQ(renderer.accepted, 1) << "the second waits until the first was handed back";
    EXPECT_EQ(Active().size(), 1u);
    small.MoveFinishedJobs(list);
    small.RunJobs(list, &renderer);
    EXPECT_EQ(renderer.accepted, 2);
    // TearDown empties just the fixture's runner, so the job still waiting in this local one is
    // deleted here.
    small.DeleteWaitingJobs();
}

TEST_F(JobQueueTest, ATextBoxHandsItsOldTargetsToDeleteJobs) {
    CLayout* layout = MakeLayout(1);
    CPaneBase* text = AddPane(layout, "t", PANE_KIND_TEXT_BOX, 40, 10);
    text->SetText(u"old", 3);
    layout->Update(nullptr);
    CLayoutDisplayList* textList = MakeList(*layout);
    CLayoutDisplayListMaster* buffer = textList->AcquireUpdateBuffer();
    buffer->BeginFrame();
    buffer->AddLayout(*layout);
    buffer->CreateDrawTextJobs();
    ASSERT_EQ(Pending(), 1u);
    // Counts the layout, the list and one set of 40x10 targets. The equality at the end also needs
    // the 60x12 set to take the same device memory, so a change to either size can break it.
    const uint32_t oneBoxOfTargets = DeviceBytesInUse();

    text->SetSize(60, 12);
    ASSERT_TRUE(text->RefreshTextTargets());
    const JobQueue& pending = Queue().GetPendingQueue();
    ASSERT_EQ(pending.GetCount(), 3u) << "the draw-text job for the old target went; one delete job per target";
    for (IPerformReliablyJob* job : pending)
        EXPECT_EQ(job->GetKind(), JOB_KIND_DELETE_GRAPHICS_RESOURCE);
    textList->CommitUpdateBuffer();
    EXPECT_GT(DeviceBytesInUse(), oneBoxOfTargets) << "old and new targets";

    scl_test::FakeRenderer renderer;
    // Delete jobs answer not yet twice and finish on the third run, so two runs would leave the
    // old targets alive.
    for (int run = 0; run < 3; ++run)
        runner.RunJobs(textList, &renderer);
    EXPECT_EQ(runner.GetWaitingCount(), 3u);
    EXPECT_EQ(DeviceBytesInUse(), oneBoxOfTargets) << "the old targets are gone, the new ones stay";
    runner.MoveFinishedJobs(textList);
    textList->Release();
    layout->ReleaseRef();
}

}  // namespace
