/*
 * Binds sound banks to the slots of a library player and keeps their blobs alive while bound. A
 * slot's bank reads directly from the two blobs, so the player must let go of the bank before the
 * slot does, and the slot before the blobs are released.
 */
#include "sound/CSoundEffectManager.h"

#include "sound/CSoundBank.h"
#include "sound/CSoundBankData.h"
#include "sound/SonelApi.h"

namespace plume {

void CSoundEffectManager::ClearSlot(SSlot& slot) {
    slot.bank.Detach();
    if (slot.header != nullptr)
        slot.header->ReleaseReference();
    if (slot.data != nullptr)
        slot.data->ReleaseReference();
    slot.header = nullptr;
    slot.data = nullptr;
}

// The caller must hold its own references on both blobs: rebinding the same pair drops the slot's
// before taking new ones.
bool CSoundEffectManager::SetBank(uint32_t row, uint32_t column, CSoundBankHeaderData* header, CSoundBankData* data) {
    if (m_player == nullptr || row >= m_config.rows || column >= m_config.columns)
        return false;
    // Slots lie row by row: with 16 columns, row 2, column 3 is slot 35.
    SSlot& slot = m_slots[row * m_config.columns + column];
    // The slot lets go of its old pair first: the player stops reading it.
    sonel::ClearSeBank(m_player, row, column);
    ClearSlot(slot);
    if (header == nullptr || data == nullptr || !slot.bank.Attach(header->GetBlob(), data->GetBlob()) ||
        sonel::SetSeBank(m_player, row, column, &slot.bank) < 0) {
        slot.bank.Detach();
        return false;
    }
    // References are taken only once the library has accepted the bank, so a refusal has none to
    // give back.
    header->AddRef();
    data->AddRef();
    slot.header = header;
    slot.data = data;
    return true;
}

void CSoundEffectManager::ClearAllBanks() {
    for (uint32_t row = 0; row < m_config.rows; ++row)
        for (uint32_t column = 0; column < m_config.columns; ++column) {
            if (m_player != nullptr)
                sonel::ClearSeBank(m_player, row, column);
            ClearSlot(m_slots[row * m_config.columns + column]);
        }
}

void CSoundEffectManager::Destroy() {
    // Needs the player alive, so it comes before DestroySePlayer.
    ClearAllBanks();
    if (m_player != nullptr)
        sonel::DestroySePlayer(m_player);
    for (uint32_t i = 0; i < m_config.rows * m_config.columns; ++i)
        m_slots[i].~SSlot();
    IMemoryAllocator* allocator = m_allocator;
    this->~CSoundEffectManager();
    allocator->Free(this);
}

}  // namespace plume
