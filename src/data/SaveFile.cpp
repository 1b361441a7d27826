/*
 * Builds, checks and writes save files. On the way out the header goes through a CArchive, the
 * payload is summed, then scrambled, and the finished bytes replace the old file after a backup.
 * On the way in the same steps run backwards, and the caller's outputs are assigned only after the
 * last check. Both directions share one Serialize, so the two layouts cannot drift apart.
 */
#include "data/SaveFile.h"

#include "data/CArchive.h"
#include "data/UserDocuments.h"

#include <cstring>

#include <unistd.h>

uint64_t GetSaverUserId() { return static_cast<uint64_t>(::getuid()); }

void SSaveFileHeader::Init() {
    // The zeros also clear the padding and reserved bytes that go to the file; only the fields
    // whose empty marker is not 0 are set afterwards.
    std::memset(this, 0, sizeof(*this));
    summary.reserved = 0xFFFFFFFFu;
    summary.firstYear = 0xFFFF;
    std::memset(summary.countries, 255, sizeof(summary.countries));
    summary.setting = 255;
    slot.slot = 255;
}

bool SSaveFileHeader::Serialize(CArchive& a) {
    // The order of these calls is the file layout: 16 bytes of sizes and time, 88 of summary, 102
    // of slot header, 2 of padding, 8 of user id and 40 reserved make 256. A field moved or
    // resized here makes existing files unreadable.
    a.TransferValue(fileSize);
    a.TransferValue(zero);
    a.TransferValue(saveTime);
    a.TransferValue(summary.reserved);
    a.TransferValue(summary.firstYear);
    a.TransferBytes(summary.name, sizeof(summary.name));
    a.TransferBytes(summary.countries, sizeof(summary.countries));
    a.TransferValue(summary.setting);
    a.TransferBytes(summary.reserved2, sizeof(summary.reserved2));
    a.TransferValue(slot.slot);
    a.TransferBytes(slot.comment, sizeof(slot.comment));
    a.TransferBytes(slot.date, sizeof(slot.date));
    a.TransferBytes(slot.rulerName, sizeof(slot.rulerName));
    a.TransferBytes(slot.savedTime, sizeof(slot.savedTime));
    a.TransferBytes(pad, sizeof(pad));
    a.TransferValue(userId);
    return a.TransferBytes(reserved, sizeof(reserved)) && !a.HasFailed();
}

uint16_t ComputeWordSum16(const uint8_t* data, size_t size) {
    // The sum may wrap at 32 bits without harm, since only the low 16 are kept: the words 0xFFFF
    // and 0x0002 give 0x10001, returned as 1.
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<uint32_t>(data[i]) | static_cast<uint32_t>(data[i + 1]) << 8;
    return static_cast<uint16_t>(sum);
}

void ApplyFileScramble(uint8_t* data, size_t size, uint16_t key) {
    // Words: v = C - M * v (mod 2^32); trailing bytes: b = b * 5 + 3 (mod 256). The start values are not used.
    constexpr uint32_t WORD_ADD = 0x2F6B1D35u, WORD_MUL = 0x41C64E6Du;
    uint32_t v = key;
    const size_t words = size / 4;
    // Each value is stepped before its use and applied low byte first, so the result does not
    // depend on the machine's byte order. With 10 bytes, two words are covered here and bytes 8
    // and 9 below.
    for (size_t i = 0; i < words; ++i) {
        v = WORD_ADD - WORD_MUL * v;
        for (int b = 0; b < 4; ++b)
            data[i * 4 + b] ^= static_cast<uint8_t>(v >> (8 * b));
    }
    // The trailing bytes start afresh from the key's low byte, not from the last word: key 1 gives
    // 8, then 43.
    uint8_t s = static_cast<uint8_t>(key);
    for (size_t i = words * 4; i < size; ++i) {
        s = static_cast<uint8_t>(s * 5 + 3);
        data[i] ^= s;
    }
}

std::vector<uint8_t> BuildSaveFile(SSaveFileHeader header, const uint8_t* payload, uint32_t size, uint16_t key) {
    std::vector<uint8_t> file(static_cast<size_t>(size) + SAVE_FILE_PREFIX_SIZE);
    // The header is a by-value copy, so the caller's own is not changed. A payload of 100 bytes
    // gives a size field of 360.
    header.fileSize = size + SAVE_FILE_PREFIX_SIZE;
    header.zero = 0;
    CArchive archive;
    archive.Open(CArchive::MODE_STORE, SAVE_FILE_HEADER_SIZE, file.data());
    header.Serialize(archive);
    archive.Close();
    // Summed before scrambling, because ParseSaveFile compares the sum after unscrambling.
    const uint16_t sum = ComputeWordSum16(payload, size);
    file[256] = static_cast<uint8_t>(sum);
    file[257] = static_cast<uint8_t>(sum >> 8);
    file[258] = static_cast<uint8_t>(key);
    file[259] = static_cast<uint8_t>(key >> 8);
    if (size != 0)
        std::memcpy(file.data() + SAVE_FILE_PREFIX_SIZE, payload, size);
    ApplyFileScramble(file.data() + SAVE_FILE_PREFIX_SIZE, size, key);
    return file;
}

const char* DescribeSaveFileFault(ESaveFileFault fault) {
    // Without a default case a compiler can warn of a fault that has no message; the last return
    // serves values outside the enum.
    switch (fault) {
    case ESaveFileFault::NONE: return "The save data is sound.";
    case ESaveFileFault::TOO_SHORT: return "The save data is too short: the file is damaged.";
    case ESaveFileFault::TOO_LARGE: return "The save data is too large: the file is damaged.";
    case ESaveFileFault::SIZE_FIELD: return "The save data's size does not match its header: the file is damaged.";
    case ESaveFileFault::NONZERO_WORD: return "The save data's header is not valid: the file is damaged.";
    case ESaveFileFault::BAD_SUM: return "The save data failed its check sum: the file is damaged.";
    case ESaveFileFault::WRONG_SLOT: return "The save data belongs to another slot.";
    case ESaveFileFault::CANNOT_READ: return "The save data cannot be found or read.";
    case ESaveFileFault::BAD_CONTENTS: return "The save data's contents are damaged and cannot be loaded.";
    case ESaveFileFault::CANNOT_WRITE: return "The save data could not be written; the previous save is kept.";
    case ESaveFileFault::FACE_UNREADABLE:
        return "A face file the scenario uses could not be read; the scenario was not saved.";
    }
    return "The save data cannot be read.";
}

bool ReadSaveFileHeader(const uint8_t* file, size_t fileSize, uint64_t actualFileSize, SSaveFileHeader& header) {
    // fileSize is the number of bytes at hand and actualFileSize the size of the whole file, so a
    // listing needs to read only the first 256 bytes.
    if (fileSize < SAVE_FILE_HEADER_SIZE)
        return false;
    SSaveFileHeader read{};
    CArchive archive;
    archive.Open(CArchive::MODE_LOAD, SAVE_FILE_HEADER_SIZE, const_cast<uint8_t*>(file));
    const bool ok = read.Serialize(archive);
    archive.Close();
    if (!ok || read.fileSize != actualFileSize || read.zero != 0)
        return false;
    header = read;
    return true;
}

ESaveFileFault ParseSaveFile(const uint8_t* file, size_t fileSize, uint32_t minPayload, uint32_t maxPayload,
                             int expectedSlot, SSaveFileHeader& header, std::vector<uint8_t>& payload) {
    // This test comes first: it keeps the subtraction below from wrapping and the reads of the
    // header and of bytes 256..259 inside the buffer.
    if (fileSize < static_cast<size_t>(SAVE_FILE_PREFIX_SIZE) + minPayload)
        return ESaveFileFault::TOO_SHORT;
    const size_t size = fileSize - SAVE_FILE_PREFIX_SIZE;
    if (size > maxPayload)
        return ESaveFileFault::TOO_LARGE;
    SSaveFileHeader read{};
    CArchive archive;
    archive.Open(CArchive::MODE_LOAD, SAVE_FILE_HEADER_SIZE, const_cast<uint8_t*>(file));
    read.Serialize(archive);
    archive.Close();
    if (read.fileSize != fileSize)
        return ESaveFileFault::SIZE_FIELD;
    if (read.zero != 0)
        return ESaveFileFault::NONZERO_WORD;
    if (expectedSlot >= 0 && read.slot.slot != expectedSlot)
        return ESaveFileFault::WRONG_SLOT;
    const uint16_t sum = static_cast<uint16_t>(file[256] | file[257] << 8);
    const uint16_t key = static_cast<uint16_t>(file[258] | file[259] << 8);
    // Unscrambled in a copy, so the input stays as it was and a bad sum leaves payload untouched.
    std::vector<uint8_t> plain(file + SAVE_FILE_PREFIX_SIZE, file + fileSize);
    ApplyFileScramble(plain.data(), plain.size(), key);
    if (ComputeWordSum16(plain.data(), plain.size()) != sum)
        return ESaveFileFault::BAD_SUM;
    header = read;
    payload = std::move(plain);
    return ESaveFileFault::NONE;
}

bool WriteSaveFile(const std::filesystem::path& folder, std::string_view name, const std::vector<uint8_t>& bytes) {
    if (!IsPlainFileName(name))
        return false;
    // A failed backup ends the save before the old file is touched; a first save has nothing to
    // keep.
    if (DocumentFileExists(folder, name, nullptr) &&
        !KeepDocumentFileAs(folder, name, std::string(name).append(SAVE_BACKUP_SUFFIX)))
        return false;
    return WriteDocumentFileLeavingFolderUnsynced(folder, name, bytes.data(), bytes.size());
}
