#pragma once
#include "commands/lists/CountryListModel.h"
#include "orvik_plume/CNListCtrl.h"

#include <functional>
#include <span>

namespace commands {

// A list of countries on a dialog's N-list: the model's rows, delegated countries in their colour.
class CCountryListCtrl : public orvik_plume::CNListCtrl {
public:
    explicit CCountryListCtrl(CRunningGame& game) : m_model(game) {}

    CCountryListModel& Model() { return m_model; }
    const CCountryListModel& Model() const { return m_model; }

    void SetColumns(std::span<const uint32_t> kinds, bool showAll);
    bool FillGameRows(int32_t mode);
    bool FillGameRowsFor(const SCountryData* reference, int32_t mode);
    bool FillInfluenceRows(const SInfluenceData* influence, int32_t mode);
    // The scenario copy's countries (the editor's list).
    bool FillRows(int32_t mode);
    bool Rewrite();

    bool OnHeaderClick(int32_t column) override;
    bool OnSelChange() override;
    std::function<void()> onSelChange;

    // Rewrites the first selected row's cells and deselects it.
    void RefreshSelectedRow();
    void MarkDelegatedRows();
    bool IsCountryDetailVisible(const SCountryData* country) const { return m_model.IsCountryDetailVisible(country); }
    // 255 and null when no row is selected.
    uint8_t GetSelectedCountryNumber() const;
    SCountryData* GetSelectedCountry() const;
    // Selects the row of the country (and nothing else); false when it is not listed.
    bool SelectCountry(const SCountryData* country);

private:
    CCountryListModel m_model;
    bool m_markDelegated = true;
};

}  // namespace commands
