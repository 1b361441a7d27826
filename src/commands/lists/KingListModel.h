#pragma once
#include "commands/lists/HeaderSort.h"
#include "commands/lists/ListColumns.h"
#include "data/GameTables.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CRunningGame;

namespace commands {

// The rows, cells and order of a ruler list (influences shown by their rulers), without the screen.
class CKingListModel {
public:
    struct SRow {
        int32_t index = 0;
        SInfluenceData* influence = nullptr;
        bool selected = false;
    };
    static constexpr int32_t kSortByIndex = -1;
    static constexpr int32_t kSortBySelection = 999;
    // Header texts of the four kinds.
    static constexpr uint32_t kHeaderLines[4] = {526, 527, 528, 87};

    explicit CKingListModel(CRunningGame& game) : m_game(game) {}

    // The influence hostility is measured toward, and the columns.
    void SetColumns(const SInfluenceData* reference, std::span<const uint32_t> kinds);
    // Allies' names use message 4 as their format.
    void SetAllyMark(bool on) { m_allyMark = on; }
    bool Fill(uint32_t flags);

    bool OnHeaderClick(int32_t column);
    void SortBy(int32_t kind, bool reversed);
    int Compare(const SRow& a, const SRow& b, int32_t kind, bool reversed) const;
    std::string Cell(const SRow& row, int32_t column) const;
    bool IsAlly(const SInfluenceData* influence) const;
    // Whether the row is of an influence a human plays (marked when the list was filled with flag 0x80).
    bool IsMarkedHuman(const SRow& row) const;

    std::vector<SRow>& Rows() { return m_rows; }
    const std::vector<SRow>& Rows() const { return m_rows; }
    int32_t ColumnCount() const { return m_count; }
    uint32_t KindOf(int32_t column) const { return column >= 0 && column < m_count ? m_kinds[column] : 0; }

private:
    int CompareUnreversed(const SRow& a, const SRow& b, int32_t kind) const;

    CRunningGame& m_game;
    const SInfluenceData* m_reference = nullptr;
    uint32_t m_kinds[kMaxListColumns] = {};
    int32_t m_count = 0;
    uint32_t m_flags = 0;
    bool m_allyMark = false;
    SHeaderSort m_sort;
    std::vector<SRow> m_rows;
};

}  // namespace commands
