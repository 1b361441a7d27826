/*
 * Passes parameter blocks between threads by trading indices. Each exchange gives one index and
 * takes one, so m_client, m_middle and m_processing always name three different blocks of 0 to 2.
 * Block 3 stays outside the trade and is used only under the client lock once construction is
 * done.
 */
#include "sound/CSonelFXParametersBase.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace sonel {

CSonelFXParametersBase::CSonelFXParametersBase(const FAPORegistrationProperties* registration, const void* initial,
                                               uint32_t blockSize, bool producer)
    : CSonelFXBase(registration), m_blockSize(std::min(blockSize, kMaxBlockSize)), m_producer(producer) {
    std::memset(m_storage, 0, sizeof(m_storage));
    for (uint32_t i = 0; i < 4; ++i)
        if (initial != nullptr)
            std::memcpy(Block(i), initial, m_blockSize);
}

void CSonelFXParametersBase::LockClient() {
    while (m_clientLock.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
}

void CSonelFXParametersBase::UnlockClient() { m_clientLock.clear(std::memory_order_release); }

void CSonelFXParametersBase::SetParameters(const void* data, uint32_t size) {
    if (data == nullptr || size != m_blockSize || m_producer)
        return;
    ParametersChanging(data, size);
    LockClient();
    // Kept apart because, after the swap below, the client's own block holds older values.
    std::memcpy(Block(3), data, m_blockSize);
    std::memcpy(Block(m_client), data, m_blockSize);
    // From the starting state this stores 2 | 4 = 6 and takes back 1; the next AcquireParameters
    // then leaves 0 in the middle and holds block 2.
    m_client = m_middle.exchange(m_client | kNewer, std::memory_order_acq_rel) & kIndexMask;
    UnlockClient();
}

void CSonelFXParametersBase::GetParameters(void* out, uint32_t size) {
    if (out == nullptr || size != m_blockSize)
        return;
    LockClient();
    if (!m_producer) {
        std::memcpy(out, Block(3), m_blockSize);
    } else {
        // Swapping without the mark would bring back an older block. Storing a bare index clears
        // the mark.
        if ((m_middle.load(std::memory_order_acquire) & kNewer) != 0)
            m_client = m_middle.exchange(m_client, std::memory_order_acq_rel) & kIndexMask;
        std::memcpy(out, Block(m_client), m_blockSize);
    }
    UnlockClient();
}

void* CSonelFXParametersBase::AcquireParameters() {
    if (!m_producer && (m_middle.load(std::memory_order_acquire) & kNewer) != 0)
        m_processing = m_middle.exchange(m_processing, std::memory_order_acq_rel) & kIndexMask;
    return Block(m_processing);
}

void CSonelFXParametersBase::ReleaseParameters() {
    // Client-written effects skip this and keep their block until a newer one arrives.
    if (m_producer)
        m_processing = m_middle.exchange(m_processing | kNewer, std::memory_order_acq_rel) & kIndexMask;
}

}  // namespace sonel
