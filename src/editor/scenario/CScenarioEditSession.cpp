#include "editor/scenario/CScenarioEditSession.h"

#include "data/CEditWorkingData.h"
#include "data/ScenarioCopy.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/ScenarioListRules.h"

bool CScenarioEditSession::LoadScenario(const SScenarioListEntry& entry, bool newName) {
    bool loaded = false;
    if (IsBuiltInScenarioEntry(entry))
        loaded = m_data.LoadBuiltInScenario(entry.builtInIndex);
    else if (IsUserScenarioEntry(entry))
        loaded = m_data.LoadUserScenario(entry.fileName);
    // A failed read keeps the earlier scenario and its file name: saving must never write the earlier
    // scenario over the file the user chose.
    if (!loaded)
        return false;
    GetEditWorkingData().FromScenarioTables();
    // Partial: the music editor's working values and the title picture's texture are taken here once the
    // music editor and the settings view are in the program.
    const std::string name = newName ? m_data.NewScenarioFileName() : std::string(entry.fileName);
    SetEditedScenarioFileName(name.c_str());
    m_flags.scenarioModified = false;
    return true;
}

bool CScenarioEditSession::StartSave() {
    const char* name = GetEditedScenarioFileName();
    m_saveState = name[0] != '\0' && m_data.StartScenarioSave(name) ? SAVE_RUNNING : SAVE_FAILED;
    return m_saveState == SAVE_RUNNING;
}

CScenarioEditSession::ESaveState CScenarioEditSession::PollSave() {
    if (m_saveState != SAVE_RUNNING)
        return m_saveState;
    if (m_data.IsSaveBusy())
        return SAVE_RUNNING;
    m_saveState = m_data.GetSaveResult() ? SAVE_SUCCEEDED : SAVE_FAILED;
    return m_saveState;
}

bool CScenarioEditSession::DeleteScenario(const SScenarioListEntry& entry) {
    return IsUserScenarioEntry(entry) && m_data.DeleteUserScenario(entry.fileName);
}
