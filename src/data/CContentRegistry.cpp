/*
 * Finds content bundles in the RES folder, registers the content in them and tells the archive
 * which file a content resource comes from. StartContentScan prepares the registry and its worker;
 * Scan then passes each bundle to ParseContentBundle, which checks every content pack before
 * Register records it and hands its payload to the face catalogue or the title table. The record
 * words are atomic and the source table is guarded by m_tableLock, so both can be queried during a
 * scan. A layout reload is only flagged there and carried out later by RunMainThreadWork.
 */
#include "data/CContentRegistry.h"

#include "runtime/CWorkerThread.h"
#include "data/CBgmTitleTable.h"
#include "data/CFaceCatalog.h"
#include "data/CResourcePack.h"
#include "data/CXLSBinary.h"
#include "data/LittleEndian.h"
#include "engine/system/CDX9System.h"
#include "platform/base/DebugOutput.h"
#include "platform/files/HostPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

constexpr uint32_t kLastListedValue = CContentRegistry::SOURCE_TABLE_SIZE - 1;  // index 65,474
// Content id minus title row: id 20201 belongs to row 66 and id 21200 to row 1065.
constexpr uint32_t kBgmRowOffset = 20135;
constexpr uint32_t kLastBundleNumber = 99999;

void Log(const char* format, uint32_t a, uint32_t b = 0) {
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b);
    platform::OutputDebugString(text);
}

// The number of table entries of a layout-0 pack of size bytes that lie inside it: a count word that
// claims more is not walked past its blob.
uint32_t ReadableCount(const CResourcePack& pack, size_t size) {
    // The table is a 4-byte count followed by 8 bytes for each entry, so a blob of 100 bytes has
    // room for at most 12 entries.
    const size_t fitting = size >= 4 ? (size - 4) / 8 : 0;
    return static_cast<uint32_t>(std::min<size_t>(pack.GetCount(), fitting));
}

// Sub-blob i of a layout-0 pack viewed as a layout-0 pack; false when it is missing or not a pack. The
// child's readable entry count goes to count.
bool AttachSubPack(const CResourcePack& parent, uint32_t i, CResourcePack& child, uint32_t* count = nullptr) {
    const uint8_t* blob = parent.GetSubBlob(i);
    const uint32_t size = parent.GetSubBlobSize(i);
    if (blob == nullptr || size < 4 || i >= parent.GetCount() || !child.Attach(0, blob, size))
        return false;
    if (count != nullptr)
        *count = ReadableCount(child, size);
    return true;
}

// Sub-blob i of a pack as an XL table; false when it is missing or not a readable table.
bool AttachTable(const CResourcePack& pack, uint32_t i, CXLSBinary& table) {
    const uint8_t* blob = pack.GetSubBlob(i);
    if (blob == nullptr || i >= pack.GetCount())
        return false;
    if (table.Attach(blob, pack.GetSubBlobSize(i)))
        return true;
    table.Detach(false);
    return false;
}

// Parses "NNNNNJ.bin" (without regard to case); 0 when the name is anything else.
uint32_t ParseBundleName(const std::string& name) {
    // The exact length also keeps out the content files in the same folder: "D00042J.bin" has 11
    // characters. "00012J.BIN" gives 12, while "00000J.bin" gives 0 and so counts as no bundle.
    if (name.size() != 10)
        return 0;
    uint32_t number = 0;
    for (int i = 0; i < 5; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + static_cast<uint32_t>(name[i] - '0');
    }
    std::string tail = name.substr(5);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return tail == "j.bin" ? number : 0;
}

}  // namespace

CContentRegistry::CContentRegistry(CFaceCatalog& catalog, CBgmTitleTable& titles)
    : m_catalog(catalog), m_titles(titles), m_records(new std::atomic<uint32_t>[CONTENT_ID_COUNT]) {
    // Each word is stored explicitly, so the records do not depend on how new initialises an array
    // of atomics.
    for (uint32_t i = 0; i < CONTENT_ID_COUNT; ++i)
        m_records[i].store(0);
}

CContentRegistry::~CContentRegistry() = default;

void CContentRegistry::SetBaseFolder(const std::string& folder) { m_baseFolder = folder.empty() ? "." : folder; }

// Gives each record its own id and clears the flag bits, so that every content can be registered
// afresh. This must not run during a scan, because it would wipe out what the scan has registered.
void CContentRegistry::NumberRecords() {
    for (uint32_t i = 0; i < CONTENT_ID_COUNT; ++i)
        m_records[i].store(i);
}

bool CContentRegistry::AllocateSourceTable() {
    std::lock_guard<std::mutex> lock(m_tableLock);
    if (!m_sourceTable)
        m_sourceTable.reset(new (std::nothrow) uint8_t[SOURCE_TABLE_SIZE]);
    // An existing table is kept but reset as well, so the caller gets default bytes in either
    // case. A failed allocation is reported by the result, not by an exception.
    if (m_sourceTable)
        std::memset(m_sourceTable.get(), SOURCE_DEFAULT, SOURCE_TABLE_SIZE);
    return m_sourceTable != nullptr;
}

void CContentRegistry::FreeSourceTable() {
    std::lock_guard<std::mutex> lock(m_tableLock);
    m_sourceTable.reset();
}

bool CContentRegistry::HasSourceTable() const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    return m_sourceTable != nullptr;
}

std::vector<uint32_t> CContentRegistry::ListBundleNumbers() const {
    std::vector<uint32_t> numbers;
    const std::string folder = platform::MatchCaseInsensitive(m_baseFolder, "RES");
    std::error_code error;
    // The error-code overloads make a missing or unreadable folder end the loop with an empty list
    // instead of throwing on the worker thread.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const uint32_t number = ParseBundleName(it->path().filename().string());
        if (number != 0 && number <= kLastBundleNumber && it->is_regular_file(error))
            numbers.push_back(number);
    }
    // Directory order is arbitrary. Sorting makes the result repeatable: when two bundles hold the
    // same content id, the one with the lower number is registered first and wins.
    std::sort(numbers.begin(), numbers.end());
    // On a case-sensitive file system, names that differ only in case give the same number twice.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void CContentRegistry::Scan() {
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        // Without the table there is nowhere to note the sources, so no bundle is read. The lock
        // is released before the files are read, so that queries from other threads do not wait
        // for the disk.
        if (!m_sourceTable)
            return;
        std::memset(m_sourceTable.get(), SOURCE_DEFAULT, SOURCE_TABLE_SIZE);
    }
    // One buffer serves all bundles; only the first size bytes belong to the current one, and the
    // rest may be left over from an earlier bundle.
    std::vector<uint8_t> buffer(BUNDLE_LIMIT);
    for (uint32_t number : ListBundleNumbers()) {
        char name[32];
        std::snprintf(name, sizeof(name), "RES/%05uJ.bin", number);
        const std::string path = platform::MatchCaseInsensitive(m_baseFolder, name);
        std::ifstream in(path, std::ios::binary);
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        const auto size = static_cast<size_t>(in.gcount());
        // A completely filled buffer means that the file may go on past it, so it is refused
        // rather than parsed in part. A file that could not be opened yields 0 bytes and is
        // skipped too.
        if (!in.bad() && size > 0 && size < BUNDLE_LIMIT)
            ParseContentBundle(buffer.data(), size, SOURCE_BUNDLE);
        else
            Log("CheckBundle: bundle %05u skipped (empty, unreadable or 1 MiB or larger)\n", number);
    }
}

uint32_t CContentRegistry::ParseContentBundle(const uint8_t* bundle, size_t size, uint8_t sourceByte) {
    CResourcePack packs;
    if (bundle == nullptr || size < 4 || !packs.Attach(0, bundle, size)) {
        Log("CheckBundle: a bundle of %u bytes is not a pack\n", static_cast<uint32_t>(size));
        return 0;
    }
    uint32_t registered = 0;
    // A count whose table does not fit in the bundle: only the entries inside it are read.
    const uint32_t count = ReadableCount(packs, size);
    if (count != packs.GetCount())
        Log("CheckBundle: a bundle lists %u content packs, its table holds %u\n", packs.GetCount(), count);
    // Each content pack stands alone: a bad one is logged and skipped, and the rest are still
    // registered. The result counts only new registrations.
    for (uint32_t i = 0; i < count; ++i) {
        CResourcePack contentPack;
        if (!AttachSubPack(packs, i, contentPack)) {
            Log("CheckBundle: content pack %u of %u lies outside its bundle\n", i, count);
            continue;
        }
        const uint8_t* record = contentPack.GetSubBlob(0);
        const uint32_t recordSize = contentPack.GetSubBlobSize(0);
        if (record == nullptr || contentPack.GetCount() == 0 || recordSize < 8) {
            Log("CheckBundle: content pack %u has no registration record\n", i);
            continue;
        }
        const uint32_t contentId = LoadLe32(record);
        const uint32_t listed = LoadLe32(record + 4);
        if (contentId > CONTENT_LAST) {
            Log("CheckBundle: content id %u of content pack %u is unknown\n", contentId, i);
            continue;
        }
        // The record is two words followed by 8 bytes for each index, so 3 indices need 32 bytes.
        // The subtraction cannot wrap, because records below 8 bytes were refused above.
        if (listed > MAX_LISTED_INDICES || (recordSize - 8) / 8 < listed) {
            Log("CheckBundle: content id %u lists %u indices that its record does not hold\n", contentId, listed);
            continue;
        }
        bool inArchive = true;
        // The whole list is checked before anything is registered. Register uses these values as
        // table positions without a check of its own, and a bad list must not leave the table
        // partly marked.
        for (uint32_t k = 0; k < listed; ++k)
            inArchive = inArchive && LoadLe32(record + 8 + k * 8) <= kLastListedValue;
        if (!inArchive) {
            Log("CheckBundle: content id %u lists an index past the archive\n", contentId);
            continue;
        }
        if (Register(contentId, record + 8, listed, contentPack, sourceByte))
            ++registered;
    }
    return registered;
}

bool CContentRegistry::Register(uint32_t contentId, const uint8_t* list, uint32_t count,
                                const CResourcePack& contentPack, uint8_t sourceByte) {
    std::atomic<uint32_t>& record = m_records[contentId];
    const uint32_t word = record.load();
    // The first registration of an id wins; a later pack with the same id changes nothing and is
    // not counted.
    if ((word & REGISTERED_BIT) != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        // Tested again because the table can be freed while a scan is running. The content is
        // registered even then, only without source bytes.
        if (m_sourceTable) {
            // Only the first word of each 8-byte item is used. A source byte of 0 is replaced,
            // since GetSourceByte returns 0 for "no source".
            for (uint32_t k = 0; k < count; ++k)
                m_sourceTable[LoadLe32(list + k * 8)] = sourceByte != 0 ? sourceByte : SOURCE_DEFAULT;
        }
    }
    // Bits 22 to 29 take the low eight bits of the count. The word is stored after the table
    // bytes, so a thread that sees the content as registered also finds its sources in place.
    record.store((word & ID_MASK) | ((count & 0xFF) << 22) | REGISTERED_BIT | PRESENT_BIT);

    // The branches depend on their order, since each tests only the upper end of its range. Ids
    // above CONTENT_BGM_LAST need nothing beyond their record and source bytes.
    if (contentId == CONTENT_LAYOUT_ARCHIVE)
        m_layoutReloadPending.store(true);
    else if (contentId <= CONTENT_FACES_LAST)
        RegisterContentFaces(contentPack);
    else if (contentId <= CONTENT_CATEGORY_LAST)
        RegisterContentCategory(contentPack);
    else if (contentId <= CONTENT_BGM_LAST)
        RegisterContentBgmTitle(contentId, contentPack);
    return true;
}

void CContentRegistry::RegisterContentFaces(const CResourcePack& contentPack) {
    CResourcePack payload;
    CResourcePack tables;
    uint32_t count = 0;
    // The faces lie two levels down: sub-blob 2 is a pack, and its sub-blob 0 is another pack with
    // one table for each face.
    if (!AttachSubPack(contentPack, 2, payload) || !AttachSubPack(payload, 0, tables, &count))
        return;
    for (uint32_t t = 0; t < count; ++t) {
        CXLSBinary table;
        if (!AttachTable(tables, t, table))
            continue;
        // Only row 0 of each table is read. Its first column is the number of the catalogue entry
        // to fill; an empty table or a number without an entry is passed over.
        const uint32_t row = table.GetValue(0, 0);
        SFaceCatalogEntry* entry = table.GetRowCount() > 0 ? m_catalog.GetEntry(row) : nullptr;
        if (entry != nullptr) {
            entry->faceNumber = static_cast<uint16_t>(row);
            entry->picture = static_cast<int32_t>(table.GetValue(0, 3));
            entry->value = static_cast<int32_t>(table.GetValue(0, 1));
            const uint32_t category = table.GetValue(0, 2);
            // A category number outside the valid range is replaced by 255 instead of being kept
            // as read.
            entry->category = category < FACE_CATEGORY_COUNT ? category : 255;
            entry->SetNameBlock(table.GetString(0, 4));
            entry->SetReading(table.GetString(0, 5));
            if (entry->category < FACE_CATEGORY_COUNT)
                m_catalog.SetCategoryUsed(entry->category, true);
        }
        table.Detach(false);
    }
}

void CContentRegistry::RegisterContentCategory(const CResourcePack& contentPack) {
    CResourcePack payload;
    CXLSBinary table;
    // Here the payload is sub-blob 1, not 2 as for faces and music, and it holds the table
    // directly.
    if (!AttachSubPack(contentPack, 1, payload) || !AttachTable(payload, 0, table))
        return;
    const uint32_t category = table.GetValue(0, 0);
    if (table.GetRowCount() > 0 && category < FACE_CATEGORY_COUNT) {
        m_catalog.SetCategoryUsed(category, true);
        m_catalog.SetCategoryName(category, table.GetString(0, 1));
    }
    table.Detach(false);
}

void CContentRegistry::RegisterContentBgmTitle(uint32_t contentId, const CResourcePack& contentPack) {
    CResourcePack payload;
    CXLSBinary table;
    // The setters drop a text while the title table has no rows, so the title table must be loaded
    // before the scan reaches music content.
    if (!m_titles.IsLoaded() || !AttachSubPack(contentPack, 2, payload) || !AttachTable(payload, 0, table))
        return;
    if (table.GetRowCount() > 0) {
        const uint32_t row = contentId - kBgmRowOffset;
        m_titles.SetTitle(row, table.GetString(0, 0));
        m_titles.SetSubTitle(row, table.GetString(0, 1));
    }
    table.Detach(false);
}

bool CContentRegistry::IsPresent(uint32_t contentId) const {
    if (contentId > CONTENT_LAST)
        return false;
    const uint32_t word = m_records[contentId].load();
    return (word & REGISTERED_BIT) != 0 && (word & PRESENT_BIT) != 0;
}

uint32_t CContentRegistry::GetRecordWord(uint32_t contentId) const {
    return contentId <= CONTENT_LAST ? m_records[contentId].load() : 0;
}

uint8_t CContentRegistry::GetSourceByte(uint32_t index) const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    // The lower bound is tested first, so that the subtraction cannot wrap for an index below the
    // content range.
    if (!m_sourceTable || index < FIRST_CONTENT_INDEX || index - FIRST_CONTENT_INDEX >= SOURCE_TABLE_SIZE)
        return 0;
    return m_sourceTable[index - FIRST_CONTENT_INDEX];
}

bool CContentRegistry::GetContentFilePath(uint32_t index, std::string& path) {
    const uint8_t source = GetSourceByte(index);
    if (source == 0)
        return false;
    // File names count from the first content index: the 43rd content resource has byte index 42
    // and is "RES/D00042J.bin" for a bundle source, else "data/dlc/data/00042.bin".
    const uint32_t byteIndex = index - FIRST_CONTENT_INDEX;
    char name[48];
    if (source == SOURCE_BUNDLE)
        std::snprintf(name, sizeof(name), "RES/D%05uJ.bin", byteIndex);
    else
        std::snprintf(name, sizeof(name), "data/dlc/data/%05u.bin", byteIndex);
    path = platform::MatchCaseInsensitive(m_baseFolder, name);
    return true;
}

bool CContentRegistry::BuildContentFilePath(uint32_t index, char* buffer, size_t size) {
    std::string path;
    // The path must be shorter than the buffer to leave room for the terminator; a path that does
    // not fit is refused, not cut.
    if (buffer == nullptr || !GetContentFilePath(index, path) || path.size() >= size)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

void CContentRegistry::SetLayoutReloadHandler(std::function<void()> handler) { m_layoutReload = std::move(handler); }

bool CContentRegistry::RunMainThreadWork() {
    // Reading and clearing the flag in one step means that a request raised while the handler runs
    // is kept for the next call. A request without a handler is used up and still returns true.
    if (!m_layoutReloadPending.exchange(false))
        return false;
    if (m_layoutReload)
        m_layoutReload();
    return true;
}

namespace {

CWorkerThread& ScanWorker() {
    static CWorkerThread worker;
    return worker;
}

}  // namespace

CContentRegistry& GetContentRegistry() {
    static CContentRegistry registry(GetFaceCatalog(), GetBgmTitleTable());
    return registry;
}

bool StartContentScan(const std::string& baseFolder) {
    CContentRegistry& registry = GetContentRegistry();
    registry.SetBaseFolder(baseFolder);
    // Done before the worker starts, so that no scan can meet records that are still being
    // numbered.
    registry.NumberRecords();
    // The captured reference stays valid after this function returns, because the registry is a
    // static object.
    const bool started = ScanWorker().Start([&registry] { registry.Scan(); }, "CheckBundle", 0,
                                            plume::THREAD_PRIORITY_LEVEL_BELOW_NORMAL, 32 * 1024);
    // The archive asks the registry only when the table exists. The result tells just whether the
    // worker started, not whether this allocation succeeded.
    if (registry.AllocateSourceTable())
        SetArchiveContentSource(&registry);
    return started;
}

void WakeContentScan() { ScanWorker().Wake(); }

// A worker that was never started counts as idle, so code that waits for the scan does not wait
// forever.
bool IsContentScanIdle() { return !ScanWorker().IsStarted() || ScanWorker().IsIdle(); }

void StopContentScan() {
    // The archive is detached first, so that it no longer asks a registry that is being taken
    // down; the table is freed last, after the worker has been stopped.
    SetArchiveContentSource(nullptr);
    ScanWorker().Stop();
    GetContentRegistry().FreeSourceTable();
}

void GetBgmContentId(uint32_t music, uint32_t* contentId, uint32_t* resource, const IContentPresence* content) {
    constexpr uint32_t kTitleResource = 134;
    uint32_t result = kTitleResource;
    // Music 66 gives content id 20201 and, when present, resource 475; music 1065 gives 21200 and
    // 1474. Absent content and other tracks give resource 134, and for other tracks contentId is
    // left untouched.
    if (music >= 66 && music <= 1065) {
        const uint32_t id = music + kBgmRowOffset;
        if (contentId != nullptr)
            *contentId = id;
        if (content != nullptr && content->IsPresent(id))
            result = music + 409;
    }
    if (resource != nullptr)
        *resource = result;
}

void GetScenarioContentId(uint32_t scenario, uint32_t* contentId, uint32_t* resource, const IContentPresence* content) {
    // Scenarios 128 to 255 map to content ids 21201 to 21328, directly after the music ids. For
    // other scenarios contentId keeps its old value, while the resource is still looked up.
    if (scenario >= 128 && scenario <= 255 && contentId != nullptr)
        *contentId = scenario + 21073;
    if (resource != nullptr)
        *resource = GetScenarioResourceIndex(scenario, content);
}
