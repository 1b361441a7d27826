#pragma once

// The content-bundle scan as the start-up frame waits for it.
class IContentScan {
public:
    virtual ~IContentScan() = default;
    // Whether the content registry exists (the scan was started).
    virtual bool HasRegistry() = 0;
    virtual void Wake() = 0;
    virtual bool IsIdle() = 0;
    // Main thread, once the scan is idle: the work the scan left for it (a layout reload).
    virtual bool RunMainThreadWork() = 0;
};
