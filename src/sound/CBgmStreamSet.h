#pragma once
#include "sound/CSonelStrFile.h"
#include "sound/CStreamsetTable.h"

#include <atomic>
#include <string>
#include <vector>

namespace sonel {

// A stream set file of background music: the open file, its header and track table. Reference counted
// through the owner hooks, so a track that still plays keeps its set alive after the service has let it
// go. Create gives one reference; ReleaseOwner drops it.
class CBgmStreamSet final : public CSonelStrFile {
public:
    // Null when the file cannot be opened or its table is damaged.
    static CBgmStreamSet* Create(const std::string& path, std::string* why = nullptr);

    // Where a track begins and ends in the file (it ends where the next track of the set begins).
    bool GetTrack(uint32_t index, uint64_t* offset, uint64_t* end) const;
    uint32_t GetTrackCount() const { return m_table.GetTrackCount(); }

    void AddRefOwner() override { m_references.fetch_add(1); }
    void ReleaseOwner() override;

private:
    CBgmStreamSet() = default;
    ~CBgmStreamSet() override = default;

    std::vector<uint8_t> m_tableBytes;
    CStreamsetTable m_table;
    std::atomic<int32_t> m_references{1};
};

}  // namespace sonel
