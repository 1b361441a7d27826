#pragma once
#include <cstdint>

// The last ten paint strokes of the battlefield editor, each with what the cell held before. Undoing steps
// back through them; a new stroke after undoing drops the undone ones (there is no redo).
class CBattleFieldUndoRing {
public:
    static constexpr int32_t kSize = 10;

    struct SEntry {
        int32_t brush = -1;
        uint8_t chipBefore = 0;
        uint8_t markBefore = 0;
        uint8_t column = 0;
        uint8_t row = 0;
        bool pushed = false;
        bool undone = false;
    };

    void Clear();
    void Push(int32_t brush, uint8_t chipBefore, uint8_t markBefore, uint8_t column, uint8_t row);
    // Whether an entry is left to undo (the undo button's state).
    bool CanUndo() const;
    // The entry to restore, marked undone; false when nothing is left.
    bool Undo(SEntry& restored);

    int32_t Count() const { return m_count; }

private:
    SEntry m_entries[kSize];
    int32_t m_count = 0;
    int32_t m_write = 0;
    int32_t m_oldest = 0;
};
