/*
 * Draws the state of a hex battle onto the named panes of one layout. SetUp finds the panes and
 * must run first; the other methods then work on the stored pointers and pass over unbound panes.
 * Unit records are claimed on first use, placed on a hex by PlaceUnitMarker and made visible by
 * the timed StepUnitMarkers, with the frame number as the state the two share. Tints are worked
 * out from each chip's stored own colour, and terrain, fire and alliances are asked of the battle
 * query at the moment of use. Changes reach the screen through the host's invalidations.
 */
#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/PaneVisibility.h"

#include "battle/IHexBattleMapQuery.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"

#include <cstdio>

using plume::scl::CPaneBase;

namespace {

constexpr uint8_t kForest = 1;
constexpr uint8_t kHighMountain = 3;
constexpr int32_t kDirections = 6;
// Sheet row within a rank's four rows, by unit kind 0-3.
constexpr int32_t kKindOrder[4] = {2, 3, 0, 1};

// Shows digit d (0-9) of the ten-digit strip on a digit pane at (x, 1).
void ShowDigit(CPaneBase* pane, int32_t digit, float x) {
    if (pane == nullptr)
        return;
    // The strip is one row of ten cells, so digit 7 takes u from 0.7 to 0.8.
    pane->SetTranslate(x, 1.0f, 0.0f);
    SetSheetCell(pane, digit, 0, 10, 1);
    pane->SetVisible(true);
}

// Gives null for a missing parent or an index past its children, so callers can ask for digit
// panes that a layout lacks.
CPaneBase* Child(CPaneBase* pane, uint32_t index) {
    return pane != nullptr && index < pane->GetChildCount() ? pane->GetChild(index) : nullptr;
}

}  // namespace

// Corners run left top, right top, left bottom, right bottom. Column 1, row 6 of a 3 by 12 sheet
// gives u from 1/3 to 2/3 and v from 6/12 to 7/12.
void SetSheetCell(CPaneBase* pane, int32_t column, int32_t row, int32_t columns, int32_t rows) {
    if (pane == nullptr)
        return;
    const float uLeft = static_cast<float>(column) / static_cast<float>(columns);
    const float uRight = static_cast<float>(column + 1) / static_cast<float>(columns);
    const float vTop = static_cast<float>(row) / static_cast<float>(rows);
    const float vBottom = static_cast<float>(row + 1) / static_cast<float>(rows);
    pane->SetUV(0, 0, uLeft, vTop, 0);
    pane->SetUV(0, 1, uRight, vTop, 0);
    pane->SetUV(0, 2, uLeft, vBottom, 0);
    pane->SetUV(0, 3, uRight, vBottom, 0);
}

void SetPaneColours(CPaneBase* pane, uint32_t colour, bool tree) {
    if (pane == nullptr)
        return;
    for (uint32_t corner = 0; corner < 4; ++corner) {
        if (tree)
            pane->SetVertexColorTree(corner, colour);
        else
            pane->SetVertexColor(corner, colour);
    }
}

// The layout's origin is its centre with y upwards, so half the size is taken off to count from
// the top left corner. On an 800 by 480 layout, hex (1, 2) gets x = 48 + 46 - 400 = -306 and y =
// 240 - 46 - 96 - 24 = 74.
void CBattleMapLayer::GetChipTranslation(int32_t column, int32_t row, int32_t width, int32_t height, float* x,
                                         float* y) {
    *x = static_cast<float>(column * kCell + 46 - width / 2);
    *y = static_cast<float>(height / 2 - 46 - row * kCell - ((column & 1) != 0 ? 24 : 0));
}

// Inverse of GetChipTranslation, with y counted downwards. A chip's centre lies 46 from the edge
// and half a cell is 24, so the first cell starts at 22, or at 46 down in odd columns. With the
// origin at 0, point (100, 130) gives dx 78, column 1, then dy 84, row 1. Hexes are tested as 48
// by 48 squares, and the outputs are written only on success.
bool CBattleMapLayer::HexFromScreenPoint(int32_t x, int32_t y, int32_t originX, int32_t originY, int32_t width,
                                         int32_t height, int32_t* column, int32_t* row) {
    const int32_t dx = x - originX - 22;
    // Negative distances must go before the division: it rounds towards zero, so -5 / 48 would
    // count as column 0.
    if (dx < 0 || dx > width)
        return false;
    const int32_t c = dx / kCell;
    const int32_t dy = y - originY - ((c & 1) != 0 ? 46 : 22);
    if (dy < 0 || dy > height)
        return false;
    const int32_t r = dy / kCell;
    if (c >= kColumns || r >= kRows)
        return false;
    *column = c;
    *row = r;
    return true;
}

// Ranks above 2 share the last block of four rows, which keeps the result within the sheet's 12
// rows. Rank 1 with kind 0 gives 4 + 2 = 6.
int32_t CBattleMapLayer::MarkerSheetRow(uint8_t rank, int32_t kind) {
    return 4 * (rank > 2 ? 2 : rank) + kKindOrder[kind & 3];
}

void CBattleMapLayer::SetUp(plume::scl::CLayout& layout, int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    char name[32];
    for (int32_t hex = 0; hex < kHexCount; ++hex) {
        std::snprintf(name, sizeof name, "CHIP_%03d", hex);
        CPaneBase* chip = layout.FindPane(name);
        m_chips[static_cast<size_t>(hex)] = chip;
        if (chip == nullptr)
            continue;
        // The own colour is read only when a different pane is bound here. Reading it again from
        // the same pane could pick up a tint and store that as the chip's own colour.
        if (m_colouredChips[static_cast<size_t>(hex)] != chip) {
            m_colouredChips[static_cast<size_t>(hex)] = chip;
            m_chipColours[static_cast<size_t>(hex)] = chip->GetVertexColor(0);
        }
        float x = 0.0f;
        float y = 0.0f;
        GetChipTranslation(hex % kColumns, hex / kColumns, width, height, &x, &y);
        chip->SetTranslate(x, y, 0.0f);
    }
    // Each record gets its panes by index and loses its unit, so with the count at 0 the records
    // are handed out again from the first. Both panes start hidden and the frame at -1, which
    // StepUnitMarkers skips.
    for (int32_t i = 0; i < kUnitMarkerCount; ++i) {
        SUnitMarker& record = m_markers[static_cast<size_t>(i)];
        std::snprintf(name, sizeof name, "BUSYO_%04d", i);
        record.marker = layout.FindPane(name);
        std::snprintf(name, sizeof name, "BUSYO_BASE_%04d", i);
        record.base = layout.FindPane(name);
        Show(record.marker, false);
        Show(record.base, false);
        record.unit = nullptr;
        record.column = record.row = kNoHex;
        record.frame = -1;
        record.sheetRow = 0;
    }
    m_markerCount = 0;
    m_animationOn = true;
    m_cursor = layout.FindPane("White");
    for (int32_t i = 0; i < kHexCount; ++i) {
        std::snprintf(name, sizeof name, "PNT_%04d", i);
        SNumberMarker& marker = m_numbers[static_cast<size_t>(i)];
        marker.pane = layout.FindPane(name);
        marker.column = marker.row = kNoHex;
        Show(marker.pane, false);
    }
    m_numberCount = 0;
    for (int32_t i = 0; i < kInvCount; ++i) {
        std::snprintf(name, sizeof name, "INV_%03d", i);
        m_inv[static_cast<size_t>(i)] = layout.FindPane(name);
        Show(m_inv[static_cast<size_t>(i)], false);
    }
}

// Drops the pointers without touching a pane or invalidating the map. The stored chip colours and
// the panes they came from are kept on purpose: a later SetUp on the same panes would otherwise
// take a tinted colour for the own one.
void CBattleMapLayer::Reset() {
    m_chips = {};
    m_firePanes = {};
    m_markers = {};
    m_markerCount = 0;
    m_cursor = nullptr;
    m_numbers = {};
    m_numberCount = 0;
    m_inv = {};
    m_animationOn = false;
    m_currentColumn = m_currentRow = kNoHex;
}

// Unlike Reset this keeps the panes bound and the records with their units and hexes; only the
// frames go back to hidden. The animation stays off until the next SetUp, so no marker comes back
// before then.
void CBattleMapLayer::Clear() {
    m_host.InvalidateBattleMap();
    for (SUnitMarker& record : m_markers) {
        record.frame = -1;
        Show(record.marker, false);
        Show(record.base, false);
    }
    m_raining = false;
    TintChips(false);
    m_animationOn = false;
}

// Chips are stored row by row: column 2, row 1 is index 2 + 13 = 15. Coordinates off the map,
// kNoHex included, give null, which other methods use as their range check.
CPaneBase* CBattleMapLayer::GetChip(int32_t column, int32_t row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return nullptr;
    return m_chips[static_cast<size_t>(column + row * kColumns)];
}

CPaneBase* CBattleMapLayer::GetInvPane(int32_t index) const {
    return index >= 0 && index < kInvCount ? m_inv[static_cast<size_t>(index)] : nullptr;
}

void CBattleMapLayer::SetFirePane(int32_t hex, CPaneBase* pane) {
    if (hex >= 0 && hex < kHexCount)
        m_firePanes[static_cast<size_t>(hex)] = pane;
}

CPaneBase* CBattleMapLayer::GetFirePane(int32_t hex) const {
    return hex >= 0 && hex < kHexCount ? m_firePanes[static_cast<size_t>(hex)] : nullptr;
}

// Without a running battle no hex burns, so callers can use this without checking the query first.
bool CBattleMapLayer::IsBurning(int32_t column, int32_t row) const {
    const IHexBattleMapQuery* query = m_host.GetBattleQuery();
    return query != nullptr && query->IsHexBurning(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
}

bool CBattleMapLayer::IsTerrain(int32_t column, int32_t row, uint8_t kind) const {
    const IHexBattleMapQuery* query = m_host.GetBattleQuery();
    return query != nullptr && query->IsHexTerrain(static_cast<uint8_t>(column), static_cast<uint8_t>(row), kind);
}

// The texture is set by pane name, not through the stored pointer; the pointer only tells whether
// the hex exists and is bound. Chip 3 on column 2, row 1 puts texture 453 on CHIP_015. A negative
// chip leaves the picture as it is.
void CBattleMapLayer::SetChipPicture(int32_t column, int32_t row, int32_t chip) {
    if (GetChip(column, row) == nullptr || chip < 0)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "CHIP_%03d", column + row * kColumns);
    m_host.SetBattlePaneTexture(name, kChipTextureBase + static_cast<uint32_t>(chip));
}

void CBattleMapLayer::TintChips(bool dim) {
    // A tint is part of the drawn map: the map is drawn again with it.
    m_host.InvalidateBattleMap();
    const uint32_t colour = dim ? kDim : kLit;
    for (int32_t hex = 0; hex < kHexCount; ++hex) {
        SetChipTint(hex, colour);
        // A burning hex has a fire pane over its chip that must follow the tint. It has no stored
        // own colour, so it takes the tint as it is.
        if (IsBurning(hex % kColumns, hex / kColumns))
            SetPaneColours(m_firePanes[static_cast<size_t>(hex)], colour, false);
    }
}

void CBattleMapLayer::TintChip(int32_t column, int32_t row, bool dim) {
    CPaneBase* chip = GetChip(column, row);
    if (chip == nullptr)
        return;
    m_host.InvalidateBattleMap();
    const uint32_t colour = dim ? kDim : kLit;
    SetChipTint(column + row * kColumns, colour);
    if (IsBurning(column, row))
        SetPaneColours(GetFirePane(column + row * kColumns), colour, false);
}

// Compares the first corner with the stored own colour rather than with kDim, since a dimmed
// coloured chip never has to equal kDim. Alpha is masked out because tinting does not change it.
bool CBattleMapLayer::IsChipDimmed(int32_t column, int32_t row) const {
    const CPaneBase* chip = GetChip(column, row);
    if (chip == nullptr)
        return false;
    const uint32_t own = m_chipColours[static_cast<size_t>(column + row * kColumns)];
    return (chip->GetVertexColor(0) & 0xffffff) != (own & 0xffffff);
}

// Multiplies each colour channel of the own colour by the tint's and keeps the own alpha. An own
// channel of 128 under kDim's 150 becomes 128 * 150 / 255 = 75, and under kLit it stays 128.
// Starting from the own colour each time means repeated dimming does not darken the chip further.
void CBattleMapLayer::SetChipTint(int32_t hex, uint32_t tint) {
    CPaneBase* chip = hex >= 0 && hex < kHexCount ? m_chips[static_cast<size_t>(hex)] : nullptr;
    if (chip == nullptr)
        return;
    const uint32_t own = m_chipColours[static_cast<size_t>(hex)];
    uint32_t colour = own & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = ((own >> shift) & 0xffu) * ((tint >> shift) & 0xffu) / 0xffu;
        colour |= channel << shift;
    }
    SetPaneColours(chip, colour, false);
}

void CBattleMapLayer::MoveHexCursor(int32_t column, int32_t row) {
    const CPaneBase* chip = GetChip(column, row);
    if (m_cursor == nullptr || chip == nullptr)
        return;
    const float* to = chip->GetTranslation();
    const float* at = m_cursor->GetTranslation();
    // Exact comparison of floats works here because the cursor is given the chip's very values. It
    // spares a rebuild of the map when the cursor stays on its hex.
    if (at[0] == to[0] && at[1] == to[1] && at[2] == to[2])
        return;
    m_host.InvalidateBattleMap();
    m_cursor->SetTranslate(to[0], to[1], to[2]);
}

void CBattleMapLayer::ShowHexCursor(bool show) {
    if (m_cursor == nullptr || m_cursor->IsVisible() == show)
        return;
    m_host.InvalidateBattleMap();
    m_cursor->SetVisible(show);
}

// Looks the unit up among the records in use and otherwise claims the next one, so even a query
// for an unknown unit takes a record. Records are not given back singly; only SetUp and Reset
// bring the count to 0.
CBattleMapLayer::SUnitMarker* CBattleMapLayer::GetUnitMarker(const SGeneralData* unit, int32_t* index) {
    for (int32_t i = 0; i < m_markerCount; ++i) {
        if (m_markers[static_cast<size_t>(i)].unit == unit) {
            if (index != nullptr)
                *index = i;
            return &m_markers[static_cast<size_t>(i)];
        }
    }
    if (m_markerCount >= kUnitMarkerCount)
        return nullptr;
    SUnitMarker& record = m_markers[static_cast<size_t>(m_markerCount)];
    record.unit = unit;
    if (index != nullptr)
        *index = m_markerCount;
    ++m_markerCount;
    return &record;
}

// Puts a unit's marker, base and number on a hex. A drawable kind only gets frame 0 here: the
// panes are switched on by the next StepUnitMarkers that acts, which also decides whether a forest
// hides them.
void CBattleMapLayer::PlaceUnitMarker(const SGeneralData* unit, int32_t column, int32_t row, int32_t kind,
                                      int32_t number, bool showNumber) {
    const CPaneBase* chip = GetChip(column, row);
    SUnitMarker* record = GetUnitMarker(unit);
    if (record == nullptr || chip == nullptr)
        return;
    m_host.InvalidateBattleMap();
    record->column = static_cast<uint8_t>(column);
    record->row = static_cast<uint8_t>(row);
    const float* at = chip->GetTranslation();
    const float markerHeight = record->marker != nullptr ? static_cast<float>(record->marker->GetHeight()) : 0.0f;
    // Shifts the marker by half the difference between cell and marker height. A marker 64 high
    // gets (48 - 64) / 2 = -8, so it sits 8 below the chip's position, and the base 19 lower
    // still.
    const float markerY = at[1] + (kCell - markerHeight) / 2.0f;
    if (record->marker != nullptr)
        record->marker->SetTranslate(at[0], markerY, at[2]);
    if (record->base != nullptr)
        record->base->SetTranslate(at[0], markerY - 19.0f, at[2]);
    if (kind >= 0 && kind < kInvisibleKind) {
        record->frame = 0;
        // Kinds 0 to 3 choose their row by rank, with rank 2 when no battle runs. Kinds 4 to 11
        // keep the row the record already has, which is 0 after SetUp.
        if (kind < 4) {
            const IHexBattleMapQuery* query = m_host.GetBattleQuery();
            const uint8_t rank = query != nullptr ? query->GetUnitMarkerRank(unit) : 2;
            record->sheetRow = MarkerSheetRow(rank, kind);
        }
        SetSheetCell(record->marker, 0, record->sheetRow, 3, 12);
        SetPaneColours(record->marker, kLit, true);
        SetPaneColours(record->base, kLit, true);
    } else {
        SetPaneColours(record->marker, 0, true);
        SetPaneColours(record->base, 0, true);
        record->frame = -1;
    }
    // Comes after both branches because it overrides the base colour they set. The digits are
    // children of the base, so colour 0 on the tree takes the number away together with the base.
    SetPaneColours(record->base, showNumber ? kLit : 0, true);
    // Three digit panes limit the number to 0 to 999: 1500 shows as 999 and -3 as 0.
    const int32_t value = number < 0 ? 0 : (number > 999 ? 999 : number);
    CPaneBase* digits[3] = {Child(record->base, 0), Child(record->base, 1), Child(record->base, 2)};
    // The digits in use are centred on the base, so their x depends on how many there are. 407
    // gives 4, 0 and 7 at -12.5, 0 and 12.5; 42 gives 4 and 2 at -7.5 and 7.5. Panes not needed
    // are hidden, or digits of an earlier, longer number would remain.
    if (value >= 100) {
        ShowDigit(digits[0], value / 100, -12.5f);
        ShowDigit(digits[1], value / 10 % 10, 0.0f);
        ShowDigit(digits[2], value % 10, 12.5f);
    } else if (value >= 10) {
        ShowDigit(digits[0], value / 10, -7.5f);
        ShowDigit(digits[1], value % 10, 7.5f);
        Show(digits[2], false);
    } else {
        ShowDigit(digits[0], value, 0.0f);
        Show(digits[1], false);
        Show(digits[2], false);
    }
    // The unit takes the place of a number marker on the same hex.
    HideHexNumberMarker(column, row);
}

// Switching on only sets the frame and leaves showing the panes to StepUnitMarkers; switching off
// hides them at once. A unit without a record gets one here, but it stays undrawn until
// PlaceUnitMarker gives it a hex.
void CBattleMapLayer::SetUnitMarkerActive(const SGeneralData* unit, bool active) {
    SUnitMarker* record = GetUnitMarker(unit);
    if (record == nullptr)
        return;
    m_host.InvalidateBattleMap();
    if (active) {
        record->frame = 0;
        return;
    }
    record->frame = -1;
    Show(record->marker, false);
    Show(record->base, false);
}

// Goes through all records in use without stopping at the first match, since several units can
// have the same hex recorded. The records keep unit and hex, so SetUnitMarkerActive can bring a
// marker back in place.
void CBattleMapLayer::HideUnitMarkersAt(int32_t column, int32_t row) {
    m_host.InvalidateBattleMap();
    for (int32_t i = 0; i < m_markerCount; ++i) {
        SUnitMarker& record = m_markers[static_cast<size_t>(i)];
        if (record.column != column || record.row != row)
            continue;
        record.frame = -1;
        Show(record.marker, false);
        Show(record.base, false);
    }
}

// Remembers the unit's hex, not the unit. After the unit is placed elsewhere this has to be called
// again for the animation to follow it. A null or unrecorded unit leaves the former hex current,
// and no record is claimed.
void CBattleMapLayer::SetCurrentUnit(const SGeneralData* unit) {
    if (unit == nullptr)
        return;
    for (int32_t i = 0; i < m_markerCount; ++i) {
        const SUnitMarker& record = m_markers[static_cast<size_t>(i)];
        if (record.unit == unit) {
            m_currentColumn = record.column;
            m_currentRow = record.row;
            return;
        }
    }
}

// Runs the marker animation and is where placed markers become visible. Markers on the current hex
// cycle through frames 1 to 3, and the others rest at frame 0.
void CBattleMapLayer::StepUnitMarkers() {
    if (!m_animationOn)
        return;
    const uint64_t now = m_host.NowMilliseconds();
    // Steps only once more than 200 ms have gone by; a call at exactly 200 still waits. Calling it
    // every frame therefore does not speed the animation up.
    if (now - m_lastMarkerStep <= static_cast<uint64_t>(kMarkerStepMs))
        return;
    m_lastMarkerStep = now;
    const bool markerFlag = m_host.IsMarkerFlagSet();
    const IHexBattleMapQuery* query = m_host.GetBattleQuery();
    for (SUnitMarker& record : m_markers) {
        // A record whose unit left the map (hidden, frame -1) shows nothing, even on the current hex.
        if (record.column == kNoHex || record.frame < 0)
            continue;
        // A forest hides a unit from the player unless it fights in his own coalition.
        const bool hidden = IsTerrain(record.column, record.row, kForest) &&
                            (query == nullptr || !query->IsUnitSeenInForest(record.unit));
        // The comparison is by hex, so every active record there animates, not just the unit given
        // to SetCurrentUnit. Frame 0 moves to 1 to start the cycle.
        if (record.column == m_currentColumn && record.row == m_currentRow) {
            if (record.frame == 0)
                record.frame = 1;
            if (hidden) {
                // A hidden unit on the current hex shows its marker alone while the flag is set.
                // Without the flag its panes keep the visibility they had.
                if (markerFlag) {
                    Show(record.marker, true);
                    Show(record.base, false);
                }
            } else {
                Show(record.base, true);
            }
        } else {
            // The hex is no longer current: frame 0 ends the cycle and brings back the first cell
            // of the sheet row.
            if (record.frame > 0)
                record.frame = 0;
            if (hidden) {
                Show(record.marker, false);
                Show(record.base, false);
            }
        }
        if (record.frame > 0) {
            m_host.InvalidateBattleMap();
            SetSheetCell(record.marker, record.frame - 1, record.sheetRow, 3, 12);
            if (!hidden) {
                Show(record.marker, true);
                Show(record.base, true);
            }
            // Frame n shows cell n - 1, then moves on: 1, 2, 3 and back to 1, so the cells run 0,
            // 1, 2, 0. It never returns to 0 here, which would stop the cycle.
            record.frame = record.frame + 1 >= 4 ? 1 : record.frame + 1;
        } else if (record.frame == 0) {
            SetSheetCell(record.marker, 0, record.sheetRow, 3, 12);
            if (!hidden) {
                Show(record.marker, true);
                Show(record.base, true);
            }
        }
    }
}

// Takes the next number record and returns the count in use, so the new marker's index is the
// result minus 1. When the hex has no chip or all records are taken, the count comes back
// unchanged.
int32_t CBattleMapLayer::AddHexNumberMarker(int32_t column, int32_t row, int32_t number) {
    const CPaneBase* chip = GetChip(column, row);
    if (m_numberCount >= kHexCount || chip == nullptr)
        return m_numberCount;
    SNumberMarker& marker = m_numbers[static_cast<size_t>(m_numberCount++)];
    m_host.InvalidateBattleMap();
    marker.column = static_cast<uint8_t>(column);
    marker.row = static_cast<uint8_t>(row);
    // An unbound pane still uses up its record, so the count and the hexes stay in step with the
    // calls.
    if (marker.pane == nullptr)
        return m_numberCount;
    const float* at = chip->GetTranslation();
    marker.pane->SetTranslate(at[0] + 8.0f, at[1], at[2]);
    // Two digit panes limit the number to 0 to 99. 12 shows 1 and 2 at -7.5 and 7.5, while 5 shows
    // one digit in the middle and hides the other pane.
    const int32_t value = number < 0 ? 0 : (number > 99 ? 99 : number);
    CPaneBase* tens = Child(marker.pane, 0);
    CPaneBase* ones = Child(marker.pane, 1);
    if (value >= 10) {
        ShowDigit(tens, value / 10, -7.5f);
        ShowDigit(ones, value % 10, 7.5f);
    } else {
        ShowDigit(tens, value, 0.0f);
        Show(ones, false);
    }
    marker.pane->SetVisible(true);
    return m_numberCount;
}

// Hides the first marker on the hex but keeps the order and indices of the rest, unlike
// RemoveHexNumberMarker. With markers A, B and C, hiding B leaves the count at 3; hiding C
// afterwards frees both C and B and leaves 1.
void CBattleMapLayer::HideHexNumberMarker(int32_t column, int32_t row) {
    for (int32_t i = 0; i < m_numberCount; ++i) {
        SNumberMarker& marker = m_numbers[static_cast<size_t>(i)];
        if (marker.column != column || marker.row != row)
            continue;
        Show(marker.pane, false);
        if (i == m_numberCount - 1) {
            // Trailing hidden markers are no longer in use.
            while (m_numberCount > 0) {
                const SNumberMarker& last = m_numbers[static_cast<size_t>(m_numberCount - 1)];
                // An unbound pane counts as hidden, so it does not keep the count up.
                if (last.pane != nullptr && last.pane->IsVisible())
                    break;
                --m_numberCount;
            }
        }
        return;
    }
}

// Takes the record out and closes the gap, so later markers move down one index. Removing A from
// A, B, C leaves B and C in use, with A's pane waiting in the third record for the next
// AddHexNumberMarker.
void CBattleMapLayer::RemoveHexNumberMarker(int32_t column, int32_t row) {
    for (int32_t i = 0; i < m_numberCount; ++i) {
        if (m_numbers[static_cast<size_t>(i)].column != column || m_numbers[static_cast<size_t>(i)].row != row)
            continue;
        m_host.InvalidateBattleMap();
        CPaneBase* freed = m_numbers[static_cast<size_t>(i)].pane;
        Show(freed, false);
        for (int32_t j = i; j + 1 < m_numberCount; ++j)
            m_numbers[static_cast<size_t>(j)] = m_numbers[static_cast<size_t>(j + 1)];
        // The removed pane takes the freed last place, so that every pane stays owned by one record.
        SNumberMarker& last = m_numbers[static_cast<size_t>(m_numberCount - 1)];
        last.pane = freed;
        last.column = last.row = kNoHex;
        --m_numberCount;
        return;
    }
}

void CBattleMapLayer::ClearHexNumberMarkers() {
    m_host.InvalidateBattleMap();
    // Covers every record, not only those counted, so a pane beyond the count cannot stay visible.
    for (SNumberMarker& marker : m_numbers) {
        Show(marker.pane, false);
        marker.column = marker.row = kNoHex;
    }
    m_numberCount = 0;
}

// Colours all that stands on one hex: chip, fire and unit markers. It leaves the invalidation to
// Highlight, which does it once for the whole map. With allMarkers false only the first record
// found on the hex is coloured.
void CBattleMapLayer::TintHex(int32_t column, int32_t row, uint32_t colour, bool allMarkers) {
    if (GetChip(column, row) != nullptr)
        SetChipTint(column + row * kColumns, colour);
    if (IsBurning(column, row))
        SetPaneColours(GetFirePane(column + row * kColumns), colour, false);
    for (int32_t i = 0; i < m_markerCount; ++i) {
        SUnitMarker& record = m_markers[static_cast<size_t>(i)];
        if (record.column != column || record.row != row)
            continue;
        SetPaneColours(record.marker, colour, true);
        SetPaneColours(record.base, colour, true);
        if (!allMarkers)
            break;
    }
}

// Switched on, dims every hex but the centre and then lights the neighbours that qualify as
// targets. The centre is not touched and keeps the tint it had. Switched off, the centre does not
// matter and the whole map is restored.
void CBattleMapLayer::Highlight(ERange range, bool on, int32_t column, int32_t row) {
    m_host.InvalidateBattleMap();
    if (!on) {
        for (int32_t hex = 0; hex < kHexCount; ++hex) {
            // Rain keeps the chips dim, so they go back to the rain tint and not to full light.
            // Fire panes and markers return to full light either way.
            SetChipTint(hex, m_raining ? kDim : kLit);
            if (IsBurning(hex % kColumns, hex / kColumns))
                SetPaneColours(m_firePanes[static_cast<size_t>(hex)], kLit, false);
        }
        for (SUnitMarker& record : m_markers) {
            SetPaneColours(record.marker, kLit, true);
            SetPaneColours(record.base, kLit, true);
        }
        m_host.RebuildDisplayLists();
        return;
    }
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kColumns; ++c)
            if (c != column || r != row)
                TintHex(c, r, kDim, false);
    const IHexBattleMapQuery* query = m_host.GetBattleQuery();
    // The range check comes before the casts to uint8_t, which would turn -1 into 255. With no
    // battle or a centre off the map, the hexes stay dimmed and none is lit.
    if (query != nullptr && column >= 0 && column < kColumns && row >= 0 && row < kRows) {
        for (uint8_t d = 0; d < kDirections; ++d) {
            // GetHexNeighbour changes c and r into the neighbour's position, so they start from
            // the centre again for each direction. It returns false where there is no neighbour.
            uint8_t c = static_cast<uint8_t>(column);
            uint8_t r = static_cast<uint8_t>(row);
            if (!query->GetHexNeighbour(c, r, d))
                continue;
            bool lit = true;
            // An attack needs a unit on the hex that is not allied with the centre's. A move needs
            // a hex that neither burns nor is high mountain and is empty, except that a forest is
            // lit even when occupied, so the light does not give away a unit in it. Fire keeps the
            // default and lights every neighbour.
            if (range == ERange::Attack) {
                lit = query->GetHexUnitMarker(c, r) != 0 &&
                      !query->AreHexUnitsAllied(static_cast<uint8_t>(column), static_cast<uint8_t>(row), c, r, true);
            } else if (range == ERange::Move) {
                lit = !query->IsHexBurning(c, r) && !query->IsHexTerrain(c, r, kHighMountain) &&
                      (query->IsHexTerrain(c, r, kForest) || query->GetHexUnitMarker(c, r) == 0);
            }
            if (lit)
                TintHex(c, r, kLit, true);
        }
    }
    m_host.RebuildDisplayLists();
}

void CBattleMapLayer::HighlightMoveTargetHexes(bool on, int32_t column, int32_t row) {
    Highlight(ERange::Move, on, column, row);
}

void CBattleMapLayer::HighlightAttackTargetHexes(bool on, int32_t column, int32_t row) {
    Highlight(ERange::Attack, on, column, row);
}

void CBattleMapLayer::HighlightFireTargetHexes(bool on, int32_t column, int32_t row) {
    Highlight(ERange::Fire, on, column, row);
}
