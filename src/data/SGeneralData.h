#pragma once
#include <cstdint>

// One general. Links to other generals are pointers within the same table copy; the packed forms of the
// scenario and game-state images carry record numbers instead.
struct SGeneralData {
    uint16_t faceId;             // face number (also the person); 0xFFFF in an emptied record
    SGeneralData* next;          // next general of the list he is linked in, null at the end
    uint8_t flags;               // EGeneralFlag bits
    uint8_t busy;                // low nibble: months tied up; high nibble: months turned by discord
    uint8_t intellect;
    uint8_t power;
    uint8_t charm;
    uint8_t duty;
    uint8_t virtue;
    uint8_t ambition;
    uint8_t influence;           // influence he serves, 255 none
    uint8_t loyalty;             // 0..100
    uint8_t serviceYears;
    uint8_t sleeperFor;          // influence a sleeper secretly serves, 255 none
    uint8_t savedServiceYears;
    uint8_t compatibility;       // 1..100
    uint16_t family;             // number of the family's head, 0xFFFF none
    uint16_t soldiers;           // 0..10,000
    uint16_t armedSoldiers;      // 0..10,000
    uint8_t training;            // 0..100
    uint8_t movePoints;          // hex-map movement points during a battle
    uint8_t hexPosition;         // column << 4 | row on the battle map, 255 off the map
    uint16_t birthYear;          // 0 once dead
    uint8_t lifespan;
    uint16_t reservedWord;
    uint8_t reservedByte;
    uint8_t status;              // EGeneralRecordStatus
    uint16_t appearYear;         // year a not-yet-present general enters, 0xFFFF never
    uint16_t appearWith;         // relative he enters beside, 0xFFFF none
    uint8_t country;             // where he is, 255 none
    uint8_t exFlag1;
    uint8_t exFlag2;
    uint8_t exFlag3;
    char name[13];               // Shift-JIS, zero-terminated
    char reading[18];            // half-width reading, zero-terminated
    uint8_t personalByte;
};

enum EGeneralFlag : uint8_t {
    GENERAL_FLAG_ACTED = 0x01,
    GENERAL_FLAG_SLEEPER = 0x02,
    GENERAL_FLAG_SLEEPER_CONTACTED = 0x04,
    GENERAL_FLAG_STIRRED = 0x08,
    GENERAL_FLAG_DOOMED = 0x10,
    GENERAL_FLAG_EXPOSED_SLEEPER = 0x20,
    GENERAL_FLAG_SAFE_CONDUCT = 0x40,
    GENERAL_FLAG_ASSAULT = 0x80,
};

// The record's own status byte (the derived post is EGeneralPost).
enum EGeneralRecordStatus : uint8_t {
    GENERAL_STATUS_SERVING = 0,
    GENERAL_STATUS_FREE = 1,
    GENERAL_STATUS_HIDDEN = 2,
    GENERAL_STATUS_DEAD = 3,
    GENERAL_STATUS_PENDING = 4,
};

inline constexpr uint16_t NO_FACE = 0xFFFF;
inline constexpr uint16_t NO_GENERAL = 0xFFFF;

// An emptied slot: no face and no name. Every count of generals skips such records.
inline bool IsGeneralEmpty(const SGeneralData& general) {
    return general.faceId == NO_FACE && general.name[0] == '\0';
}

// Which source a face number draws its picture from.
enum class EFaceKind : uint8_t {
    Catalogue,  // 0..7999, the built-in face catalogue
    Custom,     // 8000..8999, a face block carried inside the scenario
    User,       // 9000..18998, a user face file
    Content,    // 19000..39999, further catalogue rows
    Invalid,    // 18999 and 40000 upward
    None,       // 0xFFFF
};

inline constexpr EFaceKind ClassifyFaceId(uint16_t faceId) {
    if (faceId == NO_FACE)
        return EFaceKind::None;
    if (faceId < 8000)
        return EFaceKind::Catalogue;
    if (faceId < 9000)
        return EFaceKind::Custom;
    if (faceId <= 18998)
        return EFaceKind::User;
    if (faceId >= 19000 && faceId < 40000)
        return EFaceKind::Content;
    return EFaceKind::Invalid;
}
