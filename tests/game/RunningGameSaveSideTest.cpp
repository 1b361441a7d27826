// The running game's side of saves: a demo-world game written to a game slot by the file jobs and read back
// into another game, refused loads, a user scenario taken over for a new game, and a saved game that goes on
// beside the same save loaded into a fresh game.
#include "../data/UserHomeFixture.h"

#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "battle/CBattleStage.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/GameImages.h"
#include "game/UnsavedState.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The save-data manager with its worker and file jobs, as the data services set them up.
struct SJobSide {
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
    CSaveLoadWorker worker{manager};
    CFileJobManager jobs{manager, worker, 99};

    bool Run(int32_t op, int32_t kind) {
        if (!jobs.Start(op, kind))
            return false;
        while (jobs.IsBusy())
            std::this_thread::yield();
        return jobs.GetResult();
    }
};

std::unique_ptr<CGameStateImage> Packed(CRunningGame& game) {
    auto image = std::make_unique<CGameStateImage>();
    PackGameState(game, *image);
    return image;
}

bool SameImage(const CGameStateImage& a, const CGameStateImage& b) {
    return std::memcmp(&a, &b, CGameStateImage::SIZE) == 0;
}

SFaceBlock MarkedFace(uint8_t mark) {
    SFaceBlock face{};
    face.faceNumber = StoredFaceBlockNumber(mark);
    face.used = 1;
    std::memset(face.pixels, mark, sizeof(face.pixels));
    return face;
}

class RunningGameSaveSideTest : public kvtest::UserHomeTest {
protected:
    void SetUp() override {
        kvtest::UserHomeTest::SetUp();
        std::vector<uint8_t> text;
        ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text));
        m_world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
        const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(m_world);
        ASSERT_EQ(bytes.size(), CScenarioImage::SIZE);
        std::memcpy(m_image->bytes, bytes.data(), bytes.size());
    }

    // A demo-world game a few months in, played by computer rulers.
    void StartGame(CRunningGame& game, int steps, uint32_t seed = 3107) {
        ASSERT_EQ(UnpackIntoRunningGame(*m_image, game, true), EImageFault::None);
        std::memcpy(game.BattleFields(), m_world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
        BuildPendingGeneralList(game);
        game.SeedRulesRandom(seed);
        for (int step = 0; step < steps; ++step)
            RunTurnStep(game);
    }

    static void SaveToSlot3(SJobSide& side) {
        SSaveSlotHeader header{};
        header.slot = 3;
        std::strcpy(header.comment, "Spring");
        std::strcpy(header.date, "190/03");
        std::strcpy(header.rulerName, "Arven");
        std::strcpy(header.savedTime, "12:00");
        uint32_t error = 0;
        ASSERT_TRUE(side.manager.SetSlotHeader(header, error));
        ASSERT_TRUE(side.Run(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_GAME_SLOT));
    }

    kvtools::DemoWorld m_world;
    std::unique_ptr<CScenarioImage> m_image = std::make_unique<CScenarioImage>();
};

// A headless game whose battles are fought on the hex map.
struct SPlayedGame {
    SPlayedGame() { game.SetPorts({.flow = &flow, .battles = &stage}); }

    // Runs whole months (four steps each); stops early when the game ends.
    void PlayMonths(int months) {
        try {
            for (int step = 0; step < months * 4; ++step)
                RunTurnStep(game);
        } catch (const CHeadlessGameFlow::CGameEnded&) {
        }
    }

    CRunningGame game;
    CBattleStage stage;
    CHeadlessGameFlow flow;
};

// The next draws of both generators, taken from copies so the game itself draws nothing.
std::vector<uint32_t> NextDraws(const CRunningGame& game) {
    CRandom15 rules = game.rulesRandom;
    CAppRandom lcg = game.lcg;
    std::vector<uint32_t> draws;
    for (int i = 0; i < 8; ++i) {
        draws.push_back(rules.Next());
        draws.push_back(lcg.Next());
    }
    return draws;
}

TEST_F(RunningGameSaveSideTest, GameSlotWrittenAndReadBackGivesTheSamePackedGame) {
    CRunningGame saved;
    StartGame(saved, 30);
    CRunningGameSaveSide savedSide(saved);
    savedSide.SetCustomFaces({MarkedFace(1), MarkedFace(2)});
    const std::unique_ptr<CGameStateImage> before = Packed(saved);
    SJobSide writer;
    writer.manager.SetRunningGameSide(&savedSide);
    SaveToSlot3(writer);
    // The save leaves the game as it was, the wandering-pass mark included.
    EXPECT_TRUE(SameImage(*Packed(saved), *before));
    EXPECT_EQ(saved.options.options & OPTION_SAVED_WANDERING, 0);

    // Another game, on empty tables, with faces of its own: the load replaces all of it.
    CRunningGame loaded;
    CRunningGameSaveSide loadedSide(loaded);
    loadedSide.SetCustomFaces({MarkedFace(9), MarkedFace(9), MarkedFace(9)});
    SJobSide reader;
    reader.manager.SetRunningGameSide(&loadedSide);
    reader.manager.SetSlotNumber(3);
    ASSERT_TRUE(reader.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_TRUE(SameImage(*Packed(loaded), *before));
    ASSERT_EQ(loadedSide.GetCustomFaceCount(), 2);
    EXPECT_EQ(std::memcmp(&loadedSide.GetCustomFaces()[1], &savedSide.GetCustomFaces()[1], sizeof(SFaceBlock)), 0);

    // A game without custom faces drops those of the game it replaces.
    savedSide.SetCustomFaces({});
    SaveToSlot3(writer);
    ASSERT_TRUE(reader.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_EQ(loadedSide.GetCustomFaceCount(), 0);
}

TEST_F(RunningGameSaveSideTest, RefusedGameSlotLeavesTheRunningGameAlone) {
    // A slot whose known-country list names a country past the map: sound as a file, refused as a game.
    CRunningGame other;
    StartGame(other, 12);
    SJobSide writer;
    PackGameState(other, writer.manager.GameData().image);
    writer.manager.GameData().image.knownCountries[0] = 77;
    writer.manager.GameData().faces.assign(1, MarkedFace(5));
    SaveToSlot3(writer);

    CRunningGame game;
    StartGame(game, 24);
    CRunningGameSaveSide side(game);
    side.SetCustomFaces({MarkedFace(7)});
    const std::unique_ptr<CGameStateImage> before = Packed(game);
    SJobSide reader;
    reader.manager.SetRunningGameSide(&side);
    reader.manager.SetSlotNumber(3);
    const std::vector<uint32_t> drawsBefore = NextDraws(game);
    EXPECT_FALSE(reader.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    EXPECT_TRUE(SameImage(*Packed(game), *before));
    EXPECT_EQ(NextDraws(game), drawsBefore) << "a refused load reseeded the game";
    ASSERT_EQ(side.GetCustomFaceCount(), 1);
    EXPECT_EQ(side.GetCustomFaces()[0].pixels[0], 7);

    // Data whose face count disagrees with the faces it carries is refused before anything is taken.
    auto data = std::make_unique<SGameSaveData>();
    PackGameState(other, data->image);
    data->header.faceCount = 2;
    data->faces.assign(1, MarkedFace(5));
    EXPECT_FALSE(side.TakeGame(*data));
    EXPECT_TRUE(SameImage(*Packed(game), *before));
}

// A game saved to a slot that goes on, and the slot read back into a fresh game, draw the same numbers and play
// the same months, battles on the hex map included: the save image carries no generator nor the last
// battle's set-up (which a joint-front offer still reads), so both sides put them back at the save and at
// the load.
TEST_F(RunningGameSaveSideTest, SavedGameThatGoesOnAndTheSaveLoadedPlayTheSameMonths) {
    struct SCase {
        uint32_t seed;
        int monthsBeforeSave;
        int monthsAfter;
    };
    const SCase cases[] = {{3107, 3, 8}, {1214, 7, 6}, {90001, 1, 10}, {555, 12, 5}};
    for (const SCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", saved after " + std::to_string(c.monthsBeforeSave) +
                     " months");
        auto saved = std::make_unique<SPlayedGame>();
        StartGame(saved->game, c.monthsBeforeSave * 4, c.seed);
        // Direction orders and generators as a game long under way leaves them.
        saved->game.lcg.SetSeed(c.seed * 7u + 1u);
        std::swap(saved->game.lists.directionOrder[0], saved->game.lists.directionOrder[4]);
        std::swap(saved->game.envoyDirections[1], saved->game.envoyDirections[5]);
        CRunningGameSaveSide savedSide(saved->game);
        SJobSide writer;
        writer.manager.SetRunningGameSide(&savedSide);
        SaveToSlot3(writer);

        auto loaded = std::make_unique<SPlayedGame>();
        CRunningGameSaveSide loadedSide(loaded->game);
        SJobSide reader;
        reader.manager.SetRunningGameSide(&loadedSide);
        reader.manager.SetSlotNumber(3);
        ASSERT_TRUE(reader.Run(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
        EXPECT_EQ(NextDraws(loaded->game), NextDraws(saved->game));
        EXPECT_EQ(SavedStateDigest(reader.manager.GameData().image), SavedStateDigest(*Packed(saved->game)));

        saved->PlayMonths(c.monthsAfter);
        loaded->PlayMonths(c.monthsAfter);
        EXPECT_EQ(loaded->game.calendar.month, saved->game.calendar.month);
        EXPECT_TRUE(SameImage(*Packed(loaded->game), *Packed(saved->game)));
        EXPECT_EQ(NextDraws(loaded->game), NextDraws(saved->game));
    }
}

// The seed follows the game state and nothing else: a save's comment and date, filled in apart from the
// packing, leave it alone, while one byte more of state moves it.
TEST_F(RunningGameSaveSideTest, SaveSeedFollowsTheStateNotTheSlotHeader) {
    CRunningGame game;
    StartGame(game, 8);
    auto image = Packed(game);
    const uint32_t digest = SavedStateDigest(*image);
    SSaveSlotHeader header{};
    header.slot = 6;
    std::strcpy(header.comment, "Before the march");
    std::strcpy(header.date, "191/02");
    std::strcpy(header.rulerName, "Arven");
    std::strcpy(header.savedTime, "09:30");
    uint32_t error = 0;
    ASSERT_TRUE(image->SetSlotHeader(header, error));
    EXPECT_EQ(SavedStateDigest(*image), digest);
    image->knownCountries[KNOWN_COUNTRY_LIST_SIZE - 1] ^= 1;
    EXPECT_NE(SavedStateDigest(*image), digest);
    image->knownCountries[KNOWN_COUNTRY_LIST_SIZE - 1] ^= 1;
    image->scenario.bytes[0] ^= 0x80;
    EXPECT_NE(SavedStateDigest(*image), digest);
}

TEST_F(RunningGameSaveSideTest, UserScenarioStartsTheRunningGameWithItsFieldsFacesAndTitle) {
    auto data = std::make_unique<SScenarioSaveData>();
    data->image = *m_image;
    std::memcpy(data->battleFields, m_world.battleFields.data(), sizeof(data->battleFields));
    data->header.faceCount = 1;
    data->faces.assign(1, MarkedFace(4));
    data->header.titleFlag = 1;
    data->title.assign(TITLE_PICTURE_BYTES, 0x33);

    CRunningGame game;
    CRunningGameSaveSide side(game);
    ASSERT_TRUE(side.TakeScenario(*data));
    EXPECT_EQ(std::memcmp(game.BattleFields(), data->battleFields, sizeof(data->battleFields)), 0);
    EXPECT_EQ(side.GetCustomFaceCount(), 1);
    EXPECT_EQ(side.GetTitleFlag(), 1);
    EXPECT_EQ(side.GetTitlePicture().size(), TITLE_PICTURE_BYTES);
    auto packed = std::make_unique<CScenarioImage>();
    PackRunningGame(game, *packed);
    EXPECT_EQ(std::memcmp(packed->bytes, m_image->bytes, CScenarioImage::SIZE), 0);

    // A damaged image is refused and the game keeps what it took before.
    const std::unique_ptr<CGameStateImage> before = Packed(game);
    auto damaged = std::make_unique<SScenarioSaveData>();
    damaged->image = *m_image;
    std::memset(damaged->image.bytes, 0xEE, 4096);
    damaged->header.titleFlag = 0;
    EXPECT_FALSE(side.TakeScenario(*damaged));
    EXPECT_TRUE(SameImage(*Packed(game), *before));
    EXPECT_EQ(side.GetTitleFlag(), 1);
    EXPECT_EQ(side.GetCustomFaceCount(), 1);
}

}  // namespace
