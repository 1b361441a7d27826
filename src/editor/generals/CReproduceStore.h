#pragma once
#include "data/SGeneralData.h"

#include <cstdint>
#include <vector>

class IEditorData;

// The generals a new general can be made again from: the 9,999 registered generals, then the first 999
// generals of built-in scenario 1. Owned by the new-general view while it lives; the general editor's
// reproduce button reads it.
class CReproduceStore {
public:
    static constexpr uint32_t kRegistered = 9999;
    static constexpr uint32_t kBuiltIn = 999;
    static constexpr uint32_t kRecords = kRegistered + kBuiltIn;

    CReproduceStore();

    // Reads built-in scenario 1's generals (the loaded flag is whether it could) and, when it could, the
    // registered generals.
    bool Load(IEditorData& data);
    bool IsLoaded() const { return m_loaded; }
    // The store indices of the records with a valid name, reading and face, in store order.
    std::vector<uint32_t> Candidates() const;
    // Copies of those records, the rows of the reproduce list (all of them: up to the store's 10,998).
    std::vector<SGeneralData> CandidateRecords() const;
    const SGeneralData* Record(uint32_t index) const { return index < kRecords ? &m_records[index] : nullptr; }
    int32_t& TopRow() { return m_topRow; }

private:
    std::vector<SGeneralData> m_records;
    bool m_loaded = false;
    int32_t m_topRow = 0;
};
