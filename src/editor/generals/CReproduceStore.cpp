/*
 * Gathers two groups of generals in one flat table and picks out those fit to be offered.
 * Candidates returns nothing until Load has succeeded. Its numbers are the ones Record takes, and
 * CandidateRecords keeps the same order, so row 4 of the copies belongs to entry 4 of the indices.
 */
#include "editor/generals/CReproduceStore.h"

#include "data/CGeneralValidator.h"
#include "data/GameTables.h"
#include "editor/generals/CGeneralEditor.h"
#include "editor/generals/RegisteredGenerals.h"
#include "editor/kit/IEditorData.h"

#include <cstring>
#include <string_view>

CReproduceStore::CReproduceStore() : m_records(kRecords) {
    for (SGeneralData& record : m_records)
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
}

bool CReproduceStore::Load(IEditorData& data) {
    // The reset comes first, since the built-in generals are then read from the running tables.
    m_loaded = data.ResetRunningGameTables();
    if (!m_loaded)
        return false;
    const SGameRecordTables& builtIn = GetRunningGameTables();
    for (uint32_t i = 0; i < kBuiltIn; ++i) {
        m_records[kRegistered + i] = builtIn.generals[i];
        // The copied link would still lead into the running tables, so it is cut.
        m_records[kRegistered + i].next = nullptr;
    }
    const std::vector<SGeneralData> registered = LoadRegisteredGeneralsToList();
    for (uint32_t i = 0; i < kRegistered && i < registered.size(); ++i)
        m_records[i] = registered[i];
    return true;
}

std::vector<SGeneralData> CReproduceStore::CandidateRecords() const {
    std::vector<SGeneralData> rows;
    for (const uint32_t index : Candidates())
        rows.push_back(m_records[index]);
    return rows;
}

std::vector<uint32_t> CReproduceStore::Candidates() const {
    std::vector<uint32_t> found;
    if (!m_loaded)
        return found;
    for (uint32_t i = 0; i < kRecords; ++i) {
        const SGeneralData& r = m_records[i];
        // The length is bounded by the array, so a name filling it without a terminator is not
        // read past its end.
        const std::string_view name(r.name, strnlen(r.name, sizeof(r.name)));
        const std::string_view reading(r.reading, strnlen(r.reading, sizeof(r.reading)));
        if (CGeneralValidator(&r, true).CheckAll() && !HasControlBytes(name) && !HasControlBytes(reading))
            found.push_back(i);
    }
    return found;
}
