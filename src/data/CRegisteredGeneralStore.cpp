/*
 * Holds the user's generals, custom battlefields and face blocks in fixed arrays, and keeps flags
 * per face slot beside the picture files on disk. ScanUserFaceFiles rebuilds the presence flags
 * and the count from the folder; ReadUserFace and StoreUserFace then work on single files.
 * StoreUserFace goes by those flags, so a scan has to come first for an existing picture to be
 * backed up, while AddUserFaceFromPixels looks at the disk itself. Slots out of range are answered
 * with null, false or no action.
 */
#include "data/CRegisteredGeneralStore.h"

#include "data/GameTables.h"
#include "data/UserDocuments.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// The packed form of the empty general.
std::vector<uint8_t> PackedEmptyGeneral() {
    // Value-initialised first, so a field not set below is packed as zero.
    SGeneralData general{};
    general.faceId = NO_FACE;
    general.influence = NO_INFLUENCE;
    general.sleeperFor = NO_INFLUENCE;
    general.family = NO_GENERAL;
    general.birthYear = 0xFFFF;
    general.lifespan = 255;
    general.status = GENERAL_STATUS_DEAD;
    general.appearYear = 0xFFFF;
    general.appearWith = NO_GENERAL;
    general.country = NO_COUNTRY;
    std::vector<uint8_t> packed(PACKED_GENERAL_SIZE);
    PackGeneral(general, GetScenarioTables(), packed.data());
    return packed;
}

void ClearBattleField(SBattleFieldData& field) {
    // The map number ties the record to its slot, so it is held aside while the rest is wiped.
    const uint8_t map = field.mapNumber;
    std::memset(&field, 0, sizeof(field));
    field.mapNumber = map;
    field.country = NO_COUNTRY;
}

}  // namespace

std::string UserFaceFileName(uint32_t number) {
    // Twelve characters and the terminator fit because the modulo holds the number to four digits.
    // 10,001 would come out as "Face0001.dat", so callers keep to 1..9999.
    char name[16];
    std::snprintf(name, sizeof(name), "Face%04u.dat", number % 10000);
    return name;
}

uint32_t ParseUserFaceFileName(std::string_view name) {
    // The length is tested first because substr(8) throws on a name shorter than eight characters.
    if (name.size() != 12 || name.substr(0, 4) != "Face" || name.substr(8) != ".dat")
        return 0;
    // The four digits build up in turn: "Face0042.dat" gives 0, 0, 4, 42. "Face0000.dat" ends as 0
    // too and so counts as no face file.
    uint32_t number = 0;
    for (size_t i = 4; i < 8; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + static_cast<uint32_t>(name[i] - '0');
    }
    return number;
}

// The slot tests compare with the same constants, not with the vectors' sizes, so code that
// replaces a vector through PackedGenerals or SlotUsedFlags must put back one of equal length.
CRegisteredGeneralStore::CRegisteredGeneralStore()
    : m_generals(REGISTERED_GENERAL_SLOTS * PACKED_GENERAL_SIZE),
      m_battleFields(CUSTOM_BATTLE_FIELD_SLOTS),
      m_faceBlocks(FACE_BLOCK_COUNT),
      m_faceFilePresent(USER_FACE_SLOTS),
      m_faceChanged(USER_FACE_SLOTS),
      m_faceBackedUp(USER_FACE_SLOTS),
      m_slotUsed(REGISTERED_GENERAL_SLOTS) {
    Clear();
}

// Leaves m_faceBlocks as they are. The generals become plain zero bytes here, not the packed empty
// general that ResetGenerals writes.
void CRegisteredGeneralStore::Clear() {
    std::fill(m_generals.begin(), m_generals.end(), 0);
    // Wiped as raw bytes, so SBattleFieldData has to stay a plain record without members that own
    // memory.
    std::memset(m_battleFields.data(), 0, m_battleFields.size() * sizeof(SBattleFieldData));
    std::fill(m_faceFilePresent.begin(), m_faceFilePresent.end(), 0);
    std::fill(m_faceChanged.begin(), m_faceChanged.end(), 0);
    std::fill(m_faceBackedUp.begin(), m_faceBackedUp.end(), 0);
    std::fill(m_slotUsed.begin(), m_slotUsed.end(), 0);
    m_userFaceCount = 0;
}

void CRegisteredGeneralStore::Reset() {
    ResetBattleFields();
    ResetGenerals();
    std::fill(m_faceFilePresent.begin(), m_faceFilePresent.end(), 0);
    ClearFaceEditFlags();
    m_userFaceCount = 0;
}

void CRegisteredGeneralStore::ResetGenerals() {
    const std::vector<uint8_t> empty = PackedEmptyGeneral();
    for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot)
        std::memcpy(&m_generals[slot * PACKED_GENERAL_SIZE], empty.data(), PACKED_GENERAL_SIZE);
    std::fill(m_slotUsed.begin(), m_slotUsed.end(), 0);
}

void CRegisteredGeneralStore::ResetBattleFields() {
    for (uint32_t slot = 0; slot < CUSTOM_BATTLE_FIELD_SLOTS; ++slot) {
        // Set before the clear, which carries the number over: slot 0 becomes map 100 and slot 99
        // map 199.
        m_battleFields[slot].mapNumber = static_cast<uint8_t>(CUSTOM_MAP_FIRST + slot);
        ClearBattleField(m_battleFields[slot]);
    }
}

// The pointer leads straight into m_generals. It goes stale when a load of the registered generals
// moves a new vector in, so it should not be kept across loads.
uint8_t* CRegisteredGeneralStore::GetGeneralSlot(uint32_t slot) {
    return slot < REGISTERED_GENERAL_SLOTS ? &m_generals[slot * PACKED_GENERAL_SIZE] : nullptr;
}
void CRegisteredGeneralStore::SetGeneralSlot(uint32_t slot, const uint8_t* packed) {
    if (slot < REGISTERED_GENERAL_SLOTS && packed != nullptr)
        std::memcpy(&m_generals[slot * PACKED_GENERAL_SIZE], packed, PACKED_GENERAL_SIZE);
}
SBattleFieldData* CRegisteredGeneralStore::GetCustomBattleField(uint32_t slot) {
    return slot < CUSTOM_BATTLE_FIELD_SLOTS ? &m_battleFields[slot] : nullptr;
}
void CRegisteredGeneralStore::SetCustomBattleField(uint32_t slot, const SBattleFieldData& field) {
    if (slot < CUSTOM_BATTLE_FIELD_SLOTS)
        m_battleFields[slot] = field;
}
SFaceBlock* CRegisteredGeneralStore::GetFaceBlock(uint32_t i) {
    return i < FACE_BLOCK_COUNT ? &m_faceBlocks[i] : nullptr;
}

bool CRegisteredGeneralStore::IsSlotUsed(uint32_t slot) const {
    return slot < REGISTERED_GENERAL_SLOTS && m_slotUsed[slot] != 0;
}
void CRegisteredGeneralStore::SetSlotUsed(uint32_t slot, bool used) {
    if (slot < REGISTERED_GENERAL_SLOTS)
        m_slotUsed[slot] = used ? 1 : 0;
}
bool CRegisteredGeneralStore::HasFaceFile(uint32_t slot) const {
    return slot < USER_FACE_SLOTS && m_faceFilePresent[slot] != 0;
}
bool CRegisteredGeneralStore::IsFaceChanged(uint32_t slot) const {
    return slot < USER_FACE_SLOTS && m_faceChanged[slot] != 0;
}
void CRegisteredGeneralStore::SetFaceChanged(uint32_t slot, bool changed) {
    if (slot < USER_FACE_SLOTS)
        m_faceChanged[slot] = changed ? 1 : 0;
}
bool CRegisteredGeneralStore::IsFaceBackedUp(uint32_t slot) const {
    return slot < USER_FACE_SLOTS && m_faceBackedUp[slot] != 0;
}
void CRegisteredGeneralStore::SetFaceBackedUp(uint32_t slot, bool backedUp) {
    if (slot < USER_FACE_SLOTS)
        m_faceBackedUp[slot] = backedUp ? 1 : 0;
}
void CRegisteredGeneralStore::ClearFaceEditFlags() {
    std::fill(m_faceChanged.begin(), m_faceChanged.end(), 0);
    std::fill(m_faceBackedUp.begin(), m_faceBackedUp.end(), 0);
}
// Recounts from the presence flags alone; the folder is not read again as in ScanUserFaceFiles.
void CRegisteredGeneralStore::CountUserFaces() {
    m_userFaceCount = 0;
    for (uint8_t present : m_faceFilePresent)
        m_userFaceCount += present != 0 ? 1 : 0;
}

void CRegisteredGeneralStore::ScanUserFaceFiles() {
    // Emptied before the folder is looked at, so a missing folder ends as no faces instead of
    // keeping the marks of an earlier scan.
    m_userFaceCount = 0;
    std::fill(m_faceFilePresent.begin(), m_faceFilePresent.end(), 0);
    ClearFaceEditFlags();
    const std::filesystem::path folder = GetFaceFolderPath(false);
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return;
    // With the error_code forms a folder that cannot be listed does not throw. An error ends the
    // walk, and the files found up to then stay marked.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const uint32_t number = ParseUserFaceFileName(it->path().filename().string());
        // Number 0 has to go before the index is formed, since number - 1 would wrap round. The
        // second test keeps the count equal to the number of marked slots.
        if (number == 0 || m_faceFilePresent[number - 1] != 0)
            continue;
        m_faceFilePresent[number - 1] = 1;
        ++m_userFaceCount;
    }
}

bool CRegisteredGeneralStore::ReadUserFace(uint32_t slot, SFaceBlock& block) {
    if (slot >= USER_FACE_SLOTS)
        return false;
    std::vector<uint8_t> bytes;
    // Read into a buffer of its own, so that a failed or short read never reaches the block.
    if (!ReadDocumentFile(GetFaceFolderPath(false), UserFaceFileName(slot + 1), bytes, FACE_PIXEL_BYTES) ||
        bytes.size() != FACE_PIXEL_BYTES)
        return false;
    std::memcpy(block.pixels, bytes.data(), FACE_PIXEL_BYTES);
    // The slot itself is stored, not the face number: file 42 gives 41 here, not 9041.
    block.faceNumber = static_cast<uint16_t>(slot);
    block.used = 1;
    return true;
}

bool CRegisteredGeneralStore::StoreUserFace(uint32_t slot, const SFaceBlock& block) {
    if (slot >= USER_FACE_SLOTS)
        return false;
    const std::string name = UserFaceFileName(slot + 1);
    const std::filesystem::path folder = GetFaceFolderPath(false);
    const bool hadFile = HasFaceFile(slot);
    // A face first created by this method is marked as changed and so is not taken for an
    // original; one already backed up needs no second copy.
    if (hadFile && !IsFaceChanged(slot) && !IsFaceBackedUp(slot)) {
        // The user's original face is kept before it is first overwritten; without that copy the old face
        // is not replaced. A backup already in the folder (one an earlier visit could not put back) is the
        // older face and is never overwritten.
        std::error_code error;
        if (!std::filesystem::exists(GetFaceFolderPath(true) / name, error)) {
            std::vector<uint8_t> old;
            if (!ReadDocumentFile(folder, name, old, FACE_PIXEL_BYTES) ||
                !WriteDocumentFile(GetFaceFolderPath(true), name, old.data(), old.size()))
                return false;
        }
        SetFaceBackedUp(slot, true);
    }
    if (!WriteDocumentFile(folder, name, block.pixels, FACE_PIXEL_BYTES))
        return false;
    // Only a new file changes the presence flag and the count. Its changed mark is what keeps the
    // next store from backing it up.
    if (!hadFile) {
        m_faceFilePresent[slot] = 1;
        SetFaceChanged(slot, true);
        if (m_userFaceCount < static_cast<int32_t>(USER_FACE_SLOTS))
            ++m_userFaceCount;
    }
    return true;
}

uint16_t CRegisteredGeneralStore::AddUserFaceFromPixels(const uint8_t* pixels) {
    if (pixels == nullptr)
        return FACE_COUNT;
    const std::filesystem::path folder = GetFaceFolderPath(false);
    if (folder.empty())
        return FACE_COUNT;
    // Takes the lowest free number. symlink_status does not follow links, so a link whose target
    // is gone still counts as taken.
    for (uint32_t number = 1; number <= USER_FACE_SLOTS; ++number) {
        const std::string name = UserFaceFileName(number);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, error)))
            continue;
        if (!WriteDocumentFile(folder, name, pixels, FACE_PIXEL_BYTES))
            return FACE_COUNT;
        // File 1 becomes face 9000 and file 9999 face 18,998, which stays clear of the 40,000
        // returned on failure.
        return static_cast<uint16_t>(USER_FACE_FIRST + number - 1);
    }
    return FACE_COUNT;
}

CRegisteredGeneralStore& GetRegisteredGeneralStore() {
    // Built at the first call; later calls get the same object.
    static CRegisteredGeneralStore store;
    return store;
}

bool WriteUserFaceFile(uint32_t slot, const SFaceBlock& block) { return GetRegisteredGeneralStore().StoreUserFace(slot, block); }
