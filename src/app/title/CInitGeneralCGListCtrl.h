#pragma once
#include "orvik_plume/CCGNListCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

// One ruler of the new-game confirmation's face tiles: his place in the chosen order and his general.
struct SInitGeneralRow {
    int32_t row = 0;       // the row number, the tiles' initial order
    int32_t general = -1;  // the ruler general's number in the running game; -1 none
    std::string name;      // the general's name (Shift-JIS)
};

// The confirmation's tiles of the chosen rulers ("CGNLIST_KING"): each tile shows the ruler general's face
// and, in its kind-1 column, his name. A header click sorts the tiles by that column; clicking it again turns
// the order round.
class CInitGeneralCGListCtrl : public orvik_plume::CCGNListCtrl {
public:
    // The column kinds: the ruler general's name.
    enum EColumnKind : int32_t { KIND_NAME = 1 };
    // The initial order (by row number) as a sort kind.
    static constexpr int32_t kInitialOrder = 0;

    // The order of two rows by a column kind (-1 the first comes first): names byte-wise, reversed when
    // descending; the initial order by row number ascending; any other kind keeps them equal.
    static int Compare(const SInitGeneralRow& first, const SInitGeneralRow& second, int32_t kind, bool descending);
    // The sort's direction, one for every list of this kind.
    static bool IsDescending() { return s_descending; }

    // Replaces the columns by one column per kind, without header texts.
    void SetColumns(const int32_t* kinds, int32_t count);
    // A tile at the end for the ruler; false without a general (or when the list cannot take it).
    bool AddRuler(const SInitGeneralRow& row);
    // Every tile and its row gone.
    void DeleteAllRulers();
    // Sorts the tiles into their initial order.
    void SortInitialOrder();
    // The row a tile shows; null outside the tiles.
    const SInitGeneralRow* GetRow(int32_t index) const;

    void OnDestroyList() override { m_rows.clear(); }
    bool OnHeaderClick(int32_t column) override;
    int32_t GetSortColumn() const { return m_sortColumn; }

private:
    static int CompareTiles(const orvik_plume::CTileGridModel::S_ITEM& first,
                            const orvik_plume::CTileGridModel::S_ITEM& second, intptr_t context);
    void SortBy(int32_t kind);

    static inline bool s_descending = false;
    std::vector<int32_t> m_kinds;
    // The tiles' rows; a tile's item data is its row's index here.
    std::vector<SInitGeneralRow> m_rows;
    int32_t m_sortColumn = -1;
    int32_t m_sortKind = kInitialOrder;
};
