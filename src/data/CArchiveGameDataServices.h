#pragma once
#include "data/IGameDataServices.h"

// The game data services that exist so far: the resource archive beside the program. Everything else
// still answers "not available".
class CArchiveGameDataServices : public CUnavailableGameDataServices {
public:
    bool StartResourceArchive() override;
    void ShutdownResourceArchive() override;
    bool LoadArchiveResource(uint32_t resource, std::vector<uint8_t>& out) override;
    // The process-wide catalogue, from the archive opened by StartResourceArchive.
    bool LoadFaceCatalog() override;
    void LoadBgmTitleTable() override;
};
