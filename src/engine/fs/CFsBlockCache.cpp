/*
 * Caches file bytes in entries that each hold one run of bytes inside one block of a file. Store
 * cuts data at block boundaries, then grows an entry that Find returns or fills one from
 * TakeEntry; Read gathers a range entry by entry and moves the ones it uses to the newest end. The
 * private helpers rely on the caller holding m_lock. Within one block of a file, entries in use
 * neither overlap nor touch, because Store merges those that would.
 */
#include "engine/fs/CFsBlockCache.h"
#include "engine/system/ByteMath.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plume {
namespace {

// The length test has to come before std::equal, which could otherwise run past entry.name.
// Different names can share a hash, so the units are still compared.
bool SameName(const CFsBlockCache::Entry& entry, std::u16string_view name, uint32_t hash) {
    return entry.nameHash == hash && entry.nameLength == name.size() &&
           std::equal(name.begin(), name.end(), entry.name);
}

}  // namespace

uint32_t CFsBlockCache::HashName(std::u16string_view name) {
    uint32_t hash = 0;
    for (size_t i = 0; i < name.size(); i += 2) {
        uint32_t word = name[i];
        // An odd last unit stands alone in the low half: "abc" gives 0x00620061 ^ 0x00000063 =
        // 0x00620002.
        if (i + 1 < name.size())
            word |= static_cast<uint32_t>(name[i + 1]) << 16;
        hash ^= word;
    }
    return hash;
}

uint32_t CFsBlockCache::AreaSizeFor(uint32_t entries, uint32_t blockSize) {
    blockSize = static_cast<uint32_t>(RoundUp64(blockSize));
    return static_cast<uint32_t>(RoundUp64(uint64_t{entries} * sizeof(Entry)) + uint64_t{entries} * blockSize + 63);
}

bool CFsBlockCache::Init(void* area, uint32_t size, uint32_t blockSize) {
    platform::ScopedCriticalSection hold(m_lock);
    m_entries = nullptr;
    m_entryCount = 0;
    m_newest = m_oldest = m_free = nullptr;
    if (area == nullptr || blockSize == 0)
        return false;
    m_area = area;
    m_blockSize = static_cast<uint32_t>(RoundUp64(blockSize));
    const uintptr_t base = RoundUp64(reinterpret_cast<uintptr_t>(area));
    const uint64_t usable = size - std::min<uint64_t>(size, base - reinterpret_cast<uintptr_t>(area));
    // This first estimate leaves out the padding between the entry table and the blocks, so the
    // loop below lowers it until both really fit.
    uint64_t n = usable / (m_blockSize + sizeof(Entry));
    while (n > 0 && RoundUp64(n * sizeof(Entry)) + n * m_blockSize > usable)
        --n;
    if (n == 0)
        return false;
    auto* entries = reinterpret_cast<Entry*>(base);
    auto* blocks = reinterpret_cast<uint8_t*>(base + RoundUp64(n * sizeof(Entry)));
    for (uint64_t i = 0; i < n; ++i) {
        Entry* entry = new (&entries[i]) Entry{};
        entry->data = blocks + i * m_blockSize;
        entry->newer = (i + 1 < n) ? &entries[i + 1] : nullptr;  // the free list runs through `newer`
    }
    m_free = &entries[0];
    m_entryCount = static_cast<uint32_t>(n);
    // A fifth of the entries, held to 1..128: 3 entries give 1, 100 give 20, 1000 give 128. The
    // lower bound makes TakeEntry look at one entry at least.
    m_scanLimit = std::clamp<uint32_t>(m_entryCount / 5, 1, 128);
    m_entries = entries;
    return true;
}

void* CFsBlockCache::Term() {
    platform::ScopedCriticalSection hold(m_lock);
    m_entries = nullptr;
    m_entryCount = 0;
    m_newest = m_oldest = m_free = nullptr;
    return m_area;
}

// The entry must be in the use list: a null neighbour is taken to mean that it sits at that end,
// so passing a free entry would overwrite m_newest or m_oldest.
void CFsBlockCache::Unlink(Entry* entry) {
    if (entry->newer != nullptr) entry->newer->older = entry->older; else m_newest = entry->older;
    if (entry->older != nullptr) entry->older->newer = entry->newer; else m_oldest = entry->newer;
    entry->older = entry->newer = nullptr;
}

void CFsBlockCache::PushNewest(Entry* entry) {
    entry->older = m_newest;
    entry->newer = nullptr;
    if (m_newest != nullptr) m_newest->newer = entry; else m_oldest = entry;
    m_newest = entry;
}

// Touching alone is not enough: with 0x8000-byte blocks, a range ending at 0x8000 touches one that
// starts there, yet their bytes belong in different data blocks. `except` keeps an entry being
// grown from finding itself.
CFsBlockCache::Entry* CFsBlockCache::Find(std::u16string_view name, uint32_t hash, uint64_t blockStart,
                                          uint64_t start, uint64_t end, Entry* except) {
    for (Entry* e = m_newest; e != nullptr; e = e->older) {
        if (e == except || !SameName(*e, name, hash) || BlockStart(e->offset) != blockStart)
            continue;
        if (e->offset <= end && start <= e->offset + e->validLength)  // overlaps or touches
            return e;
    }
    return nullptr;
}

CFsBlockCache::Entry* CFsBlockCache::TakeEntry() {
    if (m_free != nullptr) {
        Entry* entry = m_free;
        m_free = entry->newer;
        entry->newer = nullptr;
        return entry;
    }
    // Scan a few of the oldest entries, wearing their use counts down, and take the least used.
    Entry* victim = nullptr;
    uint32_t scanned = 0;
    for (Entry* e = m_oldest; e != nullptr && scanned < m_scanLimit; e = e->newer, ++scanned) {
        // Counts worn down here stay down, so an entry passed over now is easier to evict later
        // unless it is used again. Counts 3, 1, 2 become 2, 0, 1 and the second entry goes; on a
        // tie the older one does.
        --e->useCount;
        if (victim == nullptr || e->useCount < victim->useCount)
            victim = e;
    }
    // With the free list empty, the entries are all in the use list and m_scanLimit is at least 1,
    // so a victim has been found.
    Unlink(victim);
    return victim;
}

uint64_t CFsBlockCache::Read(std::u16string_view name, uint64_t offset, void* buffer, uint64_t length) {
    platform::ScopedCriticalSection hold(m_lock);
    if (m_entries == nullptr)
        return 0;
    const uint32_t hash = HashName(name);
    auto* out = static_cast<uint8_t*>(buffer);
    uint64_t remaining = length;
    while (remaining > 0) {
        Entry* found = nullptr;
        for (Entry* e = m_newest; e != nullptr; e = e->older) {
            if (SameName(*e, name, hash) && e->offset <= offset && offset < e->offset + e->validLength) {
                found = e;
                break;
            }
        }
        // A gap anywhere makes the whole read a miss, even though earlier pieces are already in
        // the buffer and their entries already count as used.
        if (found == nullptr)
            return 0;
        Unlink(found);
        PushNewest(found);
        ++found->useCount;
        const uint64_t n = std::min(remaining, found->offset + found->validLength - offset);
        std::memcpy(out, found->data + offset % m_blockSize, n);
        out += n;
        offset += n;
        remaining -= n;
    }
    return length;
}

void CFsBlockCache::Store(std::u16string_view name, uint64_t offset, const void* data, uint64_t length,
                          bool overwrite) {
    platform::ScopedCriticalSection hold(m_lock);
    if (m_entries == nullptr || name.size() >= FS_PATH_UNITS)
        return;
    const uint32_t hash = HashName(name);
    const auto* in = static_cast<const uint8_t*>(data);
    while (length > 0) {
        // With 0x8000-byte blocks, 0x3000 bytes at 0x7000 become pieces of 0x1000 and 0x2000.
        const uint64_t piece = std::min<uint64_t>(length, m_blockSize - offset % m_blockSize);
        const uint64_t blockStart = BlockStart(offset);
        const uint64_t pieceEnd = offset + piece;
        Entry* entry = Find(name, hash, blockStart, offset, pieceEnd, nullptr);
        if (entry != nullptr) {
            const uint64_t start = entry->offset;
            const uint64_t end = entry->offset + entry->validLength;
            if (overwrite) {
                std::memcpy(entry->data + offset % m_blockSize, in, piece);
            } else {
                // Only the bytes outside the cached range are filled in.
                if (offset < start)
                    std::memcpy(entry->data + offset % m_blockSize, in, std::min(pieceEnd, start) - offset);
                if (pieceEnd > end) {
                    // For cached bytes 0x100..0x200 and a piece 0x80..0x280, the front copy takes
                    // 0x80 bytes and this one starts at 0x200, which is 0x180 into the input.
                    const uint64_t from = std::max(offset, end);
                    std::memcpy(entry->data + from % m_blockSize, in + (from - offset), pieceEnd - from);
                }
            }
            uint64_t newStart = std::min(start, offset);
            uint64_t newEnd = std::max(end, pieceEnd);
            // Fold in every other entry of the block that now touches the range.
            while (Entry* other = Find(name, hash, blockStart, newStart, newEnd, entry)) {
                // Only what sticks out of the merged range is copied from the other entry; where
                // they overlap, this entry's bytes win, so a fresh write is not undone by older
                // data.
                const uint64_t otherEnd = other->offset + other->validLength;
                if (other->offset < newStart)
                    std::memcpy(entry->data + other->offset % m_blockSize, other->data + other->offset % m_blockSize,
                                newStart - other->offset);
                if (otherEnd > newEnd)
                    std::memcpy(entry->data + newEnd % m_blockSize, other->data + newEnd % m_blockSize,
                                otherEnd - newEnd);
                newStart = std::min(newStart, other->offset);
                newEnd = std::max(newEnd, otherEnd);
                entry->useCount = std::max(entry->useCount, other->useCount);
                Unlink(other);
                other->newer = m_free;
                m_free = other;
            }
            entry->offset = newStart;
            entry->validLength = static_cast<uint32_t>(newEnd - newStart);
            Unlink(entry);
            PushNewest(entry);
            ++entry->useCount;
        } else {
            entry = TakeEntry();
            std::copy(name.begin(), name.end(), entry->name);
            entry->name[name.size()] = 0;
            entry->nameLength = static_cast<uint32_t>(name.size());
            entry->nameHash = hash;
            entry->offset = offset;
            entry->validLength = static_cast<uint32_t>(piece);
            entry->useCount = 1;
            std::memcpy(entry->data + offset % m_blockSize, in, piece);
            PushNewest(entry);
        }
        in += piece;
        offset += piece;
        length -= piece;
    }
}

void CFsBlockCache::Invalidate(std::u16string_view name) {
    platform::ScopedCriticalSection hold(m_lock);
    if (m_entries == nullptr)
        return;
    const uint32_t hash = HashName(name);
    for (Entry* e = m_newest; e != nullptr;) {
        // Read ahead, because Unlink clears the links and `newer` is then reused for the free
        // list.
        Entry* older = e->older;
        if (SameName(*e, name, hash)) {
            Unlink(e);
            e->newer = m_free;
            m_free = e;
        }
        e = older;
    }
}

}  // namespace plume
