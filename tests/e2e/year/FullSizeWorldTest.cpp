// The full-size world: a scenario at the limits of the records (41 countries and influences, 999 generals, 100
// items, 499 families) drawn from a seed. The same seed gives the same world; the scenario checks accept it,
// the editor's checks accept every general of it; it comes back equal through a user scenario save, and a game
// played on it for months comes back equal through a game slot.
#include "data/CGeneralValidator.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/EditorScenarioSave.h"
#include "data/ImageCheck.h"
#include "data/SOptionData.h"
#include "data/SaveFile.h"
#include "data/ScenarioCheck.h"
#include "battle/CBattleStage.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/GameImages.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/FullSizeWorld.h"
#include "e2e/year/YearWalks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kSeed = 65;

// Keeps the parsed world beside the image built from it, so a test can look into the records and
// also compare the raw bytes. The image is held by pointer, which makes the struct movable but not
// copyable.
struct SFullSize {
    kvtools::DemoWorld world;
    std::unique_ptr<CScenarioImage> image = std::make_unique<CScenarioImage>();
};

// Writes the world for the seed, parses it back and builds the scenario image from the parsed
// form, so each test starts from the same path that a written world takes.
SFullSize BuildFullSize(uint32_t seed) {
    SFullSize full;
    full.world = kvtools::ParseDemoWorld(kvtools::WriteFullSizeWorld(seed));
    const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(full.world);
    EXPECT_EQ(bytes.size(), CScenarioImage::SIZE);
    // The size check above reports a mismatch but does not stop the function, so the copy is
    // limited to the smaller of the two sizes.
    std::memcpy(full.image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
    return full;
}

// One side of a save: the stores and the manager over them.
struct SFullSaveSide {
    // Members are initialised in the order they are declared, so options and store must stay above
    // the manager that is built from them.
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
};

// The payload of `kind` stored on one side, made a save file, read and loaded on the other.
bool ThroughSaveFile(SFullSaveSide& from, SFullSaveSide& to, int32_t kind) {
    // The header is filled before Store so that the payload taken below includes it.
    from.manager.FillSaveHeader(kind);
    const uint32_t size = from.manager.GetSaveDataPayloadSize(kind);
    std::vector<uint8_t> payload(size);
    if (!from.manager.Store(payload.data(), size, kind))
        return false;
    SSaveFileHeader header;
    header.Init();
    // The save file exists in memory only: the bytes built here go straight to the parser, without
    // the disk or the file jobs.
    const std::vector<uint8_t> file = BuildSaveFile(header, payload.data(), size, 0x6565);
    SSaveFileHeader read{};
    std::vector<uint8_t> plain;
    // The expected size comes from the receiving side, so both managers must agree on the payload
    // size of this kind. Any fault ends the trip with false, before the receiver loads anything.
    if (ParseSaveFile(file.data(), file.size(), 0, to.manager.GetSaveDataPayloadSize(kind), -1, read, plain) !=
        ESaveFileFault::NONE)
        return false;
    return to.manager.Load(plain.data(), static_cast<uint32_t>(plain.size()), kind);
}

TEST(FullSizeWorld, FillsEveryRecordTheFormatHolds) {
    EXPECT_EQ(kvtools::WriteFullSizeWorld(kSeed), kvtools::WriteFullSizeWorld(kSeed));
    // The neighbouring seed, 66, must give another world. Without this check, a writer that
    // ignored its seed would pass the line above.
    EXPECT_NE(kvtools::WriteFullSizeWorld(kSeed), kvtools::WriteFullSizeWorld(kSeed + 1));

    const SFullSize full = BuildFullSize(kSeed);
    ASSERT_EQ(CheckScenarioImage(*full.image), EImageFault::None);
    const SGameRecordTables& t = *full.world.tables;
    int rulers = 0;
    for (const SInfluenceData& f : t.influences)
        rulers += f.ruler != nullptr ? 1 : 0;
    EXPECT_EQ(rulers, INFLUENCE_COUNT);
    for (const SCountryData& c : t.countries) {
        EXPECT_NE(c.owner, NO_INFLUENCE) << c.name;
        EXPECT_NE(c.governor, nullptr) << c.name;
    }
    // Sets keep each value once, so their sizes count the different families, faces and statuses
    // among the generals.
    std::set<uint16_t> families;
    std::set<uint16_t> faces;
    std::set<uint8_t> statuses;
    for (const SGeneralData& g : t.generals) {
        ASSERT_FALSE(IsGeneralEmpty(g));
        ASSERT_NE(g.family, NO_GENERAL) << g.name;
        families.insert(g.family);
        faces.insert(g.faceId);
        statuses.insert(g.status);
    }
    EXPECT_EQ(families.size(), kvtools::kFullSizeFamilies);
    // One shared face among the 999 generals would leave 998 entries and fail here.
    EXPECT_EQ(faces.size(), GENERAL_COUNT) << "each general is his own person";
    // Comparing whole sets checks two things at once: each of the four statuses occurs, and no
    // general has a different one.
    EXPECT_EQ(statuses, (std::set<uint8_t>{GENERAL_STATUS_SERVING, GENERAL_STATUS_FREE, GENERAL_STATUS_HIDDEN,
                                          GENERAL_STATUS_PENDING}));
    for (const SItemData& item : t.items)
        EXPECT_NE(item.itemType, ITEM_TYPE_EMPTY) << item.name;
}

TEST(FullSizeWorld, TheEditorsChecksAcceptItAndAUserScenarioSaveBringsItBackEqual) {
    const SFullSize full = BuildFullSize(kSeed);
    SFullSaveSide from;
    SScenarioSaveData& saved = from.manager.ScenarioData();
    saved.image = *full.image;
    std::memcpy(saved.battleFields, full.world.battleFields.data(), sizeof(saved.battleFields));
    SFullSaveSide to;
    ASSERT_TRUE(ThroughSaveFile(from, to, SAVE_DATA_USER_SCENARIO));
    const SScenarioSaveData& loaded = to.manager.ScenarioData();
    EXPECT_EQ(std::memcmp(loaded.image.bytes, full.image->bytes, CScenarioImage::SIZE), 0);
    EXPECT_EQ(std::memcmp(loaded.battleFields, saved.battleFields, sizeof(saved.battleFields)), 0);

    // The loaded scenario in the editor: the scenario checks and every general's checks pass.
    ASSERT_EQ(TakeLoadedScenarioIntoEditor(loaded), EImageFault::None);
    // CheckScenario and GetScenarioGeneralPtr are not given a scenario: they work on the one the
    // editor has just taken, so that step must come first. found lets a failure name the general
    // concerned.
    const SGeneralData* found = nullptr;
    EXPECT_EQ(CheckScenario(&found), 0) << (found != nullptr ? found->name : "");
    for (uint32_t n = 0; n < GENERAL_COUNT; ++n) {
        const SGeneralData* g = GetScenarioGeneralPtr(n);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(CGeneralValidator(g).CheckAll()) << "general " << n << " " << g->name;
    }
}

TEST(FullSizeWorld, WrittenAsAUserScenarioItIsListedForANewGame) {
    test_support::ScopedUserHome home;
    const SFullSize full = BuildFullSize(kSeed);
    ASSERT_TRUE(year_walks::WriteUserScenario("FullSize.dat", *full.image, full.world.battleFields));
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
    CSaveLoadWorker worker{manager};
    CFileJobManager jobs{manager, worker, 99};
    // The user files alone (the built-in entries come from the archive, which this test does not open).
    std::vector<SScenarioListEntry> list;
    uint32_t count = 0;
    // The job reports through these two pointers, so they are set before it starts, and the list
    // is read only once the job is no longer busy.
    manager.SetScenarioListBuffer(&list);
    manager.SetScenarioListCount(&count);
    ASSERT_TRUE(jobs.Start(FILE_JOB_LIST_SCENARIOS, SAVE_DATA_USER_SCENARIO));
    while (jobs.IsBusy())
        std::this_thread::yield();
    ASSERT_TRUE(jobs.GetResult());
    bool listed = false;
    // The match is on the beginning of the name, and one matching entry is enough.
    for (const SScenarioListEntry& entry : list)
        listed = listed || std::string(entry.name).starts_with("Full-Size World");
    EXPECT_TRUE(listed) << "entries: " << list.size();
}

// Plays the game without screens, using a headless flow and a battle stage as its ports, then
// saves it on one side and loads it into a second game on the other. Both games are packed into
// state images, and the images are compared.
TEST(FullSizeWorld, AGameOfSeveralMonthsComesBackEqualThroughAGameSlot) {
    const SFullSize full = BuildFullSize(kSeed);
    CRunningGame game;
    CBattleStage battles;
    CHeadlessGameFlow flow;
    game.SetPorts({.flow = &flow, .battles = &battles});
    ASSERT_EQ(UnpackIntoRunningGame(*full.image, game, true), EImageFault::None);
    // The battle fields are kept apart from the scenario image, so unpacking the image does not
    // bring them and they are copied separately.
    std::memcpy(game.BattleFields(), full.world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
    BuildPendingGeneralList(game);
    // Switches one option bit on and another off and leaves the remaining bits as they were.
    game.options.options = static_cast<uint8_t>((game.options.options | OPTION_SKIP_GROWTH) & ~OPTION_WATCH_BATTLES);
    game.SeedRulesRandom(kSeed);
    game.calendar.yearLimit = 0;
    game.running = true;
    const uint8_t firstMonth = game.calendar.month;
    // Months run from 0 to 11, hence the remainder: a start in month 10 ends in (10 + 3) % 12 = 1.
    // The limit of 400 steps stops a game that never gets there, and the assertion below then
    // reports it.
    for (int step = 0; step < 400 && game.running && game.calendar.month != (firstMonth + 3) % 12; ++step)
        RunTurnStep(game);
    ASSERT_EQ(game.calendar.month, (firstMonth + 3) % 12) << "three months ran";

    CRunningGameSaveSide savedSide(game);
    SFullSaveSide from;
    from.manager.SetRunningGameSide(&savedSide);
    SSaveSlotHeader header{};
    header.slot = 0;
    std::strcpy(header.comment, "Full size");
    std::strcpy(header.date, "189/04");
    std::strcpy(header.rulerName, "Computer");
    std::strcpy(header.savedTime, "00:00");
    // The store is prepared and the slot header set before ThroughSaveFile, which does neither of
    // these itself.
    ASSERT_TRUE(from.manager.PrepareStore(SAVE_DATA_GAME_SLOT));
    uint32_t error = 0;
    ASSERT_TRUE(from.manager.SetSlotHeader(header, error));
    auto before = std::make_unique<CGameStateImage>();
    // Packed from the game itself and not from the saved bytes. No turn step runs after the save
    // was prepared, so this is the state the slot should hold.
    PackGameState(game, *before);

    CRunningGame other;
    CRunningGameSaveSide otherSide(other);
    SFullSaveSide to;
    to.manager.SetRunningGameSide(&otherSide);
    ASSERT_TRUE(ThroughSaveFile(from, to, SAVE_DATA_GAME_SLOT));
    auto after = std::make_unique<CGameStateImage>();
    PackGameState(other, *after);
    // The parts are compared one at a time, so a failure shows which of them did not survive the
    // trip.
    EXPECT_EQ(std::memcmp(&after->scenario, &before->scenario, sizeof(before->scenario)), 0);
    EXPECT_EQ(std::memcmp(after->battleFields, before->battleFields, sizeof(before->battleFields)), 0);
    EXPECT_EQ(std::memcmp(after->carriedBattles, before->carriedBattles, sizeof(before->carriedBattles)), 0);
    EXPECT_EQ(std::memcmp(after->knownCountries, before->knownCountries, sizeof(before->knownCountries)), 0);
}

}  // namespace
