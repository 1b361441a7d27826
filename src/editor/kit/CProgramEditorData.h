#pragma once
#include "editor/kit/IEditorData.h"

class CGameDataServices;
class IContentPresence;

// The editor's files through the program's data services: every job is the data services' file job, the
// reads waited for, the write polled once a frame by the view that started it.
class CProgramEditorData : public IEditorData {
public:
    CProgramEditorData(CGameDataServices& data, const IContentPresence* content) : m_data(data), m_content(content) {}

    bool ListScenarios(std::vector<SScenarioListEntry>& list) override;
    bool LoadBuiltInScenario(int32_t number) override;
    bool LoadUserScenario(const std::string& fileName) override;
    bool StartScenarioSave(const std::string& fileName) override;
    bool StartBattleFieldSave() override;
    bool IsSaveBusy() override;
    bool GetSaveResult() override;
    bool DeleteUserScenario(const std::string& fileName) override;
    uint64_t CurrentUserId() override;
    std::string NewScenarioFileName() override;
    bool ResetRunningGameTables() override;
    bool WriteRegisteredGenerals() override;
    uint8_t GetOptionFlags() override;
    void SetOptionFlags(uint8_t flags) override;

private:
    CGameDataServices& m_data;
    const IContentPresence* m_content;
    bool m_saving = false;
};
