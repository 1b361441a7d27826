/*
 * Turns the program's save data into payloads and back, one kind at a time, through a CArchive
 * whose transfer calls serve both directions. For storing, PrepareStore gathers the live data,
 * FillSaveHeader describes it, GetSaveDataPayloadSize gives the buffer size and Store writes; each
 * step relies on the one before. Load reads into staged copies and replaces the current data only
 * when the read succeeded and, for scenarios and games, the editor or running game accepted it.
 * The scenario and game headers are shared state between these steps.
 */
#include "data/CSaveDataManager.h"

#include "data/CArchive.h"
#include "data/CEditWorkingData.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/EditorModeFlag.h"
#include "data/EditorScenarioSave.h"
#include "data/PackedRecords.h"
#include "data/SOptionData.h"
#include "data/SaveFile.h"

#include <algorithm>
#include <cstring>

namespace {

// These offsets count from behind the 4-byte magic, which is why the payload sizes add 4: the
// battlefields end at 96,195 and the scenario payload without title and faces is 96,199 bytes.
constexpr uint32_t SCENARIO_HEADER_END = 128;
constexpr uint32_t SCENARIO_END = SCENARIO_HEADER_END + CScenarioImage::SIZE;
constexpr uint32_t BATTLE_FIELDS_END = SCENARIO_END + SCENARIO_BATTLE_FIELD_COUNT * sizeof(SBattleFieldData);
constexpr uint32_t SCENARIO_BASE_PAYLOAD = 4 + BATTLE_FIELDS_END;
constexpr uint32_t GAME_BASE_PAYLOAD = 4 + 128 + CGameStateImage::SIZE;
constexpr uint32_t OLD_GENERALS = 1000;
// Stops the build when a changed record size would shift the stored layout.
static_assert(SCENARIO_BASE_PAYLOAD == 96199 && GAME_BASE_PAYLOAD == 139216);

// The faces of a scenario or game loaded for play become the custom faces the face pictures are read from
// (the working data's blocks); those of the last one go, blocks past the loaded ones are left unused.
void UseCustomFacesForPlay(const std::vector<SFaceBlock>& faces) {
    CEditWorkingData& working = GetEditWorkingData();
    for (uint32_t i = 0; i < FACE_BLOCK_COUNT; ++i) {
        SFaceBlock* block = working.GetFaceBlock(i);
        if (block == nullptr)
            continue;
        if (i < faces.size())
            *block = faces[i];
        else
            std::memset(block, 0, sizeof(SFaceBlock));
    }
}

// When storing, expected goes out unchanged and the comparison holds; when loading, the value read
// replaces it and a different one fails.
bool TransferMagic(CArchive& a, uint32_t expected) {
    uint32_t magic = expected;
    return a.TransferValue(magic) && magic == expected;
}

// The members go out one by one in this order, yet the payload sizes count sizeof(SFaceBlock) for
// each face. A new member has to be added here as well, or the sizes no longer match.
bool TransferFace(CArchive& a, SFaceBlock& face) {
    a.TransferValue(face.faceNumber);
    a.TransferValue(face.used);
    a.TransferBytes(face.reserved, sizeof(face.reserved));
    return a.TransferBytes(face.pixels, sizeof(face.pixels));
}

bool TransferFaces(CArchive& a, std::vector<SFaceBlock>& faces, uint32_t count) {
    // Tested before the resize, so a count from a file cannot ask for more than 1,000 blocks. When
    // storing, the vector must already hold count faces, which FillSaveHeader sees to by taking
    // the count from it.
    if (count > FACE_BLOCK_COUNT)
        return false;
    if (a.IsLoading())
        faces.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!TransferFace(a, faces[i]))
            return false;
    return true;
}

bool TransferBattleFields(CArchive& a, SBattleFieldData* fields, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!a.TransferBytes(&fields[i], sizeof(SBattleFieldData)))
            return false;
    return true;
}

bool TransferGenerals(CArchive& a, uint8_t* generals, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!SerializePackedGeneral(a, generals + i * PACKED_GENERAL_SIZE))
            return false;
    return true;
}

// A scenario header is taken only with the fixed offsets, a title flag of 0 or 1 and at most 1,000 faces.
bool IsSoundScenarioHeader(const SScenarioSaveHeader& h) {
    // The end of the data moves with the title picture: 96,195 without one, and
    // TITLE_PICTURE_BYTES more with one.
    const uint32_t dataEnd = h.titleFlag != 0 ? BATTLE_FIELDS_END + TITLE_PICTURE_BYTES : BATTLE_FIELDS_END;
    return h.headerEnd == SCENARIO_HEADER_END && h.scenarioEnd == SCENARIO_END &&
           h.battleFieldsEnd == BATTLE_FIELDS_END && h.titleFlag <= 1 && h.dataEnd == dataEnd &&
           h.faceCount <= FACE_BLOCK_COUNT;
}

// One walk serves both directions, so the order of the calls is the stored format: header, image,
// battlefields, title if flagged, faces. When storing, the header must have been filled already,
// because its title flag and face count steer the walk.
bool SerializeScenario(CArchive& a, SScenarioSaveData& data, uint32_t payloadSize) {
    SScenarioSaveHeader& h = data.header;
    a.TransferValue(h.userId);
    a.TransferValue(h.headerEnd);
    a.TransferValue(h.scenarioEnd);
    a.TransferValue(h.battleFieldsEnd);
    a.TransferValue(h.dataEnd);
    a.TransferValue(h.faceCount);
    a.TransferValue(h.titleFlag);
    if (!a.TransferBytes(h.reserved, sizeof(h.reserved)))
        return false;
    // The face count drives the walk over the face blocks: a count above the blocks, or a payload whose size
    // differs from what the header says, is refused before anything else is read.
    if (a.IsLoading() && (!IsSoundScenarioHeader(h) || ScenarioPayloadSize(h) != payloadSize))
        return false;
    if (data.image.Serialize(a) == 0 || !TransferBattleFields(a, data.battleFields, SCENARIO_BATTLE_FIELD_COUNT))
        return false;
    if (h.titleFlag != 0) {
        // Sized before the transfer, which writes straight into the vector. When storing nothing
        // is resized, and a title whose length does not fit the flag fails the test below.
        if (a.IsLoading())
            data.title.assign(TITLE_PICTURE_BYTES, 0);
        if (data.title.size() != TITLE_PICTURE_BYTES || !a.TransferBytes(data.title.data(), TITLE_PICTURE_BYTES))
            return false;
    } else if (a.IsLoading()) {
        // A scenario without a title must not keep a picture the target held before.
        data.title.clear();
    }
    return TransferFaces(a, data.faces, h.faceCount);
}

bool SerializeGame(CArchive& a, SGameSaveData& data, uint32_t payloadSize) {
    SGameSaveHeader& h = data.header;
    a.TransferValue(h.faceCount);
    a.TransferValue(h.flag);
    if (!a.TransferBytes(h.reserved, sizeof(h.reserved)))
        return false;
    // The count is bounded first, and then the payload size must fit it exactly, so the face loop
    // cannot run past the data.
    if (a.IsLoading() && (h.faceCount > FACE_BLOCK_COUNT || GamePayloadSize(h) != payloadSize))
        return false;
    return data.image.Serialize(a) != 0 && TransferFaces(a, data.faces, h.faceCount);
}

}  // namespace

uint32_t ScenarioPayloadSize(const SScenarioSaveHeader& header) {
    return SCENARIO_BASE_PAYLOAD + (header.titleFlag != 0 ? TITLE_PICTURE_BYTES : 0) +
           static_cast<uint32_t>(header.faceCount) * sizeof(SFaceBlock);
}

uint32_t GamePayloadSize(const SGameSaveHeader& header) {
    return GAME_BASE_PAYLOAD + static_cast<uint32_t>(header.faceCount) * sizeof(SFaceBlock);
}

CSaveDataManager::CSaveDataManager(SOptionData& options, CRegisteredGeneralStore& store)
    : m_options(options), m_store(store) {
    Reset();
}

CSaveDataManager::~CSaveDataManager() = default;

// Replaces the scenario and the game as whole objects, so pointers into the old ones end here. The
// options, the store and the running game are left alone.
void CSaveDataManager::Reset() {
    m_scenario = std::make_unique<SScenarioSaveData>();
    m_game = std::make_unique<SGameSaveData>();
    m_game->image.formatWord[0] = 1;
    for (uint32_t i = 0; i < GAME_SLOT_COUNT; ++i) {
        m_slotHeaders[i] = SSaveSlotHeader{};
        m_slotHeaders[i].slot = 255;
    }
    m_fileName.clear();
    m_loadedGameName.clear();
    m_slotNumber = 0;
    m_scenarioList = nullptr;
    m_scenarioListCount = nullptr;
}

void CSaveDataManager::FillScenarioSummary(SScenarioSummary& out) const {
    // A list entry does the reading of the image, so the summary shows what the scenario list
    // derives from the same image.
    SScenarioListEntry entry;
    entry.SetFromImage(m_scenario->image);
    out.firstYear = entry.firstYear;
    std::memcpy(out.name, entry.name, sizeof(out.name));
    std::memcpy(out.countries, entry.countries, sizeof(out.countries));
    out.setting = static_cast<uint8_t>(entry.setting);
}

void CSaveDataManager::ClearHeaders() {
    m_scenario->header = SScenarioSaveHeader{};
    m_game->header = SGameSaveHeader{};
}

// Has to come before FillSaveHeader, which counts the faces and looks at the title that packing
// may have replaced. Kinds without a step here are stored from the data as it stands and give
// true.
bool CSaveDataManager::PrepareStore(int32_t kind) {
    if (kind == SAVE_DATA_USER_SCENARIO && EditorModeFlag != 0)
        return PrepareEditorScenarioStore(*m_scenario, m_store);
    if (kind == SAVE_DATA_GAME_SLOT && m_runningGame != nullptr)
        m_runningGame->PackGame(*m_game);
    return true;
}

uint32_t CSaveDataManager::GetSaveDataPayloadSize(int32_t kind) const {
    switch (kind) {
    case SAVE_DATA_OPTIONS: return 4 + sizeof(SOptionData);
    // One used flag and 72 packed bytes for each slot: 4 + 9,999 x 73 = 729,931 bytes.
    case SAVE_DATA_REGISTERED_GENERALS: return 4 + REGISTERED_GENERAL_SLOTS * (1 + PACKED_GENERAL_SIZE);
    case SAVE_DATA_CUSTOM_BATTLE_FIELDS: return 4 + CUSTOM_BATTLE_FIELD_SLOTS * sizeof(SBattleFieldData);
    case SAVE_DATA_USER_SCENARIO: {
        const SScenarioSaveHeader& h = m_scenario->header;
        // With no header filled in, the answer is the largest payload: a title picture and all
        // 1,000 faces. The exact size needs FillSaveHeader first.
        if (h.headerEnd == 0 || h.scenarioEnd == 0)
            return SCENARIO_BASE_PAYLOAD + TITLE_PICTURE_BYTES + FACE_BLOCK_COUNT * sizeof(SFaceBlock);
        return ScenarioPayloadSize(h);
    }
    case SAVE_DATA_GAME_SLOT:
        // The flag tells a filled header from an empty one, since a face count of 0 is valid in
        // both.
        if (m_game->header.flag == 0)
            return GAME_BASE_PAYLOAD + FACE_BLOCK_COUNT * sizeof(SFaceBlock);
        return GamePayloadSize(m_game->header);
    case SAVE_DATA_OLD_GENERALS:
        return 4 + OLD_GENERALS * (PACKED_GENERAL_SIZE + sizeof(SFaceBlock) + 1);
    default: return 0;
    }
}

void CSaveDataManager::FillSaveHeader(int32_t kind) {
    if (kind == SAVE_DATA_USER_SCENARIO) {
        SScenarioSaveHeader& h = m_scenario->header;
        // Started afresh so that nothing from an earlier store or load stays in the fields not set
        // below.
        h = SScenarioSaveHeader{};
        h.userId = GetSaverUserId();
        h.headerEnd = SCENARIO_HEADER_END;
        h.scenarioEnd = SCENARIO_END;
        h.battleFieldsEnd = BATTLE_FIELDS_END;
        // A title of another length is left out of the payload by this flag instead of making the
        // store fail.
        h.titleFlag = m_scenario->title.size() == TITLE_PICTURE_BYTES ? 1 : 0;
        h.dataEnd = h.titleFlag != 0 ? BATTLE_FIELDS_END + TITLE_PICTURE_BYTES : BATTLE_FIELDS_END;
        // Faces beyond the 1,000th are not stored. The limit also keeps the count within what a
        // load accepts.
        h.faceCount = static_cast<uint16_t>(std::min<size_t>(m_scenario->faces.size(), FACE_BLOCK_COUNT));
    } else if (kind == SAVE_DATA_GAME_SLOT) {
        m_game->header = SGameSaveHeader{};
        m_game->header.faceCount = static_cast<uint16_t>(std::min<size_t>(m_game->faces.size(), FACE_BLOCK_COUNT));
        // Makes GetSaveDataPayloadSize use the face count instead of answering with the largest
        // size.
        m_game->header.flag = 1;
    }
}

// Expects the size that GetSaveDataPayloadSize gives after FillSaveHeader. The buffer is filled
// front to back and a failure can leave it partly written, so its content counts only when the
// result is true.
bool CSaveDataManager::Store(uint8_t* buffer, uint32_t size, int32_t kind) {
    if (kind < 0 || kind > SAVE_DATA_OLD_GENERALS)
        return false;
    CArchive a;
    if (!a.Open(CArchive::MODE_STORE, size, buffer))
        return false;
    bool ok = TransferMagic(a, kind == SAVE_DATA_REGISTERED_GENERALS ? SAVE_MAGIC_GENERALS : SAVE_MAGIC);
    switch (kind) {
    case SAVE_DATA_OPTIONS: ok = ok && a.TransferBytes(m_options.bytes, sizeof(m_options.bytes)); break;
    case SAVE_DATA_REGISTERED_GENERALS:
        // The flags come before the generals here, whereas the old kind below puts them last,
        // behind the faces. Load has to follow the same two orders.
        ok = ok && a.TransferBytes(m_store.SlotUsedFlags().data(), REGISTERED_GENERAL_SLOTS) &&
             TransferGenerals(a, m_store.PackedGenerals().data(), REGISTERED_GENERAL_SLOTS);
        break;
    case SAVE_DATA_CUSTOM_BATTLE_FIELDS:
        // Goes slot by slot because the store hands out its battlefields singly; the bytes are the
        // same as those of one run over 100 records.
        for (uint32_t i = 0; ok && i < CUSTOM_BATTLE_FIELD_SLOTS; ++i)
            ok = TransferBattleFields(a, m_store.GetCustomBattleField(i), 1);
        break;
    case SAVE_DATA_USER_SCENARIO: ok = ok && SerializeScenario(a, *m_scenario, size); break;
    case SAVE_DATA_GAME_SLOT:
        ok = ok && SerializeGame(a, *m_game, size);
        // Cleared whether or not the store worked, so that this face count and flag are not used
        // for a later size query.
        m_game->header = SGameSaveHeader{};
        break;
    case SAVE_DATA_OLD_GENERALS:
        // Covers the first 1,000 of the 9,999 slots. Face blocks exist for exactly these, so
        // GetFaceBlock gives no null below.
        ok = ok && TransferGenerals(a, m_store.PackedGenerals().data(), OLD_GENERALS);
        for (uint32_t i = 0; ok && i < OLD_GENERALS; ++i)
            ok = TransferFace(a, *m_store.GetFaceBlock(i));
        ok = ok && a.TransferBytes(m_store.SlotUsedFlags().data(), OLD_GENERALS);
        break;
    default: break;
    }
    ok = ok && !a.HasFailed();
    a.Close();
    return ok;
}

// Each kind is read into a local copy first. After a failed read the options, scenario, game and
// old generals keep their current data, while the registered generals and custom battlefields go
// back to their empty state.
bool CSaveDataManager::Load(const uint8_t* buffer, uint32_t size, int32_t kind) {
    if (kind < 0 || kind > SAVE_DATA_OLD_GENERALS)
        return false;
    CArchive a;
    if (!a.Open(CArchive::MODE_LOAD, size, const_cast<uint8_t*>(buffer)))
        return false;
    bool ok = TransferMagic(a, kind == SAVE_DATA_REGISTERED_GENERALS ? SAVE_MAGIC_GENERALS : SAVE_MAGIC);
    switch (kind) {
    case SAVE_DATA_OPTIONS: {
        SOptionData staged{};
        ok = ok && a.TransferBytes(staged.bytes, sizeof(staged.bytes));
        if (ok)
            m_options = staged;
        break;
    }
    case SAVE_DATA_REGISTERED_GENERALS: {
        std::vector<uint8_t> flags(REGISTERED_GENERAL_SLOTS), generals(REGISTERED_GENERAL_SLOTS * PACKED_GENERAL_SIZE);
        ok = ok && a.TransferBytes(flags.data(), REGISTERED_GENERAL_SLOTS) &&
             TransferGenerals(a, generals.data(), REGISTERED_GENERAL_SLOTS);
        if (ok) {
            // Both vectors are replaced together so flags and generals stay in step; the staged
            // ones have the full 9,999 slots that the store's index tests assume.
            m_store.SlotUsedFlags() = std::move(flags);
            m_store.PackedGenerals() = std::move(generals);
        } else {
            m_store.ResetGenerals();
        }
        break;
    }
    case SAVE_DATA_CUSTOM_BATTLE_FIELDS: {
        std::vector<SBattleFieldData> fields(CUSTOM_BATTLE_FIELD_SLOTS);
        ok = ok && TransferBattleFields(a, fields.data(), CUSTOM_BATTLE_FIELD_SLOTS);
        if (ok)
            for (uint32_t i = 0; i < CUSTOM_BATTLE_FIELD_SLOTS; ++i)
                m_store.SetCustomBattleField(i, fields[i]);
        else
            m_store.ResetBattleFields();
        break;
    }
    case SAVE_DATA_USER_SCENARIO: {
        auto staged = std::make_unique<SScenarioSaveData>();
        ok = ok && SerializeScenario(a, *staged, size);
        // The editor or the running game may still refuse a scenario that was read without error;
        // the staged copy is then dropped and m_scenario stays. With neither there, the scenario
        // is just kept.
        if (ok && EditorModeFlag != 0)
            ok = TakeLoadedScenarioIntoEditor(*staged) == EImageFault::None;
        else if (ok && m_runningGame != nullptr)
            ok = m_runningGame->TakeScenario(*staged);
        // Comes after the running game has accepted, so a refused scenario leaves the current face
        // pictures in place, and before the move below, which empties staged.
        if (ok && EditorModeFlag == 0)
            UseCustomFacesForPlay(staged->faces);
        if (ok)
            m_scenario = std::move(staged);
        break;
    }
    case SAVE_DATA_GAME_SLOT: {
        auto staged = std::make_unique<SGameSaveData>();
        ok = ok && SerializeGame(a, *staged, size);
        // Asked before the faces and m_game are touched, so a refused game changes neither of
        // them.
        if (ok && m_runningGame != nullptr)
            ok = m_runningGame->TakeGame(*staged);
        if (ok)
            UseCustomFacesForPlay(staged->faces);
        if (ok)
            m_game = std::move(staged);
        break;
    }
    case SAVE_DATA_OLD_GENERALS: {
        // Staged in full because the used flags stand last in the payload: a cut-off file is
        // noticed only after the generals and faces have been read.
        std::vector<uint8_t> generals(OLD_GENERALS * PACKED_GENERAL_SIZE), flags(OLD_GENERALS);
        std::vector<SFaceBlock> faces(OLD_GENERALS);
        ok = ok && TransferGenerals(a, generals.data(), OLD_GENERALS);
        for (uint32_t i = 0; ok && i < OLD_GENERALS; ++i)
            ok = TransferFace(a, faces[i]);
        ok = ok && a.TransferBytes(flags.data(), OLD_GENERALS);
        if (ok) {
            // Copied over the front of the larger arrays rather than moved in, so slots 1,000 to
            // 9,998 keep their generals and flags and the vectors keep their length.
            std::memcpy(m_store.PackedGenerals().data(), generals.data(), generals.size());
            std::memcpy(m_store.SlotUsedFlags().data(), flags.data(), flags.size());
            for (uint32_t i = 0; i < OLD_GENERALS; ++i)
                *m_store.GetFaceBlock(i) = faces[i];
        }
        break;
    }
    default: break;
    }
    ok = ok && !a.HasFailed();
    a.Close();
    return ok;
}
