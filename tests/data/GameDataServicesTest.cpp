// The program's game data services as the shell drives them: set-up in the shell's order, the system files
// saved and read back through the file jobs, the start-up data from the demo archive, and tear-down.
#include "UserHomeFixture.h"

#include "util/Random.h"
#include "data/BattleFieldSets.h"
#include "data/CContentRegistry.h"
#include "data/CFaceCatalog.h"
#include "data/CGameDataServices.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/ResourceArchive.h"
#include "data/CScenarioImage.h"
#include "data/SOptionData.h"
#include "game/ScopedMessageTable.h"
#include "support/ScopedEngineSystem.h"
#include "support/TempFolder.h"
#include "tools/lib/ContentBundleWriter.h"
#include "tools/lib/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The services are a member of the fixture, but the option, general, face and battle field stores
// are reached through free functions and are shared by every test, so TearDown has to empty them
// again.
class GameDataServicesTest : public kvtest::UserHomeTest {
protected:
    void SetUp() override {
        UserHomeTest::SetUp();
        // A failed assertion here skips the test body, but gtest still calls TearDown, so the
        // tear-down must cope with services that were never set up.
        ASSERT_TRUE(InitResourceArchive(KV_DEMO_ARCHIVE_DIR));
    }
    void TearDown() override {
        // These calls also run after tests that have already destroyed some parts, or never
        // created them, so a repeated or early destroy has to be accepted. The job manager goes
        // first, then the worker, then the stores, and the archive closes last.
        m_services.DestroyFileJobManager();
        m_services.DestroySaveLoadWorker();
        m_services.DestroyGameDataStores();
        ShutdownResourceArchive();
    }

    // Start-up's data step, then its game-services step.
    void StartUp() {
        // The save-data manager comes last, and until it exists the job manager refuses to start a
        // job.
        m_services.CreateSaveLoadWorker();
        m_services.InitFileJobManager();
        m_services.CreateSaveDataManager();
    }
    // Makes a background job look like a plain call. False means either that the job was refused
    // at the start or that it ran and failed, so tests that care about a refusal call StartFileJob
    // themselves.
    bool Run(int op, int kind) {
        if (!m_services.StartFileJob(op, kind))
            return false;
        // The result belongs to the job only once the busy flag has dropped, so it is not read
        // before this loop ends.
        while (m_services.IsFileJobBusy())
            std::this_thread::yield();
        return m_services.GetFileJobResult();
    }

    CGameDataServices m_services;
};

TEST_F(GameDataServicesTest, JobsRunOnlyOnceEverythingIsSetUp) {
    m_services.CreateSaveLoadWorker();
    m_services.InitFileJobManager();
    // The worker and the job manager both exist here, so the missing save-data manager is the only
    // reason left for the refusal.
    EXPECT_FALSE(m_services.StartFileJob(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_OPTIONS))
        << "no save-data manager yet";
    EXPECT_EQ(m_services.GetSaveDataManager(), nullptr);
    m_services.CreateSaveDataManager();
    ASSERT_NE(m_services.GetSaveDataManager(), nullptr);
    EXPECT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_OPTIONS));

    m_services.DestroyFileJobManager();
    // The worker and the save-data manager are still there, which shows that the job manager alone
    // is enough to block a start.
    EXPECT_FALSE(m_services.StartFileJob(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_OPTIONS));
    EXPECT_FALSE(m_services.IsFileJobBusy());
    // The write before the tear-down succeeded, so false here means that its result did not
    // outlive the job manager.
    EXPECT_FALSE(m_services.GetFileJobResult());
}

TEST_F(GameDataServicesTest, SystemFilesSurviveARestart) {
    std::string sound;
    // Each hook appends its own word, so the string records how often the hooks ran and in which
    // order.
    m_services.SetSoundSettingHooks([&] { sound += "load "; }, [&] { sound += "save "; });
    SetRandomSeed(0x1234567);  // the rules' generator: saving and loading draw nothing from it
    StartUp();
    EXPECT_EQ(GetOptionData().GetGameLevel(), 1);
    // The values set here differ from those of a fresh start, so a read that did nothing would
    // show up after the restart.
    GetOptionData().SetGameLevel(3);
    GetOptionData().SetWatchBattles(true);
    GetRegisteredGeneralStore().SetSlotUsed(12, true);
    GetRegisteredGeneralStore().GetGeneralSlot(12)[0] = 0x2A;
    // Each kind is written by its own job. Saving the options does not save the generals or the
    // battle fields.
    ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_OPTIONS));
    ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_REGISTERED_GENERALS));
    ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_BATTLE_FIELDS));
    EXPECT_TRUE(m_services.CreateScreenshotFolder());
    EXPECT_TRUE(fs::is_directory(GetScreenshotFolderPath()));

    // Exit, then a new start: the stores begin empty and the system files fill them again.
    m_services.DestroyFileJobManager();
    // The order is the same as in TearDown: the job manager is already gone when its worker is
    // destroyed.
    m_services.DestroySaveLoadWorker();
    m_services.DestroyGameDataStores();
    // Proves that the stores were really emptied. Without this check, values left in memory could
    // pass for values read from the files.
    EXPECT_EQ(GetOptionData().GetGameLevel(), 1);
    EXPECT_FALSE(GetRegisteredGeneralStore().IsSlotUsed(12));
    StartUp();
    ASSERT_TRUE(Run(IGameDataServices::JOB_READ, IGameDataServices::KIND_OPTIONS));
    ASSERT_TRUE(Run(IGameDataServices::JOB_READ, IGameDataServices::KIND_REGISTERED_GENERALS));
    ASSERT_TRUE(Run(IGameDataServices::JOB_READ, IGameDataServices::KIND_BATTLE_FIELDS));
    EXPECT_EQ(GetOptionData().GetGameLevel(), 3);
    EXPECT_TRUE(GetOptionData().GetWatchBattles());
    EXPECT_TRUE(GetRegisteredGeneralStore().IsSlotUsed(12));
    EXPECT_EQ(GetRegisteredGeneralStore().GetGeneralSlot(12)[0], 0x2A);
    // Two start-ups and six jobs give just one save and one load: the hooks follow the options
    // jobs, and the jobs for generals and battle fields call neither.
    EXPECT_EQ(sound, "save load ");
    EXPECT_EQ(GetRandomSeed(), 0x1234567u);
}

TEST_F(GameDataServicesTest, StartUpDataComesFromTheArchiveAndTheMessages) {
    // Category n takes its name from message 2667 + n. Only 0 and 254 get a text here, so category
    // 1 must come out empty below.
    kvtest::ScopedMessageTable messages({{2667, "Warriors"}, {2667 + 254, "Last category"}});
    ASSERT_TRUE(messages.Loaded());
    // The call reports nothing, so whether it did its work can be seen only in the stores it
    // fills.
    m_services.LoadDefaultBattleFieldsAndFaceCategories();
    EXPECT_EQ(GetDefaultBattleFields().fields[5].name[0], '\0') << "nothing before the manager exists";

    StartUp();
    m_services.LoadDefaultBattleFieldsAndFaceCategories();
    for (uint8_t n = 0; n < SCENARIO_BATTLE_FIELD_COUNT; ++n) {
        // The default field n belongs to country n, so a shifted or repeated record would show
        // here.
        EXPECT_EQ(GetDefaultBattleFields().fields[n].country, n);
        EXPECT_NE(GetDefaultBattleFields().fields[n].name[0], '\0');
    }
    EXPECT_STREQ(GetFaceCatalog().GetCategoryName(0), "Warriors");
    EXPECT_STREQ(GetFaceCatalog().GetCategoryName(254), "Last category");
    EXPECT_STREQ(GetFaceCatalog().GetCategoryName(1), "");

    m_services.DestroyGameDataStores();
    // Both the fields and the category names must go with the stores, or the next start would
    // begin with old data.
    EXPECT_EQ(GetDefaultBattleFields().fields[5].name[0], '\0');
    EXPECT_STREQ(GetFaceCatalog().GetCategoryName(0), "");
}

TEST_F(GameDataServicesTest, ScenarioListHoldsTheBuiltInScenariosThenTheUserFiles) {
    std::vector<SScenarioListEntry> list;
    EXPECT_FALSE(m_services.LoadScenarioList(list)) << "nothing set up";
    StartUp();
    ASSERT_TRUE(m_services.LoadScenarioList(list));
    // The demo archive holds a single built-in scenario and the user folder is still empty.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].name, "The Sundered Crowns");
    // An entry is either built in, with an index and an empty file name, or a user file, with
    // index -1 and a file name. Callers can tell the two apart by these fields.
    EXPECT_EQ(list[0].builtInIndex, 1);
    EXPECT_EQ(list[0].firstYear, 189);
    EXPECT_STREQ(list[0].fileName, "");

    CSaveDataManager& manager = *m_services.GetSaveDataManager();
    // The name is written straight into the scenario image at its offset, and the write job then
    // saves that image under the file name set on the manager.
    std::strcpy(reinterpret_cast<char*>(manager.ScenarioData().image.bytes + CScenarioImage::NAME), "Mine");
    manager.SetFileName("ScnData_20261214_120000.dat");
    ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_SCENARIOS));
    ASSERT_TRUE(m_services.LoadScenarioList(list));
    // The list went in with one entry and comes back with two, not three, so loading replaces the
    // old content instead of adding to it.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].name, "The Sundered Crowns");
    EXPECT_STREQ(list[1].name, "Mine");
    EXPECT_EQ(list[1].builtInIndex, -1);
    EXPECT_STREQ(list[1].fileName, "ScnData_20261214_120000.dat");
    EXPECT_EQ(manager.GetScenarioListBuffer(), nullptr) << "the manager keeps no pointer into the list";

    // A damaged file is refused with its reason.
    manager.SetFileName("ScnData_20261214_120000.dat");
    const fs::path file = GetSaveFolderPath() / GetAppString(APP_STRING_SCENARIO_FOLDER) / "ScnData_20261214_120000.dat";
    std::vector<uint8_t> bytes = ReadBytes(file);
    // Flipping one bit keeps the file's length, so the damage has to be found by the checksum and
    // is reported as BAD_SUM.
    bytes[1000] ^= 0x10;
    WriteBytes(file, bytes);
    EXPECT_FALSE(Run(IGameDataServices::JOB_LOAD_USER_SCENARIO, IGameDataServices::KIND_SCENARIOS));
    EXPECT_EQ(m_services.GetFileJobFault(), ESaveFileFault::BAD_SUM);
}

// The title asks for the game slots' headers and loads a chosen user scenario, each one waited-for job.
TEST_F(GameDataServicesTest, SlotHeadersAndUserScenariosComeThroughWaitedJobs) {
    std::vector<SSaveSlotHeader> headers;
    EXPECT_FALSE(m_services.ReadSlotHeaders(headers)) << "nothing set up";
    EXPECT_FALSE(m_services.LoadUserScenario("ScnData_1.dat")) << "nothing set up";
    StartUp();
    ASSERT_TRUE(m_services.ReadSlotHeaders(headers));
    ASSERT_EQ(headers.size(), GAME_SLOT_COUNT);
    // Slots without a save still have a header in the list, and an empty comment marks them. The
    // position in the vector is therefore the slot number.
    for (uint32_t i = 0; i < GAME_SLOT_COUNT; ++i)
        ASSERT_EQ(headers[i].comment[0], '\0') << "slot " << i;

    CSaveDataManager& manager = *m_services.GetSaveDataManager();
    SGameSaveData& game = manager.GameData();
    // The slot number is set twice for different uses: this one is saved inside the header, while
    // SetSlotNumber chooses which slot the job writes.
    game.image.slotHeader.slot = 12;
    std::strcpy(game.image.slotHeader.comment, "By the ford");
    std::strcpy(game.image.slotHeader.rulerName, "Aldric");
    manager.SetSlotNumber(12);
    ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_GAME_SAVES));
    ASSERT_TRUE(m_services.ReadSlotHeaders(headers));
    EXPECT_EQ(headers[12].slot, 12);
    EXPECT_STREQ(headers[12].comment, "By the ford");
    EXPECT_STREQ(headers[12].rulerName, "Aldric");
    // The neighbouring slot stays empty, so the header was neither shifted nor copied into other
    // slots.
    EXPECT_STREQ(headers[11].comment, "");

    // A user scenario: a missing name and a path that leaves the folder are refused, a saved file loads.
    std::strcpy(reinterpret_cast<char*>(manager.ScenarioData().image.bytes + CScenarioImage::NAME), "Mine");
    manager.SetFileName("ScnData_20261214_130000.dat");
    ASSERT_TRUE(Run(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_SCENARIOS));
    EXPECT_FALSE(m_services.LoadUserScenario(""));
    EXPECT_FALSE(m_services.LoadUserScenario("ScnData_none.dat"));
    // The last part names the file just saved, which loads by its bare name on the next line. The
    // refusal therefore comes from the path and not from a missing file.
    EXPECT_FALSE(m_services.LoadUserScenario("../Scenario/ScnData_20261214_130000.dat"));
    EXPECT_TRUE(m_services.LoadUserScenario("ScnData_20261214_130000.dat"));
    EXPECT_EQ(manager.GetFileName(), "") << "the name is not left for the next job";
}

}  // namespace

namespace {

TEST_F(GameDataServicesTest, ContentScanRunsFromStartUntilStopOrTheServicesGo) {
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    test_support::TempFolder folder;
    fs::create_directories(folder.Path() / "RES");
    ASSERT_TRUE(kvtools::WriteWholeFile((folder.Path() / "RES" / kvtools::BundleFileName(4)).string(),
                                        kvtools::BuildContentBundle({kvtools::BuildContentPack(kvtools::ScenarioContent(130))})));
    // The registry finds content 130 under 130 + 1347 = 1477.
    const uint32_t redirected = 130 + 1347;
    std::string path;
    {
        // A separate object in its own block, so that its destructor runs inside the test and its
        // effect can be checked afterwards.
        CGameDataServices services;
        services.SetContentFolder(folder.Path().string());
        services.StartContentScan();
        services.StartContentScan();  // a second start changes nothing
        EXPECT_TRUE(services.IsContentScanRunning());
        EXPECT_TRUE(GetContentRegistry().HasSourceTable());
        WakeContentScan();
        // The scan works in the background, so the registry is asked for the file only after the
        // scan has gone idle.
        while (!IsContentScanIdle())
            std::this_thread::yield();
        // The archive reads the scenario from a content file in the content folder now.
        EXPECT_TRUE(GetContentRegistry().GetContentFilePath(redirected, path));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // path begins with the content folder.
        EXPECT_EQ(path.rfind(folder.Path().string(), 0), 0u) << path;

        services.StopContentScan();
        EXPECT_FALSE(services.IsContentScanRunning());
        EXPECT_FALSE(GetContentRegistry().HasSourceTable());
        // Stopping also withdraws the redirection: the same number no longer leads to a content
        // file.
        EXPECT_FALSE(GetContentRegistry().GetContentFilePath(redirected, path));

        // The scan can be started again after a stop, and it is left running on purpose for the
        // destructor at the end of the block.
        services.StartContentScan();
        EXPECT_TRUE(GetContentRegistry().HasSourceTable());
    }
    // Services that go while the scan runs stop it first.
    EXPECT_FALSE(GetContentRegistry().HasSourceTable());
    EXPECT_TRUE(IsContentScanIdle());
}

TEST(GameDataServicesOptionsTest, OptionBytesStartAsANewGameAndThenFollowTheHandedOverBlock) {
    CGameDataServices services;
    EXPECT_EQ(services.GetOptionFlags(), 0x5f) << "music and sound effects on by default";
    EXPECT_EQ(CUnavailableGameDataServices().GetOptionFlags(), 0x5f);
    // No block has been handed over yet, so these two values go into the services' own bytes. They
    // are checked again at the end of the test.
    services.SetOptionFlags(0x01);
    services.SetMessageSpeed(4);

    uint8_t block[3] = {0x03, 7, 2};
    // The services keep pointers to flags, message speed and horse speed, in that order. From here
    // on getters read the block and setters write into it, and the block's values win over the
    // 0x01 and 4 set before.
    services.SetOptionBytes({&block[0], &block[1], &block[2]});
    EXPECT_EQ(services.GetOptionFlags(), 0x03);
    EXPECT_EQ(services.GetMessageSpeed(), 7);
    EXPECT_EQ(services.GetHorseSpeed(), 2);
    services.SetOptionFlags(0x22);
    services.SetHorseSpeed(1);
    EXPECT_EQ(block[0], 0x22);
    EXPECT_EQ(block[2], 1);

    // An incomplete block hands the services back their own bytes, as they were left.
    services.SetOptionBytes({&block[0], nullptr, &block[2]});
    // The services' own bytes return untouched: 0x01 and not the block's 0x22, and 4 and not its
    // 7.
    EXPECT_EQ(services.GetOptionFlags(), 0x01);
    EXPECT_EQ(services.GetMessageSpeed(), 4);
}

}  // namespace
