#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>

// The important country's list (slot 153 EDIT_SELECT_IMPORTANTCOUNTRY), run modally: the 41 countries of the
// scenario copy in id order; a click picks one and ends with IDOK, cancel and the right click end with
// IDCANCEL.
class CDlgSelectImportantCountry : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 153;
    static constexpr int32_t kListId = 0x10000000;
    static constexpr uint8_t kNoCountry = 255;

    CDlgSelectImportantCountry();

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnSelChange(int32_t id) override;

    uint8_t GetChosenCountry() const { return m_chosen; }

private:
    orvik_plume::CNListCtrl m_list;
    uint8_t m_chosen = kNoCountry;
};
