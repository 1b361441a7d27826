#pragma once
#include "orvik_plume/CBaseView.h"

#include <atomic>
#include <cstdint>
#include <functional>

class IContentScan;

// The first view of the program: it wakes the content-bundle scan, waits on the render thread until the
// scan is idle and then, three frames later, asks for the opening (once).
class CStartupDLCFrame : public CBaseView {
public:
    // Posts a command to the main loop's queue (from the render thread).
    using CommandPoster = std::function<void(uint32_t id, int32_t parameter)>;
    // Asks the document to quit; true lets the frame close.
    using QuitRequest = std::function<bool()>;

    // A null scan counts as no registry.
    CStartupDLCFrame(IContentScan* scan, CommandPoster post, QuitRequest quit);

    void OnActivateView(bool activate) override;
    // The step machine, once per rendered frame.
    void OnRenderFrame() override;
    // Main thread: the work the finished scan left for it.
    void OnFrame() override;
    bool CanCloseFrame() override;

    int32_t GetStep() const { return m_step.load(); }

private:
    IContentScan* m_scan;
    CommandPoster m_post;
    QuitRequest m_quit;
    std::atomic<int32_t> m_step{0};
};
