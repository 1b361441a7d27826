#pragma once
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace commands {

// The text mark-up that gives a cell a colour number.
inline std::string ColourMarkup(int32_t colour) {
    char mark[8];
    std::snprintf(mark, sizeof(mark), "\033C%02d", static_cast<int>(colour % 100));
    return mark;
}

// Writes a list model's rows into the bound list, in the model's order: each row's data is its position in
// the model, its cells the model's texts (with the colour mark-up the callback gives a cell, 0 none), and
// the model's selection. A list whose rows start with fixed cells (the country lists' mark cell) gets the
// model's columns from text column `firstColumn` on. False when a row could not be added (the rows so far
// stay).
template <class Model, class ColourOf>
bool WriteModelRows(orvik_plume::CNListCtrl& list, Model& model, ColourOf colourOf, int32_t firstColumn = 0) {
    list.DeleteAllItems();
    const auto& rows = model.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string cells[16];
        const int32_t columns = model.ColumnCount();
        for (int32_t column = 0; column < columns && column < 16; ++column) {
            const int32_t colour = colourOf(rows[i], model.KindOf(column));
            cells[column] = (colour > 0 ? ColourMarkup(colour) : std::string()) + model.Cell(rows[i], column);
        }
        orvik_plume::SListItem item;
        item.mask = orvik_plume::SListItem::kText | orvik_plume::SListItem::kData;
        item.row = static_cast<int32_t>(i);
        item.text = firstColumn == 0 ? cells[0].c_str() : "";
        item.data = static_cast<uint32_t>(i);
        const int32_t row = list.InsertItem(item, rows[i].selected, true, false);
        if (row < 0)
            return false;
        for (int32_t column = firstColumn == 0 ? 1 : 0; column < columns && column < 16; ++column)
            list.SetItemText(row, column + firstColumn, cells[column].c_str());
    }
    list.Refresh();
    return true;
}

// Copies the list's selection back into the model's rows (before the model reorders them).
template <class Model>
void ReadListSelection(const orvik_plume::CNListCtrl& list, Model& model) {
    auto& rows = model.Rows();
    for (int32_t row = 0; row < list.GetItemCount(); ++row) {
        const uint32_t index = list.GetItemData(row);
        if (index < rows.size())
            rows[index].selected = list.GetItemState(row, orvik_plume::kListStateSelected) != 0;
    }
}

// The model row of the list's first selected row, null when none is selected.
template <class Model>
auto* SelectedModelRow(const orvik_plume::CNListCtrl& list, Model& model) {
    const int32_t row = list.GetNextItem(-1, orvik_plume::kListStateSelected);
    auto& rows = model.Rows();
    using Row = std::remove_reference_t<decltype(rows[0])>;
    if (row < 0)
        return static_cast<Row*>(nullptr);
    const uint32_t index = list.GetItemData(row);
    return index < rows.size() ? &rows[index] : static_cast<Row*>(nullptr);
}

}  // namespace commands
