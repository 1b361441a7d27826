/*
 * Carries the running game into fixed-layout images and back. The game's records point at one
 * another, while an image holds record numbers, so packing turns pointers into numbers with
 * IndexOf and unpacking turns them back through Influence, Country and General. Each pair of
 * functions mirrors the other field by field, and a change to one side needs the same change on
 * the other. Unpacking runs in a fixed order: check the image, fill the tables and header, apply
 * the turn state, derive the counts, then link the lists.
 */
#include "game/GameImages.h"

#include "data/LittleEndian.h"
#include "data/ListRebuild.h"
#include "game/CRunningGame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t MAX_HORSE_SPEED = 2;

// Starts from a zeroed block, so whatever is not set here is stored as zero. The byte counts of
// the copies come from the image struct, here and in ApplyTurnState.
SImageTurnState TurnStateOf(CRunningGame& game) {
    SImageTurnState s{};
    std::memcpy(s.humanFlags, game.turn.humanFlags, sizeof(s.humanFlags));
    for (int i = 0; i < TURN_ORDER_SIZE; ++i)
        s.turnOrder[i] = game.IndexOf(game.turn.turnOrder[i]);
    s.mainPassPosition = game.turn.mainPassPosition;
    s.wanderingPassPosition = game.turn.wanderingPassPosition;
    s.currentInfluence = game.IndexOf(game.turn.currentInfluence);
    s.currentRuler = game.IndexOf(game.turn.currentRuler);
    std::memcpy(s.optionKeptBytes, game.options.keptBytes, sizeof(s.optionKeptBytes));
    s.currentCountry = game.IndexOf(game.turn.currentCountry);
    s.turnFlags = game.turn.turnFlags;
    std::memcpy(s.savedBytes, game.turn.savedBytes, sizeof(s.savedBytes));
    std::memcpy(s.disasterListB, game.options.disasterListB, sizeof(s.disasterListB));
    std::memcpy(s.disasterListA, game.options.disasterListA, sizeof(s.disasterListA));
    s.level = game.options.level;
    s.options = game.options.options;
    s.messageWait = game.options.messageWait;
    s.horseSpeed = game.options.horseSpeed;
    std::memcpy(s.itemAvailability, game.turn.itemAvailability, sizeof(s.itemAvailability));
    s.itemsHandedOut = game.turn.itemsFound;
    return s;
}

void ApplyTurnState(const SImageTurnState& s, CRunningGame& game) {
    std::memcpy(game.turn.humanFlags, s.humanFlags, sizeof(s.humanFlags));
    for (int i = 0; i < TURN_ORDER_SIZE; ++i)
        game.turn.turnOrder[i] = game.Influence(s.turnOrder[i]);
    game.turn.mainPassPosition = s.mainPassPosition;
    game.turn.wanderingPassPosition = s.wanderingPassPosition;
    game.turn.currentInfluence = game.Influence(s.currentInfluence);
    game.turn.currentRuler = game.General(s.currentRuler);
    std::memcpy(game.options.keptBytes, s.optionKeptBytes, sizeof(s.optionKeptBytes));
    game.turn.currentCountry = game.Country(s.currentCountry);
    game.turn.turnFlags = s.turnFlags;
    std::memcpy(game.turn.savedBytes, s.savedBytes, sizeof(s.savedBytes));
    std::memcpy(game.options.disasterListB, s.disasterListB, sizeof(s.disasterListB));
    std::memcpy(game.options.disasterListA, s.disasterListA, sizeof(s.disasterListA));
    game.options.level = s.level;
    game.options.options = s.options;
    game.options.messageWait = s.messageWait;
    // A stored speed of 7 becomes 2, while 0 to 2 pass unchanged.
    game.options.horseSpeed = std::min(s.horseSpeed, MAX_HORSE_SPEED);
    std::memcpy(game.turn.itemAvailability, s.itemAvailability, sizeof(s.itemAvailability));
    // The same count goes by two names: itemsFound in the game, itemsHandedOut in the image.
    game.turn.itemsFound = s.itemsHandedOut;
}

// Writes each field at its own offset and in little-endian order, so the bytes do not depend on
// how the compiler lays out the battle structs. The buffer must hold pb::SIZE bytes.
void PackCarriedBattle(CRunningGame& game, const SCarriedBattleData& battle, uint8_t* out) {
    namespace pb = packed_battle;
    // Bytes that no field covers would otherwise keep what the buffer held before.
    std::memset(out, 0, pb::SIZE);
    for (int side = 0; side < 4; ++side) {
        const SBattleSide& s = battle.sides[side];
        uint8_t* o = out + pb::SIDES + side * pb::SIDE_SIZE;
        // Influence and country numbers take one byte, general numbers two, which puts the control
        // byte at offset 6.
        o[0] = game.IndexOf(s.influence);
        o[1] = game.IndexOf(s.country);
        StoreLe16(o + 2, game.IndexOf(s.units));
        StoreLe16(o + 4, game.IndexOf(s.prisoners));
        o[6] = s.computerControl;
    }
    const SBattleSupplies& sup = battle.supplies;
    for (int c = 0; c < 2; ++c) {
        StoreLe16(out + pb::GOLD + 2 * c, sup.gold[c]);
        // Rice is signed; the cast keeps its bit pattern, so -1 is stored as 0xFFFFFFFF and comes
        // back as -1 on unpacking.
        StoreLe32(out + pb::RICE + 4 * c, static_cast<uint32_t>(sup.rice[c]));
        StoreLe16(out + pb::ALLY_UNITS + 2 * c, game.IndexOf(sup.allyUnits[c]));
        out[pb::ALLY_ARRIVAL + c] = sup.allyArrivalDay[c];
        for (int slot = 0; slot < 6; ++slot) {
            out[pb::SUPPORT_COUNTRIES + 6 * c + slot] = game.IndexOf(sup.supportCountries[c][slot]);
            // The two sets of six slots lie end to end: set 1, slot 2 is entry 8, which begins 16
            // bytes into the block.
            StoreLe16(out + pb::SUPPORT_UNITS + 2 * (6 * c + slot), game.IndexOf(sup.supportUnits[c][slot]));
        }
    }
    out[pb::WEATHER] = sup.weather;
    out[pb::WIND] = sup.wind;
    StoreLe16(out + pb::WAITING_GENERAL, game.IndexOf(sup.waitingGeneral));
    out[pb::ALLIANCE_FLAGS] = sup.allianceFlags;
    std::memcpy(out + pb::OCCUPANCY, battle.occupancy, sizeof(battle.occupancy));
}

void UnpackCarriedBattle(CRunningGame& game, const uint8_t* in, SCarriedBattleData& battle) {
    namespace pb = packed_battle;
    // Clears what an earlier game left in this battle before the fields are filled in.
    battle = SCarriedBattleData{};
    for (int side = 0; side < 4; ++side) {
        SBattleSide& s = battle.sides[side];
        const uint8_t* i = in + pb::SIDES + side * pb::SIDE_SIZE;
        s.influence = game.Influence(i[0]);
        s.country = game.Country(i[1]);
        s.units = game.General(LoadLe16(i + 2));
        s.prisoners = game.General(LoadLe16(i + 4));
        s.computerControl = i[6];
    }
    SBattleSupplies& sup = battle.supplies;
    for (int c = 0; c < 2; ++c) {
        sup.gold[c] = LoadLe16(in + pb::GOLD + 2 * c);
        sup.rice[c] = static_cast<int32_t>(LoadLe32(in + pb::RICE + 4 * c));
        sup.allyUnits[c] = game.General(LoadLe16(in + pb::ALLY_UNITS + 2 * c));
        sup.allyArrivalDay[c] = in[pb::ALLY_ARRIVAL + c];
        for (int slot = 0; slot < 6; ++slot) {
            sup.supportCountries[c][slot] = game.Country(in[pb::SUPPORT_COUNTRIES + 6 * c + slot]);
            sup.supportUnits[c][slot] = game.General(LoadLe16(in + pb::SUPPORT_UNITS + 2 * (6 * c + slot)));
        }
    }
    sup.weather = in[pb::WEATHER];
    sup.wind = in[pb::WIND];
    sup.waitingGeneral = game.General(LoadLe16(in + pb::WAITING_GENERAL));
    sup.allianceFlags = in[pb::ALLIANCE_FLAGS];
    std::memcpy(battle.occupancy, in + pb::OCCUPANCY, sizeof(battle.occupancy));
}

// Unpacks an image that has passed its checks.
void UnpackCheckedImage(const CScenarioImage& image, CRunningGame& game, bool rebuildLists) {
    SImageTurnState state{};
    // Tables and header are written in place. The turn state goes through a local block because
    // its record numbers must first become pointers.
    image.Unpack(game.Tables(), game.header, state);
    ApplyTurnState(state, game);
    SGameRecordTables& tables = game.Tables();

    uint8_t rulers = 0;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        // Counts influences that have a ruler; this result replaces the stored ruler count and
        // also seeds the calendar's presentInfluences.
        rulers = static_cast<uint8_t>(rulers + (tables.influences[i].ruler != nullptr ? 1 : 0));
        game.influenceColours[i] = tables.influences[i].colour;
    }
    game.header.rulerCount = rulers;
    uint8_t inGame = 0;
    for (const SItemData& item : tables.items)
        inGame = static_cast<uint8_t>(inGame + (item.inGame != 0 ? 1 : 0));
    game.itemsInGame = inGame;

    // The header's start date serves as the current date, the reverse of what PackRunningGame
    // stores.
    game.calendar.year = game.header.startYearBase;
    game.calendar.month = game.header.monthIndex;
    game.calendar.yearLimit = game.header.endYear;
    game.calendar.presentInfluences = rulers;
    if (rebuildLists)
        RebuildRecordLists(tables);
}

}  // namespace

uint8_t PackRunningGame(CRunningGame& game, CScenarioImage& image) {
    // Works on a copy, so packing leaves the running game's own header alone. The image's start
    // date becomes today's date: a game begun in 190 and packed in 195 resumes in 195.
    SScenarioHeader header = game.header;
    header.startYearBase = game.calendar.year;
    header.monthIndex = game.calendar.month;
    header.endYear = game.calendar.yearLimit;
    header.rulerCount = game.calendar.presentInfluences;
    return image.Pack(game.Tables(), header, TurnStateOf(game));
}

EImageFault UnpackIntoRunningGame(const CScenarioImage& image, CRunningGame& game, bool rebuildLists) {
    if (const EImageFault fault = CheckScenarioImage(image); fault != EImageFault::None)
        return fault;
    UnpackCheckedImage(image, game, rebuildLists);
    return EImageFault::None;
}

void PackGameState(CRunningGame& game, CGameStateImage& image) {
    StoreLe32(image.formatWord, CGameStateImage::FORMAT);
    std::memset(image.reserved, 0, sizeof(image.reserved));
    PackRunningGame(game, image.scenario);
    std::memcpy(image.battleFields, game.BattleFields(), sizeof(image.battleFields));
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c)
        PackCarriedBattle(game, *game.CarriedBattle(c), image.carriedBattles[c]);
    std::memcpy(image.knownCountries, game.turn.countryFocus, sizeof(image.knownCountries));
}

EImageFault UnpackGameState(const CGameStateImage& image, CRunningGame& game) {
    if (const EImageFault fault = CheckGameStateImage(image); fault != EImageFault::None)
        return fault;
    UnpackCheckedImage(image.scenario, game, false);
    // The turn state carries no head for the pending list, so it is built here, once the records
    // are in place.
    BuildPendingGeneralList(game);
    std::memcpy(game.BattleFields(), image.battleFields, sizeof(image.battleFields));
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c)
        UnpackCarriedBattle(game, image.carriedBattles[c], *game.CarriedBattle(c));
    // At most 41 numbers; an end mark, when there is one, ends the list and everything after it is empty.
    bool ended = false;
    for (uint32_t i = 0; i < KNOWN_COUNTRY_LIST_SIZE; ++i) {
        // Once set, the flag stays set: 5, 12, NO_COUNTRY, 7 is read as 5, 12, NO_COUNTRY,
        // NO_COUNTRY.
        ended = ended || image.knownCountries[i] == NO_COUNTRY;
        game.turn.countryFocus[i] = ended ? NO_COUNTRY : image.knownCountries[i];
    }
    return EImageFault::None;
}

void BuildPendingGeneralList(CRunningGame& game) {
    // Only pointers are sorted; the records stay where they are, so their numbers still hold.
    std::vector<SGeneralData*> pending;
    for (SGeneralData& general : game.Tables().generals)
        if (general.status == GENERAL_STATUS_PENDING)
            pending.push_back(&general);
    // Stability keeps record order among equals: records 5, 8 and 9 with years 200, 190 and 200
    // come out as 8, 5, 9.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const SGeneralData* a, const SGeneralData* b) { return a->appearYear < b->appearYear; });
    game.turn.pendingGenerals = pending.empty() ? nullptr : pending.front();
    // Every link is rewritten, the last one to null, so no pending general keeps a link from an
    // earlier list.
    for (size_t i = 0; i < pending.size(); ++i)
        pending[i]->next = i + 1 < pending.size() ? pending[i + 1] : nullptr;
}
