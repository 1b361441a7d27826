#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace plume::scl {
class CLayout;
class CPaneBase;
}  // namespace plume::scl
class IHexBattleMapQuery;
struct SGeneralData;

// What the battle map and its effects need from the rest of the program.
class IBattleMapHost {
public:
    virtual ~IBattleMapHost() = default;
    // Marks BTLMAP (or BTLMAP_RAIN) for a rebuild.
    virtual void InvalidateBattleMap() = 0;
    virtual void InvalidateRain() = 0;
    virtual void ShowRainLayer(bool show) = 0;
    // Rebuilds the display lists unless drawing is suspended.
    virtual void RebuildDisplayLists() = 0;
    // The running battle; null when none is running (every hex then counts as plain, empty and unburnt).
    virtual const IHexBattleMapQuery* GetBattleQuery() = 0;
    // The battle view's marker flag: a current unit in a forest shows its marker without its base.
    virtual bool IsMarkerFlagSet() = 0;
    // Puts a resource texture on a BTLMAP pane.
    virtual void SetBattlePaneTexture(const char* pane, uint32_t texture) = 0;
    virtual uint64_t NowMilliseconds() = 0;
    // The frame counters' step: faster in the battle's fast mode.
    virtual int32_t AdvanceWithFastMode(int32_t value, uint32_t index, int32_t step, int32_t limit) = 0;
    // The game's generator.
    virtual uint32_t RandomBelow(uint32_t n) = 0;
    virtual bool IsSePlaying(int32_t id) = 0;
    virtual void PlaySe(int32_t id) = 0;
    // id -1: every sound effect.
    virtual void StopSe(int32_t id, int32_t fadeMs) = 0;
};

// The 13 x 12 hex map on BTLMAP: chips with their pictures and tints, unit markers with soldier numbers,
// numbered hex markers, the hex cursor and the range highlights. Main thread only.
class CBattleMapLayer {
public:
    static constexpr int32_t kColumns = 13;
    static constexpr int32_t kRows = 12;
    static constexpr int32_t kHexCount = kColumns * kRows;
    static constexpr int32_t kCell = 48;
    static constexpr int32_t kUnitMarkerCount = 60;
    static constexpr int32_t kInvCount = 6;
    static constexpr uint8_t kNoHex = 255;
    static constexpr uint32_t kChipTextureBase = 450;
    static constexpr uint32_t kDim = 0xff969696;
    static constexpr uint32_t kLit = 0xffffffff;
    static constexpr int32_t kMarkerStepMs = 200;
    // Unit kinds from this one on have no picture: the marker is invisible.
    static constexpr int32_t kInvisibleKind = 12;

    struct SUnitMarker {
        plume::scl::CPaneBase* marker = nullptr;
        plume::scl::CPaneBase* base = nullptr;
        const SGeneralData* unit = nullptr;
        uint8_t column = kNoHex;
        uint8_t row = kNoHex;
        int32_t frame = -1;  // -1 hidden, 0 still, 1-3 animated
        int32_t sheetRow = 0;
    };
    struct SNumberMarker {
        plume::scl::CPaneBase* pane = nullptr;
        uint8_t column = kNoHex;
        uint8_t row = kNoHex;
    };

    explicit CBattleMapLayer(IBattleMapHost& host) : m_host(host) {}

    // Chip translation of a hex on a layout of the given size (odd columns half a cell lower).
    static void GetChipTranslation(int32_t column, int32_t row, int32_t width, int32_t height, float* x, float* y);
    // The hex under a screen point, given the layout's origin and size; false when the point is on none.
    static bool HexFromScreenPoint(int32_t x, int32_t y, int32_t originX, int32_t originY, int32_t width,
                                   int32_t height, int32_t* column, int32_t* row);
    // Sheet row of a unit marker: 4 x rank + the kind's order (kinds 0-3).
    static int32_t MarkerSheetRow(uint8_t rank, int32_t kind);

    // Binds and places the chips, binds the unit markers (hidden), the cursor, the number markers and the
    // INV panes (hidden), and switches the marker animation on. Missing panes stay unbound and are skipped.
    void SetUp(plume::scl::CLayout& layout, int32_t width, int32_t height);
    // Forgets every pane and record; counts 0, animation off.
    void Reset();
    // At battle end: hides every unit marker, untints the chips, animation off.
    void Clear();

    void SetChipPicture(int32_t column, int32_t row, int32_t chip);
    void TintChips(bool dim);
    void TintChip(int32_t column, int32_t row, bool dim);
    bool IsChipDimmed(int32_t column, int32_t row) const;
    void MoveHexCursor(int32_t column, int32_t row);
    void ShowHexCursor(bool show);

    // The record of the unit; a free one is given to it when it has none (null past 60).
    SUnitMarker* GetUnitMarker(const SGeneralData* unit, int32_t* index = nullptr);
    void PlaceUnitMarker(const SGeneralData* unit, int32_t column, int32_t row, int32_t kind, int32_t number,
                         bool showNumber);
    void SetUnitMarkerActive(const SGeneralData* unit, bool active);
    void HideUnitMarkersAt(int32_t column, int32_t row);
    void SetCurrentUnit(const SGeneralData* unit);
    // Called every frame by the battle view; acts at most every 200 ms.
    void StepUnitMarkers();

    int32_t AddHexNumberMarker(int32_t column, int32_t row, int32_t number);
    void HideHexNumberMarker(int32_t column, int32_t row);
    void RemoveHexNumberMarker(int32_t column, int32_t row);
    void ClearHexNumberMarkers();

    void HighlightMoveTargetHexes(bool on, int32_t column, int32_t row);
    void HighlightAttackTargetHexes(bool on, int32_t column, int32_t row);
    void HighlightFireTargetHexes(bool on, int32_t column, int32_t row);

    // The effects tell the map which fire pane burns on a hex and whether it rains.
    void SetFirePane(int32_t hex, plume::scl::CPaneBase* pane);
    plume::scl::CPaneBase* GetFirePane(int32_t hex) const;
    void SetRaining(bool raining) { m_raining = raining; }
    bool IsRaining() const { return m_raining; }

    plume::scl::CPaneBase* GetChip(int32_t column, int32_t row) const;
    plume::scl::CPaneBase* GetCursor() const { return m_cursor; }
    plume::scl::CPaneBase* GetInvPane(int32_t index) const;
    const SUnitMarker& GetUnitMarkerRecord(int32_t index) const { return m_markers[static_cast<size_t>(index)]; }
    int32_t GetUnitMarkerCount() const { return m_markerCount; }
    const SNumberMarker& GetNumberMarker(int32_t index) const { return m_numbers[static_cast<size_t>(index)]; }
    int32_t GetNumberMarkerCount() const { return m_numberCount; }
    bool IsMarkerAnimationOn() const { return m_animationOn; }
    int32_t GetLayoutWidth() const { return m_width; }
    int32_t GetLayoutHeight() const { return m_height; }

private:
    enum class ERange { Move, Attack, Fire };
    void Highlight(ERange range, bool on, int32_t column, int32_t row);
    void TintHex(int32_t column, int32_t row, uint32_t colour, bool allMarkers);
    // A chip lit or dimmed in its own colour (the one its layout gave it: white for a pictured chip, the
    // terrain's colour for a plain one), so that tints never wipe that colour out.
    void SetChipTint(int32_t hex, uint32_t tint);
    bool IsBurning(int32_t column, int32_t row) const;
    bool IsTerrain(int32_t column, int32_t row, uint8_t kind) const;

    IBattleMapHost& m_host;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::array<plume::scl::CPaneBase*, kHexCount> m_chips{};
    // Each chip's own colour, read when the pane was first bound: a later binding of the same pane (the map
    // set up again while tinted) keeps it.
    std::array<uint32_t, kHexCount> m_chipColours{};
    std::array<const plume::scl::CPaneBase*, kHexCount> m_colouredChips{};
    std::array<plume::scl::CPaneBase*, kHexCount> m_firePanes{};
    std::array<SUnitMarker, kUnitMarkerCount> m_markers{};
    int32_t m_markerCount = 0;
    plume::scl::CPaneBase* m_cursor = nullptr;
    std::array<SNumberMarker, kHexCount> m_numbers{};
    int32_t m_numberCount = 0;
    std::array<plume::scl::CPaneBase*, kInvCount> m_inv{};
    uint8_t m_currentColumn = kNoHex;
    uint8_t m_currentRow = kNoHex;
    bool m_animationOn = false;
    bool m_raining = false;
    uint64_t m_lastMarkerStep = 0;
};

// Texture coordinates of cell (column, row) of a sheet of the given columns and rows on a pane's first
// layer.
void SetSheetCell(plume::scl::CPaneBase* pane, int32_t column, int32_t row, int32_t columns, int32_t rows);
// The four vertex colours of a pane (and, with tree, of its children).
void SetPaneColours(plume::scl::CPaneBase* pane, uint32_t colour, bool tree);
