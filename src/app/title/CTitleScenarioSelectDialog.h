#pragma once
#include "app/title/CScenarioListCtrl.h"
#include "app/ITitleScenarios.h"
#include "app/title/SNewGameChoice.h"
#include "orvik_plume/CDialog.h"

#include <functional>
#include <vector>

// The scenario selection of a new game (slot 100 SCENARIO_SELECT): two tabs (user scenarios, built-in
// scenarios) over one list; the selected scenario's owners colour the title map. OK loads the selected
// scenario for the new game and ends with 1; Cancel ends with 2.
// The list has no double-click activation yet, so the layout's OK button loads the selection (a scenario
// that cannot be read shows message 557 and the dialog stays).
class CTitleScenarioSelectDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 315;
    static constexpr int32_t kListId = 1286;
    static constexpr int32_t kTabUserId = 1456;
    static constexpr int32_t kTabBuiltInId = 1457;
    static constexpr uint32_t kCaptionLine = 1953;
    static constexpr uint32_t kYearLine = 1955;
    static constexpr uint32_t kHintLine = 1956;
    static constexpr uint32_t kCancelLine = 1765;
    static constexpr uint32_t kLoadFailedLine = 557;

    using ColourMap = std::function<void(const uint8_t (&owners)[41])>;
    // Tells the user that the scenario did not load (an OK box).
    using Notice = std::function<void(uint32_t line)>;

    CTitleScenarioSelectDialog(ITitleScenarios& data, SNewGameChoice& choice, ColourMap colourMap, Notice notice,
                               bool cameBack);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnOK() override;

    int32_t GetTab() const { return m_tab; }
    CScenarioListCtrl& List() { return m_list; }

private:
    void ShowTab(int32_t tab);
    void OnListSelChange();

    ITitleScenarios& m_data;
    SNewGameChoice& m_choice;
    ColourMap m_colourMap;
    Notice m_notice;
    bool m_cameBack;
    CScenarioListCtrl m_list;
    std::vector<STitleScenarioRow> m_entries;
    int32_t m_tab = -1;
};
