#include "editor/kit/CProgramEditorData.h"

#include "data/BattleFieldSets.h"
#include "data/CGameDataServices.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/EditorModeFlag.h"
#include "data/GameTables.h"
#include "data/SaveFile.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioResources.h"
#include "data/ImageCheck.h"
#include "editor/scenario/ScenarioListRules.h"
#include "platform/base/Clock.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace {

bool WaitForEditorJob(CGameDataServices& data) {
    while (data.IsFileJobBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return data.GetFileJobResult();
}

// The scenario copy's maps of countries 0..40 become the built-in ones read at start-up.
void RestoreDefaultScenarioBattleFields() {
    SBattleFieldData* fields = GetScenarioBattleFields();
    for (uint32_t i = 0; i < SCENARIO_BATTLE_FIELD_COUNT; ++i)
        if (const SBattleFieldData* field = GetBattleFieldOfSet(GetDefaultBattleFields(), i))
            fields[i] = *field;
}

}  // namespace

bool CProgramEditorData::ListScenarios(std::vector<SScenarioListEntry>& list) {
    return m_data.LoadScenarioList(list, m_content);
}

bool CProgramEditorData::LoadBuiltInScenario(int32_t number) {
    if (number < 0)
        return false;
    auto image = std::make_unique<CScenarioImage>();
    if (!LoadScenarioResource(static_cast<uint32_t>(number), *image, m_content))
        return false;
    if (UnpackIntoScenarioCopy(*image) != EImageFault::None)
        return false;
    RestoreDefaultScenarioBattleFields();
    // A scenario made from a built-in one is open to every user unless its image says otherwise.
    if (GetScenarioToggleSetting() != 1 && GetScenarioToggleSetting() != 2)
        SetScenarioToggleSetting(1);
    SetScenarioHasTitleImage(0);
    return true;
}

bool CProgramEditorData::LoadUserScenario(const std::string& fileName) {
    // The loaded file goes into the editor's scenario copy only while the editor flag is set.
    EditorModeFlag = 1;
    return m_data.LoadUserScenario(fileName);
}

bool CProgramEditorData::StartScenarioSave(const std::string& fileName) {
    CSaveDataManager* manager = m_data.GetSaveDataManager();
    if (manager == nullptr || fileName.empty())
        return false;
    EditorModeFlag = 1;
    manager->SetFileName(fileName);
    m_saving = m_data.StartFileJob(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_USER_SCENARIO);
    if (!m_saving)
        manager->ClearFileName();
    return m_saving;
}

bool CProgramEditorData::StartBattleFieldSave() {
    m_saving = m_data.StartFileJob(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_CUSTOM_BATTLE_FIELDS);
    return m_saving;
}

bool CProgramEditorData::IsSaveBusy() {
    if (!m_saving)
        return false;
    if (m_data.IsFileJobBusy())
        return true;
    m_saving = false;
    if (CSaveDataManager* manager = m_data.GetSaveDataManager())
        manager->ClearFileName();
    return false;
}

bool CProgramEditorData::GetSaveResult() { return m_data.GetFileJobResult(); }

bool CProgramEditorData::DeleteUserScenario(const std::string& fileName) {
    CSaveDataManager* manager = m_data.GetSaveDataManager();
    if (manager == nullptr || fileName.empty())
        return false;
    manager->SetFileName(fileName);
    const bool deleted = m_data.StartFileJob(FILE_JOB_DELETE, SAVE_DATA_USER_SCENARIO) && WaitForEditorJob(m_data);
    manager->ClearFileName();
    return deleted;
}

bool CProgramEditorData::ResetRunningGameTables() {
    // The country maps the editor's views show outside a scenario are the scenario copy's, so those go back
    // to the built-in ones, also when scenario 1 cannot be read. The running game's own maps belong to the
    // running game, which the editor never reaches: a new game sets them up from the scenario it starts.
    RestoreDefaultScenarioBattleFields();
    auto image = std::make_unique<CScenarioImage>();
    if (!LoadScenarioResource(1, *image, m_content) || CheckScenarioImage(*image) != EImageFault::None)
        return false;
    auto header = std::make_unique<SScenarioHeader>();
    SImageTurnState state = InitialImageTurnState();
    image->Unpack(GetRunningGameTables(), *header, state);
    return true;
}

uint64_t CProgramEditorData::CurrentUserId() { return GetSaverUserId(); }

std::string CProgramEditorData::NewScenarioFileName() {
    const std::time_t now = platform::WallClockNow().tv_sec;
    std::tm local{};
    localtime_r(&now, &local);
    return ::NewScenarioFileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                 local.tm_sec);
}

bool CProgramEditorData::WriteRegisteredGenerals() {
    return m_data.StartFileJob(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_REGISTERED_GENERALS) && WaitForEditorJob(m_data);
}

uint8_t CProgramEditorData::GetOptionFlags() { return m_data.GetOptionFlags(); }

void CProgramEditorData::SetOptionFlags(uint8_t flags) { m_data.SetOptionFlags(flags); }
