#pragma once
#include "editor/countries/CDlgEditCountryEdit.h"
#include "editor/countries/CEditBattleFieldTable.h"
#include "editor/countries/CountryEditorDialogs.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/menus/CDlgEditBattleMapMsg.h"

#include <cstdint>

// The country editor (view type 13): the 41 countries of the working copy, one at a time in the country
// panel, with their owner and battlefield. The visit's changes reach the scenario only through Next; Back
// leaves them behind.
class CEditCountryView : public CEditorViewBase {
public:
    enum EState : int32_t {
        COUNTRY_EDIT_LIST = 0,
        COUNTRY_EDIT_PANEL = 1,
        COUNTRY_EDIT_OWNER = 2,
        COUNTRY_EDIT_GENERALS = 3,
        COUNTRY_EDIT_BATTLEFIELD = 4,
    };

    explicit CEditCountryView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;
    void OnRenderFrame() override;

    int32_t State() const { return m_state; }
    uint8_t CurrentCountry() const { return m_country; }
    const CEditBattleFieldTable& BattleFields() const { return m_fields; }

private:
    void ShowState(int32_t state, bool show);
    void StepCountryList();
    void StepCountryPanel();
    void StepOwnerPicker();
    void ChooseGovernor();
    void StationGenerals(bool serving);
    void StepBattleFieldPicker();
    void ChooseBattleField(int32_t entry, bool draw);
    void DrawBattleFieldPreview(const SBattleFieldData* record);
    void RecolourCountries();
    void FocusCountry(uint8_t country);
    // One country highlighted on the main map (255: none), in the style of an owned or an unowned country.
    void HighlightCountry(uint8_t country);
    void OutputBattleField();
    void FinishBattleFieldWrite(bool written);
    void PanelCountry();
    std::vector<CEditBattleFieldListCtrl::SRow> FieldRowsOfCountry() const;

    CEditBattleFieldTable m_fields;
    CDlgEditCountrySelect2 m_list;
    CDlgEditCountryEdit m_panel;
    CDlgEditSelBattleFieldInfo m_fieldInfo;
    CDlgEditSelBattleFieldList m_fieldList;
    CDlgEditBattleMapMsg m_message;

    int32_t m_requested = -1;
    int32_t m_state = COUNTRY_EDIT_LIST;
    int32_t m_chosenField = -1;
    int32_t m_focusedField = -1;
    uint8_t m_country = 255;
    uint8_t m_focused = 255;
    bool m_leaving = false;
    bool m_committed = false;
    bool m_saving = false;
    SListSortState m_governorSort = kGeneralListSortStart;
    int32_t m_governorTop = 0;
    SListSortState m_generalSort = kGeneralListSortStart;
    int32_t m_generalTop = 0;
};
