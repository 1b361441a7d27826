// The title's scenario choice over the program's data services in a home of its own: the built-in demo
// scenario, then the user scenario files, a chosen user file loaded into the running game, and saved games
// known from the game slots' headers.
#include "../data/UserHomeFixture.h"

#include "data/CGameDataServices.h"
#include "data/CSaveDataManager.h"
#include "data/ResourceArchive.h"
#include "data/SOptionData.h"
#include "data/ScenarioResources.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/CTitleScenarioChoice.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/SGameOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class TitleScenarioChoiceTest : public kvtest::UserHomeTest {
protected:
    void SetUp() override {
        UserHomeTest::SetUp();
        ASSERT_TRUE(InitResourceArchive(KV_DEMO_ARCHIVE_DIR));
        m_data.CreateSaveLoadWorker();
        m_data.InitFileJobManager();
        m_data.CreateSaveDataManager();
        ASSERT_NE(m_data.GetSaveDataManager(), nullptr);
    }
    void TearDown() override {
        m_data.DestroyFileJobManager();
        m_data.DestroySaveLoadWorker();
        m_data.DestroyGameDataStores();
        ShutdownResourceArchive();
    }

    bool Run(int op, int kind) {
        if (!m_data.StartFileJob(op, kind))
            return false;
        while (m_data.IsFileJobBusy())
            std::this_thread::yield();
        return m_data.GetFileJobResult();
    }
    // The demo scenario saved as a user scenario file under a name of its own (with a story and a title
    // picture when given).
    void SaveUserScenario(const char* fileName, const char* name, const char* story = nullptr,
                          uint8_t titleByte = 0) {
        CSaveDataManager& manager = *m_data.GetSaveDataManager();
        ASSERT_TRUE(LoadScenarioResource(1, manager.ScenarioData().image));
        char* stored = reinterpret_cast<char*>(manager.ScenarioData().image.bytes + CScenarioImage::NAME);
        std::memset(stored, 0, 33);
        std::strncpy(stored, name, 32);
        if (story != nullptr) {
            char* storedStory = reinterpret_cast<char*>(manager.ScenarioData().image.bytes + CScenarioImage::STORY);
            std::memset(storedStory, 0, 1001);
            std::strncpy(storedStory, story, 1000);
        }
        manager.ScenarioData().title.clear();
        if (titleByte != 0)
            manager.ScenarioData().title.assign(TITLE_PICTURE_BYTES, titleByte);
        manager.SetFileName(fileName);
        ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_SCENARIOS));
    }
    void SaveGameSlot(uint8_t slot, const char* comment) {
        CSaveDataManager& manager = *m_data.GetSaveDataManager();
        SSaveSlotHeader& header = manager.GameData().image.slotHeader;
        header = SSaveSlotHeader{};
        header.slot = slot;
        std::strcpy(header.comment, comment);
        ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_GAME_SAVES));
    }
    fs::path PlayFolder() const { return GetSaveFolderPath() / GetAppString(APP_STRING_PLAY_FOLDER); }

    CGameDataServices m_data;
    CRunningGame m_game;
};

TEST_F(TitleScenarioChoiceTest, SavedGamesAreKnownFromTheSlotHeaders) {
    CTitleScenarioChoice choice(m_game);
    EXPECT_FALSE(choice.HasSavedGame()) << "without the file jobs";
    choice.SetSaveData(&m_data);
    EXPECT_FALSE(choice.HasSavedGame()) << "no slot files";

    // A slot file under another slot's name, or one whose header carries no comment, is no saved game.
    SaveGameSlot(4, "");
    EXPECT_FALSE(choice.HasSavedGame());
    SaveGameSlot(6, "At the pass");
    fs::rename(PlayFolder() / "PlayData06.dat", PlayFolder() / "PlayData07.dat");
    EXPECT_FALSE(choice.HasSavedGame());
    // A damaged header (its size field) is skipped too.
    SaveGameSlot(9, "Winter quarters");
    std::vector<uint8_t> bytes = ReadBytes(PlayFolder() / "PlayData09.dat");
    bytes[0] ^= 0x01;
    WriteBytes(PlayFolder() / "PlayData09.dat", bytes);
    EXPECT_FALSE(choice.HasSavedGame());
    bytes[0] ^= 0x01;
    WriteBytes(PlayFolder() / "PlayData09.dat", bytes);
    EXPECT_TRUE(choice.HasSavedGame());
}

TEST_F(TitleScenarioChoiceTest, UserScenarioFilesFollowTheBuiltInScenariosAndLoadForANewGame) {
    CRunningGameSaveSide side(m_game);
    m_data.GetSaveDataManager()->SetRunningGameSide(&side);
    CTitleScenarioChoice choice(m_game);
    std::vector<STitleScenarioRow> rows = choice.ListScenarios();
    ASSERT_EQ(rows.size(), 1u) << "the demo scenario alone without the file jobs";

    SaveUserScenario("ScnData_20261214_140000.dat", "Mine");
    SaveUserScenario("ScnData_20261214_150000.dat", "Broken");
    const fs::path broken = GetSaveFolderPath() / GetAppString(APP_STRING_SCENARIO_FOLDER) / "ScnData_20261214_150000.dat";
    std::vector<uint8_t> bytes = ReadBytes(broken);
    bytes[2000] ^= 0x10;  // in the payload: listed by its header, refused when loaded
    WriteBytes(broken, bytes);

    choice.SetSaveData(&m_data);
    rows = choice.ListScenarios();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].listIndex, 1);
    EXPECT_TRUE(rows[0].fileName.empty());
    EXPECT_EQ(rows[1].name, "Mine");
    EXPECT_EQ(rows[1].fileName, "ScnData_20261214_140000.dat");
    EXPECT_EQ(rows[1].listIndex, -1);
    EXPECT_EQ(rows[1].startYear, rows[0].startYear);
    EXPECT_EQ(std::memcmp(rows[1].owners, rows[0].owners, sizeof(rows[0].owners)), 0);
    EXPECT_EQ(rows[2].name, "Broken");

    EXPECT_FALSE(choice.ChooseScenario(rows[2]));
    EXPECT_EQ(choice.GetChosenName(), "");
    EXPECT_TRUE(choice.ListRulers().empty());

    ASSERT_TRUE(choice.ChooseScenario(rows[1]));
    EXPECT_EQ(choice.GetChosenName(), "Mine");
    const std::vector<STitleRulerRow> rulers = choice.ListRulers();
    EXPECT_FALSE(rulers.empty());
    EXPECT_EQ(choice.GetMaxHumanRulers(), static_cast<int32_t>(rulers.size()));
    // Each ruler row names the ruler general and his face, for the ruler panel.
    for (const STitleRulerRow& ruler : rulers) {
        ASSERT_GE(ruler.general, 0);
        const SGeneralData* general = m_game.General(static_cast<uint32_t>(ruler.general));
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(m_game.Influence(ruler.influence)->ruler, general) << ruler.name;
        EXPECT_EQ(ruler.face, general->faceId) << ruler.name;
    }

    // A user row whose file has gone is refused.
    STitleScenarioRow gone = rows[1];
    gone.fileName = "ScnData_gone.dat";
    EXPECT_FALSE(choice.ChooseScenario(gone));
}

}  // namespace

namespace {

// The new game on the chosen scenario: the chosen rulers become human in the order chosen, the new game's
// option bit is set; a user scenario with a title picture and a story opens with its title display (kind 1),
// the built-in one without (kind 0); the level and the watch flag are the option data's.
TEST_F(TitleScenarioChoiceTest, NewGameSetsUpTheChosenRulersAndTellsTheTitleDisplay) {
    CRunningGameSaveSide side(m_game);
    m_data.GetSaveDataManager()->SetRunningGameSide(&side);
    CTitleScenarioChoice choice(m_game);
    choice.SetSaveData(&m_data);
    choice.SetSaveSide(&side);
    EXPECT_FALSE(choice.BeginNewGame({1})) << "no scenario loaded";

    SaveUserScenario("ScnData_20261214_160000.dat", "Told", "Long ago", 0x5A);
    std::vector<STitleScenarioRow> rows = choice.ListScenarios();
    ASSERT_EQ(rows.size(), 2u);

    ASSERT_TRUE(choice.ChooseScenario(rows[0]));
    EXPECT_EQ(choice.GetScenarioKind(), 0);
    EXPECT_EQ(choice.GetTitlePicture(), nullptr) << "a built-in scenario carries no title picture";
    EXPECT_EQ(choice.GetTitleBgm(), m_game.header.sceneMusic[0]);
    EXPECT_EQ(choice.GetStartBgm(), m_game.Country(0)->bgm);
    const std::vector<STitleRulerRow> rulers = choice.ListRulers();
    ASSERT_GE(rulers.size(), 2u);
    const uint8_t first = rulers[1].influence;
    const uint8_t second = rulers[0].influence;
    GetOptionData().SetGameLevel(3);
    GetOptionData().SetWatchBattles(true);
    m_game.options.options = static_cast<uint8_t>(m_game.options.options & ~OPTION_WATCH_BATTLES);
    ASSERT_TRUE(choice.BeginNewGame({static_cast<uint8_t>(first + 1), static_cast<uint8_t>(second + 1)}));
    EXPECT_EQ(m_game.options.level, 3) << "the level chosen at the confirmation";
    EXPECT_NE(m_game.options.options & OPTION_WATCH_BATTLES, 0);
    EXPECT_EQ(m_game.turn.humanFlags[first], 1);
    EXPECT_EQ(m_game.turn.humanFlags[second], 2);
    for (size_t i = 2; i < rulers.size(); ++i)
        EXPECT_EQ(m_game.turn.humanFlags[rulers[i].influence], 0) << "influence " << int(rulers[i].influence);
    EXPECT_NE(m_game.options.options & OPTION_SKIP_GROWTH, 0) << "the first month change of a new game";

    ASSERT_TRUE(choice.ChooseScenario(rows[1]));
    EXPECT_EQ(choice.GetScenarioKind(), 1);
    EXPECT_EQ(choice.GetStory(), "Long ago");
    const uint8_t* picture = choice.GetTitlePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture[0], 0x5A);
    EXPECT_EQ(picture[TITLE_PICTURE_BYTES - 1], 0x5A);

    // The option data keeps the level (1-3 only) and the watch flag.
    GetOptionData().Reset();
    EXPECT_EQ(choice.GetGameLevel(), 1);
    choice.SetGameLevel(3);
    choice.SetGameLevel(4);
    EXPECT_EQ(GetOptionData().GetGameLevel(), 3);
    choice.SetWatchBattles(true);
    EXPECT_TRUE(GetOptionData().GetWatchBattles());
    EXPECT_TRUE(choice.GetWatchBattles());
    GetOptionData().Reset();
}

}  // namespace

namespace {

// A second new game in one program run, on a user scenario, starts as clean as one on a built-in scenario.
TEST_F(TitleScenarioChoiceTest, ANewGameOnAUserScenarioStartsClean) {
    CRunningGameSaveSide side(m_game);
    m_data.GetSaveDataManager()->SetRunningGameSide(&side);
    SaveUserScenario("ScnData_20261214_160000.dat", "Again");
    CTitleScenarioChoice choice(m_game);
    choice.SetSaveData(&m_data);
    const std::vector<STitleScenarioRow> rows = choice.ListScenarios();
    ASSERT_EQ(rows.size(), 2u);
    for (const STitleScenarioRow& row : rows) {
        // What the last game left behind.
        m_game.calendar.yearTurned = 1;
        RememberKnownCountry(m_game, 3);
        std::swap(m_game.envoyDirections[0], m_game.envoyDirections[4]);
        ASSERT_TRUE(choice.ChooseScenario(row)) << row.name;
        ASSERT_TRUE(choice.BeginNewGame({1}));
        EXPECT_EQ(m_game.calendar.yearTurned, 0) << row.name;
        EXPECT_EQ(CountKnownCountries(m_game), 0) << row.name;
        for (uint8_t d = 0; d < 6; ++d)
            EXPECT_EQ(m_game.envoyDirections[d], d) << row.name;
        for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
            const SInfluenceData* influence = m_game.Influence(i);
            if (influence->ruler != nullptr && influence->firstCountry != nullptr) {
                EXPECT_TRUE(IsGeneralInList(influence->firstCountry->governor, influence->ruler)) << row.name;
            }
        }
    }
}

}  // namespace
