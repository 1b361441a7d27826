#pragma once
#include <cstddef>
#include <cstdint>

// The number of a record in a fixed table, for records that may belong to another table or to none.
// Addresses are compared as integers: a pointer into another table is not ordered against this one.
template <class T, size_t N>
bool IndexInTable(const T* record, const T (&table)[N], size_t& index) {
    if (record == nullptr)
        return false;
    const auto address = reinterpret_cast<uintptr_t>(record);
    const auto start = reinterpret_cast<uintptr_t>(&table[0]);
    if (address < start || address >= start + sizeof(table) || (address - start) % sizeof(T) != 0)
        return false;
    index = (address - start) / sizeof(T);
    return true;
}
