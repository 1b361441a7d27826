#pragma once
#include "data/PackedRecords.h"
#include "data/SBattleFieldData.h"
#include "data/SFaceBlock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint32_t REGISTERED_GENERAL_SLOTS = 9999;
inline constexpr uint32_t CUSTOM_BATTLE_FIELD_SLOTS = 100;

// Generals the user made apart from any scenario (packed as in scenario images), the user's 100 custom
// battlefields, the face blocks of the older registered-general data, and what the program knows about the
// user face files "Face%04d.dat" in the face folder: file n = 1..9999 belongs to slot n - 1 and to face
// number 9000 + n - 1.
class CRegisteredGeneralStore {
public:
    CRegisteredGeneralStore();

    // Zeroes the generals, battlefields, the four flag arrays and the count.
    void Clear();
    // Empty generals, free custom battlefields numbered 100 + slot, no flags.
    void Reset();
    void ResetGenerals();
    void ResetBattleFields();

    uint8_t* GetGeneralSlot(uint32_t slot);                       // null above 9,998
    void SetGeneralSlot(uint32_t slot, const uint8_t* packed);    // ignored above 9,998
    SBattleFieldData* GetCustomBattleField(uint32_t slot);        // null above 99
    void SetCustomBattleField(uint32_t slot, const SBattleFieldData& field);  // slots 0..99 only
    SFaceBlock* GetFaceBlock(uint32_t i);                         // null from 1,000 on

    bool IsSlotUsed(uint32_t slot) const;
    void SetSlotUsed(uint32_t slot, bool used);
    bool HasFaceFile(uint32_t slot) const;
    bool IsFaceChanged(uint32_t slot) const;
    void SetFaceChanged(uint32_t slot, bool changed);
    bool IsFaceBackedUp(uint32_t slot) const;
    void SetFaceBackedUp(uint32_t slot, bool backedUp);
    void ClearFaceEditFlags();
    void CountUserFaces();
    int32_t GetUserFaceCount() const { return m_userFaceCount; }

    // Lists the face folder and marks the slots whose file is named exactly "Face%04d.dat" (1..9999).
    void ScanUserFaceFiles();
    // Reads face file slot + 1 into the block's picture (the block's number becomes the slot, its flag 1).
    // False when the file cannot be read or is not one face picture; the block is then unchanged.
    bool ReadUserFace(uint32_t slot, SFaceBlock& block);
    // Writes the block's picture as face file slot + 1. A file that was there before the face editor first
    // changed it is copied into the backup folder once. The flags and the count change only when the file
    // was written; false when the backup or the write failed (the old file is then left whole).
    bool StoreUserFace(uint32_t slot, const SFaceBlock& block);
    // Writes the picture as the first face file number that does not exist yet and returns its face number
    // 9000 + number - 1; 40,000 when no pixels are given, every number is taken or the write fails. The
    // flags are left to the next scan.
    uint16_t AddUserFaceFromPixels(const uint8_t* pixels);

    // The packed payloads of data kinds 1 and 2 read or write these directly.
    std::vector<uint8_t>& PackedGenerals() { return m_generals; }
    std::vector<uint8_t>& SlotUsedFlags() { return m_slotUsed; }

private:
    std::vector<uint8_t> m_generals;          // 9,999 x 72
    std::vector<SBattleFieldData> m_battleFields;
    std::vector<SFaceBlock> m_faceBlocks;
    std::vector<uint8_t> m_faceFilePresent;
    std::vector<uint8_t> m_faceChanged;
    std::vector<uint8_t> m_faceBackedUp;
    int32_t m_userFaceCount = 0;
    std::vector<uint8_t> m_slotUsed;
};

CRegisteredGeneralStore& GetRegisteredGeneralStore();
// StoreUserFace on the store.
bool WriteUserFaceFile(uint32_t slot, const SFaceBlock& block);

// The name of face file number 1..9999, "Face%04d.dat".
std::string UserFaceFileName(uint32_t number);
// The file number 1..9999 that a name stands for when it is exactly "Face%04d.dat"; 0 otherwise.
uint32_t ParseUserFaceFileName(std::string_view name);
