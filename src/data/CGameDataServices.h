#pragma once
#include "data/CArchiveGameDataServices.h"
#include "data/SaveFile.h"
#include "data/SScenarioListEntry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFileJobManager;
class CSaveDataManager;
class CSaveLoadWorker;
class IContentPresence;
class IRunningGameSaveSide;

// The game data services with saving and loading: the resource archive, the save-data manager over the
// process-wide stores, the save/load worker and the file jobs, set up and torn down in the order the shell
// calls them. A job can start only once the worker, the job manager and the save-data manager all exist.
class CGameDataServices : public CArchiveGameDataServices {
public:
    CGameDataServices();
    // The same, with the running game's side of saves handed to the save-data manager each time the shell
    // makes the manager current (the program's data services: games are saved and loaded through it).
    explicit CGameDataServices(IRunningGameSaveSide& runningGame);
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
    // The content scan over the bundles in the content folder (the program's folder unless one is set):
    // started with the data services, stopped before they go; its scans add the installed content's faces to
    // the face catalogue.
    void StartContentScan() override;
    void StopContentScan() override;
    void SetContentFolder(const std::string& folder) { m_contentFolder = folder; }
    bool IsContentScanRunning() const { return m_scanRunning; }

    // The option bytes live in the running game's option block once it is handed over (the flags, the
    // message speed and the horse speed); until then in the services' own bytes, which start as a new
    // game's do (flags 0x5f: sound effects and music on).
    struct SOptionBytes {
        uint8_t* flags = nullptr;
        uint8_t* messageSpeed = nullptr;
        uint8_t* horseSpeed = nullptr;
    };
    void SetOptionBytes(const SOptionBytes& bytes);
    uint8_t GetOptionFlags() override { return *m_optionBytes.flags; }
    void SetOptionFlags(uint8_t flags) override { *m_optionBytes.flags = flags; }
    uint8_t GetMessageSpeed() override { return *m_optionBytes.messageSpeed; }
    void SetMessageSpeed(uint8_t speed) override { *m_optionBytes.messageSpeed = speed; }
    uint8_t GetHorseSpeed() override { return *m_optionBytes.horseSpeed; }
    void SetHorseSpeed(uint8_t speed) override { *m_optionBytes.horseSpeed = speed; }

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
    bool LoadScenarioList(std::vector<SScenarioListEntry>& list, const IContentPresence* content = nullptr);

    // The game slots' headers, read from the slot files by a file job (waited for): 100 records, slot i at
    // index i, the texts empty for a slot without a sound file. False when the job could not run.
    bool ReadSlotHeaders(std::vector<SSaveSlotHeader>& out);
    // Loads the user scenario file of the scenario folder into the running game's side of saves (a file job,
    // waited for); false when it cannot be read or is refused.
    bool LoadUserScenario(const std::string& fileName);

    // Passed on to the file jobs (see CFileJobManager::SetSoundSettingHooks); kept across re-creation.
    void SetSoundSettingHooks(std::function<void()> load, std::function<void()> save);

    // Null while the manager is not current.
    CSaveDataManager* GetSaveDataManager();

private:
    // Starts a job and polls it until it ends; its result, false when it could not start.
    bool RunFileJobToEnd(int operation, int kind);

    std::unique_ptr<CSaveDataManager> m_manager;
    IRunningGameSaveSide* m_runningGame = nullptr;
    bool m_managerCurrent = false;
    std::unique_ptr<CSaveLoadWorker> m_worker;
    std::unique_ptr<CFileJobManager> m_jobs;
    std::function<void()> m_loadSoundSetting;
    std::function<void()> m_saveSoundSetting;
    std::string m_contentFolder;
    bool m_scanRunning = false;
    uint8_t m_ownOptions[3] = {INITIAL_OPTION_FLAGS, 0, 0};
    SOptionBytes m_optionBytes{&m_ownOptions[0], &m_ownOptions[1], &m_ownOptions[2]};
};
