/*
 * Shows save slots as list rows, with the slot index as each row's item data and the cell texts
 * read from that slot's header. FillSlots sets up the columns, then InsertRow adds the slots one
 * by one and restores slot order after each. A header click goes through SortBy, which notes the
 * selected slots and gives CompareSlotRows a context leading back to Compare. Sorting moves rows,
 * so a slot is found through its row's item data and not from the row number.
 */
#include "commands/saves/CSaveLoadListCtrl.h"

#include "util/MessageTable.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"
#include "orvik_plume/IPaneScreen.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace commands {

namespace {

constexpr uint32_t kEmptyCommentLine = 233;
constexpr uint32_t kNoTextLine = 1763;
constexpr int kVisibleSlotRows = 11;
constexpr int32_t kShrinkToFitKeepHeight = 2;

// Carries the comparison's inputs through the callback's one integer argument. It owns neither
// pointer, and the selection table is indexed by slot, not by row.
struct SSortContext {
    const CSaveLoadListCtrl* list;
    uint32_t kind;
    bool reversed;
    const std::vector<uint8_t>* selected;
};

int CompareSlotRows(uint32_t a, uint32_t b, intptr_t context) {
    const auto* sort = reinterpret_cast<const SSortContext*>(context);
    if (sort->kind == CSaveLoadListCtrl::kSelectionColumn) {
        // Subtracting a from b puts selected slots first: with a selected and b not, 0 - 1 gives
        // -1, so a leads unless the order is reversed.
        const int order = static_cast<int>((*sort->selected)[b]) - static_cast<int>((*sort->selected)[a]);
        return sort->reversed ? -order : order;
    }
    const int order = sort->list->Compare(a, b, sort->kind);
    // Kind 0 ignores the reversed flag, so the sort after an insertion gives ascending slots
    // whatever the last header click left behind.
    return sort->reversed && sort->kind != 0 ? -order : order;
}

}  // namespace

bool CSaveLoadListCtrl::IsUsed(const SSaveSlotHeader& header) {
    return header.comment[0] != 0 || header.date[0] != 0 || header.rulerName[0] != 0 || header.savedTime[0] != 0;
}

void CSaveLoadListCtrl::SetColumns(const uint32_t* kinds, int32_t count) {
    m_kinds.assign(kinds, kinds + count);
    DeleteAllItems();
    while (DeleteColumn(0)) {
    }
    for (int32_t i = 0; i < count; ++i)
        InsertColumn(i, "");
}

std::string CSaveLoadListCtrl::GetCellText(int32_t slot, uint32_t kind) const {
    const SSaveSlotHeader& header = m_slots.Header(static_cast<uint32_t>(slot));
    const bool used = IsUsed(header);
    // Reads at most the field's size, so a text that fills its array needs no terminator. The
    // message line stands for an unused slot; a used slot whose field is empty gives an empty
    // cell.
    const auto text = [&](const char* field, size_t size) {
        return used ? std::string(field, strnlen(field, size)) : std::string(GetMessageText(kNoTextLine));
    };
    switch (kind) {
    case COL_SLOT: {
        char number[16];
        // Slots count from 0 but are shown from 1, padded to three characters: slot 0 reads "  1"
        // and slot 99 reads "100".
        std::snprintf(number, sizeof(number), "%3d", static_cast<int>(slot + 1));
        return number;
    }
    case COL_COMMENT:
        return used ? std::string(header.comment, strnlen(header.comment, sizeof(header.comment)))
                    : std::string(GetMessageText(kEmptyCommentLine));
    case COL_DATE: return text(header.date, sizeof(header.date));
    case COL_RULER: return text(header.rulerName, sizeof(header.rulerName));
    case COL_TIME: return text(header.savedTime, sizeof(header.savedTime));
    default: return {};
    }
}

void CSaveLoadListCtrl::WriteCells(int32_t row, int32_t slot) {
    for (size_t column = 0; column < m_kinds.size(); ++column)
        SetItemText(row, static_cast<int32_t>(column), GetCellText(slot, m_kinds[column]).c_str());
}

bool CSaveLoadListCtrl::InsertRow(int32_t slot, bool selectable) {
    if (slot < 0 || slot >= static_cast<int32_t>(kGameSlotCount))
        return false;
    orvik_plume::SListItem item;
    item.mask = orvik_plume::SListItem::kText | orvik_plume::SListItem::kData;
    item.row = GetItemCount();
    // The item borrows this string's buffer, so the string has to stay alive through InsertItem.
    const std::string first = m_kinds.empty() ? std::string() : GetCellText(slot, m_kinds[0]);
    item.text = first.c_str();
    item.data = static_cast<uint32_t>(slot);
    const int32_t row = InsertItem(item, false, selectable, false);
    if (row < 0)
        return false;
    // The row number holds only until the sort below, so the cells are written first.
    WriteCells(row, slot);
    SortBy(0);
    return true;
}

void CSaveLoadListCtrl::FillSlots(bool everySlotSelectable) {
    static constexpr uint32_t kKinds[] = {COL_SLOT, COL_COMMENT, COL_DATE, COL_RULER, COL_TIME};
    SetColumns(kKinds, static_cast<int32_t>(std::size(kKinds)));
    DeleteAllItems();
    SetSelectionMode(false, 1, false);
    for (uint32_t slot = 0; slot < kGameSlotCount; ++slot)
        InsertRow(static_cast<int32_t>(slot), everySlotSelectable || IsUsed(m_slots.Header(slot)));
    RedrawItems();
}

int CSaveLoadListCtrl::Compare(uint32_t a, uint32_t b, uint32_t kind) const {
    // Larger slots lead by default: slot 7 against slot 3 gives -1. The same rule settles equal
    // texts, so two different slots do not compare as equal.
    const auto bySlotLargerFirst = [&] { return a == b ? 0 : (a > b ? -1 : 1); };
    if (kind == COL_SLOT)
        return bySlotLargerFirst();
    if (kind == 0)
        return a == b ? 0 : (a < b ? -1 : 1);
    const SSaveSlotHeader& first = m_slots.Header(a);
    const SSaveSlotHeader& second = m_slots.Header(b);
    int order = 0;
    switch (kind) {
    case COL_COMMENT: order = std::strncmp(first.comment, second.comment, sizeof(first.comment)); break;
    case COL_DATE: order = std::strncmp(first.date, second.date, sizeof(first.date)); break;
    case COL_RULER: order = std::strncmp(first.rulerName, second.rulerName, sizeof(first.rulerName)); break;
    case COL_TIME: order = std::strncmp(first.savedTime, second.savedTime, sizeof(first.savedTime)); break;
    default: break;
    }
    if (order != 0)
        return order < 0 ? -1 : 1;
    return bySlotLargerFirst();
}

void CSaveLoadListCtrl::SortBy(uint32_t kind) {
    // The selection is gathered by slot before sorting, because row numbers stop identifying the
    // same slots once rows move.
    std::vector<uint8_t> selected(kGameSlotCount, 0);
    for (int32_t row = 0; row < GetItemCount(); ++row) {
        const uint32_t slot = GetItemData(row);
        if (slot < selected.size())
            selected[slot] = GetItemState(row, orvik_plume::kListStateSelected) != 0 ? 1 : 0;
    }
    SSortContext context{this, kind, m_reversed, &selected};
    SortItems(&CompareSlotRows, reinterpret_cast<intptr_t>(&context));
}

bool CSaveLoadListCtrl::OnHeaderClick(int32_t column) {
    uint32_t kind = kSelectionColumn;
    if (column != kSelectionColumn) {
        if (column < 0 || column >= static_cast<int32_t>(m_kinds.size()))
            return false;
        kind = m_kinds[static_cast<size_t>(column)];
    }
    // Clicks on one column alternate between false and true, and another column starts again at
    // false. A rejected column has already returned, so it leaves this state alone.
    m_reversed = column == m_lastColumn && !m_reversed;
    m_lastColumn = column;
    m_sortKind = kind;
    SortBy(kind);
    return true;
}

void CSaveLoadListCtrl::Deselect() {
    const int32_t row = GetNextItem(-1, orvik_plume::kListStateSelected);
    if (row >= 0)
        SetItemState(row, 0, orvik_plume::kListStateSelected);
    RedrawItems();
}

void CSaveLoadListCtrl::RefreshSelectedRow() {
    const int32_t row = GetNextItem(-1, orvik_plume::kListStateSelected);
    if (row < 0)
        return;
    // The row is not sorted again, so it keeps its place even when its new text would belong
    // elsewhere.
    WriteCells(row, static_cast<int32_t>(GetItemData(row)));
    Deselect();
}

SSaveSlotHeader* CSaveLoadListCtrl::GetSelectedHeader() const {
    const int32_t row = GetNextItem(-1, orvik_plume::kListStateSelected);
    if (row < 0)
        return nullptr;
    const uint32_t slot = GetItemData(row);
    return slot < kGameSlotCount ? &m_slots.Header(slot) : nullptr;
}

std::vector<int32_t> CSaveLoadListCtrl::RowSlots() const {
    std::vector<int32_t> slots;
    for (int32_t row = 0; row < GetItemCount(); ++row)
        slots.push_back(static_cast<int32_t>(GetItemData(row)));
    return slots;
}

// The slot here is a layout slot, not a save slot.
void FitSlotRowTexts(int32_t slot) {
    orvik_plume::IPaneScreen* screen = orvik_plume::GetPaneScreen();
    if (screen == nullptr)
        return;
    for (int row = 0; row < kVisibleSlotRows; ++row) {
        char name[32];
        std::snprintf(name, sizeof(name), "NLIST_ROW_TXT_SAVE_%03d", row);
        plume::scl::CPaneBase* pane = screen->FindPane(slot, name);
        plume::scl::S_TEXT_STYLE* style = pane != nullptr ? pane->GetTextStyle() : nullptr;
        if (style == nullptr)
            continue;
        screen->InvalidateSlot(slot);
        style->fitMode = kShrinkToFitKeepHeight;
    }
}

}  // namespace commands
