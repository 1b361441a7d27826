/*
 * Builds the scenario list in two stages around one shared vector. Blank entries for the built-in
 * scenarios are reserved first, then a file job works on the list through pointers lent to the
 * manager, and the built-in entries are filled last, once the job has ended.
 */
#include "data/ScenarioList.h"

#include "data/CFileJobManager.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/CScenarioImage.h"
#include "data/ScenarioResources.h"

#include <chrono>
#include <memory>
#include <thread>

bool BuildBuiltinScenarioList(std::vector<SScenarioListEntry>& entries, uint32_t count,
                              const IContentPresence* content) {
    const std::vector<uint32_t> scenarios = ListPlayableScenarios(content);
    if (entries.size() < count)
        return false;
    auto image = std::make_unique<CScenarioImage>();
    for (uint32_t i = 0; i < count && i < scenarios.size(); ++i) {
        if (!LoadScenarioResource(scenarios[i], *image, content))
            return false;
        entries[i].SetBuiltIn(*image, static_cast<int32_t>(scenarios[i]));
    }
    return true;
}

bool LoadScenarioList(CFileJobManager& jobs, CSaveDataManager& manager, std::vector<SScenarioListEntry>& list,
                      const IContentPresence* content) {
    const uint32_t builtIn = CountPlayableScenarios(content);
    uint32_t count = builtIn;
    list.assign(builtIn, SScenarioListEntry{});
    manager.SetScenarioListBuffer(&list);
    manager.SetScenarioListCount(&count);
    const bool listed = jobs.Start(FILE_JOB_LIST_SCENARIOS, SAVE_DATA_USER_SCENARIO);
    while (listed && jobs.IsBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The count is a local of this function, so both pointers are withdrawn before returning, even
    // when the job did not start.
    manager.SetScenarioListBuffer(nullptr);
    manager.SetScenarioListCount(nullptr);
    // Passes builtIn because count may have changed through the lent pointer.
    return listed && jobs.GetResult() && BuildBuiltinScenarioList(list, builtIn, content);
}
