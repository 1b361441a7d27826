#pragma once
#include "data/SSaveSlotHeader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

// A save file: the 256-byte header, a 4-byte scramble block (word sum, key) and the scrambled payload.
inline constexpr uint32_t SAVE_FILE_HEADER_SIZE = 256;
inline constexpr uint32_t SAVE_FILE_PREFIX_SIZE = 260;

// What a user scenario file shows in the scenario list without being loaded (88 bytes).
struct SScenarioSummary {
    uint32_t reserved;       // 0xFFFFFFFF
    uint16_t firstYear;      // 0xFFFF when none
    char name[33];
    uint8_t countries[41];   // owner colour per country, 255 for none
    uint8_t setting;         // 255 when none
    uint8_t reserved2[7];
};

struct SSaveFileHeader {
    uint32_t fileSize;       // payload + 260
    uint32_t zero;           // a read requires 0
    uint64_t saveTime;       // UTC, 100 ns since 1601
    SScenarioSummary summary;
    SSaveSlotHeader slot;    // game slots only; slot byte 255 otherwise
    uint8_t pad[2];
    uint64_t userId;
    uint8_t reserved[40];

    // The initial values: zeros, summary and slot header empty (255 markers).
    void Init();
    // Moves the header through an archive field by field (256 bytes); false when the archive failed.
    bool Serialize(CArchive& archive);
};

// The saver's user id that save headers carry (only stored, never compared): stands in for the signed-in
// user's 64-bit id, stable for the user of this machine.
uint64_t GetSaverUserId();

// The 16-bit sum of the whole little-endian words; an odd trailing byte is left out.
uint16_t ComputeWordSum16(const uint8_t* data, size_t size);
// XORs the payload with the file-layer key streams; applying it twice restores the bytes.
void ApplyFileScramble(uint8_t* data, size_t size, uint16_t key);

// The whole file for a payload: header (file size filled in), sum and key, scrambled payload.
std::vector<uint8_t> BuildSaveFile(SSaveFileHeader header, const uint8_t* payload, uint32_t size, uint16_t key);

enum class ESaveFileFault {
    NONE,
    TOO_SHORT,      // shorter than the header and the kind's smallest payload
    TOO_LARGE,      // larger than the kind's capacity
    SIZE_FIELD,     // the header's size field differs from the file's size
    NONZERO_WORD,   // the word at offset 4 is not 0
    BAD_SUM,        // the payload's word sum differs from the stored one
    WRONG_SLOT,     // a game slot file that names another slot
    // Beyond the file's own checks, for what a job reports:
    CANNOT_READ,    // the file is missing or cannot be read
    BAD_CONTENTS,   // the file is sound but the data inside it is refused
    CANNOT_WRITE,   // the file could not be written (the old one is left whole)
    FACE_UNREADABLE,  // a user face the data uses could not be read: nothing was written
};
// A message for the user.
const char* DescribeSaveFileFault(ESaveFileFault fault);

// Checks a whole file and unscrambles its payload into payload. minPayload and maxPayload bound the payload
// size (equal for fixed-size kinds); expectedSlot >= 0 requires that slot byte. On a fault the outputs are
// left unchanged.
ESaveFileFault ParseSaveFile(const uint8_t* file, size_t fileSize, uint32_t minPayload, uint32_t maxPayload,
                             int expectedSlot, SSaveFileHeader& header, std::vector<uint8_t>& payload);
// Only the header checks (size field against the file size, zero word); for listings.
bool ReadSaveFileHeader(const uint8_t* file, size_t fileSize, uint64_t actualFileSize, SSaveFileHeader& header);

// The copy a save keeps of the file it replaces: "<name>_prev" (never "_old", the name of the copy kept of
// the registered generals before their conversion).
inline constexpr std::string_view SAVE_BACKUP_SUFFIX = "_prev";

// Writes a save file so that it cannot be lost: an existing file is first kept as "<name>_prev", then the
// new bytes replace it atomically (temporary file, flushed, renamed). False when anything fails; the old file
// is then left whole. The folder is left unsynced: the caller syncs it (SyncDocumentFolder) to make the
// rename durable.
bool WriteSaveFile(const std::filesystem::path& folder, std::string_view name, const std::vector<uint8_t>& bytes);
