#pragma once
#include "sound/CSonelFXBase.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace sonel {

// An effect with a parameter block exchanged between client threads and the processing thread without
// locks, through three blocks: one that the processing side holds, one that the client side holds, and one
// in the middle that the two swap with their own by an atomic exchange, with a mark saying that the middle
// one holds newer values. Neither side ever touches the block the other holds, so a block is never read
// while it is written.
//
// Client-written effects: SetParameters writes the client's block and swaps it into the middle; Process
// starts with AcquireParameters, which takes the middle block when it is newer. GetParameters returns the
// values last set.
// Producer effects (the processing side writes results): Process writes the block from AcquireParameters
// and offers it with ReleaseParameters; GetParameters takes the newest offered block (the same one again
// when nothing newer came) and copies it out.
class CSonelFXParametersBase : public CSonelFXBase {
public:
    static constexpr uint32_t kMaxBlockSize = 96;

    CSonelFXParametersBase(const FAPORegistrationProperties* registration, const void* initial, uint32_t blockSize,
                           bool producer);

    void SetParameters(const void* data, uint32_t size) override;
    void GetParameters(void* out, uint32_t size) override;

    uint32_t GetBlockSize() const { return m_blockSize; }

protected:
    // Called by SetParameters before the values are stored; nothing by default.
    virtual void ParametersChanging(const void*, uint32_t) {}
    // Start of Process: the block to read (client-written) or to write (producer).
    void* AcquireParameters();
    // End of Process: a producer offers the block it wrote.
    void ReleaseParameters();

private:
    static constexpr uint32_t kNewer = 0x4;  // set in the middle index when the middle block is newer
    static constexpr uint32_t kIndexMask = 0x3;

    uint8_t* Block(uint32_t index) { return m_storage + size_t{index} * kMaxBlockSize; }
    void LockClient();
    void UnlockClient();

    alignas(16) uint8_t m_storage[4 * kMaxBlockSize];  // three exchange blocks, then the client's copy
    std::atomic<uint32_t> m_middle{1};
    uint32_t m_processing = 0;  // touched only by the processing side
    uint32_t m_client = 2;      // touched only under the client lock
    std::atomic_flag m_clientLock;  // serialises client threads among themselves; Process never takes it
    uint32_t m_blockSize;
    bool m_producer;
};

}  // namespace sonel
