#pragma once
#include "orvik_plume/IFrameworkHost.h"

namespace orvik_plume {

// Answers "nothing there": what the framework finds until the shell installs its host.
class CIdleFrameworkHost : public IFrameworkHost {
public:
    void PumpFrame() override {}
    // False at once, so a caller that pumps until no message is left stops on its first call.
    bool PumpOneMessage() override { return false; }
    void PlaySe(int) override {}
    SMouseSnapshot GetMouseState() override { return {}; }
    std::string GetMessageText(int32_t) override { return {}; }
    bool GetPanes(int32_t, std::vector<SPaneInfo>&) override { return false; }
    bool GetPaneGroups(int32_t, std::vector<SPaneGroupInfo>&) override { return false; }
    void ShowLayout(int32_t, bool, bool) override {}
    // With this answer CEventDialog::StartEffects takes its main command panel branch and leaves
    // the wandering and letter layouts alone.
    bool IsLayoutVisible(int32_t) override { return false; }
    void SetLayoutAlpha(int32_t, uint8_t) override {}
    void Redraw() override {}
    bool HasTitleBar(int32_t) override { return false; }
    // The rectangle is not written, so a caller must test the result before reading it; the same
    // holds for the outputs of HitTestPane.
    bool GetLayoutRect(int32_t, SSlotRect*) override { return false; }
    void SetLayoutPosition(int32_t, int32_t, int32_t) override {}
    void ScreenToSlotRect(int32_t, SSlotRect*) override {}
    bool HitTestPane(int32_t, const char*, int32_t, int32_t, int32_t*, int32_t*) override { return false; }
    bool IsPaneVisible(int32_t, const char*) override { return false; }
    void ShowPane(int32_t, const char*, bool, bool) override {}
    void SetPaneText(int32_t, const char*, const char*) override {}
    void SetPaneScale(int32_t, const char*, float, float) override {}
    void SetPaneTextPlain(int32_t, const char*, const char*) override {}
    std::string GetPaneText(int32_t, const char*) override { return {}; }
    void SetPaneTextureById(int32_t, const char*, uint32_t, bool) override {}
    int32_t FindLayoutTextureIndex(int32_t, uint32_t) override { return 0; }
    void SetPaneAlpha(int32_t, const char*, uint8_t, bool) override {}
    void SetPaneColour(int32_t, const char*, uint32_t) override {}
    void MovePaneTranslation(int32_t, const char*, float, float) override {}
    void SetPaneShadow(int32_t, const char*, bool) override {}
};

}  // namespace orvik_plume
