#pragma once
#include "app/ending/CDlgDisplayEnding.h"

// The ending screen's side outside itself in the running program: its panes on layout slot 97 "ENDING"
// through the UI framework's host and the screen manager, its music from the campaign's scene-BGM table on
// the sound service, its tweet button on the Twitter side; the services are the running program's (none:
// no music, no button).
class CEndingScreenHost final : public IEndingHost {
public:
    void ShowPane(const char* pane, bool show) override;
    void SetPaneAlpha(const char* pane, uint8_t alpha) override;
    void SetPaneTranslation(const char* pane, float x, float y) override;
    void SetPaneText(const char* pane, const char* text) override;
    void SetPaneFace(const char* pane, uint16_t faceId, int32_t general) override;
    void SetPanePicture(const char* pane, int32_t picture) override;
    void SetPaneSize(const char* pane, int16_t width, int16_t height) override;
    void SetPaneCell(const char* pane, int32_t column, int32_t row, int32_t columns, int32_t rows) override;
    const char* GetMessageLine(uint32_t line) override;
    void PlaySceneBgm(int32_t entry) override;
    void StopBgm(int32_t fadeMs) override;
    void StopAllSe(int32_t fadeMs) override;
    void HideTweetButton() override;
    uint32_t RandMod(uint32_t n) override;
};
