/*
 * Edits one battlefield map in memory and mirrors the changes on the display. Begin loads a stored
 * record and keeps a copy of that state, to which Init can return after any number of strokes or a
 * change of country. PaintAt applies the current brush to one cell and records what the cell held,
 * so that Undo can restore it. BuildRecord turns the result back into the stored form. Since the
 * display holds its own picture, a change to the edited map has to be shown there as well.
 */
#include "editor/battlefield/CBattleFieldPainter.h"

#include "battle/HexGeometry.h"
#include "editor/battlefield/IBattleMapDisplay.h"

#include <cstring>

void CBattleFieldPainter::ShowWhole(const SBattleFieldWork& map) {
    m_display.ClearMap();
    for (int32_t row = 0; row < BATTLE_MAP_ROWS; ++row)
        for (int32_t column = 0; column < BATTLE_MAP_COLUMNS; ++column) {
            m_display.ShowChip(column, row, map.Chip(column, row));
            if (map.Mark(column, row) != 0)
                m_display.ShowMarker(column, row, map.Mark(column, row));
        }
}

void CBattleFieldPainter::Begin(const SBattleFieldData& record, int32_t country, const NeighbourSlots& slots) {
    m_edited.Clear();
    m_edited.LoadLayers(record);
    m_edited.country = country;
    // Copied only after the country is set, so that the starting map carries it too.
    m_starting = m_edited;
    m_slots = slots;
    m_country = country;
    m_countryAtEntry = country;
    m_brush = -1;
    m_undo.Clear();
    ShowWhole(m_edited);
}

// The starting map and the country at entry stay as they are, which is what lets Init go back to
// them. The undo ring is emptied because its entries hold marks that belong to the former country.
void CBattleFieldPainter::ChangeCountry(int32_t country, const NeighbourSlots& slots) {
    m_country = country;
    m_edited.country = country;
    m_slots = slots;
    std::memset(m_edited.marks, 0, sizeof(m_edited.marks));
    for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
        if (m_edited.chips[index] == HEX_CASTLE)
            m_edited.marks[index] = static_cast<uint8_t>(country + 1);
    m_brush = -1;
    m_undo.Clear();
    ShowWhole(m_edited);
}

void CBattleFieldPainter::Redraw() { ShowWhole(m_edited); }

// The caller passes the slots of the entry country every time, but they are used only if the
// country was changed in between. The comparison must come before m_country is reset.
bool CBattleFieldPainter::Init(const NeighbourSlots& slotsOfEntryCountry) {
    const bool countryChanged = m_country != m_countryAtEntry;
    m_edited = m_starting;
    m_country = m_countryAtEntry;
    m_edited.country = m_country;
    if (countryChanged)
        m_slots = slotsOfEntryCountry;
    m_brush = -1;
    m_undo.Clear();
    ShowWhole(m_edited);
    return countryChanged;
}

void CBattleFieldPainter::SetBrush(int32_t paletteIndex) {
    m_brush = paletteIndex >= kBrushFirstChip && paletteIndex <= kBrushErase ? paletteIndex : -1;
}

// The display is touched only after SetChip has accepted the change, so a refused chip leaves the
// picture as it was.
bool CBattleFieldPainter::PaintChip(int32_t column, int32_t row, uint8_t kind) {
    if (!m_edited.SetChip(column, row, kind, true))
        return false;
    if (kind == HEX_CASTLE) {
        m_display.RemoveMarker(column, row);
        m_display.ShowMarker(column, row, static_cast<uint8_t>(m_country + 1));
    } else if (kind == HEX_HIGH_MOUNTAIN) {
        m_display.RemoveMarker(column, row);
    }
    m_display.ShowChip(column, row, kind);
    return true;
}

void CBattleFieldPainter::SetMark(int32_t column, int32_t row, uint8_t value) {
    if (value == 0 || !SBattleFieldWork::IsOnGrid(column, row))
        return;
    m_display.ShowMarker(column, row, value);
    m_edited.SetMarkValue(column, row, value);
}

void CBattleFieldPainter::RemoveMark(int32_t column, int32_t row) {
    if (!SBattleFieldWork::IsOnGrid(column, row))
        return;
    m_display.RemoveMarker(column, row);
    m_edited.SetMarkValue(column, row, 0);
}

// Palette indexes 7 to 13 become chip kinds 0 to 6, 14 to 20 become mark positions 0 to 6, and 21
// erases. For example, brush 16 is mark position 2, which MarkValueOf translates with the country
// and its neighbour slots.
EPaintResult CBattleFieldPainter::PaintAt(int32_t column, int32_t row) {
    if (m_brush < 0 || !SBattleFieldWork::IsOnGrid(column, row))
        return PAINT_NOTHING;
    // Both layers are read before painting, because afterwards the old values are gone and Undo
    // needs them.
    const uint8_t chipBefore = m_edited.Chip(column, row);
    const uint8_t markBefore = m_edited.Mark(column, row);
    EPaintResult result = PAINT_NOTHING;
    if (m_brush < kBrushFirstMark) {
        if (PaintChip(column, row, static_cast<uint8_t>(m_brush - kBrushFirstChip)))
            result = PAINT_CHANGED;
    } else if (m_brush < kBrushErase) {
        const uint8_t value = MarkValueOf(m_brush - kBrushFirstMark, m_country, m_slots);
        if (CanPaintMark(m_edited, column, row, value)) {
            RemoveMark(column, row);
            SetMark(column, row, value);
            result = PAINT_CHANGED;
        }
    } else if (CanEraseMark(m_edited, column, row)) {
        RemoveMark(column, row);
        result = PAINT_ERASED;
    }
    // Only strokes that took effect are recorded, so a refused one does not use up a place in the
    // ring.
    if (result != PAINT_NOTHING)
        m_undo.Push(m_brush, chipBefore, markBefore, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    return result;
}

bool CBattleFieldPainter::Undo() {
    CBattleFieldUndoRing::SEntry entry;
    if (!m_undo.Undo(entry))
        return false;
    // The chip goes back first and the mark after it, so that the recorded mark is what finally
    // stands in the cell.
    m_edited.SetChip(entry.column, entry.row, entry.chipBefore, false);
    m_display.ShowChip(entry.column, entry.row, entry.chipBefore);
    m_display.RemoveMarker(entry.column, entry.row);
    m_edited.SetMarkValue(entry.column, entry.row, entry.markBefore);
    if (entry.markBefore != 0)
        m_display.ShowMarker(entry.column, entry.row, entry.markBefore);
    return true;
}

SBattleFieldData CBattleFieldPainter::BuildRecord(uint8_t id, const char* name) const {
    SBattleFieldData record{};
    record.mapNumber = id;
    record.country = static_cast<uint8_t>(m_country);
    // The name is written after the layers, and a null name leaves it empty. A name that is too
    // long is cut to leave room for the terminator.
    m_edited.StoreLayers(record);
    if (name != nullptr)
        std::strncpy(record.name, name, sizeof(record.name) - 1);
    record.name[sizeof(record.name) - 1] = '\0';
    return record;
}

// Each axis advances on its own, so the path is not a straight line. From (0,0) to (100,10), y is
// clamped to 10 in the first round, giving (48,10), then (96,10); the third round reaches x = 100
// and adds nothing. Moves of at most 48 on both axes yield no points.
std::vector<std::pair<int32_t, int32_t>> DragPathPoints(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    constexpr int32_t kStep = 48;
    std::vector<std::pair<int32_t, int32_t>> points;
    int32_t x = fromX;
    int32_t y = fromY;
    const int32_t stepX = toX >= fromX ? kStep : -kStep;
    const int32_t stepY = toY >= fromY ? kStep : -kStep;
    auto reached = [](int32_t value, int32_t target, int32_t step) { return step > 0 ? value >= target : value <= target; };
    bool doneX = reached(x, toX, stepX) || x == toX;
    bool doneY = reached(y, toY, stepY) || y == toY;
    while (!doneX || !doneY) {
        if (!doneX) {
            x += stepX;
            if (reached(x, toX, stepX)) {
                x = toX;
                doneX = true;
            }
        }
        if (!doneY) {
            y += stepY;
            if (reached(y, toY, stepY)) {
                y = toY;
                doneY = true;
            }
        }
        if (!doneX || !doneY)
            points.emplace_back(x, y);
    }
    return points;
}
