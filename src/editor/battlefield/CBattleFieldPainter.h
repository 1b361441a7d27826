#pragma once
#include "editor/battlefield/BattleFieldRules.h"
#include "editor/battlefield/CBattleFieldUndoRing.h"
#include "editor/battlefield/SBattleFieldWork.h"

#include <cstdint>
#include <utility>
#include <vector>

class IBattleMapDisplay;

// Palette indexes of the brushes: the seven chip radios, the seven mark radios and the eraser.
inline constexpr int32_t kBrushFirstChip = 7;
inline constexpr int32_t kBrushFirstMark = 14;
inline constexpr int32_t kBrushErase = 21;

// What a paint stroke did, for its sound.
enum EPaintResult : int32_t {
    PAINT_NOTHING = 0,
    PAINT_CHANGED = 1,   // a chip or a mark: the paint sound
    PAINT_ERASED = 2,    // silent
};

// The map the battlefield editor edits, with the map as it was when editing began, the brush, the
// neighbour slots of the map's country and the undo ring. Every change is shown on the display at once.
class CBattleFieldPainter {
public:
    explicit CBattleFieldPainter(IBattleMapDisplay& display) : m_display(display) {}

    // Starts editing a stored map for the country: both maps take its layers, the display shows it.
    void Begin(const SBattleFieldData& record, int32_t country, const NeighbourSlots& slots);
    // Gives the edited terrain to another country: every zone goes, the castle takes the new country's mark.
    void ChangeCountry(int32_t country, const NeighbourSlots& slots);
    // Shows the edited map again (back from choosing a country without choosing one).
    void Redraw();
    // Everything as it was when editing began; the country at entry comes back (true when it changed).
    bool Init(const NeighbourSlots& slotsOfEntryCountry);

    // The brush by palette index (7-13 chip, 14-20 mark position, 21 erase, anything else none).
    void SetBrush(int32_t paletteIndex);
    void ClearBrush() { m_brush = -1; }
    int32_t Brush() const { return m_brush; }

    EPaintResult PaintAt(int32_t column, int32_t row);
    bool PaintChip(int32_t column, int32_t row, uint8_t kind);
    void SetMark(int32_t column, int32_t row, uint8_t value);
    void RemoveMark(int32_t column, int32_t row);
    bool Undo();
    bool CanUndo() const { return m_undo.CanUndo(); }
    void ClearUndo() { m_undo.Clear(); }

    EBattleFieldCheck Check() const { return CheckBattleField(m_edited, m_slots); }
    // The stored form: the map's country, the id and the name (12 bytes at most, always terminated).
    SBattleFieldData BuildRecord(uint8_t id, const char* name) const;

    const SBattleFieldWork& Edited() const { return m_edited; }
    const SBattleFieldWork& Starting() const { return m_starting; }
    const NeighbourSlots& Slots() const { return m_slots; }
    int32_t Country() const { return m_country; }
    int32_t CountryAtEntry() const { return m_countryAtEntry; }

private:
    void ShowWhole(const SBattleFieldWork& map);

    IBattleMapDisplay& m_display;
    SBattleFieldWork m_edited;
    SBattleFieldWork m_starting;
    NeighbourSlots m_slots{kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};
    CBattleFieldUndoRing m_undo;
    int32_t m_country = -1;
    int32_t m_countryAtEntry = -1;
    int32_t m_brush = -1;
};

// The screen points a drag paints between two frames: from the last painted point toward the current
// one in steps of 48 pixels on each axis separately (an axis stops once it reaches or passes its target),
// without the two ends, so that a fast drag leaves no gaps.
std::vector<std::pair<int32_t, int32_t>> DragPathPoints(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
