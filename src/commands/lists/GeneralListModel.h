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

// The rows, cells and order of a general list, without the screen: which generals a filling takes, what
// each cell shows (with the secret "---" rules) and how a header click orders the rows. CGeneralListCtrl
// shows it; tests and the bench read it directly.
class CGeneralListModel {
public:
    struct SRow {
        int32_t index = 0;               // the general's position among the filling's candidates
        SGeneralData* general = nullptr;
        bool selected = false;
    };
    // Sort keys besides the column kinds.
    static constexpr int32_t kSortByIndex = -1;
    static constexpr int32_t kSortBySelection = 999;

    explicit CGeneralListModel(CRunningGame& game) : m_game(game) {}

    // Stores up to 11 kinds, the candidate kind (0 a country's generals, 1 and 2 a battle side's units, 3 a
    // battle side seen from the unit in action) and the side; the rows are dropped.
    void SetColumns(std::span<const uint32_t> kinds, int32_t mode, int32_t side);
    // The post column shows only "ruler" or "member".
    void SetRulerList(bool on) { m_rulerList = on; }
    // In mode 3: the unit whose side sees its own generals.
    void SetUnitInAction(const SGeneralData* unit) { m_unitInAction = unit; }
    // Whether the general fights on the battle side of the unit in action.
    bool IsOnSideOfUnitInAction(const SGeneralData* general) const;
    void SetGeneralToSelect(const SGeneralData* general) { m_toSelect = general; }

    // Replaces the rows by the country's candidates that pass the filter (leaving `leaveOut` out), selects
    // the general to select and orders the rows by candidate position.
    bool Fill(const SCountryData* country, uint32_t filter, const SGeneralData* leaveOut, bool showAll);
    // Adds one general as a row at the end (the wander list adds its generals one by one).
    void AddRow(SGeneralData* general, bool showAll, int32_t position);
    void Clear() { m_rows.clear(); }

    // A header click: the column's kind (or 999, the selection) orders the rows; the same column again
    // turns the order round, another column starts unreversed. Columns outside the list are ignored.
    bool OnHeaderClick(int32_t column);
    // Orders the rows by a kind (or kSortByIndex / kSortBySelection).
    void SortBy(int32_t kind, bool reversed);
    // -1 when a comes first, 0 when equal, 1 otherwise.
    int Compare(const SRow& a, const SRow& b, int32_t kind, bool reversed) const;

    std::string Cell(const SRow& row, int32_t column) const;
    std::string CellOfKind(const SGeneralData* general, uint32_t kind) const;
    bool IsRevealed(const SGeneralData* general) const;
    // The post number the post column and its sort use (0 ruler .. 5 member of an influence without country).
    int32_t PostOf(const SGeneralData* general) const;
    int32_t AgeOf(const SGeneralData* general) const;

    std::vector<SRow>& Rows() { return m_rows; }
    const std::vector<SRow>& Rows() const { return m_rows; }
    int32_t ColumnCount() const { return m_count; }
    uint32_t KindOf(int32_t column) const { return column >= 0 && column < m_count ? m_kinds[column] : 0; }
    int32_t LastColumn() const { return m_sort.lastColumn; }
    bool IsReversed() const { return m_sort.reversed; }
    int32_t Mode() const { return m_mode; }
    bool DetailsShown() const { return m_details || m_showAll; }
    bool PassesFilter(const SGeneralData* general, uint32_t filter) const;

private:
    int SideOf(const SGeneralData* general) const;
    int CompareUnreversed(const SRow& a, const SRow& b, int32_t kind) const;
    // Revealed first, two unrevealed equal; 2 when both are revealed and the values decide.
    int CompareReveal(const SGeneralData* a, const SGeneralData* b) const;

    CRunningGame& m_game;
    uint32_t m_kinds[kMaxListColumns] = {};
    int32_t m_count = 0;
    int32_t m_mode = 0;
    int32_t m_side = 0;
    bool m_rulerList = false;
    bool m_details = true;
    bool m_showAll = false;
    const SGeneralData* m_unitInAction = nullptr;
    const SGeneralData* m_toSelect = nullptr;
    SHeaderSort m_sort;
    std::vector<SRow> m_rows;
};

}  // namespace commands
