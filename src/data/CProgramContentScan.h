#pragma once
#include "services/IContentScan.h"

// The program's content-bundle scan (the "CheckBundle" worker over the program's registry) as the start-up
// frame waits for it.
class CProgramContentScan final : public IContentScan {
public:
    // The registry counts as there while the scan holds its content-source table (started, not stopped).
    bool HasRegistry() override;
    void Wake() override;
    bool IsIdle() override;
    bool RunMainThreadWork() override;
};
