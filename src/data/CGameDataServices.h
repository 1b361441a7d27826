#pragma once
#include "data/CArchiveGameDataServices.h"
#include "data/SaveFile.h"
#include "data/SScenarioListEntry.h"

#include <functional>
#include <memory>
#include <vector>

class CFileJobManager;
class CSaveDataManager;
class CSaveLoadWorker;

// The game data services with saving and loading: the resource archive, the save-data manager over the
// process-wide stores, the save/load worker and the file jobs, set up and torn down in the order the shell
// calls them. A job can start only once the worker, the job manager and the save-data manager all exist.
class CGameDataServices : public CArchiveGameDataServices {
public:
    CGameDataServices();
    ~CGameDataServices() override;

    void CreateSaveLoadWorker() override;
    void DestroySaveLoadWorker() override;
    bool CreateScreenshotFolder() override;
    bool CreateFaceFolder(bool backup) override;

    void InitFileJobManager() override;
    void DestroyFileJobManager() override;
    bool StartFileJob(int operation, int kind) override;
    bool IsFileJobBusy() override;
    bool GetFileJobResult() override;

    // Makes the save-data manager current and resets it with the data stores: registered generals, option
    // data (level 1), the editor's working copy and the default battlefields (zeroed).
    void CreateSaveDataManager() override;
    // Empties the same stores and the face catalogue, and makes the manager no longer current.
    void DestroyGameDataStores() override;
    // The 41 default battlefields from archive resource 136 (left zeroed unless it holds exactly 41) and
    // the face catalogue's category names from message lines 2667..2921. Nothing before the manager exists.
    void LoadDefaultBattleFieldsAndFaceCategories() override;

    // Face block i of the older data read by a kind-5 job, when it is in use; null otherwise.
    const uint8_t* GetOldFaceBlock(int index) override;
    // Writes a face block (34,576 bytes) as user face file slot + 1.
    bool StoreUserFace(int slot, const uint8_t* faceBlock) override;

    // Why the last file job failed (NONE after a success or without a job manager).
    ESaveFileFault GetFileJobFault() const;
    // The built-in scenarios, then the user scenario files; false when the list could not be made.
    bool LoadScenarioList(std::vector<SScenarioListEntry>& list);

    // Passed on to the file jobs (see CFileJobManager::SetSoundSettingHooks); kept across re-creation.
    void SetSoundSettingHooks(std::function<void()> load, std::function<void()> save);

    // Null while the manager is not current.
    CSaveDataManager* GetSaveDataManager();

private:
    std::unique_ptr<CSaveDataManager> m_manager;
    bool m_managerCurrent = false;
    std::unique_ptr<CSaveLoadWorker> m_worker;
    std::unique_ptr<CFileJobManager> m_jobs;
    std::function<void()> m_loadSoundSetting;
    std::function<void()> m_saveSoundSetting;
};
