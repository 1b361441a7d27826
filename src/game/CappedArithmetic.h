#pragma once
#include <algorithm>
#include <cstdint>

// Capped arithmetic on record fields. Sums are taken wide, so a value never wraps past its cap or below 0.

constexpr uint8_t AddByteCapped(uint8_t value, uint32_t amount, uint8_t cap) {
    const uint64_t sum = uint64_t{value} + amount;
    return static_cast<uint8_t>(std::min<uint64_t>(sum, cap));
}

constexpr uint8_t SubByteFloor(uint8_t value, uint32_t amount) {
    return amount >= value ? 0 : static_cast<uint8_t>(value - amount);
}

// Also capped when the sum overflows 16 bits.
constexpr uint16_t AddWordCapped(uint16_t value, uint32_t amount, uint16_t cap) {
    const uint64_t sum = uint64_t{value} + amount;
    return static_cast<uint16_t>(std::min<uint64_t>(sum, cap));
}

constexpr uint16_t SubWordFloor(uint16_t value, uint32_t amount) {
    return amount >= value ? 0 : static_cast<uint16_t>(value - amount);
}

constexpr int32_t SubDwordFloor(int32_t value, int64_t amount) {
    const int64_t rest = int64_t{value} - amount;
    return rest < 0 ? 0 : static_cast<int32_t>(rest);
}

constexpr uint64_t SubQwordFloor(uint64_t value, uint64_t amount) { return amount >= value ? 0 : value - amount; }

// a x b / c with a 64-bit product; 0xFFFF when c is 0.
constexpr uint32_t MulDivChecked(uint32_t a, uint32_t b, uint32_t c) {
    return c == 0 ? 0xFFFFu : static_cast<uint32_t>(uint64_t{a} * b / c);
}

// a x b / 100 with a 64-bit product.
constexpr uint32_t PercentOf(uint32_t a, uint32_t b) { return static_cast<uint32_t>(uint64_t{a} * b / 100); }

// (a x wa + b x wb) / (wa + wb), capped at 100; wb when both weights are 0.
constexpr uint32_t WeightedAveragePercent(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb) {
    const uint64_t weights = uint64_t{wa} + wb;
    if (weights == 0)
        return wb;
    return static_cast<uint32_t>(std::min<uint64_t>((uint64_t{a} * wa + uint64_t{b} * wb) / weights, 100));
}
