#pragma once
#include "data/SaveFile.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSaveDataManager;

// The operation of a file job.
enum EFileJobOp : int32_t {
    FILE_JOB_WRITE = 0,
    FILE_JOB_READ = 1,
    FILE_JOB_STORE_ONLY = 2,       // no worker action: refused by the job manager
    FILE_JOB_NOTHING = 3,          // no worker action: refused by the job manager
    FILE_JOB_FILL_AND_WRITE = 4,
    FILE_JOB_READ_SAVE = 5,
    FILE_JOB_LIST_SCENARIOS = 6,
    FILE_JOB_READ_SLOT_HEADERS = 7,
    FILE_JOB_DELETE = 8,
};

struct SSaveLoadRequest {
    int32_t op = -1;
    int32_t kind = 0;
    uint8_t* payload = nullptr;
    uint32_t size = 0;   // the payload buffer's size (for reads of kinds 3 and 4, the capacity)
    uint16_t key = 0;    // the file-layer scramble key, drawn by the job on the main thread
    bool keepAside = false;  // a write first moves the existing file aside, as it could not be read
};

// The one place where save data meets the disk. Reads, writes and deletes run on the worker thread
// "CWINSaveLoad", started by the first job and joined when the worker goes; between jobs it waits. The main
// thread polls the state machine meanwhile and touches neither the request nor the payload until the worker
// is done.
class CSaveLoadWorker {
public:
    explicit CSaveLoadWorker(CSaveDataManager& manager);
    ~CSaveLoadWorker();
    CSaveLoadWorker(const CSaveLoadWorker&) = delete;
    CSaveLoadWorker& operator=(const CSaveLoadWorker&) = delete;

    // Readies the worker for one job (starting its thread for the first).
    void Begin();
    // Takes the request and sets the first state from its operation.
    void Post(const SSaveLoadRequest& request);
    // One step of the state machine; true once the job has finished.
    bool Poll();
    // Ends the job; state -1. The thread waits for the next job.
    void End();

    int32_t GetState() const { return m_state; }
    // Whether the finished operation succeeded (a failed write or read is false).
    bool GetOperationResult() const;
    // The payload bytes the finished read delivered.
    uint32_t GetReadSize() const { return m_readSize; }
    // Whether the finished read found its file (it may still have been refused as damaged).
    bool GetReadFileFound() const { return m_fileFound; }
    // Why the finished read or write failed; NONE after a success.
    ESaveFileFault GetFault() const { return m_fault; }

    // Folder and file name of a kind ("Savedata", "Savedata/Scenario", "Savedata/Play"); the name is empty
    // when it cannot be formed (no scenario file name, a slot out of range).
    static std::filesystem::path GetKindFolder(int32_t kind);
    std::string GetKindFileName(int32_t kind, int32_t slot) const;

    // The operations; each true on success.
    bool WriteFile();
    bool ReadFile();
    bool DeleteSaveFile();
    // Fills the manager's 100 slot headers from the first 256 bytes of each slot file.
    void ReadSlotHeaders();
    // Adds the user scenario files whose header matches their size to the manager's scenario list, after
    // its built-in entries: a new list of built-in plus user entries replaces the caller's, and its count
    // grows by the files found. With no entries at all the list is left as it was.
    void ListScenarioFiles();

private:
    enum EAction { ACTION_NONE = -1, ACTION_READ = 0, ACTION_WRITE = 1, ACTION_DELETE = 2 };
    void ThreadMain();
    // Stops and joins the worker thread (when the worker goes), after the folders still to be synced are;
    // state -1.
    void Stop();
    // A written file's folder is synced (the rename made durable) by its own thread, so that the job's result
    // does not wait for it; the next write goes on meanwhile.
    void RequestFolderSync(const std::filesystem::path& folder);
    void FolderSyncMain();
    void Wake(EAction action);
    bool IsWorkerIdle() const;

    CSaveDataManager& m_manager;
    SSaveLoadRequest m_request;
    int32_t m_state = -1;
    int32_t m_slotNumber = -1;
    uint32_t m_readSize = 0;
    bool m_fileFound = false;
    ESaveFileFault m_fault = ESaveFileFault::NONE;

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    EAction m_action = ACTION_NONE;
    bool m_running = false;   // the worker is running an action
    bool m_quit = false;
    bool m_result = false;
    std::thread m_thread;

    std::mutex m_syncLock;
    std::condition_variable m_syncWake;
    std::vector<std::filesystem::path> m_foldersToSync;
    bool m_syncQuit = false;
    std::thread m_syncThread;
};
