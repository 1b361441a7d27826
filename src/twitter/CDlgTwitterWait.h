#pragma once
#include "twitter/CDlgTweetNotice.h"

#include <functional>

// The notice that stands while a request to the service waits: it says so, closes by itself when the
// request finished, and a click on it leaves the request. The frames go on being drawn meanwhile.
class CDlgTwitterWait : public CDlgTweetNotice {
public:
    CDlgTwitterWait(const char* text, std::function<bool()> finished);

    // True when the request finished, false when the user left it.
    bool Wait();

    void OnFrame(SMouseSnapshot* mouse) override;

protected:
    void OnClicked() override;

private:
    static constexpr int kGraceSteps = 15;
    static constexpr int kGraceStepMs = 10;
    std::function<bool()> m_finished;
};
