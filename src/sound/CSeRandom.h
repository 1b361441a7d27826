#pragma once
#include <cstdint>

namespace sonel {

// The sound-effect player's own random generator (a linear congruential one seeded with 1): the choices of
// sound effects never draw from the game rules' generators. Used only on the device's worker thread.
class CSeRandom {
public:
    uint32_t Next() {
        m_seed = m_seed * 214013u + 2531011u;
        return (m_seed >> 16) & 0x7FFFu;
    }
    // a..b inclusive.
    uint32_t Integer(uint32_t a, uint32_t b) {
        const double r = double(Next()) / 32768.0;
        return a + static_cast<uint32_t>(r * (double(b) - double(a) + 1.0));
    }
    float Real(float a, float b) { return float(Next()) * (32769.0f / 1073741824.0f) * (b - a) + a; }
    float Unit() { return float(Next()) * (32769.0f / 1073741824.0f); }

private:
    uint32_t m_seed = 1;
};

}  // namespace sonel
