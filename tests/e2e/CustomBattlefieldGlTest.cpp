// A custom battlefield from the editor to the battle, over the program's data services in a home of its
// own: the battlefield editor stores a new map for a country and writes the custom maps' file; the file is
// read back into an emptied store; the country editor gives the map to the country and the scenario is saved
// as a user scenario; a new game started on that scenario fights the country's battle on that map.
// Partial: the battle is begun directly through the battle rules on the new game's records and its map read,
// not reached through the war command's pages and the battle map as a user would: the whole-program war test
// walks those on the built-in scenario, over a program that has no side of saves to start a user scenario
// through. The editor's own screens are driven in the editor's GL tests.
#include "util/AppStrings.h"
#include "battle/BattleSides.h"
#include "battle/CBattleStage.h"
#include "battle/CHexBattleRules.h"
#include "battle/HexBattleFlow.h"
#include "battle/HexGeometry.h"
#include "data/CGameDataServices.h"
#include "data/CSaveDataManager.h"
#include "data/IGameDataServices.h"
#include "data/EditorModeFlag.h"
#include "data/GameTables.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioEditing.h"
#include "editor/battlefield/CBattleFieldPainter.h"
#include "editor/battlefield/IBattleMapDisplay.h"
#include "editor/countries/CEditBattleFieldTable.h"
#include "editor/kit/CProgramEditorData.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/CTitleScenarioChoice.h"
#include "game/GameDataOps.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

class CNoMapDisplay : public IBattleMapDisplay {
public:
    void ShowChip(int32_t, int32_t, uint8_t) override {}
    void ShowMarker(int32_t, int32_t, uint8_t) override {}
    void RemoveMarker(int32_t, int32_t) override {}
    void ClearMap() override {}
};

bool WaitForJob(CGameDataServices& data) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (data.IsFileJobBusy() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !data.IsFileJobBusy() && data.GetFileJobResult();
}

bool WaitForSave(CProgramEditorData& editor) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (editor.IsSaveBusy() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !editor.IsSaveBusy() && editor.GetSaveResult();
}

// The first owned country with a governor that borders a country of another ruler with a governor.
bool FindFront(CRunningGame& game, uint8_t& home, uint8_t& enemy) {
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        SCountryData* country = game.Country(n);
        if (country->owner == NO_INFLUENCE || country->governor == nullptr)
            continue;
        for (uint8_t m : country->neighbours) {
            SCountryData* other = game.Country(m);
            if (other != nullptr && other->owner != NO_INFLUENCE && other->owner != country->owner &&
                other->governor != nullptr) {
                home = n;
                enemy = m;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(CustomBattlefield, PersistsAndAGameOnTheScenarioFightsOnIt) {
    test_support::ScopedUserHome home;
    ASSERT_TRUE(LoadAppStrings());
    const std::filesystem::path programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_TRUE(InitResourceArchive(programFolder.string().c_str()));
    CGameDataServices data;
    data.CreateSaveLoadWorker();
    data.InitFileJobManager();
    data.CreateSaveDataManager();
    data.LoadDefaultBattleFieldsAndFaceCategories();
    CProgramEditorData editor(data, nullptr);

    // Which country's battle the new game will fight, read from the built-in scenario as a game sets it up.
    ASSERT_TRUE(editor.LoadBuiltInScenario(1));
    uint8_t country = 0;
    uint8_t enemy = 0;
    {
        CRunningGame probe;
        CTitleScenarioChoice choice(probe);
        choice.SetSaveData(&data);
        const std::vector<STitleScenarioRow> rows = choice.ListScenarios();
        ASSERT_FALSE(rows.empty());
        ASSERT_TRUE(choice.ChooseScenario(rows[0]));
        ASSERT_TRUE(FindFront(probe, country, enemy)) << "the demo scenario has no front";
    }

    // The battlefield editor: a new map from the country's map, a ring of forts painted on its top row.
    ASSERT_TRUE(editor.LoadBuiltInScenario(1));
    for (uint32_t slot = 0; slot < 100; ++slot) {
        SBattleFieldData cleared;
        ClearBattleFieldRecord(cleared);
        SetCustomBattleField(slot, cleared);
    }
    CNoMapDisplay display;
    CBattleFieldPainter painter(display);
    painter.Begin(GetScenarioBattleFields()[country], country, {255, 255, 255, 255, 255, 255});
    painter.SetBrush(kBrushFirstChip + HEX_FORT);
    for (int32_t column = 0; column < BATTLE_MAP_COLUMNS; ++column)
        ASSERT_EQ(painter.PaintAt(column, 0), PAINT_CHANGED);
    painter.SetBrush(kBrushFirstChip + HEX_RIVER);
    ASSERT_EQ(painter.PaintAt(3, 3), PAINT_CHANGED);
    const SBattleFieldData made = painter.BuildRecord(CUSTOM_MAP_FIRST, "FORTS");
    ASSERT_TRUE(AddCustomBattleField(made));
    ASSERT_TRUE(editor.StartBattleFieldSave());
    ASSERT_TRUE(WaitForSave(editor)) << static_cast<int>(data.GetFileJobFault());

    // The custom maps' file brings the map back into an emptied store.
    for (uint32_t slot = 0; slot < 100; ++slot) {
        SBattleFieldData cleared;
        ClearBattleFieldRecord(cleared);
        SetCustomBattleField(slot, cleared);
    }
    ASSERT_EQ(CountCustomBattleFields(), 0u);
    ASSERT_TRUE(data.StartFileJob(IGameDataServices::JOB_READ, IGameDataServices::KIND_BATTLE_FIELDS));
    ASSERT_TRUE(WaitForJob(data));
    ASSERT_EQ(CountCustomBattleFields(), 1u);
    const SBattleFieldData* stored = GetCustomBattleField(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::memcmp(stored->terrain, made.terrain, sizeof(made.terrain)), 0);
    EXPECT_STREQ(stored->name, "FORTS");

    // The country editor gives the custom map to the country (its decide commits the table), and the
    // scenario is saved as a user scenario.
    CEditBattleFieldTable table;
    table.Fill();
    ASSERT_TRUE(table.Store(country, *table.Get(CEditBattleFieldTable::kCustomFirst)));
    table.Commit();
    const std::string fileName = editor.NewScenarioFileName();
    ASSERT_TRUE(editor.StartScenarioSave(fileName));
    ASSERT_TRUE(WaitForSave(editor));

    // Back at the title (the editor's flag down, as leaving the editor leaves it), a new game on the user
    // scenario.
    EditorModeFlag = 0;
    CRunningGame game;
    CRunningGameSaveSide side(game);
    data.GetSaveDataManager()->SetRunningGameSide(&side);
    CTitleScenarioChoice choice(game);
    choice.SetSaveData(&data);
    const std::vector<STitleScenarioRow> rows = choice.ListScenarios();
    const STitleScenarioRow* row = nullptr;
    for (const STitleScenarioRow& candidate : rows)
        if (candidate.fileName == fileName)
            row = &candidate;
    ASSERT_NE(row, nullptr) << "the saved scenario is listed";
    ASSERT_TRUE(choice.ChooseScenario(*row));
    ASSERT_TRUE(choice.BeginNewGame({}));
    ASSERT_NE(game.BattleField(country), nullptr);
    EXPECT_EQ(game.BattleField(country)->mapNumber, country) << "the country's map keeps its number";
    EXPECT_EQ(std::memcmp(game.BattleField(country)->terrain, made.terrain, sizeof(made.terrain)), 0);

    // The country's battle is fought on the custom map.
    CHexBattleRules rules;
    CBattleStage stage(&rules);
    game.SetPorts({.battles = &stage});
    SCountryData* homeCountry = game.Country(country);
    SCountryData* enemyCountry = game.Country(enemy);
    SBattleSetup& setup = game.battle;
    setup = SBattleSetup{};
    setup.country = homeCountry;
    homeCountry->attacker = enemyCountry->owner;
    setup.sides[BATTLE_SIDE_DEFENDER] = {game.Influence(homeCountry->owner), homeCountry, nullptr, nullptr, 1};
    setup.sides[BATTLE_SIDE_ATTACKER] = {game.Influence(enemyCountry->owner), enemyCountry, nullptr, nullptr, 1};
    SGeneralData* attacker = enemyCountry->governor;
    DetachGeneralFromCountry(game, enemyCountry, attacker);
    attacker->next = nullptr;
    attacker->hexPosition = HEX_OFF_MAP;
    attacker->soldiers = std::max<uint16_t>(attacker->soldiers, 1000);
    AppendToSideList(game, setup.sides[BATTLE_SIDE_ATTACKER], attacker);
    setup.supplies.gold[0] = setup.supplies.gold[1] = 500;
    setup.supplies.rice[0] = setup.supplies.rice[1] = 60000;
    setup.supplies.wind = HEX_CALM;
    CHexBattle& battle = stage.Battle(game);
    BeginHexBattle(battle);
    for (int32_t column = 0; column < BATTLE_MAP_COLUMNS; ++column)
        EXPECT_EQ(battle.map.terrain[HexIndex(static_cast<uint8_t>(column), 0)], HEX_FORT) << column;
    EXPECT_EQ(battle.map.terrain[HexIndex(3, 3)], HEX_RIVER);

    data.DestroyFileJobManager();
    data.DestroySaveLoadWorker();
    data.DestroyGameDataStores();
    ShutdownResourceArchive();
    FreeAppStrings();
}
