#pragma once
#include "game/IFramePump.h"

#include <cstdint>

// A frame pump without a screen: counts pumps and waited time, and can throw the unwind at a chosen pump
// (as a load or a return to the title would).
class CHeadlessFramePump : public IFramePump {
public:
    void PumpFrame() override;
    void WaitMilliseconds(uint32_t ms) override;

    uint64_t PumpCount() const { return m_pumps; }
    uint64_t WaitedMilliseconds() const { return m_waited; }
    // Throws CGameUnwind from the pump that makes the count reach n (0: never). Waits count as one pump.
    void UnwindAtPump(uint64_t n) { m_unwindAt = n; }

private:
    void Count();

    uint64_t m_pumps = 0;
    uint64_t m_waited = 0;
    uint64_t m_unwindAt = 0;
};
