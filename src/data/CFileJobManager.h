#pragma once
#include "util/Random.h"
#include "data/CSaveDataManager.h"
#include "data/SaveFile.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class CSaveLoadWorker;

// One save, load, listing or delete of save data at a time: turns live data into the payload before a
// write, posts the request to the worker, and when polled finishes the job (loads the payload after a read)
// and records whether it succeeded. Callers: Start, then IsBusy in a loop, then GetResult.
//
// Saving and loading draw nothing from the rules' generator: the file key comes from the manager's own
// generator, drawn on the main thread, and the option data's scrambling uses a private one.
class CFileJobManager {
public:
    CFileJobManager(CSaveDataManager& manager, CSaveLoadWorker& worker, uint32_t keySeed);

    // False while a job runs, for an operation without a worker action (2, 3, above 8), or when the
    // payload cannot be made.
    bool Start(int32_t op, int32_t kind, uint8_t argument = 0);
    // Runs one step of the job; true while it has not finished.
    bool IsBusy();
    // Whether the last finished job succeeded; a failed write or a refused read is false.
    bool GetResult() const { return m_result; }
    // Why the last finished read or write failed, for the message the user sees (DescribeSaveFileFault);
    // NONE after a success (and after a failed delete or listing).
    ESaveFileFault GetFault() const { return m_fault; }

    const std::vector<uint8_t>& GetPayload() const { return m_payload; }

    // The sound-off setting is kept beside the option data: after every read of the option data it is
    // read again (load), after every write it is written too (save). Run on the main thread as the job
    // finishes; either may be empty.
    void SetSoundSettingHooks(std::function<void()> load, std::function<void()> save) {
        m_loadSoundSetting = std::move(load);
        m_saveSoundSetting = std::move(save);
    }

private:
    void Finish();

    CSaveDataManager& m_manager;
    CSaveLoadWorker& m_worker;
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_payload;
    bool m_busy = false;
    bool m_result = false;
    ESaveFileFault m_fault = ESaveFileFault::NONE;
    int32_t m_op = -1;
    int32_t m_kind = 0;
    uint8_t m_argument = 0;
    CRandom15 m_keys;
    // Per kind: its file was found but could not be read, so the next write first moves it aside.
    bool m_keepAside[SAVE_DATA_KIND_COUNT] = {};
    std::function<void()> m_loadSoundSetting;
    std::function<void()> m_saveSoundSetting;
};

// The option data's payload scrambling: every byte but the last XORed with a private generator started from
// a fixed seed; the last byte carries the 8-bit sum of the plain bytes. Unscrambling returns whether the
// sum matched.
void ScrambleJobPayload(uint8_t* payload, size_t size);
bool UnscrambleJobPayload(uint8_t* payload, size_t size);
