/*
 * Maps the face numbers used by the generals to consecutive block numbers. Build fills two tables
 * indexed by old face number, one for user and one for custom faces, with one shared counter;
 * Apply and FindBlockSource read them. Apply must run only once per Build, since it replaces the
 * old numbers by which the tables are indexed.
 */
#include "data/CFaceRenumbering.h"

#include <algorithm>

namespace {

constexpr uint16_t FIRST_CUSTOM_FACE = 8000;
constexpr uint16_t FIRST_USER_FACE = 9000;

}  // namespace

uint16_t CFaceRenumbering::NewNumberOf(uint16_t faceId) const {
    switch (ClassifyFaceId(faceId)) {
    case EFaceKind::Custom:
        return m_customFaces[faceId - FIRST_CUSTOM_FACE];
    case EFaceKind::User:
        return m_userFaces[faceId - FIRST_USER_FACE];
    default:
        return NONE;
    }
}

uint32_t CFaceRenumbering::Build(const SGameRecordTables& tables) {
    std::fill(m_userFaces.begin(), m_userFaces.end(), NONE);
    std::fill(m_customFaces.begin(), m_customFaces.end(), NONE);
    m_count = 0;
    for (const SGeneralData& general : tables.generals) {
        uint16_t* entry = nullptr;
        switch (ClassifyFaceId(general.faceId)) {
        case EFaceKind::Custom:
            entry = &m_customFaces[general.faceId - FIRST_CUSTOM_FACE];
            break;
        case EFaceKind::User:
            entry = &m_userFaces[general.faceId - FIRST_USER_FACE];
            break;
        default:
            continue;
        }
        // Generals with the same face share its number: faces 9004, 8002, 9004 give 0, 1, 0 and a
        // count of 2.
        if (*entry == NONE)
            *entry = static_cast<uint16_t>(m_count++);
    }
    return m_count;
}

void CFaceRenumbering::Apply(SGameRecordTables& tables) const {
    for (SGeneralData& general : tables.generals) {
        const uint16_t number = NewNumberOf(general.faceId);
        if (number == NONE)
            continue;
        // Number 999 gives 8999; 1000 would give 9000, a user face, so it becomes none.
        general.faceId = number < CUSTOM_SLOTS ? static_cast<uint16_t>(FIRST_CUSTOM_FACE + number) : NO_FACE;
    }
}

// The block must be below Count(): 0xFFFF would match the first unused slot.
CFaceRenumbering::ESource CFaceRenumbering::FindBlockSource(uint32_t block, uint32_t& slot) const {
    for (uint32_t i = 0; i < USER_SLOTS; ++i)
        if (m_userFaces[i] == block) {
            slot = i;
            return ESource::UserFace;
        }
    for (uint32_t i = 0; i < CUSTOM_SLOTS; ++i)
        if (m_customFaces[i] == block) {
            slot = i;
            return ESource::CustomBlock;
        }
    return ESource::None;
}
