#pragma once
#include "orvik_plume/CCommonNotifyMessageDialog.h"

#include <functional>

// The notice that stands while a request to the service waits: it says so, closes by itself when the
// request finished, and a click on it leaves the request. The frames go on being drawn meanwhile.
class CDlgTwitterWait : public CCommonNotifyMessageDialog {
public:
    CDlgTwitterWait(const char* text, std::function<bool()> finished);

    // True when the request finished, false when the user left it.
    bool Wait();

    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;

private:
    static constexpr int kGraceSteps = 15;
    static constexpr int kGraceStepMs = 10;
    std::function<bool()> m_finished;
};
