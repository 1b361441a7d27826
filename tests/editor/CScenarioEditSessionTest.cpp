/*
 * Checks the rules of the scenario edit session without touching the disk: which file name a load
 * leaves, how a save moves from running to its result, and when edits still count as unsaved. A
 * fake data source answers each file request with a result the test has set and records the names
 * it was given. The session is driven as a caller would drive it, with StartSave first and then
 * PollSave until the state is no longer running. The edited file name is global, outside the
 * session, so the fixture sets it before each test.
 */
#include "data/ScenarioCopy.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace {

// Files as the editor's data answers them, each result set by the test.
class FakeEditorData : public IEditorData {
public:
    bool ListScenarios(std::vector<SScenarioListEntry>& list) override {
        list.clear();
        return true;
    }
    bool LoadBuiltInScenario(int32_t) override { return loadOk; }
    bool LoadUserScenario(const std::string& name) override {
        loaded.push_back(name);
        return loadOk;
    }
    bool StartScenarioSave(const std::string& name) override {
        saved.push_back(name);
        return startOk;
    }
    // Answers busy exactly busySteps times: with 2 it gives true, true, then false. The counter
    // goes on below zero and stays not busy, so a test that wants another delay must set it again.
    bool IsSaveBusy() override { return busySteps-- > 0; }
    bool GetSaveResult() override { return writeOk; }
    bool DeleteUserScenario(const std::string& name) override {
        deleted.push_back(name);
        return deleteOk;
    }
    uint64_t CurrentUserId() override { return 7; }
    // A fixed name lets a test tell a newly named scenario from one that kept its own file.
    std::string NewScenarioFileName() override { return "ScnData_20260101_000000.dat"; }
    bool ResetRunningGameTables() override { return true; }

    bool loadOk = true, startOk = true, writeOk = true, deleteOk = true;
    int busySteps = 0;
    std::vector<std::string> loaded, saved, deleted;
};

// The built-in index is left at its default, which makes the entry a user file to the session.
SScenarioListEntry UserEntry(const char* name) {
    SScenarioListEntry e;
    std::strncpy(e.fileName, name, sizeof(e.fileName) - 1);
    e.setting = 1;
    return e;
}

class ScenarioEditSession : public ::testing::Test {
protected:
    void SetUp() override { SetEditedScenarioFileName("ScnData_kept.dat"); }
    FakeEditorData data;
    CScenarioEditSession session{data};
};

TEST_F(ScenarioEditSession, AFailedReadKeepsTheEditedFileNameSoSavingCannotOverwriteTheChosenFile) {
    data.loadOk = false;
    // Set before the load that fails, to show that a refused file does not mark the current edits
    // as saved.
    session.Flags().scenarioModified = true;
    EXPECT_FALSE(session.LoadScenario(UserEntry("ScnData_other.dat"), false));
    EXPECT_STREQ(GetEditedScenarioFileName(), "ScnData_kept.dat");
    EXPECT_TRUE(session.Flags().scenarioModified);
}

TEST_F(ScenarioEditSession, LoadingNamesTheScenarioFileByItsOrigin) {
    EXPECT_TRUE(session.LoadScenario(UserEntry("ScnData_mine.dat"), false));
    EXPECT_STREQ(GetEditedScenarioFileName(), "ScnData_mine.dat");
    // The same entry loaded with true must not keep its name, or the first save of the new
    // scenario would overwrite the file it was made from.
    EXPECT_TRUE(session.LoadScenario(UserEntry("ScnData_mine.dat"), true));
    EXPECT_STREQ(GetEditedScenarioFileName(), "ScnData_20260101_000000.dat");
}

TEST_F(ScenarioEditSession, AFailedWriteIsReportedAsFailed) {
    // The first two polls find the write busy; the third finds it finished and only then asks for
    // the result.
    data.busySteps = 2;
    data.writeOk = false;
    ASSERT_TRUE(session.StartSave());
    EXPECT_EQ(session.PollSave(), CScenarioEditSession::SAVE_RUNNING);
    EXPECT_EQ(session.PollSave(), CScenarioEditSession::SAVE_RUNNING);
    EXPECT_EQ(session.PollSave(), CScenarioEditSession::SAVE_FAILED);
    // The busy counter is used up by now, so this second save is finished at its first poll. It
    // also shows that an earlier failure does not stick to the session.
    data.writeOk = true;
    ASSERT_TRUE(session.StartSave());
    EXPECT_EQ(session.PollSave(), CScenarioEditSession::SAVE_SUCCEEDED);
    EXPECT_EQ(data.saved.back(), "ScnData_kept.dat");
}

// Only a write that reached the disk leaves nothing unsaved: ending then asks nothing. A write that failed
// or could not start keeps the edits marked unsaved.
TEST_F(ScenarioEditSession, OnlyASuccessfulWriteLeavesNothingUnsaved) {
    const struct {
        bool startOk;
        bool writeOk;
        bool modifiedAfter;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startOk << ", write " << c.writeOk);
        data.startOk = c.startOk;
        data.writeOk = c.writeOk;
        // The flag and the counter are both used up by a case, so they are set again for each one.
        data.busySteps = 1;
        session.Flags().scenarioModified = true;
        // The return value is ignored because the third case cannot start; its first poll already
        // reports a state other than running, which ends the loop.
        session.StartSave();
        while (session.PollSave() == CScenarioEditSession::SAVE_RUNNING) {
        }
        EXPECT_EQ(session.Flags().scenarioModified, c.modifiedAfter);
    }
}

TEST_F(ScenarioEditSession, AWriteThatCannotStartIsAFailureNotASave) {
    data.startOk = false;
    EXPECT_FALSE(session.StartSave());
    // The refusal is kept as a state, so a caller that only polls still learns of the failure.
    EXPECT_EQ(session.PollSave(), CScenarioEditSession::SAVE_FAILED);
}

TEST_F(ScenarioEditSession, DeletesOnlyUserFilesAndReportsTheOutcome) {
    SScenarioListEntry builtIn;
    builtIn.builtInIndex = 1;
    builtIn.setting = 1;
    EXPECT_FALSE(session.DeleteScenario(builtIn));
    // The built-in entry is turned away by the session itself: no delete request reaches the data
    // source, although deleteOk would have let it succeed.
    EXPECT_TRUE(data.deleted.empty());
    data.deleteOk = false;
    EXPECT_FALSE(session.DeleteScenario(UserEntry("ScnData_a.dat")));
    data.deleteOk = true;
    EXPECT_TRUE(session.DeleteScenario(UserEntry("ScnData_a.dat")));
}

}  // namespace
