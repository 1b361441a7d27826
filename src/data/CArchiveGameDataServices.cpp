/*
 * Forwards the service calls to the free functions of the archive, the face catalogue and the
 * title table.
 */
#include "data/CArchiveGameDataServices.h"

#include "data/CBgmTitleTable.h"
#include "data/CFaceCatalog.h"
#include "data/ResourceArchive.h"

bool CArchiveGameDataServices::StartResourceArchive() { return InitResourceArchive(); }

// Without the :: prefix this method would call itself without end.
void CArchiveGameDataServices::ShutdownResourceArchive() { ::ShutdownResourceArchive(); }

bool CArchiveGameDataServices::LoadArchiveResource(uint32_t resource, std::vector<uint8_t>& out) {
    out.clear();
    const uint32_t size = GetArchiveResourceSize(resource);
    if (size == 0)
        return false;
    out.resize(size);
    if (::LoadArchiveResource(resource, out.data(), 0, 0, nullptr) == nullptr) {
        // Emptied again, so that a failed load does not leave a buffer of the right size with
        // wrong contents.
        out.clear();
        return false;
    }
    return true;
}

bool CArchiveGameDataServices::LoadFaceCatalog() { return ::LoadFaceCatalog(GetFaceCatalog()); }
void CArchiveGameDataServices::LoadBgmTitleTable() { ::LoadBgmTitleTable(); }
