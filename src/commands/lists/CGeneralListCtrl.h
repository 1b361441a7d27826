#pragma once
#include "commands/lists/GeneralListModel.h"
#include "orvik_plume/CNListCtrl.h"

#include <functional>
#include <span>

namespace commands {

// A list of generals on a dialog's N-list: the model's rows as the list shows them, re-written after every
// filling and header click, with the busy, used and highlight colours.
class CGeneralListCtrl : public orvik_plume::CNListCtrl {
public:
    explicit CGeneralListCtrl(CRunningGame& game) : m_model(game) {}

    CGeneralListModel& Model() { return m_model; }
    const CGeneralListModel& Model() const { return m_model; }

    void SetColumns(std::span<const uint32_t> kinds, int32_t mode, int32_t side);
    bool FillRows(const SCountryData* country, uint32_t filter, const SGeneralData* leaveOut, bool showAll);
    bool AddRow(SGeneralData* general, bool showAll, int32_t position);
    // Writes the model's rows again (after the model was changed directly).
    bool Rewrite();

    bool OnHeaderClick(int32_t column) override;
    bool OnSelChange() override;
    std::function<void()> onSelChange;

    // Writes the row's cells again (in mode 3 coloured by whether the general fights on the side of the unit
    // in action, as every row of that mode).
    void RefreshRow(int32_t row);
    void MarkBusyRows();
    void MarkUsedRows();
    // Cells of the kinds get the highlight colour; the rows are sorted by the first kind.
    void HighlightColumns(std::span<const uint32_t> kinds);
    void DeselectAll();
    const CGeneralListModel::SRow* GetRowData(int32_t row) const;
    // The general of the first selected row, null when none is.
    SGeneralData* GetSelectedGeneral() const;

private:
    int32_t ColourOf(const CGeneralListModel::SRow& row, uint32_t kind) const;

    CGeneralListModel m_model;
    bool m_markBusy = false;
    bool m_markUsed = false;
    uint32_t m_highlight = 0;
};

}  // namespace commands
