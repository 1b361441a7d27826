#pragma once
#include "editor/kit/CEditorViewBase.h"
#include "editor/settings/CDlgEditScenarioConfig.h"
#include "editor/settings/ScenarioSettings.h"

// The scenario settings (view type 10): the view edits its own copy of the scenario's header values and
// writes them into the scenario copy on decide, after the start-year check; the title picture is changed
// in the scenario copy at once. Decide and cancel go back to the scenario edit menu.
class CEditScenarioConfigView : public CEditorViewBase {
public:
    using CEditorViewBase::CEditorViewBase;

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    const SScenarioSettings& Settings() const { return m_settings; }
    bool IsModified() const { return m_modified; }
    CDlgEditScenarioConfig& Dialog() { return m_dialog; }

private:
    void LoadSettings();
    void WriteRows();
    void RunItem(int32_t item);
    void EditText(bool story);
    void EditYear(bool start);
    void ChooseImportantCountry();
    void ChooseRewardItem();
    void PickTitlePicture();
    bool ConfirmStartYearChange();
    std::string Message(int32_t line);

    CDlgEditScenarioConfig m_dialog;
    SScenarioSettings m_settings;
    bool m_leave = false;
    bool m_modified = false;
};
