#include "data/CSaveLoadWorker.h"

#include "util/AppStrings.h"
#include "data/CSaveDataManager.h"
#include "data/SaveFile.h"
#include "data/UserDocuments.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include <pthread.h>

namespace {

// 100-nanosecond intervals since 1601 (UTC).
uint64_t GetSystemFileTime() {
    const timespec since1970 = platform::WallClockNow();
    const int64_t ticks = static_cast<int64_t>(since1970.tv_sec) * 10'000'000 + since1970.tv_nsec / 100;
    return ticks < 0 ? 0 : static_cast<uint64_t>(ticks) + 116444736000000000ull;
}

// Renames a file that could not be read to the first free "<name>_bad", "<name>_bad2", ... so that the
// write that follows cannot replace the only copy of the user's data. True when there is no such file.
bool MoveFileAside(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    if (!std::filesystem::exists(folder / name, error))
        return !error;
    for (int n = 1; n <= 99; ++n) {
        const std::string aside = name + "_bad" + (n == 1 ? std::string() : std::to_string(n));
        if (std::filesystem::exists(folder / aside, error) || error)
            continue;
        std::filesystem::rename(folder / name, folder / aside, error);
        return !error;
    }
    return false;
}

}  // namespace

CSaveLoadWorker::CSaveLoadWorker(CSaveDataManager& manager) : m_manager(manager) {}

CSaveLoadWorker::~CSaveLoadWorker() { Stop(); }

std::filesystem::path CSaveLoadWorker::GetKindFolder(int32_t kind) {
    const std::filesystem::path save = GetSaveFolderPath();
    if (save.empty())
        return {};
    if (kind == SAVE_DATA_USER_SCENARIO)
        return save / GetAppString(APP_STRING_SCENARIO_FOLDER);
    if (kind == SAVE_DATA_GAME_SLOT)
        return save / GetAppString(APP_STRING_PLAY_FOLDER);
    return save;
}

std::string CSaveLoadWorker::GetKindFileName(int32_t kind, int32_t slot) const {
    switch (kind) {
    case SAVE_DATA_OPTIONS: return GetAppString(APP_STRING_SYSTEM_SAVE_FILE);
    case SAVE_DATA_REGISTERED_GENERALS:
    case SAVE_DATA_OLD_GENERALS: return GetAppString(APP_STRING_GENERALS_FILE);
    case SAVE_DATA_CUSTOM_BATTLE_FIELDS: return GetAppString(APP_STRING_BATTLE_FIELDS_FILE);
    case SAVE_DATA_USER_SCENARIO:
        return IsPlainFileName(m_manager.GetFileName()) ? m_manager.GetFileName() : std::string();
    case SAVE_DATA_GAME_SLOT: {
        if (slot < 0 || slot >= static_cast<int32_t>(GAME_SLOT_COUNT))
            return {};
        char name[64];
        std::snprintf(name, sizeof(name), "PlayData%02d.dat", static_cast<int>(slot));
        return name;
    }
    default: return {};
    }
}

void CSaveLoadWorker::Begin() {
    End();
    m_readSize = 0;
    m_fileFound = false;
    m_fault = ESaveFileFault::NONE;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_action = ACTION_NONE;
        m_running = false;
        m_result = false;
    }
    // The thread is started by the first job and then waits for the next: starting and naming a thread for
    // every job was a good part of a save's time.
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { ThreadMain(); });
        pthread_setname_np(m_thread.native_handle(), "CWINSaveLoad");
    }
    if (!m_syncThread.joinable())
        m_syncThread = std::thread([this] { FolderSyncMain(); });
}

void CSaveLoadWorker::End() {
    m_state = -1;
    m_slotNumber = -1;
}

void CSaveLoadWorker::Stop() {
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    if (m_syncThread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_syncLock);
            m_syncQuit = true;
        }
        m_syncWake.notify_all();
        m_syncThread.join();
    }
    End();
}

void CSaveLoadWorker::RequestFolderSync(const std::filesystem::path& folder) {
    {
        std::lock_guard<std::mutex> guard(m_syncLock);
        if (std::find(m_foldersToSync.begin(), m_foldersToSync.end(), folder) == m_foldersToSync.end())
            m_foldersToSync.push_back(folder);
    }
    m_syncWake.notify_all();
}

void CSaveLoadWorker::FolderSyncMain() {
    std::unique_lock<std::mutex> lock(m_syncLock);
    for (;;) {
        m_syncWake.wait(lock, [this] { return m_syncQuit || !m_foldersToSync.empty(); });
        // The worker's end still syncs what is pending.
        if (m_foldersToSync.empty())
            return;
        std::vector<std::filesystem::path> folders;
        folders.swap(m_foldersToSync);
        lock.unlock();
        for (const std::filesystem::path& folder : folders)
            SyncDocumentFolder(folder);
        lock.lock();
    }
}

void CSaveLoadWorker::Post(const SSaveLoadRequest& request) {
    m_request = request;
    switch (request.op) {
    case FILE_JOB_WRITE:
    case FILE_JOB_FILL_AND_WRITE: m_state = 0; break;
    case FILE_JOB_READ:
    case FILE_JOB_READ_SAVE: m_state = 2; break;
    case FILE_JOB_STORE_ONLY:
    case FILE_JOB_NOTHING: m_state = 4; break;
    case FILE_JOB_LIST_SCENARIOS: m_state = 7; break;
    case FILE_JOB_READ_SLOT_HEADERS: m_state = 8; break;
    case FILE_JOB_DELETE: m_state = 9; break;
    default: m_state = -1; break;
    }
    if (request.kind == SAVE_DATA_GAME_SLOT) {
        const bool write = request.op == FILE_JOB_WRITE || request.op == FILE_JOB_FILL_AND_WRITE;
        m_slotNumber = write ? m_manager.GameData().image.slotHeader.slot : m_manager.GetSlotNumber();
    }
}

void CSaveLoadWorker::Wake(EAction action) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_action = action;
        m_running = true;
    }
    m_wake.notify_all();
}

bool CSaveLoadWorker::IsWorkerIdle() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return !m_running;
}

bool CSaveLoadWorker::GetOperationResult() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_result;
}

bool CSaveLoadWorker::Poll() {
    switch (m_state) {
    case 0: Wake(ACTION_WRITE); m_state = 1; return false;
    case 2: Wake(ACTION_READ); m_state = 3; return false;
    case 9: Wake(ACTION_DELETE); m_state = 10; return false;
    case 1:
    case 3:
    case 10: return IsWorkerIdle();
    case 7: {
        ListScenarioFiles();
        std::lock_guard<std::mutex> guard(m_lock);
        m_result = true;
        return true;
    }
    case 8: {
        ReadSlotHeaders();
        std::lock_guard<std::mutex> guard(m_lock);
        m_result = true;
        return true;
    }
    case 11: return true;
    default: return false;
    }
}

void CSaveLoadWorker::ThreadMain() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_action != ACTION_NONE; });
        if (m_action == ACTION_NONE && m_quit)
            return;
        const EAction action = m_action;
        m_action = ACTION_NONE;
        lock.unlock();
        bool ok = false;
        if (action == ACTION_READ)
            ok = ReadFile();
        else if (action == ACTION_WRITE)
            ok = WriteFile();
        else if (action == ACTION_DELETE)
            ok = DeleteSaveFile();
        if (action == ACTION_WRITE && !ok)
            m_fault = ESaveFileFault::CANNOT_WRITE;
        lock.lock();
        m_result = ok;
        m_running = false;
    }
}

bool CSaveLoadWorker::WriteFile() {
    const int32_t kind = m_request.kind;
    const std::filesystem::path folder = GetKindFolder(kind);
    const std::string name = GetKindFileName(kind, m_slotNumber);
    if (folder.empty() || name.empty())
        return false;
    if (kind == SAVE_DATA_OLD_GENERALS) {
        // Keeps a copy of the registered generals before they are converted to the newer layout. Its name
        // ("_old") is never that of the copy each save keeps of the file it replaces ("_prev").
        if (!DocumentFileExists(folder, name, nullptr))
            return true;
        if (!CopyDocumentFile(folder, name, name + "_old"))
            return false;
        RequestFolderSync(folder);
        return true;
    }
    if (m_request.keepAside && !MoveFileAside(folder, name))
        return false;
    SSaveFileHeader header;
    header.Init();
    header.userId = GetSaverUserId();
    header.saveTime = GetSystemFileTime();
    if (kind == SAVE_DATA_GAME_SLOT)
        m_manager.GetGameSlotHeader(header.slot);
    else if (kind == SAVE_DATA_USER_SCENARIO)
        m_manager.FillScenarioSummary(header.summary);
    const std::vector<uint8_t> file = BuildSaveFile(header, m_request.payload, m_request.size, m_request.key);
    if (!WriteSaveFile(folder, name, file))
        return false;
    RequestFolderSync(folder);
    return true;
}

bool CSaveLoadWorker::ReadFile() {
    const int32_t kind = m_request.kind;
    const std::filesystem::path folder = GetKindFolder(kind);
    const std::string name = GetKindFileName(kind, m_slotNumber);
    std::vector<uint8_t> file;
    // The request's payload size is the kind's capacity: a larger file is refused from its size alone.
    bool tooLarge = false;
    if (folder.empty() || name.empty() ||
        !ReadDocumentFile(folder, name, file, uint64_t{SAVE_FILE_PREFIX_SIZE} + m_request.size, &tooLarge)) {
        m_fault = tooLarge ? ESaveFileFault::TOO_LARGE : ESaveFileFault::CANNOT_READ;
        if (tooLarge)
            m_fileFound = true;
        return false;
    }
    m_fileFound = true;
    const bool sized = kind == SAVE_DATA_USER_SCENARIO || kind == SAVE_DATA_GAME_SLOT;
    const uint32_t smallest = kind == SAVE_DATA_USER_SCENARIO ? 96199u : kind == SAVE_DATA_GAME_SLOT ? 139216u : 0u;
    SSaveFileHeader header{};
    std::vector<uint8_t> payload;
    const ESaveFileFault fault =
        ParseSaveFile(file.data(), file.size(), sized ? smallest : m_request.size, m_request.size,
                      kind == SAVE_DATA_GAME_SLOT ? m_slotNumber : -1, header, payload);
    if (fault != ESaveFileFault::NONE) {
        m_fault = fault;
        return false;
    }
    std::copy(payload.begin(), payload.end(), m_request.payload);
    m_readSize = static_cast<uint32_t>(payload.size());
    return true;
}

bool CSaveLoadWorker::DeleteSaveFile() {
    const std::filesystem::path folder = GetKindFolder(m_request.kind);
    const std::string name = GetKindFileName(m_request.kind, m_slotNumber);
    if (folder.empty() || name.empty() || !DeleteDocumentFile(folder, name))
        return false;
    // A deleted scenario leaves nothing: the copy its last save kept of the file it replaced goes too.
    const std::string kept = name + std::string(SAVE_BACKUP_SUFFIX);
    if (m_request.kind == SAVE_DATA_USER_SCENARIO && DocumentFileExists(folder, kept, nullptr))
        DeleteDocumentFile(folder, kept);
    return true;
}

void CSaveLoadWorker::ReadSlotHeaders() {
    const std::filesystem::path folder = GetKindFolder(SAVE_DATA_GAME_SLOT);
    for (uint32_t i = 0; i < GAME_SLOT_COUNT; ++i) {
        SSaveSlotHeader& record = m_manager.GetSlotHeader(i);
        record = SSaveSlotHeader{};
        record.slot = static_cast<uint8_t>(i);
        if (folder.empty())
            continue;
        const std::filesystem::path path = folder / GetKindFileName(SAVE_DATA_GAME_SLOT, static_cast<int32_t>(i));
        std::error_code error;
        const uint64_t size = std::filesystem::file_size(path, error);
        if (error)
            continue;
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> head(SAVE_FILE_HEADER_SIZE);
        if (!in.read(reinterpret_cast<char*>(head.data()), SAVE_FILE_HEADER_SIZE))
            continue;
        SSaveFileHeader header{};
        if (ReadSaveFileHeader(head.data(), head.size(), size, header) && header.slot.slot == i) {
            record = header.slot;
            // The texts come from a file: every one is ended within its field, at a character boundary.
            BoundSlotHeaderTexts(record);
        }
    }
}

namespace {

// The header of a save file in the folder, when its size field matches the file and its zero word is 0.
bool ReadListedHeader(const std::filesystem::path& path, SSaveFileHeader& header) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const uint64_t size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> head(SAVE_FILE_HEADER_SIZE);
    return in.read(reinterpret_cast<char*>(head.data()), SAVE_FILE_HEADER_SIZE) &&
           ReadSaveFileHeader(head.data(), head.size(), size, header);
}

bool NameEndsWithSuffix(std::string_view name, std::string_view end) {
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// The files the writers keep beside a scenario are not scenarios of their own, even when whole: the copy a
// save keeps of the file it replaced ("_prev", "_old" from older versions), a file moved aside as unreadable
// ("_bad", "_bad2", ...) and the temporary file of a write that was cut off before its rename (".tmp").
bool IsSideFileName(std::string_view name) {
    if (NameEndsWithSuffix(name, SAVE_BACKUP_SUFFIX) || NameEndsWithSuffix(name, "_old") || NameEndsWithSuffix(name, ".tmp"))
        return true;
    const size_t bad = name.rfind("_bad");
    return bad != std::string_view::npos && bad > 0 &&
           name.find_first_not_of("0123456789", bad + 4) == std::string_view::npos;
}

}  // namespace

void CSaveLoadWorker::ListScenarioFiles() {
    std::vector<SScenarioListEntry>* list = m_manager.GetScenarioListBuffer();
    uint32_t* count = m_manager.GetScenarioListCount();
    if (list == nullptr || count == nullptr)
        return;
    // One pass over the folder, in name order (the editor's names sort by the time of saving).
    std::vector<SScenarioListEntry> found;
    const std::filesystem::path folder = GetKindFolder(SAVE_DATA_USER_SCENARIO);
    std::error_code error;
    std::vector<std::filesystem::path> files;
    if (!folder.empty())
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        const std::string name = path.filename().string();
        SSaveFileHeader header{};
        if (IsSideFileName(name) || name.size() >= sizeof(SScenarioListEntry::fileName) ||
            !ReadListedHeader(path, header))
            continue;
        SScenarioListEntry& entry = found.emplace_back();
        entry.ResetForFile();
        entry.firstYear = header.summary.firstYear;
        std::memcpy(entry.name, header.summary.name, sizeof(entry.name) - 1);
        std::memcpy(entry.fileName, name.data(), name.size());
        entry.setting = header.summary.setting;
        entry.userId = header.userId;
        std::memcpy(entry.countries, header.summary.countries, sizeof(entry.countries));
    }
    const uint32_t builtIn = *count;
    const uint32_t total = builtIn + static_cast<uint32_t>(found.size());
    *count = total;
    if (total == 0)
        return;
    // A new list: the built-in entries at its front stay empty for the caller to fill.
    std::vector<SScenarioListEntry> entries(total);
    std::copy(found.begin(), found.end(), entries.begin() + builtIn);
    *list = std::move(entries);
}
