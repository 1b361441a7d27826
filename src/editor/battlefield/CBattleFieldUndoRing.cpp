#include "editor/battlefield/CBattleFieldUndoRing.h"

void CBattleFieldUndoRing::Clear() {
    for (SEntry& entry : m_entries)
        entry = SEntry{};
    m_count = 0;
    m_write = 0;
    m_oldest = 0;
}

void CBattleFieldUndoRing::Push(int32_t brush, uint8_t chipBefore, uint8_t markBefore, uint8_t column, uint8_t row) {
    for (int32_t step = 0; step < kSize; ++step) {
        SEntry& entry = m_entries[(m_write + step) % kSize];
        if (entry.pushed && entry.undone) {
            entry = SEntry{};
            --m_count;
        }
    }
    m_entries[m_write] = SEntry{brush, chipBefore, markBefore, column, row, true, false};
    m_write = (m_write + 1) % kSize;
    if (m_count == kSize)
        m_oldest = m_write;
    else
        ++m_count;
}

bool CBattleFieldUndoRing::CanUndo() const {
    const SEntry& before = m_entries[(m_write + kSize - 1) % kSize];
    return !(m_write == m_oldest && (before.undone || !before.pushed));
}

bool CBattleFieldUndoRing::Undo(SEntry& restored) {
    // Past the oldest entry lie only undone or foreign strokes: restoring one would put back a state
    // that never was next to the present one.
    if (m_count == 0 || !CanUndo())
        return false;
    m_write = (m_write + kSize - 1) % kSize;
    SEntry& entry = m_entries[m_write];
    entry.undone = true;
    restored = entry;
    return true;
}
