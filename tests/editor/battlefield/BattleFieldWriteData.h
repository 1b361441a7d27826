#pragma once
// The editor's files for the views that write the custom battlefields: each write is counted, and it is
// refused at the start, runs a frame and fails, or runs a frame and reaches the disk, as the test sets.
// Until set, every write reaches the disk.
#include "editor/EditorScreenFixture.h"

namespace editor_test {

class CBattleFieldWriteData : public CStubEditorData {
public:
    bool StartBattleFieldSave() override {
        ++saves;
        busy = startOk;
        return startOk;
    }
    bool IsSaveBusy() override {
        const bool wasBusy = busy;
        busy = false;
        return wasBusy;
    }
    bool GetSaveResult() override { return writeOk; }

    bool startOk = true;
    bool writeOk = true;
    int saves = 0;

private:
    bool busy = false;
};

}  // namespace editor_test
