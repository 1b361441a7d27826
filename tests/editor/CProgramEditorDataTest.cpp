// The editor's files through the program's data services in a home of its own: a scenario made from the
// demo scenario is saved, listed, loaded and deleted as a user scenario file; a save where the scenario folder
// cannot be made fails and says so; a damaged file is refused and the edited scenario stays as it was.
#include "../data/UserHomeFixture.h"

#include "data/BattleFieldSets.h"
#include "data/CGameDataServices.h"
#include "data/EditorModeFlag.h"
#include "data/GameTables.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioCopy.h"
#include "editor/kit/CProgramEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "editor/scenario/ScenarioListRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Runs the real data services, editor data and session together, on a save folder supplied by the
// base fixture. The tests share global state through the scenario copy, the edited file name and
// the running game's tables, so each one loads or sets what it relies on.
class ProgramEditorData : public kvtest::UserHomeTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so the user's home is in place before a service can look
        // for the save folder. A failed ASSERT here skips the test body, but TearDown still runs.
        UserHomeTest::SetUp();
        ASSERT_TRUE(InitResourceArchive(KV_DEMO_ARCHIVE_DIR));
        m_data.CreateSaveLoadWorker();
        m_data.InitFileJobManager();
        m_data.CreateSaveDataManager();
        ASSERT_NE(m_data.GetSaveDataManager(), nullptr);
        EditorModeFlag = 1;
    }
    void TearDown() override {
        // The flag is a global that outlives the fixture, so it is put back for later tests in the
        // same process. The job manager goes before the worker that was created ahead of it, and
        // the archive is closed last.
        EditorModeFlag = 0;
        m_data.DestroyFileJobManager();
        m_data.DestroySaveLoadWorker();
        m_data.DestroyGameDataStores();
        ShutdownResourceArchive();
    }

    // Runs one save to its end. A save that could not start is polled once for its final state;
    // otherwise the loop yields until the state is no longer SAVE_RUNNING, so callers never see
    // that value.
    CScenarioEditSession::ESaveState Save() {
        if (!m_session.StartSave())
            return m_session.PollSave();
        CScenarioEditSession::ESaveState state;
        while ((state = m_session.PollSave()) == CScenarioEditSession::SAVE_RUNNING)
            std::this_thread::yield();
        return state;
    }
    std::vector<SScenarioListEntry> UserEntries() {
        std::vector<SScenarioListEntry> list;
        EXPECT_TRUE(m_editorData.ListScenarios(list));
        // Built-in scenarios are listed too; dropping them lets the tests count just the files
        // they saved themselves.
        list.erase(std::remove_if(list.begin(), list.end(), [](const SScenarioListEntry& e) { return !IsUserScenarioEntry(e); }),
                   list.end());
        return list;
    }
    fs::path ScenarioFolder() const { return GetSaveFolderPath() / "Scenario"; }

    // The order of these three members matters: the editor data is built on the services and the
    // session on the editor data, and members are constructed from top to bottom and destroyed in
    // reverse.
    CGameDataServices m_data;
    CProgramEditorData m_editorData{m_data, nullptr};
    CScenarioEditSession m_session{m_editorData};
};

SScenarioListEntry DemoEntry() {
    SScenarioListEntry entry;
    entry.builtInIndex = 1;
    entry.setting = 1;
    return entry;
}

TEST_F(ProgramEditorData, SavesListsLoadsAndDeletesAUserScenario) {
    // Passing true loads the scenario as the start of a new one, which gets a fresh file name; the
    // reload further down passes false and keeps the file's own name.
    ASSERT_TRUE(m_session.LoadScenario(DemoEntry(), true));
    const std::string fileName = GetEditedScenarioFileName();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(fileName.rfind("ScnData_", 0), 0u);
    SetScenarioName("Edited");
    ASSERT_EQ(Save(), CScenarioEditSession::SAVE_SUCCEEDED);

    std::vector<SScenarioListEntry> users = UserEntries();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(fileName, users[0].fileName);
    EXPECT_STREQ(users[0].name, "Edited");
    EXPECT_TRUE(PassesScenarioFilter(users[0], SCENARIO_FILTER_EDITABLE, m_editorData.CurrentUserId()));

    // The name in memory is changed first, so "Edited" can come back only by being read from the
    // file.
    SetScenarioName("Other");
    ASSERT_TRUE(m_session.LoadScenario(users[0], false));
    EXPECT_STREQ(GetScenarioName(), "Edited");
    EXPECT_EQ(fileName, GetEditedScenarioFileName()) << "an edited user scenario keeps its own file";

    EXPECT_TRUE(m_session.DeleteScenario(users[0]));
    EXPECT_TRUE(UserEntries().empty());
    EXPECT_FALSE(m_session.DeleteScenario(users[0])) << "a file that is not there was not deleted";
}

TEST_F(ProgramEditorData, ASaveWhereTheFolderCannotBeMadeFails) {
    // A file stands where the scenario folder should be: no permission is needed to make the write fail.
    fs::create_directories(ScenarioFolder().parent_path());
    WriteBytes(ScenarioFolder(), {1, 2, 3});
    // The built-in scenario comes from the archive, so loading it works although the scenario
    // folder is blocked; only the save has to fail.
    ASSERT_TRUE(m_session.LoadScenario(DemoEntry(), true));
    EXPECT_EQ(Save(), CScenarioEditSession::SAVE_FAILED);
    // The file in the way must survive: a save may not replace it to make room for the folder.
    EXPECT_EQ(ReadBytes(ScenarioFolder()), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ProgramEditorData, ADamagedFileIsRefusedAndTheEditedScenarioStays) {
    ASSERT_TRUE(m_session.LoadScenario(DemoEntry(), true));
    // This name exists only in memory, so a load that overwrote the scenario copy before finding
    // the damage would lose it.
    SetScenarioName("Kept");
    const std::string before = GetEditedScenarioFileName();
    WriteBytes(ScenarioFolder() / "ScnData_bad.dat", std::vector<uint8_t>(4096, 0x5a));
    SScenarioListEntry damaged;
    std::strcpy(damaged.fileName, "ScnData_bad.dat");
    // The entry is filled in by hand instead of taken from the list, so the refusal tested is that
    // of the load itself.
    damaged.setting = 1;
    EXPECT_FALSE(m_session.LoadScenario(damaged, false));
    EXPECT_STREQ(GetScenarioName(), "Kept");
    EXPECT_EQ(before, GetEditedScenarioFileName());
}

TEST_F(ProgramEditorData, LoadingTakesTheMusicAndEnteringTheEditorResetsTheRunningRecords) {
    ASSERT_TRUE(m_session.LoadScenario(DemoEntry(), true));
    const CScenarioEditSession::SMusicValues& music = m_session.Music();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(music.scenes[i], GetScenarioCopy().header.sceneMusic[i]) << "scene " << i;
    for (uint32_t c = 0; c < 41; ++c) {
        // Each country has a pair of values: index 0 is its ordinary music, index 1 its battle
        // music.
        EXPECT_EQ(music.countries[c][0], GetScenarioCountry(c)->bgm) << "country " << c;
        EXPECT_EQ(music.countries[c][1], GetScenarioCountry(c)->battleBgm) << "country " << c;
    }

    // The running game's records as the campaign left them, then as the editor's entry puts them.
    SGameRecordTables& running = GetRunningGameTables();
    // Both fields are spoiled first, so that the comparisons test the reset and not values left
    // from an earlier load.
    std::memset(running.generals[0].name, 0, sizeof(running.generals[0].name));
    running.countries[0].owner = 77;
    ASSERT_TRUE(m_editorData.ResetRunningGameTables());
    EXPECT_STREQ(running.generals[0].name, GetScenarioTables().generals[0].name);
    EXPECT_EQ(running.countries[0].owner, GetScenarioTables().countries[0].owner);
}

TEST_F(ProgramEditorData, EnteringTheEditorPutsTheBuiltInCountryMapsBackIntoTheScenarioCopy) {
    m_data.LoadDefaultBattleFieldsAndFaceCategories();
    const SBattleFieldSet& defaults = GetDefaultBattleFields();
    // Without this check, defaults that were never read could still equal a copy of themselves and
    // the test would prove nothing.
    ASSERT_EQ(defaults.fields[3].country, 3) << "the demo archive's default maps were read";
    SBattleFieldData* scenario = GetScenarioBattleFields();
    const auto sameAsDefaults = [&] {
        // Whole records are compared byte by byte, so one differing terrain cell or map number in
        // any field is enough to fail.
        for (uint32_t i = 0; i < SCENARIO_BATTLE_FIELD_COUNT; ++i)
            if (std::memcmp(&scenario[i], &defaults.fields[i], sizeof(SBattleFieldData)) != 0)
                return false;
        return true;
    };
    // A scenario edited before, whose country maps were changed; then also with scenario 1 unreadable.
    for (const bool archive : {true, false}) {
        SCOPED_TRACE(archive ? "scenario 1 readable" : "no archive");
        // Done anew in each pass; otherwise the second would find the maps already restored by the
        // first and pass without any work.
        for (uint32_t i = 0; i < SCENARIO_BATTLE_FIELD_COUNT; ++i) {
            scenario[i].mapNumber = 140;
            std::memset(scenario[i].terrain, 3, sizeof(scenario[i].terrain));
        }
        // The archive is not opened again in this test, so the pass without it has to come second.
        if (!archive)
            ShutdownResourceArchive();
        // The result tells whether scenario 1 could be read, not whether the maps were restored:
        // in the second pass it is false, yet the maps must match, since the defaults are already
        // in memory.
        EXPECT_EQ(m_editorData.ResetRunningGameTables(), archive);
        EXPECT_TRUE(sameAsDefaults());
    }
}

}  // namespace
