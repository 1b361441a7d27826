#pragma once
// The tip box made for a test, and on its end the tips switched off and the box destroyed again, so that the
// next test starts without either. The test switches the tips on itself.
#include "orvik_plume/CommonTutorialDialog.h"

namespace test_support {

class ScopedTutorialTips {
public:
    ScopedTutorialTips() { CreateTutorialDialog(); }
    ~ScopedTutorialTips() {
        SetTipsSwitch(false);
        DestroyTutorialDialog();
    }
    ScopedTutorialTips(const ScopedTutorialTips&) = delete;
    ScopedTutorialTips& operator=(const ScopedTutorialTips&) = delete;
};

}  // namespace test_support
