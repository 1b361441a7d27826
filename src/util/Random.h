#pragma once
#include <cstdint>

// The game's random numbers: a linear congruential generator, seed = seed x 1103515245 + 12345 (mod 2^32),
// giving seed >> 16. Every rule of the campaign and the battle draws from the process-wide one below; other
// users (cosmetic effects on the render thread, tests) own a CAppRandom of their own.
class CAppRandom {
public:
    explicit CAppRandom(uint32_t seed = 0) : m_seed(seed) {}

    // Advances the seed; a value in 0-65535.
    uint32_t Next() {
        m_seed = m_seed * 1103515245u + 12345u;
        return m_seed >> 16;
    }
    // 0 when n < 2, without advancing the seed; otherwise Next() % n.
    uint32_t Below(uint32_t n) { return n < 2 ? 0 : Next() % n; }

    uint32_t GetSeed() const { return m_seed; }
    void SetSeed(uint32_t seed) { m_seed = seed; }

private:
    uint32_t m_seed;
};

// The process-wide game generator; main thread only. Its seed is 0 at program start.
uint32_t NextRandom();
uint32_t RandomBelow(uint32_t n);
uint32_t GetRandomSeed();
void SetRandomSeed(uint32_t seed);

// A seedable generator of 15-bit values (0-32767), for the places that draw from the C runtime's rand.
// It uses the classic runtime constants (seed x 214013 + 2531011) so that a seed gives a known sequence,
// and it never touches the C library's shared generator.
class CRandom15 {
public:
    static constexpr uint32_t kMax = 0x7FFF;

    explicit CRandom15(uint32_t seed = 1) : m_seed(seed) {}
    void Seed(uint32_t seed) { m_seed = seed; }
    uint32_t Next() {
        m_seed = m_seed * 214013u + 2531011u;
        return (m_seed >> 16) & kMax;
    }

private:
    uint32_t m_seed;
};

// The main thread's 15-bit generator, seeded at start-up from the clock.
CRandom15& GetMainRandom15();
