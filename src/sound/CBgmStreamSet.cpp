/*
 * Opens a music set file, checks its header and loads its track table, then answers where each
 * track lies. Create returns either a fully parsed set holding one reference or null with a
 * reason.
 */
#include "sound/CBgmStreamSet.h"

namespace sonel {

CBgmStreamSet* CBgmStreamSet::Create(const std::string& path, std::string* why) {
    auto* set = new CBgmStreamSet();
    const auto fail = [&](const char* reason) -> CBgmStreamSet* {
        if (why != nullptr)
            *why = reason;
        // Drops the only reference, which closes and deletes the half-built set, so nothing may
        // use it after fail.
        set->ReleaseOwner();
        return nullptr;
    };
    if (set->Open(path.c_str(), nullptr) != STRFILE_OK)
        return fail("the file cannot be opened");
    uint8_t header[sizeof(SSoundStreamsetHeader)];
    if (set->GetSize() < sizeof header || set->Read(header, sizeof header, 0, nullptr) != STRFILE_OK)
        return fail("the file is too short");
    const uint32_t bytes = CStreamsetTable::TableBytes(header, set->GetSize());
    if (bytes == 0)
        return fail("damaged header");
    set->m_tableBytes.resize(bytes);
    if (set->Read(set->m_tableBytes.data(), bytes, 0, nullptr) != STRFILE_OK)
        return fail("the table cannot be read");
    if (!set->m_table.Parse(set->m_tableBytes, set->GetSize(), why))
        return fail("damaged table");
    return set;
}

bool CBgmStreamSet::GetTrack(uint32_t index, uint64_t* offset, uint64_t* end) const {
    return m_table.GetTrackRange(index, offset, end);
}

void CBgmStreamSet::ReleaseOwner() {
    // fetch_sub returns the count before the drop, so 1 means this was the last reference, and
    // just one caller can see it.
    if (m_references.fetch_sub(1) == 1) {
        Close(nullptr);
        delete this;
    }
}

}  // namespace sonel
