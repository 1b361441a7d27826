/*
 * Ends a bank blob, copying out its allocator before the destructor ends the members.
 */
#include "sound/CSoundBankData.h"

namespace plume {

void CSoundBankBlob::Destroy() {
    IMemoryAllocator* allocator = m_allocator;
    this->~CSoundBankBlob();
    allocator->Free(this);
}

}  // namespace plume
