#pragma once
#include "data/GameTables.h"

#include <cstdint>
#include <vector>

// Renumbers the faces a scenario carries when it is stored as a user scenario: every user face (9000..18998)
// and custom face (8000..8999) that the scenario copy's generals use becomes one face block of the file,
// numbered from 0 in the order of first use, and the generals' faces become 8000 + that number.
class CFaceRenumbering {
public:
    static constexpr uint32_t USER_SLOTS = 9999;
    static constexpr uint32_t CUSTOM_SLOTS = 1000;
    static constexpr uint16_t NONE = 0xFFFF;

    enum class ESource : uint8_t { None, UserFace, CustomBlock };

    // Gives each face the next new number on first use; returns the number of face blocks to store.
    uint32_t Build(const SGameRecordTables& tables);
    // Sets every renumbered face to 8000 + its new number, or to none when that number is 1,000 or more.
    void Apply(SGameRecordTables& tables) const;
    // Where stored block `block` comes from: a user face slot (the face file of slot + 1) or a custom face
    // block of the working copy; slot is set when found.
    ESource FindBlockSource(uint32_t block, uint32_t& slot) const;
    uint32_t Count() const { return m_count; }
    uint16_t NewNumberOf(uint16_t faceId) const;  // NONE for a face that is not renumbered

private:
    std::vector<uint16_t> m_userFaces = std::vector<uint16_t>(USER_SLOTS, NONE);
    std::vector<uint16_t> m_customFaces = std::vector<uint16_t>(CUSTOM_SLOTS, NONE);
    uint32_t m_count = 0;
};
