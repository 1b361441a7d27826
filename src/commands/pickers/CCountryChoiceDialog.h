#pragma once
#include "commands/lists/CCountryListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CDialog.h"

namespace commands {

// What a single-step country choice lists.
struct SCountryChoiceSpec {
    enum class ERows : uint8_t { InfluenceChain, AllCountries };
    uint32_t messageLine = 0;
    ERows rows = ERows::InfluenceChain;
    int32_t mode = 0;
    const SCountryData* reference = nullptr;  // the country taken as the current one (null: the current)
    const SInfluenceData* influence = nullptr; // the chain listed (null: the current influence's)
    CCountryListModel::Callback callback;
};

// The single-step country choice (layout KUNI_02): choosing a row ends the dialog with IDOK.
class CCountryChoiceDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 287;
    static constexpr int32_t kSlot = 81;
    static constexpr int32_t kListId = 1449;

    CCountryChoiceDialog(CRunningGame& game, SCountryChoiceSpec spec);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnOK() override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

    SCountryData* GetChosen() const { return m_chosen; }
    CCountryListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    SCountryChoiceSpec m_spec;
    SCountryData* m_chosen = nullptr;
    CCountryListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::CountryTabs()};
};

}  // namespace commands
