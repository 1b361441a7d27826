#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace orvik_plume {

// Arrow state shared by the text lists: hidden while every entry fits, else white when usable, grey when not.
struct SListArrows {
    static constexpr uint32_t kUsable = 0xFFFFFFFFu;
    static constexpr uint32_t kUnusable = 0xFFC8C8C8u;
    bool shown = false;
    uint32_t upColour = kUnusable;
    uint32_t downColour = kUnusable;
};
SListArrows ComputeListArrows(int32_t top, int32_t visibleRows, int32_t count);

// The multi-column text list: cells are laid out by padding with spaces to column widths counted in
// characters of the header font's "X". Entries are added with AddColumn and AddEntry.
class CListCtrlModel {
public:
    static constexpr int kMaxColumns = 16;
    static constexpr int kMaxEntries = 64;
    static constexpr int kTextBytes = 64;
    static constexpr int kLineBytes = 256;
    static constexpr int32_t kAlignRight = 1;
    static constexpr int32_t kAlignCentre = 2;
    static constexpr int32_t kSelected = 2;
    static constexpr uint32_t kRowTint = 0xFF000000u;
    static constexpr uint32_t kSelectedTint = 0xFFFF0000u;
    static constexpr double kDoubleClickSeconds = 0.3;

    // Drawn width in pixels of a text in the list's font.
    using MeasureFunc = std::function<int32_t(const char*)>;

    struct SColumn {
        char title[kTextBytes] = {};
        int32_t widthChars = 0;
        int32_t align = 0;
    };
    struct SEntry {
        int32_t value = 0;
        char cells[kMaxColumns][kTextBytes] = {};
        int32_t state = 0;
        int32_t colourIndex = 0;
    };

    enum class EEvent { None, SelChange, DoubleClick, HeaderClick, Scrolled };
    struct SResult {
        EEvent event = EEvent::None;
        int32_t entry = -1;
        int32_t column = -1;
    };

    void SetMetrics(int32_t visibleRows, int32_t charWidth, int32_t colourCellPixels);
    void SetMultipleSelection(bool multiple) { m_multiple = multiple; }
    bool AddColumn(const char* title, int32_t widthChars, int32_t align);
    int32_t AddEntry(int32_t value, const char* const* cells, int32_t cellCount, int32_t colourIndex);

    // The padded line of the header (titles) or of an entry (its cells, after the colour cell).
    std::string BuildHeaderLine(const MeasureFunc& measure) const;
    std::string BuildEntryLine(int32_t entry, const MeasureFunc& measure) const;

    void SetItemState(int32_t entry, int32_t state, int32_t mask);
    int32_t GetItemState(int32_t entry) const;
    uint32_t GetRowTint(int32_t entry) const;
    int32_t ColourIndex(int32_t entry) const { return (entry >= 0 && entry < m_count) ? m_entries[entry].colourIndex : 0; }

    // A left press: on visible row (or -1), on an arrow, or on the header at local x (or -1).
    SResult OnPress(int32_t visibleRow, bool onUp, bool onDown, int32_t headerX, uint64_t nowTicks,
                    uint64_t ticksPerSecond);

    SListArrows GetArrows() const { return ComputeListArrows(m_top, m_visibleRows, m_count); }
    int32_t GetCount() const { return m_count; }
    int32_t GetTop() const { return m_top; }
    int32_t GetSelectedCount() const { return m_selectedCount; }
    int32_t GetColourCellChars() const { return m_colourCellChars; }

private:
    std::string BuildLine(const char* const* texts, bool row, const MeasureFunc& measure) const;

    SColumn m_columns[kMaxColumns];
    int32_t m_columnCount = 0;
    SEntry m_entries[kMaxEntries];
    int32_t m_count = 0;
    int32_t m_top = 0;
    int32_t m_visibleRows = 1;
    int32_t m_charWidth = 1;
    int32_t m_colourCellChars = 0;
    bool m_multiple = false;
    int32_t m_selectedCount = 0;
    int32_t m_lastClicked = -1;
    uint64_t m_lastClickTicks = 0;
};

}  // namespace orvik_plume
