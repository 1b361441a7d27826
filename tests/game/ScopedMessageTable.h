#pragma once
// Loads a message file of chosen lines (the rest empty) into the game's message table for one test, over
// a game heap of its own.
#include "runtime/CAppHeapManager.h"
#include "util/MessageTable.h"
#include "tools/lib/MessageFileWriter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace kvtest {

class ScopedMessageTable {
public:
    explicit ScopedMessageTable(const std::map<uint32_t, std::string>& lines) {
        m_region.reset(new (std::align_val_t{16}) uint8_t[kHeapSize]);
        GetAppHeapManager()->GetGameHeap().Init(m_region.get(), kHeapSize);
        std::vector<std::string> all(kvtools::MESSAGE_LINE_COUNT);
        for (const auto& [id, text] : lines)
            all.at(id) = text;
        const std::vector<uint8_t> file = kvtools::WriteMessageFile(all);
        m_loaded = LoadMessageTable(file.data(), static_cast<uint32_t>(file.size()));
    }
    ~ScopedMessageTable() {
        FreeMessageTable();
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
    }
    ScopedMessageTable(const ScopedMessageTable&) = delete;
    ScopedMessageTable& operator=(const ScopedMessageTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    static constexpr uint32_t kHeapSize = 1u << 20;
    struct Deleter {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], Deleter> m_region;
    bool m_loaded = false;
};

}  // namespace kvtest
