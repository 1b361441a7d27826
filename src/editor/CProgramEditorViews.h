#pragma once
#include "editor/IScenarioEditorViews.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "platform/dialog/IFileDialog.h"

class IEditorData;

// The scenario editor's views as the program makes them, one for each editor view type 5-17 (the main menu,
// the scenario list and edit menu, settings, generals, registration, faces, countries, influences, families,
// battlefields, items, music); a type outside them gives none.
// The pop-up choice menu (menus/CDlgEditVersatileMenu), the general lists and pick dialogs, the country
// and influence pickers and the family table with its lists (lists/) serve the views that run them.
class CProgramEditorViews : public IScenarioEditorViews {
public:
    CProgramEditorViews(CScreenManager& screens, IEditorData& data, sonel::IGameSoundService* sound)
        : m_session(data), m_context{screens, m_session, sound} {}

    CBaseView* CreateEditorView(int viewType) override;

    CScenarioEditSession& Session() { return m_session; }
    // The file-open dialog the picture choices use (it must outlive the views).
    void SetFileDialog(platform::dialog::IFileDialog* dialog) { m_context.fileDialog = dialog; }

private:
    CScenarioEditSession m_session;
    SEditorContext m_context;
};
