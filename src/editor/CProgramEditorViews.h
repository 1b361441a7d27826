#pragma once
#include "editor/IScenarioEditorViews.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/scenario/CScenarioEditSession.h"

class IEditorData;

// The scenario editor's views as the program makes them: the main menu, the scenario list and the
// scenario edit menu; every other editor view says that it is not in the program yet and goes back.
// Partial: the text entry dialog (names and stories typed through the input method, the extended-character
// panel and the story's scroll bar) and the small pop-up choice menu come with the views that use them.
class CProgramEditorViews : public IScenarioEditorViews {
public:
    CProgramEditorViews(CScreenManager& screens, IEditorData& data, sonel::IGameSoundService* sound)
        : m_session(data), m_context{screens, m_session, sound} {}

    CBaseView* CreateEditorView(int viewType) override;

    CScenarioEditSession& Session() { return m_session; }

private:
    CScenarioEditSession m_session;
    SEditorContext m_context;
};
