#pragma once
#include "data/CGameStateImage.h"
#include "data/CScenarioImage.h"
#include "data/SBattleFieldData.h"
#include "data/SFaceBlock.h"
#include "data/SSaveSlotHeader.h"
#include "data/SScenarioListEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CRegisteredGeneralStore;
struct SOptionData;
struct SScenarioSummary;

// The kinds of data that saves carry.
enum ESaveDataKind : int32_t {
    SAVE_DATA_OPTIONS = 0,
    SAVE_DATA_REGISTERED_GENERALS = 1,
    SAVE_DATA_CUSTOM_BATTLE_FIELDS = 2,
    SAVE_DATA_USER_SCENARIO = 3,
    SAVE_DATA_GAME_SLOT = 4,
    SAVE_DATA_OLD_GENERALS = 5,
};
inline constexpr int32_t SAVE_DATA_KIND_COUNT = 6;

inline constexpr uint32_t SAVE_MAGIC = 0x151105F0u;
inline constexpr uint32_t SAVE_MAGIC_GENERALS = 0x151124F0u;  // registered generals, newer layout
inline constexpr uint32_t TITLE_PICTURE_BYTES = 1280 * 720 * 3;
inline constexpr uint32_t GAME_SLOT_COUNT = 100;

struct SScenarioSaveHeader {
    uint64_t userId;
    uint32_t headerEnd;        // 128
    uint32_t scenarioEnd;      // 82,788
    uint32_t battleFieldsEnd;  // 96,195
    uint32_t dataEnd;          // 2,860,995 with a title picture, else 96,195
    uint16_t faceCount;
    uint8_t titleFlag;
    uint8_t reserved[101];
};
static_assert(sizeof(SScenarioSaveHeader) == 128);

struct SGameSaveHeader {
    uint16_t faceCount;
    uint8_t flag;  // 1 once filled
    uint8_t reserved[125];
};
static_assert(sizeof(SGameSaveHeader) == 128);

// A user scenario as its save carries it. The editor or the running game fills it before a store and takes
// it after a load.
struct SScenarioSaveData {
    SScenarioSaveHeader header{};
    CScenarioImage image{};
    SBattleFieldData battleFields[SCENARIO_BATTLE_FIELD_COUNT]{};
    std::vector<uint8_t> title;      // TITLE_PICTURE_BYTES, or empty without a title picture
    std::vector<SFaceBlock> faces;   // at most FACE_BLOCK_COUNT
};

// A running game as a game slot carries it.
struct SGameSaveData {
    SGameSaveHeader header{};
    CGameStateImage image{};
    std::vector<SFaceBlock> faces;   // at most FACE_BLOCK_COUNT
};

// The running game's side of saves, given by the rules (which this layer does not reach): it packs the
// running game into a game slot's data before a store and takes loaded data over after a load. A take that
// returns false refuses the data and must leave the running game as it was.
class IRunningGameSaveSide {
public:
    virtual ~IRunningGameSaveSide() = default;
    virtual void PackGame(SGameSaveData& data) = 0;
    virtual bool TakeGame(const SGameSaveData& data) = 0;
    // A user scenario loaded to start a new game from (outside the editor).
    virtual bool TakeScenario(const SScenarioSaveData& data) = 0;
};

// Turns live data into save payloads (store) and payloads back into live data (load). It never touches
// files. A load reads into staging copies and hands them over only when the whole payload was sound, so
// nothing half-loaded ever reaches the stores or the images that the game takes its data from.
class CSaveDataManager {
public:
    CSaveDataManager(SOptionData& options, CRegisteredGeneralStore& store);
    ~CSaveDataManager();

    // Headers cleared, images emptied, slot headers empty, names cleared, slot number 0.
    void Reset();

    // The payload size of a kind. Kinds 3 and 4 follow their header; before it is filled, the capacity
    // (title picture and 1,000 face blocks).
    uint32_t GetSaveDataPayloadSize(int32_t kind) const;
    // Fills the header of kind 3 or 4 from the data held for it.
    void FillSaveHeader(int32_t kind);
    // Clears both headers (before every job).
    void ClearHeaders();
    // Gathers the live data of kind 3 or 4 before a store (and before its header is filled): a user
    // scenario from the editor while the editor runs, a game slot from the running game's side when one is
    // given. Other kinds are stored straight from their stores.
    // False when the live data cannot be gathered whole (a user face file of the scenario is unreadable).
    bool PrepareStore(int32_t kind);
    // Null for none: game slots then carry what GameData() holds, and loads stop at the staged data.
    void SetRunningGameSide(IRunningGameSaveSide* side) { m_runningGame = side; }

    bool Store(uint8_t* buffer, uint32_t size, int32_t kind);
    // False, with the live data unchanged, for a payload that is damaged anywhere. A failed load of the
    // registered generals or the custom battlefields resets them, as at a first start. A sound user
    // scenario goes on to the editor while it runs, else to the running game's side; a sound game slot to
    // the running game's side; when they refuse it, the load fails and the held data stays as it was.
    bool Load(const uint8_t* buffer, uint32_t size, int32_t kind);

    SScenarioSaveData& ScenarioData() { return *m_scenario; }
    SGameSaveData& GameData() { return *m_game; }

    void SetFileName(const std::string& name) { m_fileName = name; }
    const std::string& GetFileName() const { return m_fileName; }
    void ClearFileName() { m_fileName.clear(); }
    void SetSlotNumber(int32_t slot) {
        if (slot >= 0 && slot < static_cast<int32_t>(GAME_SLOT_COUNT))
            m_slotNumber = slot;
    }
    int32_t GetSlotNumber() const { return m_slotNumber; }
    void SetLoadedGameName(const char* name) {
        if (name != nullptr)
            m_loadedGameName = name;
    }
    const std::string& GetLoadedGameName() const { return m_loadedGameName; }
    SSaveSlotHeader& GetSlotHeader(uint32_t i) { return m_slotHeaders[i % GAME_SLOT_COUNT]; }
    // Takes the slot header of the game to be saved into the game-state image, which checks it: false, with
    // the save/load error code (8) for the caller to show, when a text is empty or too long.
    bool SetSlotHeader(const SSaveSlotHeader& header, uint32_t& error) {
        return m_game->image.SetSlotHeader(header, error);
    }
    // The slot header held in the game-state image, as a game slot file's header carries it.
    void GetGameSlotHeader(SSaveSlotHeader& out) const { out = m_game->image.slotHeader; }
    // First year, name, owner colours and setting of the scenario image, for a user scenario file's header.
    void FillScenarioSummary(SScenarioSummary& out) const;

    // The caller's scenario list and its count of built-in entries, which the listing of user scenario
    // files extends; null when no list is given.
    void SetScenarioListBuffer(std::vector<SScenarioListEntry>* entries) { m_scenarioList = entries; }
    std::vector<SScenarioListEntry>* GetScenarioListBuffer() const { return m_scenarioList; }
    void SetScenarioListCount(uint32_t* count) { m_scenarioListCount = count; }
    uint32_t* GetScenarioListCount() const { return m_scenarioListCount; }

private:
    SOptionData& m_options;
    CRegisteredGeneralStore& m_store;
    std::unique_ptr<SScenarioSaveData> m_scenario;
    std::unique_ptr<SGameSaveData> m_game;
    SSaveSlotHeader m_slotHeaders[GAME_SLOT_COUNT]{};
    std::string m_fileName;
    int32_t m_slotNumber = 0;
    std::string m_loadedGameName;
    std::vector<SScenarioListEntry>* m_scenarioList = nullptr;
    uint32_t* m_scenarioListCount = nullptr;
    IRunningGameSaveSide* m_runningGame = nullptr;
};

// The payload size a kind-3 or kind-4 header implies.
uint32_t ScenarioPayloadSize(const SScenarioSaveHeader& header);
uint32_t GamePayloadSize(const SGameSaveHeader& header);
