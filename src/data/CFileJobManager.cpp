/*
 * Runs one save-data job at a time. Start claims the busy flag, builds the payload for a write and
 * posts the request to the worker; the caller then polls IsBusy, which calls Finish once the
 * worker reports completion. Finish hands read bytes to the manager, settles result and fault, and
 * releases the flag. Option payloads are also scrambled with a fixed-seed stream and carry a
 * checksum in their last byte.
 */
#include "data/CFileJobManager.h"

#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"

namespace {

constexpr uint32_t JOB_SCRAMBLE_SEED = 0x0005EED5u;

void XorJobStream(uint8_t* payload, size_t size, bool scrambling, uint8_t& sum) {
    CRandom15 random(JOB_SCRAMBLE_SEED);
    for (size_t i = 0; i + 1 < size; ++i) {
        // The sum covers the plain bytes in both directions, so it is taken before the XOR when
        // scrambling and after it when unscrambling. The last byte is left out, being the
        // checksum's place.
        if (scrambling)
            sum = static_cast<uint8_t>(sum + payload[i]);
        payload[i] ^= static_cast<uint8_t>(random.Next());
        if (!scrambling)
            sum = static_cast<uint8_t>(sum + payload[i]);
    }
}

}  // namespace

void ScrambleJobPayload(uint8_t* payload, size_t size) {
    if (size == 0)
        return;
    uint8_t sum = 0;
    XorJobStream(payload, size, true, sum);
    // Plain bytes 200, 100 and 5 add up to 305, stored as 49 in the fourth byte; whatever stood
    // there is lost.
    payload[size - 1] = sum;
}

bool UnscrambleJobPayload(uint8_t* payload, size_t size) {
    if (size == 0)
        return false;
    uint8_t sum = 0;
    XorJobStream(payload, size, false, sum);
    return sum == payload[size - 1];
}

CFileJobManager::CFileJobManager(CSaveDataManager& manager, CSaveLoadWorker& worker, uint32_t keySeed)
    : m_manager(manager), m_worker(worker), m_keys(keySeed) {}

bool CFileJobManager::Start(int32_t op, int32_t kind, uint8_t argument) {
    m_argument = argument;
    if (op == FILE_JOB_STORE_ONLY || op == FILE_JOB_NOTHING || op < 0 || op > FILE_JOB_DELETE || kind < 0 ||
        kind > SAVE_DATA_OLD_GENERALS)
        return false;
    {
        // Test and claim share one lock, so two callers cannot both start a job. Each failure
        // return after the claim must clear the flag, or no later job could start.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_busy)
            return false;
        m_busy = true;
    }
    m_result = false;
    m_fault = ESaveFileFault::NONE;
    m_op = op;
    m_kind = kind;
    m_manager.ClearHeaders();
    const bool write = op == FILE_JOB_WRITE || op == FILE_JOB_FILL_AND_WRITE;
    if (write && !m_manager.PrepareStore(kind)) {
        m_fault = ESaveFileFault::FACE_UNREADABLE;
        std::lock_guard<std::mutex> guard(m_lock);
        m_busy = false;
        return false;
    }
    if (op == FILE_JOB_FILL_AND_WRITE)
        m_manager.FillSaveHeader(kind);
    const bool listing = op == FILE_JOB_LIST_SCENARIOS || op == FILE_JOB_READ_SLOT_HEADERS;
    const uint32_t size = listing ? 0 : m_manager.GetSaveDataPayloadSize(kind);
    bool ok = true;
    try {
        m_payload.assign(size, 0);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok && write) {
        ok = m_manager.Store(m_payload.data(), size, kind);
        if (kind == SAVE_DATA_OPTIONS)
            ScrambleJobPayload(m_payload.data(), m_payload.size());
    }
    if (!ok) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_busy = false;
        return false;
    }
    SSaveLoadRequest request;
    request.op = op;
    request.kind = kind;
    // The worker gets a pointer into m_payload, so the buffer must not be resized before Finish;
    // the busy flag keeps another Start from doing so.
    request.payload = m_payload.data();
    request.size = size;
    request.key = static_cast<uint16_t>(m_keys.Next() ^ (m_keys.Next() << 1));
    request.keepAside = write && m_keepAside[kind];
    m_worker.Begin();
    m_worker.Post(request);
    return true;
}

bool CFileJobManager::IsBusy() {
    {
        // The lock is released before Finish runs, because Finish takes the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_busy)
            return false;
    }
    if (m_worker.Poll())
        Finish();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_busy;
}

void CFileJobManager::Finish() {
    bool result = m_worker.GetOperationResult();
    m_fault = result ? ESaveFileFault::NONE : m_worker.GetFault();
    const bool read = m_op == FILE_JOB_READ || m_op == FILE_JOB_READ_SAVE;
    const bool write = m_op == FILE_JOB_WRITE || m_op == FILE_JOB_FILL_AND_WRITE;
    if (result && read) {
        const uint32_t size = m_worker.GetReadSize();
        if (m_kind == SAVE_DATA_OPTIONS)
            result = UnscrambleJobPayload(m_payload.data(), size);
        result = result && m_manager.Load(m_payload.data(), size, m_kind);
        // Covers both a checksum mismatch and contents the manager rejects.
        if (!result)
            m_fault = ESaveFileFault::BAD_CONTENTS;
    } else if (!result && read) {
        // A missing or damaged file loads nothing; the stores that reset on a failed load do so here too.
        m_manager.Load(m_payload.data(), 0, m_kind);
    }
    // The registered generals and the custom battlefields are reset when their file cannot be read, and
    // the next write would replace the file for good: it is moved aside first. Once the older-layout
    // conversion has kept its own copy of the generals file, that copy serves.
    if (read && !result && m_worker.GetReadFileFound() &&
        (m_kind == SAVE_DATA_REGISTERED_GENERALS || m_kind == SAVE_DATA_CUSTOM_BATTLE_FIELDS))
        m_keepAside[m_kind] = true;
    // A failed write leaves the flag set, so the next attempt asks again for the unreadable file
    // to be kept.
    if (write && result) {
        m_keepAside[m_kind] = false;
        if (m_kind == SAVE_DATA_OLD_GENERALS)
            m_keepAside[SAVE_DATA_REGISTERED_GENERALS] = false;
    }
    if (m_kind == SAVE_DATA_OPTIONS && read && m_loadSoundSetting)
        m_loadSoundSetting();
    if (m_kind == SAVE_DATA_OPTIONS && write && m_saveSoundSetting)
        m_saveSoundSetting();
    m_manager.ClearFileName();
    m_result = result;
    m_worker.End();
    // Released last, so that a new Start cannot replace the payload or result while they are still
    // in use here.
    std::lock_guard<std::mutex> guard(m_lock);
    m_busy = false;
}
