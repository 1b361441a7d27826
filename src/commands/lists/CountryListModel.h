#pragma once
#include "commands/lists/HeaderSort.h"
#include "commands/lists/ListColumns.h"
#include "data/GameTables.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CRunningGame;

namespace commands {

// Which countries a country list takes, relative to a reference country (the country being governed, or
// the country a delegation acts for), with the extra records some modes name.
struct SCountryFilter {
    int32_t mode = 0;
    const SCountryData* reference = nullptr;          // the country taken as the current one
    const SCountryData* other = nullptr;              // mode 15: the country R of the reference record
    const SInfluenceData* helpingInfluence = nullptr; // mode 21
};

// Filter modes 0-21 of the country lists (see the mode table beside each case).
bool PassesCountryFilter(CRunningGame& game, const SCountryData* country, const SCountryFilter& filter);

// The rows, cells and order of a country list, without the screen. CCountryListCtrl shows it.
class CCountryListModel {
public:
    struct SRow {
        int32_t index = 0;  // the country's number
        SCountryData* country = nullptr;
        bool selected = false;
    };
    static constexpr int32_t kSortByIndex = -1;
    static constexpr int32_t kSortBySelection = 999;
    using Callback = std::function<bool(uint8_t country)>;

    explicit CCountryListModel(CRunningGame& game) : m_game(game) {}

    void SetColumns(std::span<const uint32_t> kinds, bool showAll);
    // An extra test every listed country must pass (null: none).
    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    void SetOtherCountry(const SCountryData* country) { m_other = country; }
    void SetHelpingInfluence(const SInfluenceData* influence) { m_helping = influence; }

    // The 41 countries of the running game relative to the current country, or to a given one.
    bool FillGameRows(int32_t mode);
    bool FillGameRowsFor(const SCountryData* reference, int32_t mode);
    // The editor's list: the 41 countries of the scenario copy. The editor governs no country, so only the
    // modes that need none apply (0 all, 1 owned, 2 unowned); any other mode lists nothing.
    bool FillRows(int32_t mode);
    // The chain of one influence's countries, ordered by number.
    bool FillInfluenceRows(const SInfluenceData* influence, int32_t mode);

    bool OnHeaderClick(int32_t column);
    void SortBy(int32_t kind, bool reversed);
    int Compare(const SRow& a, const SRow& b, int32_t kind, bool reversed) const;

    std::string Cell(const SRow& row, int32_t column) const;
    std::string CellOfKind(const SCountryData* country, uint32_t kind) const;
    // The show-all switch, the current influence's own countries and the known countries show details.
    bool IsCountryDetailVisible(const SCountryData* country) const;
    // Whether a secret column shows "---" for the country (also every detail of a country under attack).
    bool IsHidden(const SCountryData* country, uint32_t kind) const;

    std::vector<SRow>& Rows() { return m_rows; }
    const std::vector<SRow>& Rows() const { return m_rows; }
    int32_t ColumnCount() const { return m_count; }
    uint32_t KindOf(int32_t column) const { return column >= 0 && column < m_count ? m_kinds[column] : 0; }
    int32_t LastColumn() const { return m_sort.lastColumn; }
    bool IsReversed() const { return m_sort.reversed; }

private:
    bool Accept(SCountryData* country, const SCountryFilter& filter);
    int CompareUnreversed(const SRow& a, const SRow& b, int32_t kind) const;
    int64_t NumberOf(const SCountryData* country, uint32_t kind) const;
    // A row's cell: the number columns show the row's own number, which also holds for a scenario copy's
    // record that the running game cannot number.
    std::string CellOf(const SCountryData* country, int32_t number, uint32_t kind) const;
    void SelectFirstRow();

    CRunningGame& m_game;
    uint32_t m_kinds[kMaxListColumns] = {};
    int32_t m_count = 0;
    bool m_showAll = false;
    Callback m_callback;
    const SCountryData* m_other = nullptr;
    const SInfluenceData* m_helping = nullptr;
    SHeaderSort m_sort;
    std::vector<SRow> m_rows;
};

}  // namespace commands
