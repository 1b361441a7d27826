/*
 * Tears a stream player down in order: the library's player, the wrapper, then the block that
 * holds them.
 */
#include "sound/CSoundStreamPlayer.h"

#include "sound/SonelApi.h"

namespace plume {

void CSoundStreamPlayer::Destroy() {
    if (m_player != nullptr) {
        const sonel::SStreamStopRequest now{0, 0, 0};
        sonel::StopStream(m_player, &now);
        sonel::DestroyStreamPlayer(m_player);
    }
    // Copied out first: the members are gone once the destructor has run.
    IMemoryAllocator* allocator = m_allocator;
    void* block = m_block;
    this->~CSoundStreamPlayer();
    allocator->Free(block);
}

}  // namespace plume
