/*
 * Checks the byte images of a running game: packing a game, sending the image through an archive
 * and unpacking it into another game. BuildMidGame sets values in many parts of a game, and the
 * tests start from it except the one for slot header lengths. The round trip packs the loaded game
 * a second time and compares the two images. Other tests change bytes before unpacking, to see
 * which values are recounted, capped, ignored or refused, and that a refused image leaves the game
 * as it was.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "data/CArchive.h"
#include "data/LittleEndian.h"
#include "game/Calendar.h"
#include "game/GameImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace kvtest;

// A campaign in the middle of a month: turn order, current ruler, a carried-over battle, battlefields, known
// countries, pending generals and item state all set.
void BuildMidGame(CRunningGame& game) {
    BuildComputerCampaign(game, 8, 4);
    game.calendar.year = 203;
    game.calendar.month = 5;
    game.calendar.yearLimit = 260;
    BuildTurnOrder(game);
    // The turn order must already be built here. Influence, ruler and country all follow from
    // entry 2, so together with the position they describe one and the same turn.
    game.turn.mainPassPosition = 2;
    game.turn.currentInfluence = game.turn.turnOrder[2];
    game.turn.currentRuler = game.turn.currentInfluence->ruler;
    game.turn.currentCountry = game.turn.currentInfluence->firstCountry;
    game.turn.humanFlags[3] = 1;
    game.turn.turnFlags = TURN_FLAG_BATTLE_PENDING;
    game.turn.savedBytes[1] = 9;
    game.turn.itemsFound = 2;
    game.turn.itemAvailability[4] = 1;
    game.options.keptBytes[0] = 7;
    game.options.disasterListA[0] = 12;
    game.options.level = 3;
    game.options.horseSpeed = 2;
    game.options.messageWait = 4;
    game.header.importantCountry = 9;
    std::snprintf(game.header.name, sizeof(game.header.name), "Mid game");
    // Status and year have to be set before BuildPendingGeneralList runs. Record 301 appears in
    // 204 and the other two in 206, so the list order 301, 300, 302 differs from the record order.
    for (uint16_t n : {300, 301, 302}) {
        SGeneralData* g = NewGeneral(game, n);
        g->status = GENERAL_STATUS_PENDING;
        g->appearYear = static_cast<uint16_t>(n == 301 ? 204 : 206);
    }
    BuildPendingGeneralList(game);
    SBattleFieldData* field = game.BattleField(120);
    field->mapNumber = 120;
    field->country = 6;
    field->terrain[17] = 6;
    game.BattleField(4)->placement[3] = 5;
    SCarriedBattleData& battle = *game.CarriedBattle(6);
    // Sides 0 and 2 are filled and side 1 is left alone, so that an empty side goes through the
    // round trip as well.
    battle.sides[0] = {game.Influence(6), game.Country(6), game.Country(6)->governor, nullptr, 1};
    battle.sides[2] = {game.Influence(1), game.Country(1), game.Country(1)->governor, game.General(30), 0};
    battle.supplies.gold[1] = 1234;
    // Too large for 16 bits, so a packed field that is too narrow would show up.
    battle.supplies.rice[0] = 250000;
    battle.supplies.weather = 3;
    battle.supplies.wind = 6;
    battle.supplies.supportCountries[1][4] = game.Country(9);
    battle.supplies.supportUnits[1][4] = game.General(40);
    battle.supplies.waitingGeneral = game.General(41);
    battle.supplies.allianceFlags = 0x12;
    battle.occupancy[155] = 8;
    // NO_COUNTRY ends the list, so the fill comes first and the two numbers after it give the list
    // 7, 3.
    std::fill_n(game.turn.countryFocus, COUNTRY_COUNT, NO_COUNTRY);
    game.turn.countryFocus[0] = 7;
    game.turn.countryFocus[1] = 3;
}

// Writes the image into a buffer of exactly SIZE bytes, in the storing mode given. The checks are
// expectations because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<uint8_t> Serialize(CGameStateImage& image, int32_t mode) {
    std::vector<uint8_t> bytes(CGameStateImage::SIZE);
    CArchive archive;
    EXPECT_TRUE(archive.Open(mode, CGameStateImage::SIZE, bytes.data()));
    EXPECT_EQ(image.Serialize(archive), CGameStateImage::SIZE);
    return bytes;
}

TEST(GameImagesTest, GameStateRoundTripsThroughASaveIntoAnotherGame) {
    CRunningGame saved;
    BuildMidGame(saved);
    // The image is more than 139000 bytes long, so it is kept on the heap rather than on the
    // stack.
    auto image = std::make_unique<CGameStateImage>();
    PackGameState(saved, *image);
    const std::vector<uint8_t> payload = Serialize(*image, CArchive::MODE_STORE_REVERSED);

    auto read = std::make_unique<CGameStateImage>();
    CArchive archive;
    // The reversed load mode has to match the reversed store mode above. The cast is needed
    // because Open takes one non-const buffer for both directions.
    ASSERT_TRUE(archive.Open(CArchive::MODE_LOAD_REVERSED, CGameStateImage::SIZE, const_cast<uint8_t*>(payload.data())));
    ASSERT_EQ(read->Serialize(archive), CGameStateImage::SIZE);
    CRunningGame loaded;
    ASSERT_EQ(UnpackGameState(*read, loaded), EImageFault::None);

    // Packing the loaded game gives the same image: every field came back.
    auto again = std::make_unique<CGameStateImage>();
    PackGameState(loaded, *again);
    // This cannot notice a field that packing itself leaves out, which is why single values are
    // also checked directly below.
    EXPECT_EQ(std::memcmp(again.get(), image.get(), CGameStateImage::SIZE), 0);

    // And every link points into the loaded game's own tables.
    EXPECT_EQ(loaded.turn.currentRuler, loaded.General(saved.IndexOf(saved.turn.currentRuler)));
    EXPECT_EQ(loaded.turn.turnOrder[2], loaded.turn.currentInfluence);
    EXPECT_EQ(loaded.calendar.year, 203);
    EXPECT_EQ(loaded.calendar.month, 5);
    EXPECT_EQ(loaded.calendar.yearLimit, 260);
    EXPECT_EQ(loaded.calendar.presentInfluences, 8);
    const SCarriedBattleData& battle = *loaded.CarriedBattle(6);
    EXPECT_EQ(battle.sides[2].prisoners, loaded.General(30));
    EXPECT_EQ(battle.supplies.supportCountries[1][4], loaded.Country(9));
    EXPECT_EQ(battle.supplies.waitingGeneral, loaded.General(41));
    // The side left empty comes back as null and not as influence 0.
    EXPECT_EQ(battle.sides[1].influence, nullptr);
    EXPECT_EQ(loaded.BattleField(120)->terrain[17], 6);
    EXPECT_EQ(CheckListConsistency(loaded), "");
    // The pending list is built afresh, by year and then record order.
    std::vector<uint16_t> pending;
    for (const SGeneralData* g = loaded.turn.pendingGenerals; g != nullptr; g = g->next)
        pending.push_back(loaded.IndexOf(g));
    EXPECT_EQ(pending, (std::vector<uint16_t>{301, 300, 302}));
}

TEST(GameImagesTest, SerialisedGameStateMovesTheReservedBytesToTheEnd) {
    CRunningGame game;
    BuildMidGame(game);
    auto image = std::make_unique<CGameStateImage>();
    PackGameState(game, *image);
    SSaveSlotHeader header{};
    header.slot = 4;
    std::snprintf(header.comment, sizeof(header.comment), "Before the battle");
    std::snprintf(header.date, sizeof(header.date), "203/6");
    std::snprintf(header.rulerName, sizeof(header.rulerName), "G0");
    std::snprintf(header.savedTime, sizeof(header.savedTime), "12:00");
    uint32_t error = 0;
    ASSERT_TRUE(image->SetSlotHeader(header, error));
    // Marks the two reserved bytes in memory so that they would be seen if they were written out
    // as they are.
    image->reserved[0] = image->reserved[1] = 0xEE;
    const std::vector<uint8_t> bytes = Serialize(*image, CArchive::MODE_STORE);
    EXPECT_EQ(LoadLe32(&bytes[0]), 1u);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(bytes[5], 'B');
    // The scenario starts at 106: 4 bytes for the leading number, 1 for the slot, 41 for the
    // comment and three texts of 20. Each text size is the longest length accepted in
    // SlotHeaderLengths plus an end byte.
    EXPECT_EQ(std::memcmp(&bytes[106], image->scenario.bytes, CScenarioImage::SIZE), 0);
    EXPECT_EQ(std::memcmp(&bytes[106 + CScenarioImage::SIZE], image->battleFields, sizeof(image->battleFields)), 0);
    // 7 is the first known country. The list takes 41 bytes, so it ends at 139081 and the reserved
    // bytes follow at 139082 and 139083.
    EXPECT_EQ(bytes[139041], 7);  // the known-country list
    // The reserved bytes are written as 0, whatever the image holds in memory.
    EXPECT_EQ(bytes[139082], 0);
    EXPECT_EQ(bytes[139083], 0);
}

TEST(GameImagesTest, SlotHeaderLengths) {
    // Covers both ends of each range: a comment of 1 to 40 characters and 1 to 19 for the other
    // texts. Each refused case breaks one limit and keeps the rest valid.
    const struct {
        size_t comment, date, ruler, time;
        bool accepted;
    } cases[] = {
        {1, 1, 1, 1, true},   {40, 19, 19, 19, true}, {0, 5, 5, 5, false},  {41, 5, 5, 5, false},
        {5, 0, 5, 5, false},  {5, 20, 5, 5, false},   {5, 5, 20, 5, false}, {5, 5, 5, 20, false},
    };
    for (const auto& c : cases) {
        auto image = std::make_unique<CGameStateImage>();
        // A known zero start, so the last check can tell a header that was stored from one that
        // was refused.
        std::memset(&image->slotHeader, 0, sizeof(image->slotHeader));
        SSaveSlotHeader header{};
        // The header was zeroed, so an accepted text is followed by a zero byte without writing
        // one here.
        std::memset(header.comment, 'c', c.comment);
        std::memset(header.date, 'd', c.date);
        std::memset(header.rulerName, 'r', c.ruler);
        std::memset(header.savedTime, 't', c.time);
        uint32_t error = 0;
        EXPECT_EQ(image->SetSlotHeader(header, error), c.accepted);
        // The same error number is expected whichever text is too short or too long.
        EXPECT_EQ(error, c.accepted ? 0u : 8u);
        // A refusal must store nothing, so a bad time also keeps a good comment out of the image.
        EXPECT_EQ(image->slotHeader.comment[0], c.accepted && c.comment > 0 ? 'c' : 0);
    }
}

TEST(GameImagesTest, ScenarioUnpackRecountsAndCapsWhatTheGameDerives) {
    CRunningGame source;
    BuildMidGame(source);
    // Two items are marked so that the unpacked game has something to count; itemsInGame must come
    // out as 2.
    source.Tables().items[0].inGame = 1;
    source.Tables().items[1].inGame = 1;
    auto image = std::make_unique<CScenarioImage>();
    PackRunningGame(source, *image);
    // Written straight into the packed bytes, past the value 2 that BuildMidGame sets; unpacking
    // must bring it back down to 2.
    image->bytes[CScenarioImage::HORSE_SPEED] = 5;
    image->bytes[CScenarioImage::RULER_COUNT] = 40;  // stale: recounted on unpack
    CRunningGame game;
    ASSERT_EQ(UnpackIntoRunningGame(*image, game, false), EImageFault::None);
    EXPECT_EQ(game.options.horseSpeed, 2);
    EXPECT_EQ(game.header.rulerCount, 8);
    EXPECT_EQ(game.calendar.presentInfluences, 8);
    EXPECT_EQ(game.itemsInGame, 2);
    // An influence in use gets its own number as its colour.
    EXPECT_EQ(game.influenceColours[3], 3);
    EXPECT_EQ(game.influenceColours[20], 255);  // an empty influence
    EXPECT_EQ(game.header.importantCountry, 9);
    EXPECT_STREQ(game.header.name, "Mid game");
}

TEST(GameImagesTest, UnpackWithoutRebuildKeepsThePackedLinks) {
    CRunningGame source;
    BuildMidGame(source);
    // Link two generals as no rebuild would: 50 -> 70 across countries.
    source.General(50)->next = source.General(70);
    // Ends the chain here, so that the made-up link does not run on into other generals or form a
    // cycle.
    source.General(70)->next = nullptr;
    auto image = std::make_unique<CScenarioImage>();
    PackRunningGame(source, *image);
    CRunningGame kept;
    // With false the links are taken as packed. The lists of this game are wrong on purpose, so
    // their consistency is not checked.
    ASSERT_EQ(UnpackIntoRunningGame(*image, kept, false), EImageFault::None);
    EXPECT_EQ(kept.General(50)->next, kept.General(70));
    CRunningGame rebuilt;
    ASSERT_EQ(UnpackIntoRunningGame(*image, rebuilt, true), EImageFault::None);
    // With true the lists are built again, so the link from 50 to 70 is gone and the consistency
    // check below can hold.
    EXPECT_NE(rebuilt.General(50)->next, rebuilt.General(70));
    EXPECT_EQ(CheckListConsistency(rebuilt), "");
}

// The known-country list holds at most 41 numbers: when all 41 are used there is no room for an end mark.
TEST(GameImagesTest, KnownCountryListAndCarriedBattlesAreChecked) {
    const struct {
        const char* what;
        std::function<void(CGameStateImage&)> change;
        EImageFault fault;
        std::vector<uint8_t> known;  // expected list when accepted, up to the first 255
    } cases[] = {
        {"41 countries without end mark",
         [](CGameStateImage& i) {
             // Fills the list with 40 down to 0, so no byte is left to serve as an end mark, and
             // the falling order shows that the list is not sorted.
             for (uint8_t c = 0; c < 41; ++c)
                 i.knownCountries[c] = static_cast<uint8_t>(40 - c);
         },
         EImageFault::None,
         [] {
             // Built by a lambda called on the spot, with the same formula as the change above.
             std::vector<uint8_t> all;
             for (uint8_t c = 0; c < 41; ++c)
                 all.push_back(static_cast<uint8_t>(40 - c));
             return all;
         }()},
        {"bytes after the end mark are ignored", [](CGameStateImage& i) { i.knownCountries[5] = 200; }, EImageFault::None,
         {7, 3}},
        {"a country number 41 in the list", [](CGameStateImage& i) { i.knownCountries[1] = 41; },
         EImageFault::CountryNumberOutOfRange, {}},
        {"a side of influence 41", [](CGameStateImage& i) { i.carriedBattles[6][packed_battle::SIDES + 8] = 41; },
         EImageFault::InfluenceNumberOutOfRange, {}},
        {"a support country 60", [](CGameStateImage& i) { i.carriedBattles[2][packed_battle::SUPPORT_COUNTRIES + 11] = 60; },
         EImageFault::CountryNumberOutOfRange, {}},
        {"a side's units general 999",
         [](CGameStateImage& i) { StoreLe16(&i.carriedBattles[6][packed_battle::SIDES + 2], 999); },
         EImageFault::GeneralNumberOutOfRange, {}},
        {"a waiting general 4000",
         [](CGameStateImage& i) { StoreLe16(&i.carriedBattles[0][packed_battle::WAITING_GENERAL], 4000); },
         EImageFault::GeneralNumberOutOfRange, {}},
        {"a list cycle inside the scenario part",
         [](CGameStateImage& i) {
             // The link sits 2 bytes into a packed general. Linking 60 to 61 and 61 back to 60
             // makes a cycle that a plain walk would never leave, so it has to be refused.
             StoreLe16(i.scenario.PackedGeneral(60) + 2, 61);
             StoreLe16(i.scenario.PackedGeneral(61) + 2, 60);
         },
         EImageFault::GeneralChainCycle, {}},
    };
    for (const auto& c : cases) {
        // Packed afresh for each case, so the damage of one case cannot reach the next.
        CRunningGame source;
        BuildMidGame(source);
        auto image = std::make_unique<CGameStateImage>();
        PackGameState(source, *image);
        c.change(*image);
        CRunningGame game;
        // A year that the image does not hold: it packs 203, so a year still at 1 after a refusal
        // shows that unpacking did not get as far as the calendar.
        game.calendar.year = 1;
        EXPECT_EQ(UnpackGameState(*image, game), c.fault) << c.what;
        if (c.fault != EImageFault::None) {
            EXPECT_EQ(game.calendar.year, 1) << c.what << ": the game was changed";
            continue;
        }
        std::vector<uint8_t> known;
        // Stops at the end mark or, with 41 countries in use, at the end of the array.
        for (uint8_t country : game.turn.countryFocus) {
            if (country == NO_COUNTRY)
                break;
            known.push_back(country);
        }
        EXPECT_EQ(known, c.known) << c.what;
        // The rest must be NO_COUNTRY. In the case with bytes after the end mark, this shows that
        // the 200 in place 5 was not carried over.
        for (size_t at = known.size(); at < COUNTRY_COUNT; ++at)
            EXPECT_EQ(game.turn.countryFocus[at], NO_COUNTRY) << c.what;
    }
}

}  // namespace
