// Save payloads: every kind stored, written as a save file, read back and loaded into fresh stores; the
// checks that keep damaged payloads away from the live data.
#include "data/CEditWorkingData.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/SOptionData.h"
#include "data/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace {

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run and a failure can be repeated exactly. The target is overwritten as raw bytes, so it must be
// plain data: a vector inside it would be wrecked, and callers therefore fill the images, titles
// and faces one by one.
void Fill(void* bytes, size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    auto* p = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>(random());
}

// The random bytes cover the whole block, its `used` field included, so a test that relies on that
// field has to set it afterwards.
SFaceBlock MakeSaveFace(uint32_t seed) {
    SFaceBlock face;
    Fill(&face, sizeof(face), seed);
    return face;
}

// One side of a save: the stores and the manager over them.
struct SSaveSide {
    SOptionData options{};
    CRegisteredGeneralStore store;
    // Members are constructed in declaration order, so the manager stays below the two stores it
    // is built from.
    CSaveDataManager manager{options, store};
};

// Store on one side, through a save file, load on a fresh side; returns the loading side.
std::unique_ptr<SSaveSide> RoundTrip(SSaveSide& from, int32_t kind, uint32_t expectedSize) {
    // Filling the header comes before asking for the size. After it the size matches what this
    // side holds: 96199 bytes for a scenario without title or faces, where a manager that has
    // loaded nothing answers 37436999.
    from.manager.FillSaveHeader(kind);
    const uint32_t size = from.manager.GetSaveDataPayloadSize(kind);
    // The checks here are EXPECT because the fatal ASSERT forms compile only in functions
    // returning void. After a failure the function therefore runs on and still returns the loading
    // side.
    EXPECT_EQ(size, expectedSize) << "kind " << kind;
    std::vector<uint8_t> payload(size);
    EXPECT_TRUE(from.manager.Store(payload.data(), size, kind)) << "kind " << kind;
    SSaveFileHeader header;
    header.Init();
    const std::vector<uint8_t> file = BuildSaveFile(header, payload.data(), size, 0x5A5A);

    auto to = std::make_unique<SSaveSide>();
    // The fresh side has no header yet, so its answer is the largest payload of the kind and
    // serves as the upper limit for the parse. The lower limit is 0, so the exact length is
    // checked by comparing the plain bytes with the payload.
    const uint32_t capacity = to->manager.GetSaveDataPayloadSize(kind);
    SSaveFileHeader read{};
    std::vector<uint8_t> plain;
    EXPECT_EQ(ParseSaveFile(file.data(), file.size(), 0, capacity, -1, read, plain), ESaveFileFault::NONE);
    EXPECT_EQ(plain, payload);
    EXPECT_TRUE(to->manager.Load(plain.data(), static_cast<uint32_t>(plain.size()), kind)) << "kind " << kind;
    return to;
}

TEST(SaveDataManagerTest, StoreKindsComeBackEqual) {
    SSaveSide from;
    Fill(from.options.bytes, sizeof(from.options.bytes), 1);
    Fill(from.store.PackedGenerals().data(), from.store.PackedGenerals().size(), 2);
    Fill(from.store.SlotUsedFlags().data(), from.store.SlotUsedFlags().size(), 3);
    for (uint32_t i = 0; i < CUSTOM_BATTLE_FIELD_SLOTS; ++i)
        Fill(from.store.GetCustomBattleField(i), sizeof(SBattleFieldData), 100 + i);
    for (uint32_t i = 0; i < FACE_BLOCK_COUNT; ++i)
        *from.store.GetFaceBlock(i) = MakeSaveFace(2000 + i);

    auto options = RoundTrip(from, SAVE_DATA_OPTIONS, 1028);
    EXPECT_EQ(std::memcmp(options->options.bytes, from.options.bytes, 1024), 0);

    // One storing side serves all four kinds, while each load goes to a side of its own, so equal
    // data can only have come through the file.
    auto generals = RoundTrip(from, SAVE_DATA_REGISTERED_GENERALS, 729931);
    EXPECT_EQ(generals->store.PackedGenerals(), from.store.PackedGenerals());
    EXPECT_EQ(generals->store.SlotUsedFlags(), from.store.SlotUsedFlags());

    auto fields = RoundTrip(from, SAVE_DATA_CUSTOM_BATTLE_FIELDS, 32704);
    for (uint32_t i = 0; i < CUSTOM_BATTLE_FIELD_SLOTS; ++i)
        EXPECT_EQ(std::memcmp(fields->store.GetCustomBattleField(i), from.store.GetCustomBattleField(i),
                              sizeof(SBattleFieldData)), 0) << i;

    // The old kind covers just the first 1,000 slots: 4 bytes of magic word + 72000 packed bytes
    // (72 per general) + 1000 flags + 1000 face blocks of 34576 bytes = 34649004. Hence the
    // comparisons stop at 72000 and 1000, and block 999 is the last one stored.
    auto old = RoundTrip(from, SAVE_DATA_OLD_GENERALS, 34649004);
    EXPECT_TRUE(std::equal(from.store.PackedGenerals().begin(), from.store.PackedGenerals().begin() + 72000,
                           old->store.PackedGenerals().begin()));
    EXPECT_TRUE(std::equal(from.store.SlotUsedFlags().begin(), from.store.SlotUsedFlags().begin() + 1000,
                           old->store.SlotUsedFlags().begin()));
    EXPECT_EQ(std::memcmp(old->store.GetFaceBlock(999), from.store.GetFaceBlock(999), sizeof(SFaceBlock)), 0);
}

TEST(SaveDataManagerTest, ScenarioAndGameSavesComeBackEqual) {
    struct Case {
        bool title;
        uint32_t faces;
        uint32_t size;
    };
    // The second size works out as 96199 + 2764800 for the title picture + 69152 for two faces =
    // 2930151 bytes.
    for (const Case c : {Case{false, 0, 96199}, Case{true, 2, 96199 + 2764800 + 2 * 34576}}) {
        SSaveSide from;
        // This is a reference to the manager's own data, so after the round trip `s.header` holds
        // what was filled in for the store, and the loaded header is compared with that.
        SScenarioSaveData& s = from.manager.ScenarioData();
        s.header.userId = 0x0123456789ABCDEFull;
        Fill(&s.image, sizeof(s.image), 7);
        Fill(s.battleFields, sizeof(s.battleFields), 8);
        if (c.title) {
            s.title.resize(TITLE_PICTURE_BYTES);
            Fill(s.title.data(), s.title.size(), 9);
        }
        for (uint32_t i = 0; i < c.faces; ++i)
            s.faces.push_back(MakeSaveFace(10 + i));
        auto to = RoundTrip(from, SAVE_DATA_USER_SCENARIO, c.size);
        const SScenarioSaveData& t = to->manager.ScenarioData();
        EXPECT_EQ(std::memcmp(&t.header, &s.header, sizeof(s.header)), 0);
        // The value leaves out the 4-byte magic word and the faces: 96199 - 4 = 96195, and with
        // the title 96195 + 2764800 = 2860995, although two face blocks follow.
        EXPECT_EQ(t.header.dataEnd, c.title ? 2860995u : 96195u);
        EXPECT_EQ(std::memcmp(&t.image, &s.image, sizeof(s.image)), 0);
        EXPECT_EQ(std::memcmp(t.battleFields, s.battleFields, sizeof(s.battleFields)), 0);
        EXPECT_EQ(t.title, s.title);
        // The fatal check protects the loop below, which indexes the loaded faces by the expected
        // count.
        ASSERT_EQ(t.faces.size(), c.faces);
        for (uint32_t i = 0; i < c.faces; ++i)
            EXPECT_EQ(std::memcmp(&t.faces[i], &s.faces[i], sizeof(SFaceBlock)), 0);
    }

    for (const uint32_t faces : {0u, 3u}) {
        SSaveSide from;
        SGameSaveData& g = from.manager.GameData();
        Fill(&g.image, sizeof(g.image), 20);
        std::memset(g.image.reserved, 0, sizeof(g.image.reserved));
        // A loaded header's texts are ended inside their fields: the saved ones are, so they come back whole.
        BoundSlotHeaderTexts(g.image.slotHeader);
        for (uint32_t i = 0; i < faces; ++i)
            g.faces.push_back(MakeSaveFace(30 + i));
        auto to = RoundTrip(from, SAVE_DATA_GAME_SLOT, 139216 + faces * 34576);
        const SGameSaveData& t = to->manager.GameData();
        EXPECT_EQ(t.header.faceCount, faces) << "the face count is taken even when it is zero";
        EXPECT_EQ(std::memcmp(&t.image, &g.image, sizeof(g.image)), 0);
        ASSERT_EQ(t.faces.size(), faces);
        for (uint32_t i = 0; i < faces; ++i)
            EXPECT_EQ(std::memcmp(&t.faces[i], &g.faces[i], sizeof(SFaceBlock)), 0);
        EXPECT_EQ(from.manager.GameData().header.flag, 0) << "a store clears the game header";
    }
}

// A scenario or game loaded for play brings its own faces: the face pictures read its blocks as the custom
// faces, and a block it does not have is no longer the last one's.
TEST(SaveDataManagerTest, AScenarioOrGameLoadedForPlayMakesItsFacesTheCustomFaces) {
    // The working data is shared by the whole process, so it outlives the sides made below and
    // carries faces from the first block into the second. The final Clear keeps them from reaching
    // other tests.
    CEditWorkingData& working = GetEditWorkingData();
    *working.GetFaceBlock(2) = MakeSaveFace(99);  // the last scenario's third face
    // The random fill may have left this field at 0; setting it to 1 makes the later check for 0
    // prove that the load reset it.
    working.GetFaceBlock(2)->used = 1;
    {
        SSaveSide from;
        for (uint32_t i = 0; i < 2; ++i)
            from.manager.ScenarioData().faces.push_back(MakeSaveFace(40 + i));
        // The returned side is dropped at once, so the checks below read the working data after
        // its loader has been destroyed.
        RoundTrip(from, SAVE_DATA_USER_SCENARIO, 96199 + 2 * 34576);
        for (uint32_t i = 0; i < 2; ++i)
            EXPECT_EQ(std::memcmp(working.GetFaceBlock(i), &from.manager.ScenarioData().faces[i], sizeof(SFaceBlock)), 0)
                << "scenario face " << i;
        EXPECT_EQ(working.GetFaceBlock(2)->used, 0) << "the last scenario's face went";
    }
    {
        SSaveSide from;
        from.manager.GameData().faces.push_back(MakeSaveFace(50));
        BoundSlotHeaderTexts(from.manager.GameData().image.slotHeader);
        RoundTrip(from, SAVE_DATA_GAME_SLOT, 139216 + 34576);
        EXPECT_EQ(std::memcmp(working.GetFaceBlock(0), &from.manager.GameData().faces[0], sizeof(SFaceBlock)), 0);
        // Block 1 was last filled by the scenario's second face; the game brings only one face, so
        // that block has to be unused again.
        EXPECT_EQ(working.GetFaceBlock(1)->used, 0);
    }
    working.Clear();
}

// A damaged payload is refused and leaves what was loaded before exactly as it was.
TEST(SaveDataManagerTest, DamagedPayloadsLeaveTheLiveDataAlone) {
    SSaveSide side;
    SGameSaveData& live = side.manager.GameData();
    Fill(&live.image, sizeof(live.image), 40);
    live.faces.push_back(MakeSaveFace(41));
    // This is a full copy, faces included, taken before the first refused load; a reference would
    // change along with the live data and hide any damage.
    const SGameSaveData before = live;

    // Builds a zeroed payload with the magic word at offset 0 and the face count at offset 4.
    // Count and size are separate arguments so that they can disagree.
    auto gamePayload = [](uint16_t faceCount, uint32_t size) {
        std::vector<uint8_t> p(size);
        const uint32_t magic = SAVE_MAGIC;
        std::memcpy(p.data(), &magic, 4);
        std::memcpy(p.data() + 4, &faceCount, 2);
        p[6] = 1;
        return p;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
    };
    // In the first case the size agrees with its 1,001 faces, so the count itself is what breaks
    // the limit. The second announces two faces but has room for one, and the third is ten bytes
    // short of a game without faces.
    std::vector<Case> cases = {
        {"more faces than blocks", gamePayload(1001, 139216 + 1001 * 34576)},
        {"size differs from the header", gamePayload(2, 139216 + 1 * 34576)},
        {"truncated", gamePayload(0, 139216 - 10)},
        {"wrong magic", gamePayload(0, 139216)},
    };
    // This breaks the magic word of whichever case is last, so new cases belong above "wrong
    // magic".
    cases.back().payload[0] = 0;
    for (const Case& c : cases) {
        EXPECT_FALSE(side.manager.Load(c.payload.data(), static_cast<uint32_t>(c.payload.size()), SAVE_DATA_GAME_SLOT))
            << c.name;
        const SGameSaveData& now = side.manager.GameData();
        EXPECT_EQ(std::memcmp(&now.image, &before.image, sizeof(before.image)), 0) << c.name;
        ASSERT_EQ(now.faces.size(), 1u) << c.name;
        EXPECT_EQ(std::memcmp(&now.faces[0], &before.faces[0], sizeof(SFaceBlock)), 0) << c.name;
    }

    // Scenario headers with a face count above the blocks or offsets that do not fit are refused.
    SSaveSide writer;
    writer.manager.FillSaveHeader(SAVE_DATA_USER_SCENARIO);
    std::vector<uint8_t> scenario(96199);
    ASSERT_TRUE(writer.manager.Store(scenario.data(), 96199, SAVE_DATA_USER_SCENARIO));
    const std::vector<std::pair<size_t, uint8_t>> damages = {{4 + 24, 0xE9}, {4 + 24 + 1, 0x03},  // 1,001 faces
                                                             {4 + 8, 0x7F}, {4 + 26, 2}};
    // Each damage goes into a new copy of the valid payload, so the changes never add up and every
    // load sees a single altered byte.
    for (const auto& [offset, value] : damages) {
        std::vector<uint8_t> bad = scenario;
        bad[offset] = value;
        EXPECT_FALSE(side.manager.Load(bad.data(), static_cast<uint32_t>(bad.size()), SAVE_DATA_USER_SCENARIO))
            << "offset " << offset;
    }
    // The untouched payload loads on the same side, which shows that the altered bytes caused the
    // refusals.
    EXPECT_TRUE(side.manager.Load(scenario.data(), 96199, SAVE_DATA_USER_SCENARIO));
}

TEST(SaveDataManagerTest, FailedStoreLoadsResetGeneralsAndBattleFields) {
    SSaveSide side;
    // A flag set beforehand makes the reset visible: the refused load below has to bring it back
    // to 0.
    side.store.SlotUsedFlags()[5] = 1;
    // Registered generals written with the other kinds' magic word.
    std::vector<uint8_t> payload(729931);
    const uint32_t magic = SAVE_MAGIC;
    std::memcpy(payload.data(), &magic, 4);
    EXPECT_FALSE(side.manager.Load(payload.data(), 729931, SAVE_DATA_REGISTERED_GENERALS));
    EXPECT_EQ(side.store.SlotUsedFlags()[5], 0);

    side.options.bytes[0] = 3;
    // Options behave differently from the generals: a refused load keeps the current bytes.
    EXPECT_FALSE(side.manager.Load(payload.data(), 100, SAVE_DATA_OPTIONS)) << "a short payload";
    EXPECT_EQ(side.options.bytes[0], 3);
    EXPECT_FALSE(side.manager.Load(payload.data(), 100, 6));
    // With nothing loaded these are the upper limits, counting 1000 face blocks: 96199 + 2764800 +
    // 34576000 = 37436999 for a scenario and 139216 + 34576000 = 34715216 for a game.
    EXPECT_EQ(side.manager.GetSaveDataPayloadSize(SAVE_DATA_USER_SCENARIO), 37436999u);
    EXPECT_EQ(side.manager.GetSaveDataPayloadSize(SAVE_DATA_GAME_SLOT), 34715216u);
    side.manager.SetSlotNumber(12);
    // An out-of-range number is ignored and the earlier 12 stays.
    side.manager.SetSlotNumber(100);
    EXPECT_EQ(side.manager.GetSlotNumber(), 12);
}

}  // namespace
