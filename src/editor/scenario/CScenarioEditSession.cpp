#include "editor/scenario/CScenarioEditSession.h"

#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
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
    for (int i = 0; i < 7; ++i)
        m_music.scenes[i] = GetScenarioCopy().header.sceneMusic[i];
    for (uint32_t c = 0; c < 41; ++c) {
        const SCountryData* country = GetScenarioCountry(c);
        m_music.countries[c][0] = country != nullptr ? country->bgm : 0;
        m_music.countries[c][1] = country != nullptr ? country->battleBgm : 0;
    }
    // The scenario's title picture needs no cache: the settings screen makes its picture from the scenario
    // copy's pixels whenever it shows them.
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
    // What reached the disk is no longer unsaved: ending the editing then asks nothing.
    if (m_saveState == SAVE_SUCCEEDED)
        m_flags.scenarioModified = false;
    return m_saveState;
}

bool CScenarioEditSession::DeleteScenario(const SScenarioListEntry& entry) {
    return IsUserScenarioEntry(entry) && m_data.DeleteUserScenario(entry.fileName);
}
