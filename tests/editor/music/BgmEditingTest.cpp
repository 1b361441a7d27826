// The music editor's values: cancel puts back what the dialog found, init what the editor loaded, a scene
// is never handed a number it cannot hold, previews switch sound on and leaving gives the user his own
// setting back; the title list stops at the first empty title and lists content only when present.
#include "data/CBgmTitleTable.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "editor/music/BgmEditing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests how music numbers are read, stored and restored in the shared scenario data, and how
// titles are listed and previews tracked. SetUp refills the music slots before each test, because
// the stores go into global tables and a leftover edit would reach the next test. Scenario and
// loaded numbers differ for the same slot, such as 105 against 605 for slot 5 of the second mode,
// so a check shows which source a value came from. The title and preview tests work on local
// objects.
class BgmEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t c = 0; c < BGM_COUNTRY_COUNT; ++c) {
            GetScenarioTables().countries[c].bgm = static_cast<uint16_t>(c);
            GetScenarioTables().countries[c].battleBgm = static_cast<uint16_t>(100 + c);
        }
        for (uint32_t s = 0; s < BGM_SCENE_COUNT; ++s)
            GetScenarioCopy().header.sceneMusic[s] = static_cast<uint8_t>(10 + s);
        for (uint32_t c = 0; c < BGM_COUNTRY_COUNT; ++c) {
            m_loaded.countries[c][0] = static_cast<uint16_t>(500 + c);
            m_loaded.countries[c][1] = static_cast<uint16_t>(600 + c);
        }
        for (uint32_t s = 0; s < BGM_SCENE_COUNT; ++s)
            m_loaded.scenes[s] = static_cast<uint16_t>(40 + s);
    }
    CScenarioEditSession::SMusicValues m_loaded;
};

TEST_F(BgmEditingTest, CancelPutsBackEverySlotTheDialogFound) {
    // Taken before the edits and written back whole, so the loops below can check every slot and
    // not just the three changed.
    const SBgmValues opened = ReadScenarioBgm();
    EXPECT_TRUE(StoreSlotBgm(BGM_MODE_FIRST, 3, 900));
    EXPECT_TRUE(StoreSlotBgm(BGM_MODE_SECOND, 40, 7));
    EXPECT_TRUE(StoreSlotBgm(BGM_MODE_SCENES, 6, 200));
    EXPECT_EQ(GetSlotBgm(BGM_MODE_FIRST, 3), 900);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 6), 200);
    WriteScenarioBgm(opened);
    const SBgmValues after = ReadScenarioBgm();
    for (uint32_t c = 0; c < BGM_COUNTRY_COUNT; ++c) {
        EXPECT_EQ(after.first[c], c);
        EXPECT_EQ(after.second[c], 100 + c);
    }
    for (uint32_t s = 0; s < BGM_SCENE_COUNT; ++s)
        EXPECT_EQ(after.scenes[s], 10 + s);
}

TEST_F(BgmEditingTest, InitRestoresTheLoadedValuesForOneSlotOrAll) {
    // Only the named slot of the named mode moves: second 5 goes from 105 to 605, while first 5
    // and second 6 keep their values.
    RestoreLoadedBgmSlot(m_loaded, BGM_MODE_SECOND, 5);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SECOND, 5), 605);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_FIRST, 5), 5);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SECOND, 6), 106);
    RestoreLoadedBgmSlot(m_loaded, BGM_MODE_SCENES, 2);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 2), 42);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 3), 13);
    RestoreLoadedBgm(m_loaded);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_FIRST, 40), 540);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 6), 46);
}

TEST_F(BgmEditingTest, AScenePicksOnlyNumbersItCanHold) {
    EXPECT_TRUE(StoreSlotBgm(BGM_MODE_SCENES, 0, 255));
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 0), 255);
    EXPECT_FALSE(StoreSlotBgm(BGM_MODE_SCENES, 0, 300));  // never stored as 300 - 256 = 44
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 0), 255);
    // Country music may use the whole title table, whose 1066 rows end at 1065.
    EXPECT_TRUE(StoreSlotBgm(BGM_MODE_FIRST, 0, 1065));
    EXPECT_FALSE(StoreSlotBgm(BGM_MODE_FIRST, 0, 1066));
    // The value 1 would fit, but scene slots run from 0 to 6.
    EXPECT_FALSE(StoreSlotBgm(BGM_MODE_SCENES, 7, 1));

    CBgmTitleTable titles;
    titles.LoadFromTable(nullptr, 0);
    for (uint32_t k = 0; k < CBgmTitleTable::ROW_COUNT; ++k) {
        titles.SetTitle(k, ("T" + std::to_string(k)).c_str());
        titles.SetSubTitle(k, ("S" + std::to_string(k)).c_str());
    }
    // With every title reported present, only the limit of 255 shortens the scene list.
    const auto everything = [](uint32_t) { return true; };
    EXPECT_EQ(ListBgmTitles(titles, everything, false).size(), 1066u);
    const auto scene = ListBgmTitles(titles, everything, true);
    ASSERT_EQ(scene.size(), 256u);
    EXPECT_EQ(scene.back(), 255u);
}

TEST_F(BgmEditingTest, TheTitleListStopsAtAnEmptyTitleAndSkipsAbsentContent) {
    CBgmTitleTable titles;
    titles.LoadFromTable(nullptr, 0);
    for (uint32_t k = 0; k < CBgmTitleTable::ROW_COUNT; ++k)
        titles.SetSubTitle(k, ("S" + std::to_string(k)).c_str());
    EXPECT_EQ(ListBgmTitles(titles, nullptr, false).size(), 66u);
    // The first 66 titles are listed without asking this test, which would deny them. From 66 on
    // it decides, so just 70 and 80 are added.
    const auto some = [](uint32_t k) { return k == 70 || k == 80; };
    std::vector<uint32_t> expected;
    for (uint32_t k = 0; k < 66; ++k)
        expected.push_back(k);
    expected.push_back(70);
    expected.push_back(80);
    EXPECT_EQ(ListBgmTitles(titles, some, false), expected);
    // An empty subtitle ends the list instead of being skipped: 0 to 19 remain, and 70 and 80 go
    // as well.
    titles.SetSubTitle(20, "");
    EXPECT_EQ(ListBgmTitles(titles, some, false).size(), 20u);
}

TEST_F(BgmEditingTest, APreviewTurnsSoundOnAndLeavingGivesTheUserHisSettingBack) {
    uint8_t options = 0x10;  // effects and music off, another bit set
    CBgmPreviewOptions preview;
    preview.ForceOn(options);
    EXPECT_EQ(options, 0x13);
    options &= static_cast<uint8_t>(~0x10);  // something else changed meanwhile stays changed
    // A repeated call must not take the forced bits for the user's own: if 0x03 were remembered
    // now, Restore would leave both on instead of giving 0x00.
    preview.ForceOn(options);
    preview.Restore(options);
    EXPECT_EQ(options, 0x00);
    uint8_t untouched = 0x02;
    CBgmPreviewOptions none;
    none.Restore(untouched);
    EXPECT_EQ(untouched, 0x02);
}

TEST_F(BgmEditingTest, ThePlayMarkOfThePlayingRowStopsItAndAnotherSwitches) {
    CBgmPreviewState state;
    EXPECT_EQ(state.Click(0, 3, 12), 12);
    EXPECT_EQ(state.Click(0, 4, 13), 13);
    // Click returns the track to start, or -1 when the same tab and row is already playing. The
    // stop clears that state, so the next click on the row starts 13 again.
    EXPECT_EQ(state.Click(0, 4, 13), -1);
    EXPECT_FALSE(state.Playing());
    EXPECT_EQ(state.Click(0, 4, 13), 13);
    EXPECT_EQ(state.Click(1, 4, 13), 13);  // the same row in another tab starts again
    EXPECT_EQ(BgmSceneNameMessage(2), 2141u);
    EXPECT_EQ(BgmSceneNameMessage(7), 0u);
    // Scene 6 gives 2126 + 6 = 2132; 7 is past the last scene and gives 0.
    EXPECT_EQ(BgmChooserHelpMessage(0), 2126u);
    EXPECT_EQ(BgmChooserHelpMessage(6), 2132u);
    EXPECT_EQ(BgmChooserHelpMessage(7), 0u);
}

}  // namespace
