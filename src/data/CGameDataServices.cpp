/*
 * Ties the save-data manager, the save/load worker and the file jobs to the process-wide data
 * stores. The manager object lives as long as the services, but jobs and callers reach it only
 * while m_managerCurrent is set, between CreateSaveDataManager and DestroyGameDataStores. A job
 * also needs the worker, then the job manager built on it; teardown runs the other way round. Jobs
 * advance only when polled, so the methods that wait for one drive it in a loop on the calling
 * thread.
 */
#include "data/CGameDataServices.h"

#include "platform/files/ExecutableFolder.h"
#include "util/MessageTable.h"
#include "data/BattleFieldSets.h"
#include "data/CContentRegistry.h"
#include "data/CEditWorkingData.h"
#include "data/CFaceCatalog.h"
#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioList.h"
#include "data/SOptionData.h"
#include "data/UserDocuments.h"

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace {

constexpr uint32_t DEFAULT_BATTLE_FIELDS_RESOURCE = 136;
constexpr uint32_t FACE_CATEGORY_FIRST_MESSAGE = 2667;

// Shared by creating and destroying the game data. The face catalogue is left out because creation
// must keep its rows; DestroyGameDataStores resets it separately.
void ResetDataStores() {
    GetRegisteredGeneralStore().Reset();
    GetOptionData().Reset();
    GetEditWorkingData().Clear();
    GetDefaultBattleFields() = SBattleFieldSet{};
}

}  // namespace

CGameDataServices::CGameDataServices()
    : m_manager(std::make_unique<CSaveDataManager>(GetOptionData(), GetRegisteredGeneralStore())) {}

CGameDataServices::CGameDataServices(IRunningGameSaveSide& runningGame) : CGameDataServices() {
    m_runningGame = &runningGame;
}

// The order matters: the scan adds to the face catalogue, so it ends first, and a running job must
// be polled to its end while the worker still exists. DestroySaveLoadWorker alone would drop the
// job manager without that polling.
CGameDataServices::~CGameDataServices() {
    StopContentScan();
    DestroyFileJobManager();
    DestroySaveLoadWorker();
}

void CGameDataServices::CreateSaveLoadWorker() {
    if (!m_worker)
        m_worker = std::make_unique<CSaveLoadWorker>(*m_manager);
}

void CGameDataServices::DestroySaveLoadWorker() {
    // The job manager refers to the worker: it goes first.
    m_jobs.reset();
    m_worker.reset();
}

bool CGameDataServices::CreateScreenshotFolder() { return EnsureScreenshotFolder(); }

bool CGameDataServices::CreateFaceFolder(bool backup) { return EnsureFaceFolder(backup); }

// Does nothing without a worker, so CreateSaveLoadWorker has to come first; a second call keeps
// the existing job manager.
void CGameDataServices::InitFileJobManager() {
    if (m_jobs || !m_worker)
        return;
    // The file-layer keys only vary the scrambling: any seed serves, and none comes from the rules.
    m_jobs = std::make_unique<CFileJobManager>(*m_manager, *m_worker, std::random_device{}());
    // Hooks set before the job manager existed reach it here.
    m_jobs->SetSoundSettingHooks(m_loadSoundSetting, m_saveSoundSetting);
}

void CGameDataServices::DestroyFileJobManager() {
    if (!m_jobs)
        return;
    // A job still running is finished first, so the worker thread never outlives its payload.
    while (m_jobs->IsBusy())
        std::this_thread::yield();
    m_jobs.reset();
}

bool CGameDataServices::StartFileJob(int operation, int kind) {
    return m_jobs && m_managerCurrent && m_jobs->Start(operation, kind, 0);
}

// More than a query: each call runs a step of the job, so a caller has to keep calling until it
// returns false before it asks for the result.
bool CGameDataServices::IsFileJobBusy() { return m_jobs && m_jobs->IsBusy(); }

bool CGameDataServices::GetFileJobResult() { return m_jobs && m_jobs->GetResult(); }

ESaveFileFault CGameDataServices::GetFileJobFault() const {
    return m_jobs ? m_jobs->GetFault() : ESaveFileFault::NONE;
}

bool CGameDataServices::LoadScenarioList(std::vector<SScenarioListEntry>& list, const IContentPresence* content) {
    return m_jobs && m_managerCurrent && ::LoadScenarioList(*m_jobs, *m_manager, list, content);
}

// Blocks the caller, sleeping 1 ms between steps. The step that finishes the job runs on this
// thread too, and so do the sound-setting hooks.
bool CGameDataServices::RunFileJobToEnd(int operation, int kind) {
    if (!StartFileJob(operation, kind))
        return false;
    while (m_jobs->IsBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_jobs->GetResult();
}

bool CGameDataServices::ReadSlotHeaders(std::vector<SSaveSlotHeader>& out) {
    if (!RunFileJobToEnd(FILE_JOB_READ_SLOT_HEADERS, SAVE_DATA_GAME_SLOT))
        return false;
    // The job leaves the headers in the manager, and they are copied from there. On failure the
    // caller's vector is untouched.
    out.resize(GAME_SLOT_COUNT);
    for (uint32_t i = 0; i < GAME_SLOT_COUNT; ++i)
        out[i] = m_manager->GetSlotHeader(i);
    return true;
}

bool CGameDataServices::LoadUserScenario(const std::string& fileName) {
    if (!m_jobs || !m_managerCurrent || fileName.empty())
        return false;
    // The name is set for this one job and cleared whether or not the load succeeds, so that it
    // cannot carry over to a later job.
    m_manager->SetFileName(fileName);
    const bool loaded = RunFileJobToEnd(FILE_JOB_READ_SAVE, SAVE_DATA_USER_SCENARIO);
    m_manager->ClearFileName();
    return loaded;
}

void CGameDataServices::StartContentScan() {
    if (m_scanRunning)
        return;
    ::StartContentScan(m_contentFolder.empty() ? ExecutableFolder() : m_contentFolder);
    m_scanRunning = true;
}

void CGameDataServices::StopContentScan() {
    if (!m_scanRunning)
        return;
    ::StopContentScan();
    m_scanRunning = false;
}

void CGameDataServices::SetOptionBytes(const SOptionBytes& bytes) {
    // All three pointers or none: a single null switches every option back to the services' own
    // bytes. Values are not copied across, so the own bytes reappear as they were last left. The
    // pointers handed in must stay valid until they are replaced.
    if (bytes.flags == nullptr || bytes.messageSpeed == nullptr || bytes.horseSpeed == nullptr)
        m_optionBytes = SOptionBytes{&m_ownOptions[0], &m_ownOptions[1], &m_ownOptions[2]};
    else
        m_optionBytes = bytes;
}

void CGameDataServices::CreateSaveDataManager() {
    // The face catalogue is not reloaded here: start-up loaded it, and the content scan, already running,
    // adds the installed content's rows to it.
    m_managerCurrent = true;
    m_manager->Reset();
    ResetDataStores();
    if (m_runningGame != nullptr)
        m_manager->SetRunningGameSide(m_runningGame);
}

void CGameDataServices::DestroyGameDataStores() {
    if (!m_managerCurrent)
        return;
    ResetDataStores();
    GetFaceCatalog().Reset();
    m_manager->Reset();
    m_managerCurrent = false;
}

void CGameDataServices::LoadDefaultBattleFieldsAndFaceCategories() {
    if (!m_managerCurrent)
        return;
    SBattleFieldSet& defaults = GetDefaultBattleFields();
    std::vector<uint8_t> bytes;
    // A resource of any other size is ignored as a whole, which leaves the fields as they were and
    // keeps the copy within the array.
    if (LoadArchiveResource(DEFAULT_BATTLE_FIELDS_RESOURCE, bytes) && bytes.size() == sizeof(defaults.fields))
        std::memcpy(defaults.fields, bytes.data(), bytes.size());
    CFaceCatalog& catalog = GetFaceCatalog();
    for (uint32_t i = 0; i < FACE_CATEGORY_COUNT; ++i)
        catalog.SetCategoryName(i, GetMessageText(FACE_CATEGORY_FIRST_MESSAGE + i));
}

const uint8_t* CGameDataServices::GetOldFaceBlock(int index) {
    // Tested before the cast, which would turn -1 into 4294967295.
    if (index < 0)
        return nullptr;
    const SFaceBlock* block = GetRegisteredGeneralStore().GetFaceBlock(static_cast<uint32_t>(index));
    return block != nullptr && block->used != 0 ? reinterpret_cast<const uint8_t*>(block) : nullptr;
}

bool CGameDataServices::StoreUserFace(int slot, const uint8_t* faceBlock) {
    if (slot < 0 || faceBlock == nullptr)
        return false;
    SFaceBlock block;
    // Copied into a real SFaceBlock because the caller's bytes need not be aligned for one; the
    // caller must supply the full block size.
    std::memcpy(&block, faceBlock, sizeof(block));
    return GetRegisteredGeneralStore().StoreUserFace(static_cast<uint32_t>(slot), block);
}

void CGameDataServices::SetSoundSettingHooks(std::function<void()> load, std::function<void()> save) {
    // Kept here as well, so that a job manager created later gets the same hooks.
    m_loadSoundSetting = std::move(load);
    m_saveSoundSetting = std::move(save);
    if (m_jobs)
        m_jobs->SetSoundSettingHooks(m_loadSoundSetting, m_saveSoundSetting);
}

CSaveDataManager* CGameDataServices::GetSaveDataManager() { return m_managerCurrent ? m_manager.get() : nullptr; }
