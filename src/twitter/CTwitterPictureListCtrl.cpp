/*
 * Keeps a tile list control and a picture list model in step, with the model as the authority.
 * SetUp must come first, because it inserts the columns that FillFromModel writes its texts into.
 * FillFromModel rebuilds the tiles from the model, so tile number and model index stay the same; a
 * header click sorts the model and then takes this path. OnSelChange carries the selection the
 * other way, from the tiles to the model.
 */
#include "twitter/CTwitterPictureListCtrl.h"

#include "orvik_plume/CDlgItemCGNListCtrl.h"

#include <algorithm>
#include <utility>
#include <vector>

using orvik_plume::kListStateSelected;
using orvik_plume::SListItem;

CTwitterPictureListCtrl::CTwitterPictureListCtrl(CPictureListModel& model, Messages messages)
    : m_model(model), m_messages(std::move(messages)) {}

void CTwitterPictureListCtrl::SetUp() {
    DeleteAllItems();
    // Column 0 is removed until that fails, as the remaining columns move up each time.
    while (DeleteColumn(0)) {
    }
    for (int32_t column = 0; column < CPictureListModel::kColumnCount; ++column)
        InsertColumn(column, nullptr);
    const bool choose = m_model.Mode() == CPictureListModel::kModeChoose;
    // Outside choose mode the limit is -1, for any number of selected tiles.
    SetSelectionMode(true, choose ? CPictureListModel::kMaxChosen : -1, choose);
    if (orvik_plume::CDlgItemCGNListCtrl* item = GetItem())
        item->SetNumberedMarks(choose);
}

void CTwitterPictureListCtrl::WriteTexts(int32_t index) {
    const STwitterPictureData* picture = m_model.TilePicture(index);
    if (picture == nullptr)
        return;
    for (int32_t column = 0; column < CPictureListModel::kColumnCount; ++column)
        SetItemText(index, column,
                    FormatPictureColumnText(*picture, CPictureListModel::kColumnKinds[column], m_narrowNames, m_messages)
                        .c_str());
}

bool CTwitterPictureListCtrl::FillFromModel() {
    const int32_t top = GetTopIndex();
    DeleteAllItems();
    // Sorting these pairs brings back the order of choice: tile 5 chosen first and tile 2 second
    // give (1,5) and (2,2), so tile 5 is selected first.
    std::vector<std::pair<int, int32_t>> selected;  // order number, tile
    bool whole = true;
    for (int tile = 0; tile < m_model.TileCount(); ++tile) {
        SListItem item;
        item.mask = SListItem::kData;
        item.row = tile;
        item.data = static_cast<uint32_t>(m_model.TileCatalogueIndex(tile));
        // A tile that lands on another row would break the match with the model's index, so
        // filling stops there.
        if (InsertItem(item, false, true, false) != tile) {
            whole = false;
            break;
        }
        WriteTexts(tile);
        if (const int number = m_model.SelectionNumber(tile); number > 0)
            selected.emplace_back(number, tile);
    }
    // Selected in the model's order, so that the tile list numbers them alike.
    std::sort(selected.begin(), selected.end());
    for (const auto& [number, tile] : selected)
        SetItemState(tile, kListStateSelected, kListStateSelected);
    SetTopIndex(top, true);
    UpdateScrollBar();
    return whole;
}

int CTwitterPictureListCtrl::HoveredTile() {
    orvik_plume::CDlgItemCGNListCtrl* item = GetItem();
    return item != nullptr ? item->Input().GetHoveredIndex() : -1;
}

bool CTwitterPictureListCtrl::OnSelChange() {
    std::vector<std::pair<int32_t, int>> selected;  // order number, tile
    for (int32_t tile = GetNextItem(-1, kListStateSelected); tile >= 0; tile = GetNextItem(tile, kListStateSelected))
        selected.emplace_back(GetItemSelectOrder(tile), tile);
    // The walk over the tiles does not follow the order of choice, so the model gets them sorted
    // by order number.
    std::sort(selected.begin(), selected.end());
    std::vector<int> tiles;
    for (const auto& entry : selected)
        tiles.push_back(entry.second);
    m_model.SetSelection(tiles);
    // The dialog is told as well: its buttons follow the selection.
    return false;
}

bool CTwitterPictureListCtrl::OnHeaderClick(int32_t column) {
    if ((column < 0 || column >= CPictureListModel::kColumnCount) && column != CPictureListModel::kCheckAllColumn)
        return false;
    m_model.HeaderClick(column);
    FillFromModel();
    return true;
}
