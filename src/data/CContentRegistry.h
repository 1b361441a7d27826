#pragma once
#include "data/IArchiveContentSource.h"
#include "data/ScenarioResources.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CFaceCatalog;
class CBgmTitleTable;
class CResourcePack;

// Content ids and what registering one brings.
inline constexpr uint32_t CONTENT_LAYOUT_ARCHIVE = 0;
inline constexpr uint32_t CONTENT_FACES_FIRST = 1;
inline constexpr uint32_t CONTENT_FACES_LAST = 20000;
inline constexpr uint32_t CONTENT_CATEGORY_FIRST = 20001;
inline constexpr uint32_t CONTENT_CATEGORY_LAST = 20200;
inline constexpr uint32_t CONTENT_BGM_FIRST = 20201;
inline constexpr uint32_t CONTENT_BGM_LAST = 21200;
inline constexpr uint32_t CONTENT_SCENARIO_FIRST = 21201;
inline constexpr uint32_t CONTENT_LAST = 21328;
inline constexpr uint32_t CONTENT_ID_COUNT = CONTENT_LAST + 1;

// The installed content bundles ("RES/%05dJ.bin" beside the program, each a pack of content packs) and what
// they bring: which content ids are present, and which archive indices (475..65,474) are read from content
// files instead of the archive.
//
// Every table, count and offset of a bundle is checked against the bundle: a malformed content pack is
// skipped with a line on the debug output, and the other packs and bundles are still read. A registration
// record with more than 40 indices or an index past the archive is ignored, as are face rows outside the
// catalogue; a face's category above 254 is no category.
//
// Registering the layout archive (content 0) only asks for a reload: the handler runs on the main thread in
// RunMainThreadWork, once the scan is idle, never on the scan's thread.
class CContentRegistry final : public IContentPresence, public IArchiveContentSource {
public:
    static constexpr uint32_t SOURCE_TABLE_SIZE = 65000;
    static constexpr uint32_t BUNDLE_LIMIT = 1048576;  // a bundle must be smaller
    static constexpr uint32_t MAX_LISTED_INDICES = 40;
    static constexpr uint8_t SOURCE_BUNDLE = 1;
    static constexpr uint8_t SOURCE_DEFAULT = 0xFF;

    // Record word: content id (bits 0-21), listed index count (22-29), registered (30), present (31).
    static constexpr uint32_t ID_MASK = 0x3FFFFF;
    static constexpr uint32_t REGISTERED_BIT = 1u << 30;
    static constexpr uint32_t PRESENT_BIT = 1u << 31;

    CContentRegistry(CFaceCatalog& catalog, CBgmTitleTable& titles);
    ~CContentRegistry() override;

    // The folder that holds "RES" and "data/dlc/data" (the program's folder).
    void SetBaseFolder(const std::string& folder);
    // Content id = record number; the registered and present bits cleared.
    void NumberRecords();
    // The content-source table (filled with 0xFF); false when it cannot be had. Without it no index is
    // redirected and the scan does nothing.
    bool AllocateSourceTable();
    void FreeSourceTable();
    bool HasSourceTable() const;

    // The scan: refills the table with 0xFF and reads every installed bundle (numbers 1..99,999, ascending)
    // that is not empty and smaller than 1 MiB.
    void Scan();
    // The bundle numbers found in RES, ascending.
    std::vector<uint32_t> ListBundleNumbers() const;
    // Parses one bundle in memory; returns the number of content ids it registered.
    uint32_t ParseContentBundle(const uint8_t* bundle, size_t size, uint8_t sourceByte);

    bool IsPresent(uint32_t contentId) const override;
    uint32_t GetRecordWord(uint32_t contentId) const;

    // IArchiveContentSource: the content file of an index whose table byte is not 0.
    bool GetContentFilePath(uint32_t index, std::string& path) override;
    // The same into a buffer of size bytes; false when it does not fit or the index is not redirected.
    bool BuildContentFilePath(uint32_t index, char* buffer, size_t size);
    uint8_t GetSourceByte(uint32_t index) const;

    // The layout reload (content 0): the handler the main thread runs for it.
    void SetLayoutReloadHandler(std::function<void()> handler);
    // Main thread, after the scan is idle: runs a pending layout reload. True when one ran.
    bool RunMainThreadWork();

private:
    bool Register(uint32_t contentId, const uint8_t* list, uint32_t count, const CResourcePack& contentPack,
                  uint8_t sourceByte);
    void RegisterContentFaces(const CResourcePack& contentPack);
    void RegisterContentCategory(const CResourcePack& contentPack);
    void RegisterContentBgmTitle(uint32_t contentId, const CResourcePack& contentPack);

    CFaceCatalog& m_catalog;
    CBgmTitleTable& m_titles;
    std::string m_baseFolder = ".";
    std::unique_ptr<std::atomic<uint32_t>[]> m_records;
    mutable std::mutex m_tableLock;
    std::unique_ptr<uint8_t[]> m_sourceTable;
    std::atomic<bool> m_layoutReloadPending{false};
    std::function<void()> m_layoutReload;
};

// The program's registry over the program's face catalogue and music titles (built on first use).
CContentRegistry& GetContentRegistry();

// The data start-up step: numbers the records, starts the "CheckBundle" worker (below-normal priority, 32 KB
// stack, one scan each time it is woken), allocates the content-source table and installs the registry as
// the archive's content source. The base folder is the program's.
bool StartContentScan(const std::string& baseFolder);
void WakeContentScan();
bool IsContentScanIdle();
// Exit: stops the worker, removes the content source and frees the table.
void StopContentScan();

// Music numbers 66..1,065: content id number + 20,135 and resource number + 409 when that content is
// present, else resource 134; for other numbers resource 134 and the content id is not written.
void GetBgmContentId(uint32_t music, uint32_t* contentId, uint32_t* resource, const IContentPresence* content);
// Scenarios below 128: resource 150 + number; 128..255: content id number + 21,073 and resource number +
// 1,347 when present, else 150; larger numbers 150.
void GetScenarioContentId(uint32_t scenario, uint32_t* contentId, uint32_t* resource, const IContentPresence* content);
