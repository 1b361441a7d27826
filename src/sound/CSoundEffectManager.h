#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/system/CResource.h"
#include "sound/CSonelSePlayer.h"
#include "sound/CSoundBank.h"

namespace plume {

class CSoundBankData;
class CSoundBankHeaderData;
class CSoundDevice;

// The engine's sound-effect player: the library's player built in the same block of engine memory, with
// the bank each slot is bound to (one reference on each of its two blobs while bound).
class CSoundEffectManager final : public CResource {
public:
    void Destroy() override;
    // The count is changed only under the caller's sound lock.
    int32_t AddRef() { return ++m_refCount; }
    int32_t Release() { return ReleaseReference(); }

    // Binds a bank to a slot, letting go of the pair bound before. False (the slot left empty) when the
    // library refuses the bank or the slot is out of range.
    bool SetBank(uint32_t row, uint32_t column, CSoundBankHeaderData* header, CSoundBankData* data);
    // Empties every slot (their cues stop) and lets go of the banks.
    void ClearAllBanks();

    sonel::CSonelSePlayer* GetHandle() const { return m_player; }

private:
    friend class CSoundDevice;
    // What a slot is bound to: the bank read over the two blobs, which the slot holds a reference on.
    struct SSlot {
        sonel::CSoundBank bank;
        CSoundBankHeaderData* header = nullptr;
        CSoundBankData* data = nullptr;
    };
    CSoundEffectManager(CSoundDevice* device, IMemoryAllocator* allocator, const sonel::SSePlayerConfig& config,
                        SSlot* slots)
        : m_device(device), m_allocator(allocator), m_config(config), m_slots(slots) {}
    ~CSoundEffectManager() override = default;
    void ClearSlot(SSlot& slot);

    CSoundDevice* m_device;
    IMemoryAllocator* m_allocator;
    sonel::CSonelSePlayer* m_player = nullptr;
    sonel::SSePlayerConfig m_config;
    SSlot* m_slots;  // rows x columns, in the same block
};

}  // namespace plume
